// Single-value lookups, page-record lookups, category iterators and the abbreviation reading.
#include "db/LawSql.h"
#include "support/LawFixture.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

using namespace jurnith;

namespace {

// Checks the LawSql calls that return one value or one row at a time, for laws, page records and
// categories. Many of them return a C string that is null when nothing was found, and this helper
// copies it into an optional, so that null and empty text stay distinct and a later call cannot
// change a value being compared. Three fixtures each build their own small database and open it
// read-only: a base file with laws, a per-law file with page records, and a base file with
// categories. The readers keep their place between calls, so the order of calls within a test
// matters, including the calls after an end or a failure.
std::optional<std::string> text(const char *value)
{
    if (!value)
        return std::nullopt;
    return std::string(value);
}

constexpr std::int64_t kCivil = 401000000000000001;
constexpr std::int64_t kNoSub = 301000000000000002;
// No fixture inserts this id, so a lookup with it has to fail.
constexpr std::int64_t kAbsent = 499000000000000099;

// Spreads its rows over several tables of one base file: laws in force, laws in t_miseko and
// t_haishi, and one revision. The ids differ between the three law tables, so a lookup that reads
// the wrong table finds nothing.
class LawSqlLookupTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        base = fixture.createDatabase(LawSchema::Kind::HoreBase);
        ASSERT_FALSE(base.empty());
        ASSERT_TRUE(fixture.insert(base, "t_hore",
                                   { { "f_hore_id", kCivil },
                                     { "f_hore_type", 2 },
                                     { "f_name", "民事手続" },
                                     { "f_name_sub", "法" },
                                     { "f_pub_desc", "平成元年法律第一号" },
                                     { "f_pub_date", "1989-01-10" },
                                     { "f_abbr1", "民手" },
                                     { "f_abbr2", "民続" },
                                     { "f_abbr7", "七号" },
                                     { "f_name_kana", "みんじてつづきほう" },
                                     { "f_abbr2_kana", "みんぞく" } }));
        // This law has a last date but no sub-name, publication text or abbreviations, which makes
        // it the counterpart to the first one for NULL columns.
        ASSERT_TRUE(fixture.insert(base, "t_hore",
                                   { { "f_hore_id", kNoSub },
                                     { "f_hore_type", 10 },
                                     { "f_name", "資料集" },
                                     { "f_last_date", "2001-04-01" } }));
        ASSERT_TRUE(fixture.insert(base, "t_miseko",
                                   { { "f_hore_id", 501000000000000003 },
                                     { "f_name", "未施行" },
                                     { "f_name_sub", "法" },
                                     { "f_pub_desc", "令和元年法律第三号" } }));
        ASSERT_TRUE(fixture.insert(base, "t_haishi",
                                   { { "f_hore_id", 201000000000000004 },
                                     { "f_name", "廃止令" },
                                     { "f_pub_desc", "大正元年勅令第四号" } }));
        ASSERT_TRUE(fixture.insert(base, "t_miseko_rev",
                                   { { "f_hore_id", kCivil },
                                     { "f_revision_id", 77 },
                                     { "f_title", "改正法" },
                                     { "f_rev_desc", "令和二年改正" } }));
        ASSERT_TRUE(fixture.insert(base, "t_config", { { "f_hore_adopt_date", "2020-04-01" } }));
        ASSERT_TRUE(sql.initSQL(base));
    }

    LawFixture fixture;
    std::string base;
    LawSql sql;
};

TEST_F(LawSqlLookupTest, NamesAndTextsByLawId)
{
    // Name and sub-name are stored in two columns and returned joined: 民事手続 and 法 give 民事手続法.
    EXPECT_EQ(text(sql.horeIDtoName(kCivil)), "民事手続法");
    // NULL f_name_sub: the name alone.
    EXPECT_EQ(text(sql.horeIDtoName(kNoSub)), "資料集");
    EXPECT_EQ(text(sql.misekoHoreIDtoName(501000000000000003)), "未施行法");
    EXPECT_EQ(text(sql.haishiHoreIDtoName(201000000000000004)), "廃止令");
    EXPECT_EQ(text(sql.haishiHoreIDtoName(kCivil)), std::nullopt); // the other table's law
    EXPECT_EQ(text(sql.horeIDtoPubDesc(kCivil)), "平成元年法律第一号");
    EXPECT_EQ(text(sql.misekoHoreIDtoPubDesc(501000000000000003)), "令和元年法律第三号");
    EXPECT_EQ(text(sql.haishiHoreIDtoPubDesc(201000000000000004)), "大正元年勅令第四号");
    EXPECT_EQ(text(sql.horeIDtoPubDate(kCivil)), "1989-01-10");
    EXPECT_EQ(text(sql.horeIDtoLastDate(kNoSub)), "2001-04-01");
    EXPECT_EQ(text(sql.horeIDtoLastDate(kCivil)), ""); // NULL column of a law that is there
    EXPECT_EQ(text(sql.revisionIDtoTitle(77)), "改正法");
    EXPECT_EQ(text(sql.revisionIDtoRevDesc(77)), "令和二年改正");
    // Revision 77 exists and 78 does not, so this is a missing row, answered with null, unlike the
    // NULL column above, which gives empty text.
    EXPECT_EQ(text(sql.revisionIDtoRevDesc(78)), std::nullopt);
    EXPECT_EQ(text(sql.horeAdoptDate()), "2020-04-01");
}

