// The provision and page statements: provision lists, record texts in both shapes, the head
// block, revisions, and the lists and texts of laws not yet in force and of repealed laws.
#include "LawSearchTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

using namespace jurnith;

namespace {

// The ids need 64 bits. Rows of both laws go into the same t_page, so a statement that forgot to
// filter by law would return records of kOther as well.
constexpr std::int64_t kLaw = 401000000000000001;
constexpr std::int64_t kOther = 401000000000000002;

// One row of t_page. The pointers refer to string literals, so they stay valid for the whole run.
struct PageRecord
{
    std::int64_t law;
    std::int64_t rec;
    int type;
    // Goes into f_fusoku1. Together with type 9 it decides what the head block holds: records 1
    // and 2 of kLaw have 1 and belong to it, while record 5 has type 9 but 0 and does not.
    int fusoku;
    const char *anchor;
    const char *titleNo;
    const char *text;
};

// Stored out of record order, so that the order comes from the statements.
const PageRecord kRecords[] = {
    { kLaw, 4, 0, 0, "1:1", "第一条", "<div class=\"article\">第一条本文</div>" },
    { kLaw, 1, 9, 1, "9", "題名", "<div class=\"header\">題名</div>" },
    { kLaw, 3, 1, 0, "11:1", "第一章", "<div class=\"chapter\">第一章</div>" },
    { kLaw, 2, 9, 1, "9:1", "前文", "<div class=\"header\">前文</div>" },
    { kLaw, 5, 9, 0, "9:2", "別記", "<div>別記</div>" },
    { kOther, 1, 9, 1, "9", "題名", "<div class=\"header\">他法</div>" },
    { kOther, 2, 0, 0, "1:1", "第一条", "<div>他法第一条</div>" },
};

// Builds a fresh page database for each test. Since sql is declared after fixture, it is destroyed
// first, before the fixture that created its database.
class LawSqlPageTest : public ::testing::Test
{
protected:
    // Fills the database before the statements open it. A failed ASSERT here also keeps the test
    // body from running, so the tests can rely on the seven rows being there.
    void SetUp() override
    {
        page = fixture.createLawDatabase(kLaw);
        ASSERT_FALSE(page.empty());
        for (const PageRecord &r : kRecords) {
            // The size of this string is a count of UTF-8 bytes, not of characters. It is stored
            // as it is in f_text_count and one larger in f_text_plane_count, so that reading the
            // wrong count column changes the result.
            const std::string text = r.text;
            ASSERT_TRUE(fixture.insert(
                page, "t_page",
                { { "f_hore_id", r.law },
                  { "f_rec_id", r.rec },
                  { "f_rec_type", std::int64_t { r.type } },
                  { "f_title_no", std::string(r.titleNo) },
                  { "f_title_sub", r.rec == 4 ? SqlValue("（目的）") : SqlValue(nullptr) },
                  { "f_text_head", std::string(r.titleNo) + "の頭" },
                  { "f_anchor", std::string(r.anchor) },
                  { "f_text", text },
                  { "f_text_count", std::int64_t(text.size()) },
                  { "f_text_plane", text },
                  { "f_text_plane_count", std::int64_t(text.size() + 1) },
                  { "f_fusoku1", std::int64_t { r.fusoku } } }));
        }
        ASSERT_TRUE(sql.initSQL(page));
    }

    // Runs the page text statement to its end and returns the record ids in the order they came.
    // The caller must hold the guard. The statement is deliberately not cleared, because the tests
    // compare its handle from one call to the next. EXPECT is used because ASSERT cannot return
    // from a function with a result.
    std::vector<std::int64_t> content(bool allRecords, std::int64_t law, std::int64_t rec)
    {
        std::vector<std::int64_t> records;
        EXPECT_TRUE(sql.makeContentSearchStatement(allRecords, law, rec));
        LawContentRow row;
        while (sql.procContentSearch(row))
            records.push_back(row.recId);
        return records;
    }

