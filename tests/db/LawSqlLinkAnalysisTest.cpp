// The analysis of internal link texts: kinds, same-law links, unknown names and the rest.
#include "db/LawSql.h"
#include "support/LawFixture.h"

#include <gtest/gtest.h>

#include <string>

using namespace jurnith;

namespace {

// Checks how LawSql takes a link text apart into a law id, a revision id and the remaining anchor
// text. One base database with three laws serves the name and abbreviation lookups that some kinds
// of link need. A table of cases feeds makeLinkAnalyzeStatement the law being shown and compares
// its answer and its three outputs. In that table the answer is 2 when a revision id results,
// otherwise 0 if the resulting law equals the one passed in and 1 if it differs.
constexpr std::int64_t kCivil = 401000000000000001;
constexpr std::int64_t kTrade = 302000000000000005;
constexpr std::int64_t kBlankAbbr = 105000000000000007;

class LawSqlLinkAnalysisTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        base = fixture.createDatabase(LawSchema::Kind::HoreBase);
        ASSERT_FALSE(base.empty());
        // Columns left out of an insert are NULL. The second law has its abbreviation in column 3,
        // so a lookup that searches just the first column would miss it.
        ASSERT_TRUE(fixture.insert(
            base, "t_hore",
            { { "f_hore_id", kCivil }, { "f_name", "民事手続法" }, { "f_abbr1", "民手法" } }));
        ASSERT_TRUE(fixture.insert(base, "t_hore",
                                   { { "f_hore_id", kTrade },
                                     { "f_name", "商取引法" },
                                     { "f_name_sub", "施行令" },
                                     { "f_abbr3", "商取令" } }));
        // Empty name and abbreviations must not answer an empty link value.
        ASSERT_TRUE(fixture.insert(base, "t_hore",
                                   { { "f_hore_id", kBlankAbbr },
                                     { "f_name", "" },
                                     { "f_abbr1", "" },
                                     { "f_abbr7", "" } }));
        ASSERT_TRUE(sql.initSQL(base));
    }

    LawFixture fixture;
    std::string base;
    LawSql sql;
};

TEST_F(LawSqlLinkAnalysisTest, TableOfLinks)
{
    // lawIn is the law the link stands in and lawOut what the same variable holds afterwards,
    // since the id is passed by reference and overwritten.
    struct Case
    {
        std::string link;
        std::int64_t lawIn;
        int answer;
        std::int64_t lawOut;
        std::int64_t revision;
        std::string rest;
    };
    const std::string civil = std::to_string(kCivil);
    const std::string trade = std::to_string(kTrade);
    // An unknown name sets the law id to 0, and the answer still compares old and new: from the
    // civil law it is 1, from 0 it is 0. In kind 4 a single number is the revision, so 4:66 gives
    // law 0 and revision 66.
    const Case cases[] = {
        // Anchors inside the same law.
        { "&&1:5", kCivil, 0, kCivil, 0, "1:5" },
        { "&&2:3:1", 0, 0, 0, 0, "2:3:1" },
        // Kind 1: a law id.
        { "1:" + civil, kCivil, 0, kCivil, 0, "" },
        { "1:" + civil, kTrade, 1, kCivil, 0, "" },
        { "1:" + civil + "&1:12", 0, 1, kCivil, 0, "1:12" },
        { "&1:" + trade + "&2:3", kCivil, 1, kTrade, 0, "2:3" },
        { "1:abc-" + trade, 0, 1, kTrade, 0, "" }, // "-" drops what came before it
        // Kind 2: a name (f_name alone).
        { "2:民事手続法", 0, 1, kCivil, 0, "" },
        { "2:民事手続法&1:3", kCivil, 0, kCivil, 0, "1:3" },
        { "2:商取引法", 0, 1, kTrade, 0, "" },
        { "2:商取引法施行令", kTrade, 1, 0, 0, "" }, // the joined name is not f_name
        { "2:存在しない法", kCivil, 1, 0, 0, "" },
        { "2:存在しない法", 0, 0, 0, 0, "" },
        { "2:", kCivil, 1, 0, 0, "" },
        // Kind 3: an abbreviation in any of the seven columns.
        { "3:民手法", 0, 1, kCivil, 0, "" },
        { "3:商取令&1:2:3", 0, 1, kTrade, 0, "1:2:3" },
        { "3:不明略", kTrade, 1, 0, 0, "" },
        { "3:", kTrade, 1, 0, 0, "" },
        // Kind 4: law id and revision id.
        { "4:" + civil + ":55", 0, 2, kCivil, 55, "" },
        { "4:" + civil + ":55&1:1", kCivil, 2, kCivil, 55, "1:1" },
        { "4:" + civil + ":0", kCivil, 0, kCivil, 0, "" },
        { "4:" + civil + ":0", kTrade, 1, kCivil, 0, "" },
        { "4:66", kCivil, 2, 0, 66, "" },
        // No kind, or a kind outside 1-4: the law id stays.
        { "abc", kCivil, 0, kCivil, 0, "" },
        { "", kTrade, 0, kTrade, 0, "" },
        { "9:5", kCivil, 0, kCivil, 0, "" },
        { "0:5&x", kCivil, 0, kCivil, 0, "x" },
        { "x:5&1:2", kTrade, 0, kTrade, 0, "1:2" },
        { "&", kCivil, 0, kCivil, 0, "" },
    };
    for (const Case &c : cases) {
        std::int64_t lawId = c.lawIn;
        // The start values match no expected result, so an output that the call fails to set is
        // noticed.
        std::int64_t revisionId = -1;
        std::string_view rest = "unset";
        const int answer = sql.makeLinkAnalyzeStatement(c.link, lawId, revisionId, rest);
        EXPECT_EQ(answer, c.answer) << c.link;
        EXPECT_EQ(lawId, c.lawOut) << c.link;
        EXPECT_EQ(revisionId, c.revision) << c.link;
        EXPECT_EQ(rest, c.rest) << c.link;
    }
}