TEST_F(LawSqlLookupTest, NotFoundAfterFoundIsNeverTheEarlierValue)
{
    using Lookup = const char *(LawSql::*)(std::int64_t);
    // Pairs a lookup with an id that it does find. The members share one signature, which lets a
    // single loop run them through pointers to members.
    const std::pair<Lookup, std::int64_t> lookups[] = {
        { &LawSql::horeIDtoName, kCivil },
        { &LawSql::horeIDtoPubDesc, kCivil },
        { &LawSql::horeIDtoPubDate, kCivil },
        { &LawSql::horeIDtoLastDate, kNoSub },
        { &LawSql::misekoHoreIDtoName, 501000000000000003 },
        { &LawSql::haishiHoreIDtoPubDesc, 201000000000000004 },
        { &LawSql::revisionIDtoTitle, 77 },
    };
    for (const auto &[lookup, id] : lookups) {
        // The successful call comes first on purpose: it fills whatever the object keeps, and the
        // failing call after it must not hand that out again.
        ASSERT_NE((sql.*lookup)(id), nullptr);
        EXPECT_EQ((sql.*lookup)(kAbsent), nullptr);
    }
    // Tested apart from the table because it takes a second argument and does not fit the pointer
    // type.
    ASSERT_NE(sql.horeIDtoAbbrevName(kCivil, 2), nullptr);
    EXPECT_EQ(sql.horeIDtoAbbrevName(kAbsent, 2), nullptr);
}

TEST_F(LawSqlLookupTest, AbbreviationByNumber)
{
    struct Case
    {
        int n;
        std::optional<std::string> expected;
    };
    // Numbers 2 to 7 choose the column of that number; 1 and those outside the range, such as 0, 9
    // and -3, give the first abbreviation. Number 4 is in range but its column is NULL, so it does
    // not fall back to the first.
    const Case cases[] = {
        { 0, "民手" }, { 1, "民手" }, { 9, "民手" }, { -3, "民手" },
        { 2, "民続" }, { 7, "七号" }, { 4, "" }, // NULL column: empty text
    };
    for (const Case &c : cases)
        EXPECT_EQ(text(sql.horeIDtoAbbrevName(kCivil, c.n)), c.expected) << "n " << c.n;
}

TEST_F(LawSqlLookupTest, LawTypeCodes)
{
    EXPECT_EQ(sql.horeIDtoHoreType(kCivil), 2);
    EXPECT_EQ(sql.horeIDtoHoreType(kNoSub), 10);
    // 0 means that the query ran and found no law, whereas -1 below means that it could not run at
    // all.
    EXPECT_EQ(sql.horeIDtoHoreType(kAbsent), 0);

    // A connection without t_hore: the statement cannot be prepared.
    LawSql page;
    ASSERT_TRUE(page.initSQL(fixture.createLawDatabase(kCivil)));
    EXPECT_EQ(page.horeIDtoHoreType(kCivil), -1);
    // Without any connection the type lookup gives the same -1, and text lookups give null.
    LawSql closed;
    EXPECT_EQ(closed.horeIDtoHoreType(kCivil), -1);
    EXPECT_EQ(closed.horeIDtoName(kCivil), nullptr);
}

