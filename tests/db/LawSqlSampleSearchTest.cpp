// The law search and page statements over the sample law library: every mode finds what the
// library's texts hold.
#include "db/KXLawGlobal.h"
#include "db/LawGlobals.h"
#include "db/LawSql.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

using namespace jurnith;

namespace {

const std::string kHoreDB = std::string(JB_SAMPLE_DIR) + "/HoreDB";
const LAW_DATE kNoDate {};
// A list holding just 0. The searches given it are expected to reach the whole library, so it
// stands for no restriction by category.
const std::int32_t kNoCategories[] = { 0 };

// Holds its own copy of the name, so a result stays valid after the search row is refilled and the
// statement cleared.
struct Found
{
    std::int64_t id;
    std::string name;
    std::uint32_t type;
};

class LawSqlSampleSearchTest : public ::testing::Test
{
protected:
    void SetUp() override { ASSERT_TRUE(sql.initSQL(kHoreDB + "/hore_base.db")); }

    // Runs one complete title search under the guard of sql: make, read rows until false, clear.
    // With no words and the default mask of 0 it lists the whole library. It takes the guard
    // itself, so tests call it before they lock sql.
    std::vector<Found> title(std::vector<std::string> words, bool abbreviationMode,
                             std::uint32_t typeMask = 0)
    {
        std::vector<Found> found;
        auto lock = sql.guard();
        EXPECT_TRUE(sql.makeHoreSearchStatement_v2(words, true, abbreviationMode, 0, kNoCategories,
                                                   typeMask, kNoDate, kNoDate, kNoDate, kNoDate));
        LawSearchRow row;
        while (sql.procHoreSearch_v2(row))
            found.push_back({ row.horeId, std::string(row.name), row.horeType });
        // A false from procHoreSearch_v2 ends the loop but does not tell the end of the rows from
        // an error; the slot does. It has to be asked before the clear below.
        EXPECT_TRUE(sql.slot(LawSql::SlotHoreSearch).isDone());
        sql.clearHoreSearchStatement_v2();
        return found;
    }

    // The title search also returns longer names that contain the text, so the exact name is
    // picked from its results. When there is none, the failure is recorded but not fatal, and the
    // caller goes on with 0.
    std::int64_t idOf(const std::string &name)
    {
        const std::vector<Found> found = title({ name }, false);
        for (const Found &law : found) {
            if (law.name == name)
                return law.id;
        }
        ADD_FAILURE() << name << " is not in the sample library";
        return 0;
    }

