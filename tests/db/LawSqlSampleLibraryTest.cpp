// Lookups, categories, link analysis and the my-category copy over the sample law library.
#include "db/LawSql.h"
#include "support/LawFixture.h"

#include <gtest/gtest.h>

#include <regex>
#include <set>
#include <string>
#include <vector>

using namespace jurnith;

namespace {

const std::string kHoreDB = std::string(JB_SAMPLE_DIR) + "/HoreDB";

// Builds the path of one law's database from the decimal digits of its id: the first digit goes
// through eraLetter, the next two follow it in the directory name, and the whole id names the
// file. An id beginning 130 lands in the directory eraLetter(1) + "30". Ids must be positive,
// because a minus sign would shift the digits.
std::string lawPath(std::int64_t horeId)
{
    const std::string id = std::to_string(horeId);
    return kHoreDB + "/" + eraLetter(id[0] - '0') + id.substr(1, 2) + "/" + id + ".db";
}

// Reads the ids over its own read-only connection. The query has no ORDER BY, so callers may use
// front() and back() as arbitrary laws but must not read a sort order into them. The checks are
// EXPECT because ASSERT needs a void function; a failed open therefore goes on and yields too few
// ids, which SetUp catches.
std::vector<std::int64_t> allLaws()
{
    std::vector<std::int64_t> ids;
    SqlConnection connection;
    EXPECT_TRUE(connection.open(kHoreDB + "/hore_base.db", SqlConnection::Mode::ReadOnly));
    SqlStatement statement;
    EXPECT_TRUE(statement.prepare(connection.handle(), "SELECT f_hore_id FROM t_hore"));
    while (statement.step())
        ids.push_back(statement.columnInt64(0));
    return ids;
}

class LawSqlSampleLibraryTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(base.initSQL(kHoreDB + "/hore_base.db"));
        laws = allLaws();
        // Without this floor, the loops over laws would pass on an empty list without checking
        // anything. A fatal failure in SetUp also keeps the test body from running.
        ASSERT_GE(laws.size(), 30u);
    }

    LawSql base;
    std::vector<std::int64_t> laws;
};

TEST_F(LawSqlSampleLibraryTest, EveryLawHasItsTextsAndType)
{
    for (const std::int64_t id : laws) {
        // Must be fatal on null: the next check builds a std::string from the pointer, which is
        // undefined for nullptr.
        const char *name = base.horeIDtoName(id);
        ASSERT_NE(name, nullptr) << id;
        EXPECT_GT(std::string(name).size(), 0u) << id;
        EXPECT_NE(base.horeIDtoPubDesc(id), nullptr) << id;
        // The stored type and the type digits inside the id must agree. stoi drops a leading zero,
        // so digits "03" compare as 3 and "10" as 10.
        const int type = base.horeIDtoHoreType(id);
        EXPECT_TRUE(type >= 1 && type <= 10) << id << " type " << type;
        // The law-type code is the fourth and fifth digit of the id.
        EXPECT_EQ(type, std::stoi(std::to_string(id).substr(3, 2))) << id;
    }
    EXPECT_STREQ(base.horeAdoptDate(), "2026-04-01");
}

TEST_F(LawSqlSampleLibraryTest, CategoriesOnBothSidesOf52)
{
    int id = 0;
    std::string_view name;
    std::set<int> domestic;
    // The call acts as a cursor: it fills id and name for one category and returns false at the
    // end. The same variables serve the next loops, so each value is checked or stored before the
    // next call overwrites it.
    while (base.getCategoryDomesticTableIdName(id, name)) {
        EXPECT_LT(id, 52);
        EXPECT_FALSE(name.empty());
        domestic.insert(id);
    }
    std::set<int> international;
    while (base.getCategoryInternationalTableIdName(id, name)) {
        EXPECT_GE(id, 52);
        international.insert(id);
    }
    EXPECT_FALSE(domestic.empty());
    EXPECT_FALSE(international.empty());

    // Every law belongs to a listed category, and the counts add up to every law.
    int count = 0;
    int total = 0;
    // A law left out of the counts, or counted under two categories, would move the total away
    // from the number of laws.
    while (base.getCategoryTableCount(id, count)) {
        EXPECT_TRUE(domestic.count(id) || international.count(id)) << id;
        total += count;
    }
    EXPECT_EQ(total, static_cast<int>(laws.size()));
}

