// Title-number texts of anchors and sub-numbers.
#include "db/TitleNumberText.h"

#include <gtest/gtest.h>

using namespace jurnith;

// Feeds anchors, sub-numbers and single digits to TitleNumberText and compares the exact text that
// comes back. The first three tests use the default words, and the last passes its own word table
// to show where each piece of a title is taken from. An anchor's first part picks the unit word,
// the second gives the kanji number and the third a paragraph in full-width digits. No state
// passes between calls, so the cases may be reordered or extended freely.
TEST(TitleNumberText, FromAnchor)
{
    struct Case
    {
        const char *anchor;
        const char *expected;
    };
    // The numeral 1 is dropped before a ten, hundred or thousand: 1050 reads 千五十, not 一千〇五十.
    // Malformed numbers have fixed results too: "1:x" falls back to 〇, "1:7abc" keeps its leading
    // 7, and "1:-2" leaves the number empty.
    const Case cases[] = {
        { "1:5:2", "第五条 第２項" },
        { "11:3", "第三章" },
        { "9", "前文" }, // the head block: title and preamble
        { "9:1", "前文" },
        { "0:2", "目次" },
        { "0", "目次" },
        { "2:4", "第四" },
        { "1:1", "第一条" },
        { "1:10", "第十条" },
        { "1:15", "第十五条" },
        { "1:20", "第二十条" },
        { "1:100", "第百条" },
        { "1:105", "第百五条" },
        { "1:110", "第百十条" },
        { "1:999", "第九百九十九条" },
        { "1:1050", "第千五十条" },
        { "1:2000", "第二千条" },
        { "11:12", "第十二章" },
        { "1:3:12", "第三条 第１２項" },
        { "1:3:10", "第三条 第１０項" },
        { "1:0", "第〇条" },
        { "1:-2", "第条" },
        { "1:x", "第〇条" },
        { "1:7abc", "第七条" },
        { "abc", "目次" },
        { "", "目次" },
        // Branch numbers follow the unit word, whichever separator the data uses.
        { "1:7_2", "第七条の二" },
        { "1:15-2", "第十五条の二" },
        { "1:15-2:3", "第十五条の二 第３項" },
        { "11:2_2", "第二章の二" },
        { "1:7_2_3", "第七条の二の三" },
        { "1:100_12", "第百条の十二" },
        { "2:4_2", "第四の二" },
        { "1:7_", "第七条" },
        { "1:7_x", "第七条" },
    };
    for (const Case &c : cases) {
        const std::optional<std::string> text = TitleNumberText().createTitleNoFromAnchor(c.anchor);
        // This has to stop the test, because the next line dereferences the optional.
        ASSERT_TRUE(text.has_value()) << c.anchor;
        EXPECT_EQ(*text, c.expected) << c.anchor;
    }
    EXPECT_FALSE(TitleNumberText().createTitleNoFromAnchor(std::nullopt).has_value());
}

// Each part after the third logs the whole anchor once: four parts give one line, five give two.
// The returned title is the one the first three parts give.
TEST(TitleNumberText, DeeperPartsAreLoggedNotShown)
{
    testing::internal::CaptureStderr();
    const std::optional<std::string> text = TitleNumberText().createTitleNoFromAnchor("1:5:2:7");
    // Reading the capture also ends it. That comes before the first ASSERT, which would otherwise
    // return with stderr still redirected.
    const std::string log = testing::internal::GetCapturedStderr();
    ASSERT_TRUE(text.has_value());
    EXPECT_EQ(*text, "第五条 第２項");
    EXPECT_EQ(log, "createTitleNoFromAnchor DEEP:1:5:2:7\n");

    testing::internal::CaptureStderr();
    TitleNumberText().createTitleNoFromAnchor("1:5:2:7:1");
    EXPECT_EQ(testing::internal::GetCapturedStderr(),
              "createTitleNoFromAnchor DEEP:1:5:2:7:1\ncreateTitleNoFromAnchor DEEP:1:5:2:7:1\n");
}

