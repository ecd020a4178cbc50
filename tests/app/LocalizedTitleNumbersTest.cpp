// Provision numbers written with the words and numerals of the installed translation.
#include "services/LocalizedTitleNumbers.h"

#include <gtest/gtest.h>

namespace jurnith {
namespace {

// A key missing from the translation would show as the key's own name.
TEST(LocalizedTitleNumbers, EveryWordComesFromTheTranslation)
{
    const TitleNumberText text = localizedTitleNumberText();
    EXPECT_EQ(text.createTitleNoFromAnchor("1:15-2:3"), "第十五条の二 第３項");
    EXPECT_EQ(text.createTitleNoFromAnchor("11:2_2"), "第二章の二");
    EXPECT_EQ(text.createTitleNoFromAnchor("9:1"), "前文");
    EXPECT_EQ(text.createTitleNoFromAnchor("0"), "目次");
    EXPECT_EQ(text.createTitleNoFromAnchor("1:1050"), "第千五十条");
    EXPECT_EQ(text.convertSubTitleNo("2:3-1"), "第２項第三号の一");
    EXPECT_EQ(text.convertSubTitleNo("1:123"), "第１項第百二十三号");
    EXPECT_EQ(text.convertSubTitleNo("1:12345"), "第１項第一万二千三百四十五号");
}

// A translation without the words (or with some of them only) leaves the law texts' own words,
// never the names of the keys.
TEST(LocalizedTitleNumbers, AMissingWordFallsBackToTheBuiltInWord)
{
    const TitleNumberText none
        = titleNumberText([](const char *key) { return QString::fromLatin1(key); });
    EXPECT_EQ(none.createTitleNoFromAnchor("1:105:3"), "第百五条 第３項");
    EXPECT_EQ(none.createTitleNoFromAnchor("9:1"), "前文");
    EXPECT_EQ(none.convertSubTitleNo("1:12345"), "第１項第一万二千三百四十五号");
    const TitleNumberText empty = titleNumberText([](const char *) { return QString(); });
    EXPECT_EQ(empty.createTitleNoFromAnchor("11:2_2"), "第二章の二");
    const TitleNumberText some = titleNumberText([](const char *key) {
        return QByteArrayView(key) == "TitleNoJyo" ? QStringLiteral("Art.")
                                                   : QString::fromLatin1(key);
    });
    EXPECT_EQ(some.createTitleNoFromAnchor("1:15-2"), "第十五Art.の二");
}

} // namespace
} // namespace jurnith