TEST_F(LawSqlLookupTest, ReadingOfTheChosenNameBecomesTheSortKey)
{
    LawSql writable;
    // The fixture's own object is read-only, so a second one is opened for writing on the same
    // file.
    ASSERT_TRUE(writable.initSQL(base, true));
    EXPECT_TRUE(writable.abbrKanaIni(kCivil, 2));
    // The result is read over a third connection, which sees what was committed to the file.
    SqlConnection check;
    ASSERT_TRUE(check.open(base, SqlConnection::Mode::ReadOnly));
    SqlStatement row;
    ASSERT_TRUE(row.prepare(check.handle(),
                            "SELECT f_temp_kana, f_temp_kana_ini FROM t_hore WHERE f_hore_id = ?"));
    ASSERT_TRUE(row.bindInt64(1, kCivil));
    ASSERT_TRUE(row.step());
    EXPECT_EQ(row.columnText(0), "みんぞく");
    EXPECT_EQ(row.columnText(1), "み"); // one kana: three bytes
    // Ends the read before the next write. A statement left on its row would keep a read lock, and
    // that can stop the writer from committing.
    row.finalize();

    EXPECT_TRUE(writable.abbrKanaIni(kCivil, 0)); // the name's own reading
    EXPECT_FALSE(writable.abbrKanaIni(kCivil, 5)); // no reading: nothing written
    EXPECT_FALSE(writable.abbrKanaIni(kAbsent, 0));
    EXPECT_FALSE(sql.abbrKanaIni(kCivil, 2)); // read-only law data
    // The reading from the call with 0 is still there, so the three refused calls after it wrote
    // nothing. Had the read-only call worked, the abbreviation's reading みんぞく would stand here.
    ASSERT_TRUE(row.prepare(check.handle(), "SELECT f_temp_kana FROM t_hore WHERE f_hore_id = ?"));
    ASSERT_TRUE(row.bindInt64(1, kCivil));
    ASSERT_TRUE(row.step());
    EXPECT_EQ(row.columnText(0), "みんじてつづきほう");
}

// Builds a per-law database with four page records: a header of type 9 and three articles. Record
// 3 carries a second anchor inside its text, and record 4 has an apostrophe in its anchor, the two
// special cases for the anchor lookups.
class LawSqlPageLookupTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        law = fixture.createLawDatabase(kCivil);
        ASSERT_FALSE(law.empty());
        // An unnamed struct keeps the rows readable as a table; the loop below turns each into an
        // insert.
        const struct
        {
            std::int64_t recId;
            int recType;
            const char *titleNo, *titleSub, *anchor, *html;
        } rows[] = {
            { 1, 9, "", "", "9:1",
              "<div class=\"header\"><a name=\"9:1\"></a><b>民事手続法</b><br /></div>" },
            { 2, 0, "第一条", "（目的）", "1:1",
              "<a class=\"aname\" name=\"1:1\"></a>第一条　この法律は" },
            { 3, 0, "第二条", "（定義）", "1:2",
              "<a class=\"aname\" name=\"1:2\"></a><a class=\"aname\" name=\"2:2:1\"></a>第二条" },
            { 4, 0, "第三条", "", "1:3'x", "<a class=\"aname\" name=\"1:3'x\"></a>第三条" },
        };
        for (const auto &row : rows)
            ASSERT_TRUE(fixture.insert(law, "t_page",
                                       { { "f_hore_id", kCivil },
                                         { "f_rec_id", row.recId },
                                         { "f_rec_type", row.recType },
                                         { "f_title_no", row.titleNo },
                                         { "f_title_sub", row.titleSub },
                                         { "f_anchor", row.anchor },
                                         { "f_text", row.html },
                                         { "f_fusoku1", row.recType == 9 ? 1 : 0 } }));
        ASSERT_TRUE(sql.initSQL(law));
    }

    LawFixture fixture;
    std::string law;
    LawSql sql;
};