    LawFixture fixture;
    std::string page;
    LawSqlProbe sql;
};

using Records = std::vector<std::int64_t>;

// The rows were inserted as 4, 1, 3, 2, 5, so the expected sequence can come only from the
// statement's own ordering.
TEST_F(LawSqlPageTest, ProvisionListInRecordOrder)
{
    auto lock = sql.guard();
    ASSERT_TRUE(sql.makeTitleStatement(kLaw));
    std::vector<std::string> anchors;
    LawProvisionRow row;
    while (sql.procTitle(row)) {
        // The anchor is copied into a string of its own, because the same row object is filled
        // again by the next step.
        anchors.emplace_back(row.anchor);
        if (row.recId == 4) {
            EXPECT_EQ(row.recType, 0);
            EXPECT_EQ(row.titleNo, "第一条");
            EXPECT_EQ(row.titleSub, "（目的）");
            EXPECT_EQ(row.textHead, "第一条の頭");
            // Expects the byte size plus one, which is what SetUp stored in f_text_plane_count;
            // the plain size would mean that f_text_count had been read.
            EXPECT_EQ(row.textPlaneCount,
                      static_cast<int>(std::string(kRecords[0].text).size() + 1));
        }
        if (row.recId == 1) {
            // SetUp gives a caption to record 4 alone and stores NULL for the others. A NULL
            // column must come out with a null data pointer, which an empty string would not show.
            EXPECT_EQ(row.titleSub.data(), nullptr);
        }
    }
    // A false result from procTitle does not tell why the loop ended, so the slot is asked whether
    // it ran to its end.
    EXPECT_TRUE(sql.slot(LawSql::SlotTitle).isDone());
    // These are the anchors of records 1 to 5. Sorting by the anchor text would give another
    // order, since "1:1" would then come before "9".
    EXPECT_EQ(anchors, (std::vector<std::string> { "9", "9:1", "11:1", "1:1", "9:2" }));
    sql.clearTitleStatement();
    // Once cleared, the statement gives no row, even though it had been bound to a law that has
    // records.
    EXPECT_FALSE(sql.procTitle(row));
}

// Walks one slot through its two shapes, one record and all records of a law, and checks when the
// prepared statement is kept and when new values are simply bound to it.
TEST_F(LawSqlPageTest, PageTextsOfOneRecordAndOfAllRecords)
{
    auto lock = sql.guard();
    EXPECT_EQ(content(false, kLaw, 4), (Records { 4 }));
    // Kept for its address alone: an equal pointer after the next call shows that the same
    // prepared statement is in use.
    const sqlite3_stmt *one = sql.slot(LawSql::SlotContentSearch).handle();
    EXPECT_EQ(content(false, kLaw, 3), (Records { 3 }));
    EXPECT_EQ(sql.slot(LawSql::SlotContentSearch).handle(), one) << "rebound, not prepared again";

    // Asking for the other shape prepares again instead of handing out one record.
    EXPECT_EQ(content(true, kLaw, 0), (Records { 1, 2, 3, 4, 5 }));
    // Taken after the change of shape, as the reference for the change of law that follows.
    const sqlite3_stmt *all = sql.slot(LawSql::SlotContentSearch).handle();
    // Another law without clear gives that law's records.
    EXPECT_EQ(content(true, kOther, 0), (Records { 1, 2 }));
    // A different law with the same shape changes just the bound values, so the handle has to stay
    // the same.
    EXPECT_EQ(sql.slot(LawSql::SlotContentSearch).handle(), all);
    // Both laws have a record 2. Getting a single row shows that the law is bound along with the
    // record in this shape too.
    EXPECT_EQ(content(false, kOther, 2), (Records { 2 }));
    // An unknown record is not an error: the statement is still made, as content() expects, and
    // then gives no row.
    EXPECT_EQ(content(false, kLaw, 99), Records {});

    ASSERT_TRUE(sql.makeContentSearchStatement(false, kLaw, 4));
    LawContentRow row;
    ASSERT_TRUE(sql.procContentSearch(row));
    EXPECT_EQ(row.anchor, "1:1");
    // kRecords[0] is record 4, because the array is not in record order.
    EXPECT_EQ(row.text, kRecords[0].text);
    EXPECT_EQ(row.textCount, static_cast<std::int64_t>(row.text.size()));
    // The one-record shape has to end after its single row.
    EXPECT_FALSE(sql.procContentSearch(row));
    sql.clearContentStatement();
    EXPECT_FALSE(sql.procContentSearch(row));
}

// Three rows of kLaw have type 9: records 1, 2 and 5. Record 5 has f_fusoku1 set to 0 and must be
// left out, so the type alone is not enough. Record 1 of kOther meets both conditions but belongs
// to another law.
TEST_F(LawSqlPageTest, HeadBlockIsTheTypeNineRowsOfTheHead)
{
    auto lock = sql.guard();
    ASSERT_TRUE(sql.makeHoreSearchStatementHTML(kLaw));
    std::vector<std::string> texts;
    LawHtmlRow row;
    while (sql.procHoreSearchHTML(row)) {
        texts.emplace_back(row.text);
        EXPECT_EQ(row.textCount, static_cast<std::int64_t>(row.text.size()));
    }
    EXPECT_EQ(texts,
              (std::vector<std::string> { "<div class=\"header\">題名</div>",
                                          "<div class=\"header\">前文</div>" }));
    sql.clearHoreSearchStatementHTML();
}

// Opening a HoreBase database succeeds; it is the make calls for page statements that report
// failure. A caller that steps on regardless gets false instead of a row.
TEST_F(LawSqlPageTest, ADatabaseWithoutPagesGivesNoRows)
{
    LawFixture other;
    const std::string base = other.createDatabase(LawSchema::Kind::HoreBase);
    LawSql baseSql;
    ASSERT_TRUE(baseSql.initSQL(base));
    LawProvisionRow provision;
    LawContentRow record;
    EXPECT_FALSE(baseSql.makeTitleStatement(kLaw));
    EXPECT_FALSE(baseSql.procTitle(provision));
    EXPECT_FALSE(baseSql.makeContentSearchStatement(true, kLaw, 0));
    EXPECT_FALSE(baseSql.procContentSearch(record));
    EXPECT_FALSE(baseSql.makeHoreSearchStatementHTML(kLaw));
}

// Fills one base database with laws not yet in force, repealed laws and revision parts, so that a
// statement reading the wrong table would find rows of the wrong kind.
class LawSqlBaseListTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        base = fixture.createDatabase(LawSchema::Kind::HoreBase);
        ASSERT_FALSE(base.empty());
        // The order values 2, 1, 3 differ from the order of the ids and of insertion, so that a
        // list sorted by f_kana_order can be told from an unsorted one.
        struct Pending
        {
            std::int64_t id;
            int order;
            const char *plane;
        };
        // The texts are chosen for the query tests: one holds an apostrophe, one holds both % and
        // _, and "axb" differs from "a_b" only at the place where _ acts as a wildcard.
        for (const Pending &p : { Pending { 501000000000000011, 2, "施行日は O'Brien 条項による" },
                                  Pending { 501000000000000012, 1, "達成率100%の目標 a_b" },
                                  Pending { 501000000000000013, 3, "axb の規定" } }) {
            ASSERT_TRUE(fixture.insert(base, "t_miseko",
                                       { { "f_hore_id", p.id },
                                         { "f_hore_type", std::int64_t { 2 } },
                                         { "f_name", "未施行法" + std::to_string(p.order) },
                                         { "f_name_sub", std::string("副題") },
                                         { "f_pub_desc", std::string("令和元年法律") },
                                         { "f_pub_date", std::string("2019-05-01") },
                                         { "f_text_plane", std::string(p.plane) },
                                         { "f_text", "<p>" + std::string(p.plane) + "</p>" },
                                         { "f_kana_order", std::int64_t { p.order } } }));
        }
        // The kind is written to the table as the text from haishiKindText, which is also the form
        // in which the list hands it back.
        struct Repealed
        {
            std::int64_t id;
            int type;
            HaishiKind kind;
            const char *plane;
        };
        // The law of type 1 is inserted last, so a list in storage order would fail the check for
        // ascending types. The two laws of type 2 have different kinds, which lets the type and
        // kind filters be told apart.
        for (const Repealed &r :
             { Repealed { 201000000000000021, 2, HaishiKind::Haishi, "旧道路法" },
               Repealed { 201000000000000022, 4, HaishiKind::Sikkou, "旧管理令" },
               Repealed { 201000000000000023, 2, HaishiKind::Soushitsu, "旧特例法" },
               Repealed { 201000000000000024, 1, HaishiKind::Haishi, "旧道路憲章" } }) {
            ASSERT_TRUE(fixture.insert(base, "t_haishi",
                                       { { "f_hore_id", r.id },
                                         { "f_hore_type", std::int64_t { r.type } },
                                         { "f_name", std::string(r.plane) },
                                         { "f_name_sub", std::string("（副）") },
                                         { "f_pub_desc", std::string("大正元年") },
                                         { "f_haishi_type", std::string(haishiKindText(r.kind)) },
                                         { "f_haishi_date", std::string("1950-01-01") },
                                         { "f_text_plane", std::string(r.plane) },
                                         { "f_text", "<p>" + std::string(r.plane) + "</p>" } }));
        }
        // Rows of revisions 2 and 3 alternate. Filtering by law alone would give six rows instead
        // of three, and the parts carry no number column, so their order rests on storage order.
        for (int part = 1; part <= 3; ++part) {
            const std::string text = "<p>改正部分" + std::to_string(part) + "</p>";
            ASSERT_TRUE(fixture.insert(base, "t_miseko_rev",
                                       { { "f_hore_id", kLaw },
                                         { "f_revision_id", std::int64_t { 2 } },
                                         { "f_text", text },
                                         { "f_text_count", std::int64_t(text.size()) } }));
            ASSERT_TRUE(fixture.insert(base, "t_miseko_rev",
                                       { { "f_hore_id", kLaw },
                                         { "f_revision_id", std::int64_t { 3 } },
                                         { "f_text", std::string("<p>別の改正</p>") } }));
        }
        ASSERT_TRUE(sql.initSQL(base));
    }

    // Returns the ids of the laws not yet in force that match the query, in list order. It takes
    // the guard itself and releases it on return, so the tests call it before they take a guard of
    // their own.
    std::vector<std::int64_t> pending(std::string_view query)
    {
        std::vector<std::int64_t> ids;
        auto lock = sql.guard();
        EXPECT_TRUE(sql.makeMishikouSearchStatement(query));
        LawMishikouRow row;
        while (sql.procMishikouSearch(row))
            ids.push_back(atolli(row.horeId));
        // Cleared while the guard is still held, so the next query starts from an unused slot.
        sql.clearMishikouStatement();
        return ids;
    }

    LawFixture fixture;
    std::string base;
    LawSqlProbe sql;
};