    // The slots are protected; the tests only read whether a statement ended normally.
    struct Probe : LawSql
    {
        using LawSql::slot;
    } sql;
};

std::vector<std::string> namesOf(const std::vector<Found> &found)
{
    std::vector<std::string> names;
    for (const Found &law : found)
        names.push_back(law.name);
    return names;
}

TEST_F(LawSqlSampleSearchTest, TitleSearchFindsNamesAndAbbreviations)
{
    const auto found = title({ "測量標識" }, false);
    ASSERT_EQ(namesOf(found), std::vector<std::string> { "測量標識保存ニ関スル件" });
    EXPECT_EQ(found.front().type, HoreType::Tyokurei);
    // The shortened title is not part of the full name, so the plain search must miss it and only
    // abbreviation mode may find the law.
    EXPECT_TRUE(title({ "測量標識令" }, false).empty());
    EXPECT_EQ(namesOf(title({ "測量標識令" }, true)),
              std::vector<std::string> { "測量標識保存ニ関スル件" });
    // Every law, in kana order, and the type mask of all ten types keeps every law.
    const auto all = title({}, false);
    EXPECT_GE(all.size(), 30u);
    EXPECT_EQ(title({}, false, HoreType::All).size(), all.size());
    // Two words: both must be in the name.
    for (const Found &law : title({ "家畜", "予防" }, false)) {
        EXPECT_NE(law.name.find("家畜"), std::string::npos);
        EXPECT_NE(law.name.find("予防"), std::string::npos);
    }
    // The loop above would pass on an empty result, so this check makes sure that it looked at
    // something.
    EXPECT_FALSE(title({ "家畜", "予防" }, false).empty());
}

TEST_F(LawSqlSampleSearchTest, LawByIdReadsWhatTheTitleSearchListed)
{
    // Collected before the lock below, because title takes the guard of sql itself.
    const auto all = title({}, false);
    auto lock = sql.guard();
    ASSERT_TRUE(sql.makeHoreNameSearchStatement());
    LawSearchRow row;
    for (const Found &law : all) {
        // The statement is made once and run again for each id, so every run must start afresh and
        // give the row of the id just passed.
        ASSERT_TRUE(sql.procHoreNameSearch(law.id, row)) << law.id;
        EXPECT_EQ(row.name, law.name);
        EXPECT_EQ(row.horeType, law.type);
    }
    sql.clearHoreNameSearch();
}

TEST_F(LawSqlSampleSearchTest, NumberSearchFindsTheLawOfEraYearAndNumber)
{
    auto lock = sql.guard();
    // Asks for era 1, year 30, number 88 with no condition on the type; exactly one law in the
    // sample may match.
    ASSERT_TRUE(sql.makeNumberSearchStatement(LawSql::NoTypeTerm, kNoCategories, 1, 30, 88, true));
    LawSearchRow row;
    std::vector<std::string> names;
    while (sql.procNumberSearch_v2(row))
        names.emplace_back(row.name);
    EXPECT_EQ(names, std::vector<std::string> { "測量標識保存ニ関スル件" });
    // Same era and year, now without a number but limited to Houritsu. The law found above is a
    // Tyokurei, so no row may come back; adding a Houritsu of that year to the sample would break
    // this check.
    ASSERT_TRUE(sql.makeNumberSearchStatement(static_cast<std::int32_t>(HoreType::Houritsu),
                                              kNoCategories, 1, 30, LawSql::NoNumber, false));
    std::int64_t id = 0;
    EXPECT_FALSE(sql.procNumberSearch(id)) << "the law of that number is an imperial ordinance";
    sql.clearNumberSearchStatement();
}

TEST_F(LawSqlSampleSearchTest, ClassificationAndKanaSearches)
{
    auto lock = sql.guard();
    ASSERT_TRUE(sql.makeCategorySearchStatement(0, 13, false));
    LawSearchRow row;
    std::vector<std::string> names;
    // Starts as an empty string and 0, which sorts before any row with a kana initial. Pairs
    // compare the initial first and the order number second, so 2 then 5 under one initial passes,
    // 5 then 2 fails, and equal keys are allowed.
    std::pair<std::string, int> last;
    while (sql.procCategorySearch(row)) {
        EXPECT_EQ(row.categoryId, 13);
        const std::pair<std::string, int> key { std::string(row.kanaIni), row.kanaOrder };
        EXPECT_LE(last, key);
        last = key;
        names.emplace_back(row.name);
    }
    sql.clearCategorySearchStatement();
    EXPECT_NE(std::find(names.begin(), names.end(), "測量標識保存ニ関スル件"), names.end());

    // The caller supplies the % itself, so the reading is matched by its beginning.
    ASSERT_TRUE(sql.makeKanaSearchStatement(0, kNoCategories, 0, false, "そくりょう%"));
    // Emptied first, or the hit from the category search would satisfy the check on the kana
    // search.
    names.clear();
    while (sql.procKanaSearch(row))
        names.emplace_back(row.name);
    sql.clearKanaSearchStatement();
    EXPECT_NE(std::find(names.begin(), names.end(), "測量標識保存ニ関スル件"), names.end());
}

TEST_F(LawSqlSampleSearchTest, WholeTextOfTheLawsHoldsAWordOfItsArticles)
{
    auto lock = sql.guard();
    // The word does not occur in the name of the expected law, so a hit has to come from the text
    // of its articles.
    const std::vector<std::string> words { "三角点" };
    ASSERT_TRUE(sql.makeTermSearchStatement_v4(words, kNoCategories, 0));
    LawTextHitRow row;
    std::vector<std::string> names;
    while (sql.procTermSearch_v4(row))
        names.emplace_back(row.name);
    sql.clearTermSearchStatement_v4();
    EXPECT_NE(std::find(names.begin(), names.end(), "測量標識保存ニ関スル件"), names.end());
}

TEST_F(LawSqlSampleSearchTest, PagesOfALawFromItsOwnDatabase)
{
    const std::int64_t id = idOf("家畜伝染病予防基本法");
    // The global path is set for this one call and cleared before the ASSERT, because a failing
    // ASSERT returns at once and would leave the path set for later tests.
    gHoreDbPath = kHoreDB;
    const auto path = KXLawGlobal::createExtractHoreDB(id);
    gHoreDbPath.clear();
    ASSERT_TRUE(path);
    LawSql law;
    ASSERT_TRUE(law.initSQL(*path));
    auto lock = law.guard();

    ASSERT_TRUE(law.makeTitleStatement(id));
    std::vector<std::string> anchors;
    LawProvisionRow provision;
    while (law.procTitle(provision))
        anchors.emplace_back(provision.anchor);
    law.clearTitleStatement();
    ASSERT_FALSE(anchors.empty());
    EXPECT_NE(std::find(anchors.begin(), anchors.end(), "1:5"), anchors.end());

    // With true and 0 the statement returns every record of the law. Their number must equal the
    // title rows, which the position worked out below depends on.
    ASSERT_TRUE(law.makeContentSearchStatement(true, id, 0));
    std::size_t records = 0;
    LawContentRow record;
    while (law.procContentSearch(record))
        ++records;
    EXPECT_EQ(records, anchors.size());
    const auto article = std::find(anchors.begin(), anchors.end(), "1:5") - anchors.begin();
    // Positions in the vector count from 0 and record numbers from 1: an anchor at index 6 is
    // asked for as record 7. With false, the statement is asked for that single record.
    ASSERT_TRUE(law.makeContentSearchStatement(false, id, article + 1));
    ASSERT_TRUE(law.procContentSearch(record));
    EXPECT_EQ(record.anchor, "1:5");
    EXPECT_NE(record.text.find("name=\"1:5\""), std::string_view::npos);
    law.clearContentStatement();

    ASSERT_TRUE(law.makeHoreSearchStatementHTML(id));
    LawHtmlRow head;
    ASSERT_TRUE(law.procHoreSearchHTML(head));
    EXPECT_NE(head.text.find("<b>家畜伝染病予防基本法</b>"), std::string_view::npos);
    law.clearHoreSearchStatementHTML();

    // The revision not yet in force comes in its three parts, in order.
    SqlConnection base;
    // The revision id is read straight from the table over a separate connection, then handed to
    // the statements of sql.
    ASSERT_TRUE(base.open(kHoreDB + "/hore_base.db", SqlConnection::Mode::ReadOnly));
    SqlStatement revision;
    ASSERT_TRUE(revision.prepare(base.handle(),
                                 "SELECT f_revision_id FROM t_miseko_rev WHERE f_hore_id = ?"));
    ASSERT_TRUE(revision.bindInt64(1, id));
    ASSERT_TRUE(revision.step());
    const std::int64_t revisionId = revision.columnInt64(0);
    // Taken only now because idOf above locks sql for its own search. The lock already held
    // belongs to law, a different object.
    auto baseLock = sql.guard();
    ASSERT_TRUE(sql.makeRevisionSearchStatement(id, revisionId));
    std::vector<std::string> parts;
    LawHtmlRow part;
    while (sql.procRevisionSearch(part))
        parts.emplace_back(part.text);
    sql.clearRevisionStatement();
    ASSERT_EQ(parts.size(), 3u);
    EXPECT_NE(parts.front().find("二十四時間以内"), std::string::npos);
    // The two characters are separated by a full-width space; an ordinary space would not match.
    EXPECT_NE(parts.back().find("附　則"), std::string::npos);
}

TEST_F(LawSqlSampleSearchTest, LawsNotYetInForceAndRepealedLaws)
{
    auto lock = sql.guard();
    // An empty title lists all pending laws. The later call with a title must give exactly one
    // row, which the second procMishikouSearch proves by returning false.
    ASSERT_TRUE(sql.makeMishikouSearchStatement({}));
    LawMishikouRow pending;
    std::vector<std::string> names;
    while (sql.procMishikouSearch(pending))
        names.emplace_back(pending.name);
    EXPECT_NE(std::find(names.begin(), names.end(), "宇宙資源の探査及び開発に関する"), names.end());
    ASSERT_TRUE(sql.makeMishikouSearchStatement("宇宙資源の探査"));
    ASSERT_TRUE(sql.procMishikouSearch(pending));
    EXPECT_EQ(pending.name, "宇宙資源の探査及び開発に関する");
    // Converted to a number before the next procMishikouSearch, which is handed the same row
    // again.
    const std::int64_t pendingId = atolli(pending.horeId);
    EXPECT_FALSE(sql.procMishikouSearch(pending));
    sql.clearMishikouStatement();
    std::string_view text;
    ASSERT_TRUE(sql.makeMishikouHore(pendingId));
    ASSERT_TRUE(sql.procMishikouHore(text));
    EXPECT_NE(text.find("宇宙資源"), std::string_view::npos);
    sql.clearMishikouHore();

    // One known law for each kind of repeal, so a search that mixed up the kinds would miss the
    // name or return a row with the wrong haishiType.
    const std::pair<HaishiKind, std::string> kinds[] = {
        { HaishiKind::Haishi, "耕地整理組合法" },
        { HaishiKind::Sikkou, "臨時物資需給調整法" },
        { HaishiKind::Soushitsu, "家畜輸送の臨時特例に関する" },
    };
    for (const auto &[kind, name] : kinds) {
        ASSERT_TRUE(sql.makeHaishiSearchStatement(HoreType::All, kind, {}));
        LawHaishiRow repealed;
        std::vector<std::pair<std::string, std::int64_t>> rows;
        while (sql.procHaishiSearch(repealed)) {
            EXPECT_EQ(repealed.haishiType, haishiKindText(kind));
            rows.emplace_back(std::string(repealed.name), atolli(repealed.horeId));
        }
        const auto row = std::find_if(rows.begin(), rows.end(),
                                      [&name](const auto &r) { return r.first == name; });
        // Has to be fatal, since row is dereferenced next and end() must not be.
        ASSERT_NE(row, rows.end()) << name;
        ASSERT_TRUE(sql.makeHaishiHore(row->second));
        ASSERT_TRUE(sql.procHaishiHore(text));
        EXPECT_EQ(text.find(name), 0u) << "a repealed page begins with the name";
    }
    // The search text has a particle that the law's name lacks, so the name as written cannot
    // match it. Together with the Seirei mask it must give this one row and no second.
    ASSERT_TRUE(sql.makeHaishiSearchStatement(HoreType::Seirei, HaishiKind::All, "家畜を輸送"));
    LawHaishiRow repealed;
    ASSERT_TRUE(sql.procHaishiSearch(repealed));
    EXPECT_EQ(repealed.name, "家畜輸送の臨時特例に関する");
    EXPECT_FALSE(sql.procHaishiSearch(repealed));
    // Both repeal statements are made anew for each kind in the loop without a clear in between,
    // and are released once here at the end.
    sql.clearHaishiStatement();
    sql.clearHaishiHore();
}

} // namespace