TEST(TitleNumberText, SubNumbers)
{
    struct Case
    {
        const char *subNo;
        const char *expected;
    };
    // Levels join without the space an anchor title has, and a third level is a paragraph again,
    // as in "2:3-1:4". Unreadable input differs by numeral style: "x" gives a full-width ０, while
    // "1:x" gives no numeral at all.
    const Case cases[] = {
        { "12", "第１２項" },
        { "2", "第２項" },
        { "2:15", "第２項第十五号" },
        { "2:3-1", "第２項第三号の一" },
        { "2:3-1:4", "第２項第三号の一第４項" },
        { "1:105", "第１項第百五号" },
        { "1:100", "第１項第百号" },
        { "1:20", "第１項第二十号" },
        { "1:110", "第１項第百十号" },
        { "1:3-11", "第１項第三号の十一" },
        { "1:1234", "第１項第千二百三十四号" },
        { "1:2000", "第１項第二千号" },
        { "1:12345", "第１項第一万二千三百四十五号" },
        { "1:x", "第１項第号" },
        { "x", "第０項" },
        { "2:", "第２項" },
        { "", "" },
    };
    for (const Case &c : cases)
        EXPECT_EQ(TitleNumberText().convertSubTitleNo(c.subNo), c.expected) << c.subNo;
}

// Both helpers take one digit at a time. For full-width digits, anything else, even "12", becomes
// ０.
TEST(TitleNumberText, DigitsAndNumerals)
{
    EXPECT_EQ(TitleNumberText().arabicFromArabic("3"), "３");
    EXPECT_EQ(TitleNumberText().arabicFromArabic("9"), "９");
    EXPECT_EQ(TitleNumberText().arabicFromArabic("0"), "０");
    EXPECT_EQ(TitleNumberText().arabicFromArabic("a"), "０");
    EXPECT_EQ(TitleNumberText().arabicFromArabic("12"), "０");

    struct Case
    {
        const char *digit;
        int weight;
        const char *expected;
    };
    // The weight adds its unit word, so 5 at 10 is 五十 and 1 at 10 is just 十. Zero gives nothing at
    // any weight tried here, and a weight with no unit word, such as 3, leaves the plain numeral.
    const Case cases[] = {
        { "1", 0, "一" },     { "1", 10, "十" }, { "1", 100, "百" }, { "5", 10, "五十" },
        { "9", 100, "九百" }, { "0", 10, "" },   { "0", 0, "" },     { "x", 100, "" },
        { "7", 3, "七" },     { "1", 3, "一" },
    };
    for (const Case &c : cases)
        EXPECT_EQ(TitleNumberText().kanFromArabic(c.digit, c.weight), c.expected)
            << c.digit << " at " << c.weight;
}

// Every word and numeral comes from the table the caller passes in.
TEST(TitleNumberText, WordsComeFromTheTable)
{
    TitleNumberWords words;
    words.dai = "Art.";
    words.kou = "para";
    words.gou = "item";
    words.no = "-";
    words.kanNumber = "0123456789";
    words.arabicNumber = "0123456789";
    words.kanJyu = "X";
    words.kanHyaku = "C";
    words.titleNoSho = "ch";
    words.titleNoJyo = "";
    words.titleNoMaegaki = "Preamble";
    words.titleNoMokuji = "Contents";
    const TitleNumberText text(words);
    EXPECT_EQ(text.createTitleNoFromAnchor("1:7_2"), "Art.7-2");
    // Traced: "Art.", then X and 5 for fifteen, an empty unit word, "-2" for the branch, a space,
    // and "Art.3para".
    EXPECT_EQ(text.createTitleNoFromAnchor("1:15-2:3"), "Art.X5-2 Art.3para");
    EXPECT_EQ(text.createTitleNoFromAnchor("11:3"), "Art.3ch");
    EXPECT_EQ(text.createTitleNoFromAnchor("9"), "Preamble");
    EXPECT_EQ(text.createTitleNoFromAnchor("0:1"), "Contents");
    EXPECT_EQ(text.convertSubTitleNo("2:3-1"), "Art.2paraArt.3item-1");

    // A numeral text too short for a digit gives no character for it.
    words.kanNumber = "0123";
    // The shortened table ends at 3, so 7 finds no character, and only the leading word remains
    // because the unit word is empty.
    EXPECT_EQ(TitleNumberText(words).createTitleNoFromAnchor("1:7"), "Art.");
}