TEST_F(LawSqlPageLookupTest, RecordsByIdTypeAndAnchor)
{
    EXPECT_EQ(text(sql.horeIDRecordIDtoTitleNumber(kCivil, 2)), "第一条");
    EXPECT_EQ(text(sql.horeIDRecordIDtoTitleSub(kCivil, 3)), "（定義）");
    EXPECT_EQ(text(sql.horeIDRecordIDtoAnchor(kCivil, 3)), "1:2");
    // Despite the method's name the second argument is a record id, 4, and not an anchor.
    EXPECT_EQ(text(sql.horeIDAnchortoContent(kCivil, 4)),
              "<a class=\"aname\" name=\"1:3'x\"></a>第三条");
    EXPECT_EQ(text(sql.horeIDRecordIDtoTitleNumber(kCivil, 9)), std::nullopt);
    EXPECT_EQ(text(sql.horeIDRecordIDtoTitleNumber(kNoSub, 2)), std::nullopt); // another law
    // Here 9 is a record type, not a record id. It finds the header, whose id is 1, while the same
    // 9 used as a record id above finds nothing.
    EXPECT_EQ(text(sql.horeIDwithRecord(kCivil, 9)),
              "<div class=\"header\"><a name=\"9:1\"></a><b>民事手続法</b><br /></div>");
    EXPECT_EQ(text(sql.horeIDwithRecord(kCivil, 11)), std::nullopt);

    EXPECT_EQ(text(sql.horeIDAnchortoTitleNumber(kCivil, "1:2")), "第二条");
    // An apostrophe is data, not statement text.
    EXPECT_EQ(text(sql.horeIDAnchortoTitleNumber(kCivil, "1:3'x")), "第三条");
    // Treated as plain data, this text equals no anchor. If the quotes ended the literal, the
    // condition would hold for any record.
    EXPECT_EQ(text(sql.horeIDAnchortoTitleNumber(kCivil, "1:9' OR '1'='1")), std::nullopt);

    // An anchor written inside a record's text (not its own f_anchor) finds that record.
    EXPECT_EQ(sql.horeIDwithAnchortoRecID(kCivil, "2:2:1"), 3);
    EXPECT_EQ(sql.horeIDwithAnchortoRecID(kCivil, "1:1"), 2);
    EXPECT_EQ(sql.horeIDwithAnchortoRecID(kCivil, "1:3'x"), 4);
    EXPECT_EQ(sql.horeIDwithAnchortoRecID(kCivil, "1:"), 0); // the quotes close the anchor
    // Anchors that are not found give record id 0, which the page records here do not use.
    EXPECT_EQ(sql.horeIDwithAnchortoRecID(kCivil, "7:7"), 0);
    EXPECT_EQ(text(sql.horeIDwithAnchortoContent(kCivil, "2:2:1")),
              "<a class=\"aname\" name=\"1:2\"></a><a class=\"aname\" name=\"2:2:1\"></a>第二条");
    EXPECT_EQ(text(sql.horeIDwithAnchortoContent(kCivil, "7:7")), std::nullopt);
}

// The base database cannot answer page queries, and the calls have to say so with null, 0 or
// false. The last call also shows that searching after a failed preparation is harmless and finds
// nothing.
TEST_F(LawSqlPageLookupTest, PageLookupsOnTheBaseDatabaseFindNothing)
{
    LawSql baseSql;
    ASSERT_TRUE(baseSql.initSQL(fixture.createDatabase(LawSchema::Kind::HoreBase)));
    EXPECT_EQ(baseSql.horeIDRecordIDtoTitleNumber(kCivil, 2), nullptr);
    EXPECT_EQ(baseSql.horeIDwithAnchortoRecID(kCivil, "1:1"), 0);
    EXPECT_EQ(baseSql.horeIDAnchortoTitleNumber(kCivil, "1:1"), nullptr);
    EXPECT_FALSE(baseSql.makeTitleNumberSearchStatement());
    EXPECT_EQ(baseSql.procTitleNumberSearch(kCivil, 2), nullptr);
}

TEST_F(LawSqlPageLookupTest, TitleNumberStatementIsReboundPerRecord)
{
    ASSERT_TRUE(sql.makeTitleNumberSearchStatement());
    EXPECT_EQ(text(sql.procTitleNumberSearch(kCivil, 3)), "第二条");
    // A record that is absent must neither return the title from the call before nor spoil the
    // prepared statement for the call after.
    EXPECT_EQ(text(sql.procTitleNumberSearch(kCivil, 99)), std::nullopt);
    EXPECT_EQ(text(sql.procTitleNumberSearch(kCivil, 2)), "第一条");
    // Preparing again without clearing first is allowed and leaves the search usable.
    EXPECT_TRUE(sql.makeTitleNumberSearchStatement());
    EXPECT_EQ(text(sql.procTitleNumberSearch(kCivil, 4)), "第三条");
    // After clearing, a search returns null until the statement is prepared again.
    sql.clearTitleNumberSearch();
    EXPECT_EQ(sql.procTitleNumberSearch(kCivil, 2), nullptr);
}