TEST_F(LawSqlLinkAnalysisTest, SameLawAnchors)
{
    // Two ampersands count only at the very start; one alone, or a pair further on, does not make
    // a same-law link.
    EXPECT_TRUE(LawSql::checkLinkAnalyze("&&1:5"));
    EXPECT_FALSE(LawSql::checkLinkAnalyze("&1:5"));
    EXPECT_FALSE(LawSql::checkLinkAnalyze("1:5&&2"));
    EXPECT_FALSE(LawSql::checkLinkAnalyze(""));
}

TEST_F(LawSqlLinkAnalysisTest, RestIsCutWholeAndLivesUntilTheNextAnalysis)
{
    // One letter and 400 kana of three bytes: the rest is cut below 1024 bytes at a character
    // boundary.
    std::string longRest = "x";
    for (int i = 0; i < 400; ++i)
        longRest += "あ";
    std::int64_t lawId = 0;
    std::int64_t revisionId = 0;
    std::string_view rest;
    EXPECT_EQ(sql.makeLinkAnalyzeStatement("1:5&" + longRest, lawId, revisionId, rest), 1);
    EXPECT_EQ(rest.size(), 1u + 340 * 3);
    EXPECT_EQ(rest, longRest.substr(0, rest.size()));

    // The previous call left lawId at 5, so the same law id now gives 0 where it gave 1 before.
    EXPECT_EQ(sql.makeLinkAnalyzeStatement("1:5&1:7", lawId, revisionId, rest), 0);
    EXPECT_EQ(rest, "1:7");
    std::string_view second;
    // A separate variable takes the new result, because the view in rest is no longer valid once
    // another analysis has run.
    sql.makeLinkAnalyzeStatement("1:6", lawId, revisionId, second);
    EXPECT_EQ(second, "");
}

TEST_F(LawSqlLinkAnalysisTest, NameLookups)
{
    EXPECT_EQ(sql.horeNametolli("民事手続法"), kCivil);
    // Names are compared whole: the first two characters of a stored name find nothing.
    EXPECT_EQ(sql.horeNametolli("民事"), 0);
    // The quote must be treated as part of the name; pasted into the statement, it would make the
    // condition true for any row.
    EXPECT_EQ(sql.horeNametolli("' OR 1=1 --"), 0);
    EXPECT_EQ(sql.horeNametolli(""), 0);
    EXPECT_EQ(sql.horeAbbrtolli("商取令"), kTrade);
    EXPECT_EQ(sql.horeAbbrtolli("民手法"), kCivil);
    EXPECT_EQ(sql.horeAbbrtolli(""), 0);

    // On a per-law connection there is no t_hore: names are not found.
    LawSql page;
    ASSERT_TRUE(page.initSQL(fixture.createLawDatabase(kCivil)));
    EXPECT_EQ(page.horeNametolli("民事手続法"), 0);
    std::int64_t lawId = kTrade;
    std::int64_t revisionId = 0;
    std::string_view rest;
    // The name cannot be resolved, so the id becomes 0, which differs from the law passed in and
    // gives 1. The text after the ampersand is still delivered.
    EXPECT_EQ(page.makeLinkAnalyzeStatement("2:民事手続法&1:1", lawId, revisionId, rest), 1);
    EXPECT_EQ(lawId, 0);
    EXPECT_EQ(rest, "1:1");
}

} // namespace