using Ids = std::vector<std::int64_t>;

TEST_F(LawSqlBaseListTest, RevisionPartsInStorageOrder)
{
    auto lock = sql.guard();
    ASSERT_TRUE(sql.makeRevisionSearchStatement(kLaw, 2));
    std::vector<std::string> parts;
    LawHtmlRow row;
    while (sql.procRevisionSearch(row)) {
        parts.emplace_back(row.text);
        EXPECT_EQ(row.textCount, static_cast<std::int64_t>(row.text.size()));
    }
    EXPECT_EQ(
        parts,
        (std::vector<std::string> { "<p>改正部分1</p>", "<p>改正部分2</p>", "<p>改正部分3</p>" }));
    // Made again without a clear in between. A revision that does not exist still gives a valid
    // statement, which then has no rows.
    ASSERT_TRUE(sql.makeRevisionSearchStatement(kLaw, 4));
    EXPECT_FALSE(sql.procRevisionSearch(row));
    sql.clearRevisionStatement();
}

TEST_F(LawSqlBaseListTest, LawsNotYetInForceListAndText)
{
    constexpr std::int64_t a = 501000000000000011;
    constexpr std::int64_t b = 501000000000000012;
    constexpr std::int64_t c = 501000000000000013;
    // A default string_view has a null pointer and "" has not, yet both mean no text filter. The
    // order b, a, c follows the order values 1, 2, 3.
    EXPECT_EQ(pending({}), (Ids { b, a, c }));
    EXPECT_EQ(pending(""), (Ids { b, a, c }));
    // An apostrophe is an ordinary character; % and _ keep their LIKE meaning in the pattern.
    EXPECT_EQ(pending("O'Brien"), (Ids { a }));
    // Not a literal part of any text: in 達成率100%の目標 the % of the query stands for 00%の, between 率1
    // and 目標.
    EXPECT_EQ(pending("率1%目標"), (Ids { b }));
    // The _ matches a single character, so "axb" is found as well as "a_b".
    EXPECT_EQ(pending("a_b"), (Ids { b, c }));
    EXPECT_EQ(pending("見つからない"), Ids {});

    auto lock = sql.guard();
    ASSERT_TRUE(sql.makeMishikouSearchStatement("O'Brien"));
    LawMishikouRow row;
    ASSERT_TRUE(sql.procMishikouSearch(row));
    EXPECT_EQ(row.horeId, "501000000000000011");
    EXPECT_EQ(row.horeType, HoreType::Houritsu);
    EXPECT_EQ(row.name, "未施行法2") << "the list names a law by f_name alone";
    EXPECT_EQ(row.pubDesc, "令和元年法律");
    EXPECT_EQ(row.pubDate, "2019-05-01");
    // SetUp never fills f_last_date, so the column is NULL and its view has a null data pointer.
    EXPECT_EQ(row.lastDate.data(), nullptr);
    sql.clearMishikouStatement();

    std::string_view text;
    ASSERT_TRUE(sql.makeMishikouHore(a));
    ASSERT_TRUE(sql.procMishikouHore(text));
    // The text of a single law comes from f_text with its tags, while the query above was matched
    // against f_text_plane.
    EXPECT_EQ(text, "<p>施行日は O'Brien 条項による</p>");
    EXPECT_FALSE(sql.procMishikouHore(text));
    // This id exists, but among the repealed laws, so the lookup must find nothing in the table of
    // laws not yet in force.
    ASSERT_TRUE(sql.makeMishikouHore(201000000000000021));
    EXPECT_FALSE(sql.procMishikouHore(text));
    sql.clearMishikouHore();
}