// Real anchors hold "_"; neither it nor "%" may match any other character.
TEST_F(LawSqlPageLookupTest, AnchorsAreMatchedAsTheyStand)
{
    // The pairs are chosen to collide under LIKE: as a pattern, 13:2_2 also matches 13:2-2 and
    // would find record 10 instead of 11, and 1:5% also matches 1:5x and would find 12 instead of
    // 13.
    const std::pair<std::int64_t, const char *> records[] = {
        { 10, "13:2-2" },
        { 11, "13:2_2" },
        { 12, "1:5x" },
        { 13, "1:5%" },
    };
    for (const auto &[recId, anchor] : records)
        ASSERT_TRUE(fixture.insert(
            law, "t_page",
            { { "f_hore_id", kCivil },
              { "f_rec_id", recId },
              { "f_anchor", anchor },
              { "f_text", std::string("<a name=\"") + anchor + "\"></a>" + anchor } }));
    for (const auto &[recId, anchor] : records) {
        EXPECT_EQ(sql.horeIDwithAnchortoRecID(kCivil, anchor), recId) << anchor;
        EXPECT_EQ(text(sql.horeIDwithAnchortoContent(kCivil, anchor)),
                  std::string("<a name=\"") + anchor + "\"></a>" + anchor)
            << anchor;
    }
    EXPECT_EQ(sql.horeIDwithAnchortoRecID(kCivil, "13:2_"), 0);
    // As a pattern this would match the anchors that begin with 1: in several records; taken
    // literally, it matches none.
    EXPECT_EQ(sql.horeIDwithAnchortoRecID(kCivil, "1:%"), 0);
}

TEST_F(LawSqlPageLookupTest, ANullTitleNumberIsNone)
{
    // Just the two ids are set, so f_title_no is NULL although the record exists.
    ASSERT_TRUE(fixture.insert(law, "t_page", { { "f_hore_id", kCivil }, { "f_rec_id", 20 } }));
    ASSERT_TRUE(sql.makeTitleNumberSearchStatement());
    // Here a NULL column counts as not found, unlike the law lookups by id, where a NULL column of
    // an existing law gives empty text.
    EXPECT_EQ(sql.procTitleNumberSearch(kCivil, 20), nullptr);
    EXPECT_EQ(text(sql.procTitleNumberSearch(kCivil, 4)), "第三条");
    sql.clearTitleNumberSearch();
}

class LawSqlCategoryTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        base = fixture.createDatabase(LawSchema::Kind::HoreBase);
        ASSERT_FALSE(base.empty());
        // Inserted out of id order, so that the sorted results must come from the query and not
        // from storage order. The ids 51 and 52 lie on either side of the split.
        const std::pair<int, const char *> categories[] = {
            { 60, "国際経済" }, { 3, "民事" }, { 51, "雑則" }, { 1, "憲法" }, { 52, "国際法" },
        };
        for (const auto &[id, name] : categories)
            ASSERT_TRUE(fixture.insert(base, "t_category",
                                       { { "f_category_id", id }, { "f_category_name", name } }));
        ASSERT_TRUE(sql.initSQL(base));
    }

    using Reader = bool (LawSql::*)(int &, std::string_view &);
    // Runs one reader to its end and copies the names, since the view may not outlast the next
    // call. It returns with that reader at its end, so another run starts from the first row.
    std::vector<std::pair<int, std::string>> readAll(Reader reader)
    {
        std::vector<std::pair<int, std::string>> rows;
        // Starts at a value other than 0, so the check after the loop proves that the reader
        // itself set the id to 0.
        int id = -1;
        std::string_view name;
        while ((sql.*reader)(id, name)) {
            rows.emplace_back(id, std::string(name));
            // Keeps a reader that never reports its end from looping without limit; the fixture
            // holds far fewer rows than this.
            if (rows.size() > 100)
                break;
        }
        EXPECT_EQ(id, 0) << "the end answers id 0";
        return rows;
    }

    LawFixture fixture;
    std::string base;
    LawSql sql;
};

TEST_F(LawSqlCategoryTest, DomesticAndInternationalSplitAt52)
{
    using Rows = std::vector<std::pair<int, std::string>>;
    const Rows domestic = { { 1, "憲法" }, { 3, "民事" }, { 51, "雑則" } };
    const Rows international = { { 52, "国際法" }, { 60, "国際経済" } };
    // The full list is the domestic part followed by the international part, which holds because
    // the split is by id and the rows are sorted by id.
    Rows all = domestic;
    all.insert(all.end(), international.begin(), international.end());

    EXPECT_EQ(readAll(&LawSql::getCategoryDomesticTableIdName), domestic);
    // Called again after its end it starts from the first row.
    EXPECT_EQ(readAll(&LawSql::getCategoryDomesticTableIdName), domestic);
    EXPECT_EQ(readAll(&LawSql::getCategoryInternationalTableIdName), international);
    EXPECT_EQ(readAll(&LawSql::getCategoryTableIdName), all);
}