TEST_F(LawSqlSampleLibraryTest, EveryLinkOfThePagesLeadsToALawAndAnchor)
{
    // The capture starts at the ampersand and stops before the closing quote, so link[0] is '&'
    // and link[1] is the character after it. A capture beginning "&4" is therefore of kind 4.
    const std::regex href("href=\"glossen_ref(&[^\"]*)\"");
    std::set<int> kinds;
    int links = 0;
    for (const std::int64_t id : laws) {
        LawSql page;
        ASSERT_TRUE(page.initSQL(lawPath(id))) << lawPath(id);
        // The law's file is opened twice: this connection walks the page texts, while page looks
        // up anchors during that walk.
        SqlConnection connection;
        ASSERT_TRUE(connection.open(lawPath(id), SqlConnection::Mode::ReadOnly));
        SqlStatement texts;
        ASSERT_TRUE(texts.prepare(connection.handle(), "SELECT f_text FROM t_page"));
        while (texts.step()) {
            // The regex iterators and their matches point into this string, so it has to be a
            // named copy that outlives the inner loop.
            const std::string html(texts.columnText(0));
            for (auto it = std::sregex_iterator(html.begin(), html.end(), href);
                 it != std::sregex_iterator(); ++it) {
                const std::string link = (*it)[1];
                ++links;
                // Preset to the law being read, since a link inside the page is expected to leave
                // target at this id.
                std::int64_t target = id;
                std::int64_t revision = 0;
                std::string_view restView;
                const int answer = base.makeLinkAnalyzeStatement(link, target, revision, restView);
                const std::string rest(restView);
                // These links stay in the current page: the answer must be 0 and the anchor must
                // exist in this law. They are recorded as kind 0 here instead of through link[1].
                if (LawSql::checkLinkAnalyze(link)) {
                    kinds.insert(0);
                    EXPECT_EQ(answer, 0) << link;
                    EXPECT_EQ(target, id) << link;
                    EXPECT_GT(page.horeIDwithAnchortoRecID(id, rest), 0) << link;
                    continue;
                }
                kinds.insert(link[1] - '0');
                EXPECT_GE(target, 1) << link;
                // A revision decides first, so a link to a revision gives 2 even when it points at
                // the same law. Otherwise 0 means this law and 1 another law.
                EXPECT_EQ(answer, revision != 0 ? 2 : (target == id ? 0 : 1)) << link;
                if (link[1] == '4') {
                    EXPECT_NE(revision, 0) << link;
                    EXPECT_NE(base.revisionIDtoTitle(revision), nullptr) << link;
                }
                // The EXPECT_GE above does not stop the test, so target is checked again before it
                // becomes a path. An empty rest names no anchor, and there is nothing to look up.
                if (target >= 1 && !rest.empty()) {
                    LawSql targetPage;
                    ASSERT_TRUE(targetPage.initSQL(lawPath(target))) << link;
                    EXPECT_GT(targetPage.horeIDwithAnchortoRecID(target, rest), 0) << link;
                }
            }
        }
    }
    EXPECT_GT(links, 0);
    // Set equality works both ways: each of the five kinds must occur at least once in the sample,
    // and a link of a further kind fails.
    EXPECT_EQ(kinds, (std::set<int> { 0, 1, 2, 3, 4 }));
}

TEST_F(LawSqlSampleLibraryTest, PageRecordsOfALaw)
{
    const std::int64_t id = laws.front();
    LawSql page;
    ASSERT_TRUE(page.initSQL(lawPath(id)));
    const char *head = page.horeIDwithRecord(id, RecordType::Head);
    ASSERT_NE(head, nullptr);
    EXPECT_NE(std::string(head).find("<div class=\"header\">"), std::string::npos);
    EXPECT_NE(std::string(head).find(base.horeIDtoName(id)), std::string::npos);
    // The anchor is turned into a record id and back, and the title number is then reached by
    // record id, by anchor and by the prepared statement; the three must agree.
    const std::int64_t recId = page.horeIDwithAnchortoRecID(id, "1:1");
    ASSERT_GT(recId, 0);
    EXPECT_STREQ(page.horeIDRecordIDtoAnchor(id, recId), "1:1");
    EXPECT_STREQ(page.horeIDRecordIDtoTitleNumber(id, recId), "第一条");
    EXPECT_STREQ(page.horeIDAnchortoTitleNumber(id, "1:1"), "第一条");
    ASSERT_TRUE(page.makeTitleNumberSearchStatement());
    EXPECT_STREQ(page.procTitleNumberSearch(id, recId), "第一条");
}

TEST_F(LawSqlSampleLibraryTest, LawsGoIntoAMyCategoryCopyWhole)
{
    LawFixture fixture;
    LawSql copy;
    ASSERT_TRUE(copy.initMyCategorySQL(fixture.path("マイカテゴリ")));
    for (const std::int64_t id : laws) {
        LawRecordRow row;
        ASSERT_TRUE(base.getItemWithHoreID(id, row)) << id;
        EXPECT_TRUE(copy.saveItemByOrder(row)) << id;
        // Runs only once row has been saved, and before the next law is read.
        base.clearItem();
    }
    EXPECT_EQ(copy.countHore(), static_cast<int>(laws.size()));
    LawOrderRow top;
    // Position 0 must hold the law saved last: after saving A, B and C, the order starts with C.
    ASSERT_TRUE(copy.itemAtOrder(0, top));
    EXPECT_EQ(top.horeId, laws.back());
    EXPECT_EQ(std::string(top.name), std::string(base.horeIDtoName(laws.back())));
    LawRecordRow original;
    LawRecordRow copied;
    ASSERT_TRUE(base.getItemWithHoreID(laws.front(), original));
    ASSERT_TRUE(copy.getItemWithHoreID(laws.front(), copied));
    EXPECT_EQ(copied.textPlane, original.textPlane);
    // Compares whether the two values are null, since comparing the contents could treat a null
    // and an empty date as equal.
    EXPECT_EQ(copied.lastDate.data() == nullptr, original.lastDate.data() == nullptr);
    EXPECT_EQ(copied.horeLinkId, "1:" + std::to_string(laws.front()));
}

} // namespace