// The type mask, the kind and the query each add a condition, and a law must meet every condition
// given. The table tries them alone and together, with an empty list where no law meets both.
TEST_F(LawSqlBaseListTest, RepealedLawsByEveryFilterCombination)
{
    constexpr std::int64_t road = 201000000000000021; // type 2, 廃止
    constexpr std::int64_t order = 201000000000000022; // type 4, 失効
    constexpr std::int64_t special = 201000000000000023; // type 2, 効力喪失
    constexpr std::int64_t charter = 201000000000000024; // type 1, 廃止
    struct Case
    {
        // A set of HoreType bits; 0 leaves the type unfiltered, and several bits admit several
        // types.
        std::uint32_t mask;
        HaishiKind kind;
        const char *query;
        // Kept in ascending id order because the found ids are sorted before they are compared.
        // The order of laws within one type is thus left open.
        Ids ids; // sorted
    };
    // For Houritsu or Kenpou with kind Haishi and 道路, road (type 2) and charter (type 1) both
    // pass. For Seirei with Haishi the result is empty, because the one law of type 4 has kind
    // Sikkou.
    const Case cases[] = {
        { 0, HaishiKind::All, "", { road, order, special, charter } },
        { 0, HaishiKind::Haishi, "", { road, charter } },
        { 0, HaishiKind::Sikkou, "", { order } },
        { 0, HaishiKind::Soushitsu, "", { special } },
        { HoreType::Houritsu, HaishiKind::All, "", { road, special } },
        { HoreType::Houritsu, HaishiKind::Haishi, "", { road } },
        { 0, HaishiKind::All, "道路", { road, charter } },
        { HoreType::Houritsu | HoreType::Kenpou, HaishiKind::Haishi, "道路", { road, charter } },
        { HoreType::Seirei, HaishiKind::Haishi, "", {} },
        { HoreType::Seirei, HaishiKind::Sikkou, "管理", { order } },
    };
    auto lock = sql.guard();
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message()
                     << c.mask << " " << static_cast<int>(c.kind) << " " << c.query);
        ASSERT_TRUE(sql.makeHaishiSearchStatement(c.mask, c.kind, c.query));
        Ids ids;
        // Starts below the smallest type code in the data, which is 1, so the first row passes.
        int lastType = 0;
        LawHaishiRow row;
        while (sql.procHaishiSearch(row)) {
            ids.push_back(atolli(row.horeId));
            // The codes are compared, not the HoreType values, because the codes are what the
            // table stores. Without a filter they run 1, 2, 2, 4.
            const int type = horeCodeFromType(row.horeType);
            EXPECT_LE(lastType, type) << "ordered by law type";
            lastType = type;
            // All is a request for every kind and not a kind a row can have, so there is no text
            // to compare with.
            if (c.kind != HaishiKind::All) {
                EXPECT_EQ(row.haishiType, haishiKindText(c.kind));
            }
        }
        std::sort(ids.begin(), ids.end());
        EXPECT_EQ(ids, c.ids);
    }
    // No query and no mask: the kind is the single term, after WHERE.
    ASSERT_TRUE(sql.makeHaishiSearchStatement(0, HaishiKind::Sikkou, {}));
    // Checks the SQL text itself, since a kind joined with AND where WHERE belongs depends on
    // which terms come before it.
    EXPECT_NE(sql.sqlOf(LawSql::SlotHaishiSearch).find("FROM t_haishi WHERE f_haishi_type == ?"),
              std::string::npos);
    LawHaishiRow row;
    ASSERT_TRUE(sql.procHaishiSearch(row));
    EXPECT_EQ(row.name, "旧管理令");
    EXPECT_EQ(row.pubDesc, "大正元年");
    EXPECT_EQ(row.haishiType, "失効");
    EXPECT_EQ(row.haishiDate, "1950-01-01");
    sql.clearHaishiStatement();

    std::string_view text;
    ASSERT_TRUE(sql.makeHaishiHore(order));
    ASSERT_TRUE(sql.procHaishiHore(text));
    EXPECT_EQ(text, "<p>旧管理令</p>");
    // The id of a law not yet in force, which the lookup among repealed laws must not find. The
    // statement is rebound here without a clear.
    ASSERT_TRUE(sql.makeHaishiHore(501000000000000011));
    EXPECT_FALSE(sql.procHaishiHore(text));
    sql.clearHaishiHore();
}