TEST_F(LawSqlCategoryTest, AnotherReaderOfTheSharedSlotStartsAfresh)
{
    int id = 0;
    std::string_view name;
    ASSERT_TRUE(sql.getCategoryDomesticTableIdName(id, name));
    EXPECT_EQ(id, 1);
    // The readers share one place for their statement, so this call discards the domestic reader's
    // position. When that reader is called again it gives id 1, not the next row, 3; two such
    // loops cannot be interleaved.
    ASSERT_TRUE(sql.getCategoryInternationalTableIdName(id, name));
    EXPECT_EQ(id, 52);
    ASSERT_TRUE(sql.getCategoryDomesticTableIdName(id, name));
    EXPECT_EQ(id, 1);
}

TEST_F(LawSqlCategoryTest, ARowOfIdZeroEndsTheIteration)
{
    // An id of 0 is also the sign for the end, so a stored category with that id cannot be told
    // from it and hides the rows that sort after it.
    ASSERT_TRUE(fixture.insert(base, "t_category",
                               { { "f_category_id", 0 }, { "f_category_name", "分類なし" } }));
    ASSERT_TRUE(fixture.insert(base, "t_category",
                               { { "f_category_id", -5 }, { "f_category_name", "負" } }));
    // In id order the rows run -5, 0, 1, 3, 51: the reader stops at 0.
    const std::vector<std::pair<int, std::string>> expected = { { -5, "負" } };
    EXPECT_EQ(readAll(&LawSql::getCategoryDomesticTableIdName), expected);
    // The international reader starts at 52, so the row with id 0 is outside its range and both of
    // its rows are still found.
    EXPECT_EQ(readAll(&LawSql::getCategoryInternationalTableIdName).size(), 2u);
}

TEST_F(LawSqlCategoryTest, NamesAndCounts)
{
    // Gives category 3 three laws, category 60 two and category 1 one, in mixed order, so the
    // counts have to be grouped.
    for (const int category : { 3, 60, 3, 3, 60, 1 })
        ASSERT_TRUE(fixture.insert(base, "t_hore", { { "f_category_id", category } }));
    std::vector<std::string> names;
    // The name is copied into a string at once, before the next call can replace the text behind
    // the pointer.
    while (const char *name = sql.getCategoryTable())
        names.emplace_back(name);
    EXPECT_EQ(names, (std::vector<std::string> { "憲法", "民事", "雑則", "国際法", "国際経済" }));
    // This call has already taken the first name, 憲法, so the next line gets the second one.
    ASSERT_NE(sql.getCategoryTable(), nullptr); // starts again
    EXPECT_EQ(std::string(sql.getCategoryTable()), "民事");

    std::vector<std::pair<int, int>> counts;
    int id = 0;
    int count = 0;
    while (sql.getCategoryTableCount(id, count))
        counts.emplace_back(id, count);
    // Categories without laws, 51 and 52, are left out rather than listed with a count of 0, and
    // the rest come in id order.
    EXPECT_EQ(counts, (std::vector<std::pair<int, int>> { { 1, 1 }, { 3, 3 }, { 60, 2 } }));
    EXPECT_EQ(id, 0);
    EXPECT_TRUE(sql.getCategoryTableCount(id, count)); // starts again
    EXPECT_EQ(id, 1);
}

TEST_F(LawSqlCategoryTest, NullNameEndsTheNameList)
{
    // Id 2 puts the nameless category between 1 and 3. Its null name looks like the end of the
    // list, so 民事 and the names after it are not reached.
    ASSERT_TRUE(fixture.insert(base, "t_category", { { "f_category_id", 2 } }));
    EXPECT_EQ(std::string(sql.getCategoryTable()), "憲法");
    EXPECT_EQ(sql.getCategoryTable(), nullptr);
    // The null also resets the reader, as a real end does, and the next call begins with the first
    // name again.
    EXPECT_EQ(std::string(sql.getCategoryTable()), "憲法");
}

TEST(LawSqlClosedObject, IteratorsAnswerFalse)
{
    LawSql sql;
    // A start value other than 0 shows that the id is set to 0 even when no database is open.
    int id = 7;
    std::string_view name;
    EXPECT_FALSE(sql.getCategoryTableIdName(id, name));
    EXPECT_EQ(id, 0);
    int count = 0;
    EXPECT_FALSE(sql.getCategoryTableCount(id, count));
    EXPECT_EQ(sql.getCategoryTable(), nullptr);
}

} // namespace