// Steps two lists alternately under one guard. They use separate slots, so preparing and stepping
// the second must not reset the position of the first.
TEST_F(LawSqlBaseListTest, ARepealedListLeavesANotYetInForceListIntact)
{
    auto lock = sql.guard();
    ASSERT_TRUE(sql.makeMishikouSearchStatement({}));
    LawMishikouRow pendingRow;
    ASSERT_TRUE(sql.procMishikouSearch(pendingRow));
    EXPECT_EQ(pendingRow.horeId, "501000000000000012");
    ASSERT_TRUE(sql.makeHaishiSearchStatement(0, HaishiKind::All, {}));
    LawHaishiRow repealed;
    ASSERT_TRUE(sql.procHaishiSearch(repealed));
    ASSERT_TRUE(sql.procMishikouSearch(pendingRow));
    // The second entry follows, order value 2 after 1. Starting over would give 501000000000000012
    // again.
    EXPECT_EQ(pendingRow.horeId, "501000000000000011");
    ASSERT_TRUE(sql.procMishikouSearch(pendingRow));
    EXPECT_FALSE(sql.procMishikouSearch(pendingRow));
    // After three rows the list has ended by itself and was not cut short by the other statement.
    EXPECT_TRUE(sql.slot(LawSql::SlotMishikouSearch).isDone());
    sql.clearMishikouStatement();
    sql.clearHaishiStatement();
}

} // namespace
