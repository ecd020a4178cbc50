// Summary and gazette readers: summaries newest first, gazette kinds, texts and the data period.
#include "db/LawKanpouSql.h"
#include "db/LawOutlineSql.h"
#include "support/LawFixture.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <thread>
#include <vector>

using namespace jurnith;

namespace {

// Tests the readers of two databases, one with amendment summaries of laws and one with gazette
// records. In both, a list is searched first and the HTML text of one entry is then fetched by its
// record id, each with its own make, step and clear calls under the guard. This helper and the
// next run a whole list and check that it ended without an error. The gazette tests share a filled
// database and also cover the list of kinds, the data period, the word length limit and cancelling
// from another thread.
std::vector<OutlineEntry> outline(LawOutlineSql &sql, std::int64_t horeId)
{
    auto lock = sql.guard();
    std::vector<OutlineEntry> entries;
    EXPECT_TRUE(sql.makeOutline(horeId));
    OutlineEntry entry;
    while (sql.procOutline(entry))
        entries.push_back(entry);
    EXPECT_FALSE(sql.hasFailed(LawOutlineSql::SlotOutline));
    sql.clearOutline();
    return entries;
}

// Returns the ids of the records that match the word, in stepping order. Kind 0 means every kind;
// another value keeps only records of that kind. The word must be short enough for makeKanpou to
// accept.
std::vector<std::int64_t> kanpou(LawKanpouSql &sql, std::string_view word, int kind)
{
    auto lock = sql.guard();
    std::vector<std::int64_t> ids;
    EXPECT_TRUE(sql.makeKanpou(word, kind));
    KanpouRecord record;
    while (sql.procKanpou(record))
        ids.push_back(record.recId);
    EXPECT_FALSE(sql.hasFailed(LawKanpouSql::SlotKanpou));
    sql.clearKanpou();
    return ids;
}

} // namespace

TEST(LawOutlineSql, SummariesNewestFirstAndTheirTexts)
{
    LawFixture fixture;
    const std::string db = fixture.createDatabase(LawSchema::Kind::Aramashi);
    // Law 100's rows go in as oldest, newest, middle, so storage order would give 5, 9, 7 instead
    // of the expected 9, 7, 5. Law 200's row checks the filter by law.
    const SqlValues rows[] = {
        { std::int64_t { 100 }, std::int64_t { 5 }, "2001-04-01", "<p>一部改正</p>" },
        { std::int64_t { 100 }, std::int64_t { 9 }, "2010-10-01", "<p>題名の改正</p>" },
        { std::int64_t { 100 }, std::int64_t { 7 }, "2005-06-01", "<p>第三条の改正</p>" },
        { std::int64_t { 200 }, std::int64_t { 8 }, "2007-01-01", "<p>他の法令</p>" },
    };
    for (const SqlValues &row : rows)
        ASSERT_TRUE(fixture.insertRow(db, "t_aramashi", row));

    LawOutlineSql sql;
    ASSERT_TRUE(sql.initSQL(db));
    const std::vector<OutlineEntry> entries = outline(sql, 100);
    ASSERT_EQ(entries.size(), 3u);
    EXPECT_EQ(entries[0].recId, 9);
    EXPECT_EQ(entries[0].pubDate, "2010-10-01");
    EXPECT_EQ(entries[1].recId, 7);
    EXPECT_EQ(entries[2].recId, 5);
    EXPECT_TRUE(outline(sql, 300).empty()); // a law without summaries

    // From here the test steps by hand, so it takes the guard itself; the outline helper has
    // released its own by now.
    auto lock = sql.guard();
    std::string html;
    ASSERT_TRUE(sql.makeGetText(7));
    ASSERT_TRUE(sql.procGetText(html));
    EXPECT_EQ(html, "<p>第三条の改正</p>");
    EXPECT_FALSE(sql.procGetText(html));
    sql.clearGetText();
    // An unknown record id is not an error: the statement is made, the first step finds no row and
    // hasFailed stays false.
    ASSERT_TRUE(sql.makeGetText(42));
    EXPECT_FALSE(sql.procGetText(html));
    EXPECT_FALSE(sql.hasFailed(LawOutlineSql::SlotGetText));
    sql.clearGetText();
}

// After a failed open the object has no database, and its calls must return false, including a
// step with no statement made before it.
TEST(LawOutlineSql, ClosedObject)
{
    LawFixture fixture;
    LawOutlineSql sql;
    const std::string missing = fixture.path("hore_aramashi.db");
    EXPECT_FALSE(sql.initSQL(missing));
    EXPECT_FALSE(std::filesystem::exists(missing));
    EXPECT_FALSE(sql.makeOutline(100));
    OutlineEntry entry;
    EXPECT_FALSE(sql.procOutline(entry));
    EXPECT_FALSE(sql.makeGetText(1));
}

// Gives each test a fresh gazette database with four records, three kinds and one period text,
// already opened for reading.
class LawKanpouSqlTest : public testing::Test
{
protected:
    void SetUp() override
    {
        db = fixture.createDatabase(LawSchema::Kind::Kanpou);
        // The ids run 30, 10, 20, 40, so storage order can be told from id order. The last value
        // is the kind, and record 20 has no subtitle.
        const SqlValues records[] = {
            { std::int64_t { 30 }, "官報", "号外第一号", "2020-01-06", "租税に関する告示",
              "<p>一</p>", std::int64_t { 3 } },
            { std::int64_t { 10 }, "官報", "本紙", "2020-01-07", "租税の人事異動", "<p>二</p>",
              std::int64_t { 1 } },
            { std::int64_t { 20 }, "官報", nullptr, "2020-01-08", "100%租税's", "<p>三</p>",
              std::int64_t { 3 } },
            { std::int64_t { 40 }, "官報", "政府調達", "2020-01-09", "入札公告", "<p>四</p>",
              std::int64_t { 2 } },
        };
        for (const SqlValues &record : records)
            ASSERT_TRUE(fixture.insertRow(db, "t_kanpou", record));
        ASSERT_TRUE(fixture.insertRow(db, "t_config", { "令和二年一月から令和二年十二月まで" }));
        // The kinds are stored as 2, 1, 3, so that a reader which does not sort them by id is
        // noticed.
        ASSERT_TRUE(fixture.insertRow(db, "t_hore_type", { std::int64_t { 2 }, "政府調達" }));
        ASSERT_TRUE(fixture.insertRow(db, "t_hore_type", { std::int64_t { 1 }, "本紙" }));
        ASSERT_TRUE(fixture.insertRow(db, "t_hore_type", { std::int64_t { 3 }, "号外" }));
        ASSERT_TRUE(sql.initSQL(db));
    }

    // Declared before the reader because members are destroyed in reverse order: the connection
    // goes first, the fixture that owns the files last.
    LawFixture fixture;
    std::string db;
    LawKanpouSql sql;
};

TEST_F(LawKanpouSqlTest, SearchByWordAndKind)
{
    // Storage order, no sorting.
    EXPECT_EQ(kanpou(sql, "租税", 0), (std::vector<std::int64_t> { 30, 10, 20 }));
    // Of the three matches 30, 10 and 20, only 30 and 20 are of kind 3. Kind 2 below gives
    // nothing, because its one record, 40, does not contain the word.
    EXPECT_EQ(kanpou(sql, "租税", 3), (std::vector<std::int64_t> { 30, 20 }));
    EXPECT_EQ(kanpou(sql, "租税", 2), (std::vector<std::int64_t> {}));
    EXPECT_EQ(kanpou(sql, "入札", 2), (std::vector<std::int64_t> { 40 }));
    // Quotes and percent signs are bound text, never part of the statement.
    EXPECT_EQ(kanpou(sql, "租税's", 0), (std::vector<std::int64_t> { 20 }));
    EXPECT_EQ(kanpou(sql, "'; DROP TABLE t_kanpou; --", 0), (std::vector<std::int64_t> {}));
    // Finding record 40 shows that the table still exists after the search for the DROP text.
    EXPECT_EQ(kanpou(sql, "入札", 0), (std::vector<std::int64_t> { 40 }));

    auto lock = sql.guard();
    ASSERT_TRUE(sql.makeKanpou("100%", 0));
    KanpouRecord record;
    ASSERT_TRUE(sql.procKanpou(record));
    EXPECT_EQ(record.recId, 20);
    EXPECT_EQ(record.title, "官報");
    // The NULL subtitle of record 20 is read as an empty string.
    EXPECT_EQ(record.subTitle, "");
    EXPECT_EQ(record.pubDate, "2020-01-08");
    EXPECT_FALSE(sql.procKanpou(record));
    sql.clearKanpou();
}

TEST_F(LawKanpouSqlTest, TextKindsAndPeriod)
{
    {
        auto lock = sql.guard();
        std::string html;
        ASSERT_TRUE(sql.makeText(40));
        ASSERT_TRUE(sql.procText(html));
        EXPECT_EQ(html, "<p>四</p>");
        sql.clearText();
        // No record has id 99: making the statement succeeds, and the missing row shows only when
        // it is stepped.
        ASSERT_TRUE(sql.makeText(99));
        EXPECT_FALSE(sql.procText(html));
        sql.clearText();
    }

    // The kinds in id order, and again from the first after the end.
    for (int round = 0; round < 2; ++round) {
        std::vector<std::int64_t> ids;
        std::vector<std::string> names;
        KanpouKind kind;
        // The kinds need no make or clear call. The call that returns false at the end also
        // rewinds the list, which the second round relies on.
        while (sql.horeType(kind)) {
            ids.push_back(kind.id);
            names.push_back(kind.name);
        }
        EXPECT_EQ(ids, (std::vector<std::int64_t> { 1, 2, 3 }));
        EXPECT_EQ(names, (std::vector<std::string> { "本紙", "政府調達", "号外" }));
    }

    EXPECT_EQ(sql.horePeriodDate(), "令和二年一月から令和二年十二月まで");
    ASSERT_TRUE(fixture.run(db, "DELETE FROM t_config"));
    // The row was deleted while the reader stayed open, so the empty answer shows that the period
    // is read from the file again on each call, not remembered.
    EXPECT_EQ(sql.horePeriodDate(), std::nullopt);

    sql.terminateSQL();
    EXPECT_FALSE(sql.makeKanpou("租税", 0));
    EXPECT_FALSE(sql.makeText(40));
    KanpouKind kind;
    EXPECT_FALSE(sql.horeType(kind));
    EXPECT_EQ(sql.horePeriodDate(), std::nullopt);
}

TEST(LawKanpouSql, AWordBeyondThePatternLimitIsRefused)
{
    LawFixture fixture;
    LawKanpouSql sql;
    ASSERT_TRUE(sql.initSQL(fixture.createDatabase(LawSchema::Kind::Kanpou)));
    const std::string word(100 * 1024, 'a');
    EXPECT_FALSE(sql.makeKanpou(word, 0));
    EXPECT_FALSE(sql.hasFailed(LawKanpouSql::SlotKanpou)) << "refused before any statement";
    // The longest word that must still be accepted. The helper checks that makeKanpou succeeds,
    // and the result is empty because this database has no records.
    EXPECT_TRUE(kanpou(sql, word.substr(0, LawKanpouSql::ResultBufferSize - 3), 0).empty());
}

// Cancelling is tied to the number of a guarded sequence, so it can stop the search it was meant
// for and not one that starts later.
TEST_F(LawKanpouSqlTest, InterruptEndsARunningSearchAsAFailure)
{
    // Declared outside the block, because the number is used again after the guard has gone.
    QuerySequence ended = 0;
    {
        auto lock = sql.guard();
        ended = lock.sequence();
        ASSERT_TRUE(sql.makeKanpou("租税", 0));
        KanpouRecord record;
        // One row is read first, so the statement is in the middle of its three matches when the
        // interrupt comes.
        ASSERT_TRUE(sql.procKanpou(record));
        // From another thread, as a cancel comes, while this thread holds the sequence.
        bool sent = false;
        // The join makes the order certain: the interrupt has been sent before the next step. It
        // also shows that interruptSQL does not wait for the guard, which this thread holds;
        // otherwise the join would never return.
        std::thread([&] { sent = sql.interruptSQL(lock.sequence()); }).join();
        EXPECT_TRUE(sent);
        EXPECT_FALSE(sql.procKanpou(record));
        EXPECT_TRUE(sql.hasFailed(LawKanpouSql::SlotKanpou))
            << "an interrupt is not the end of rows";
        sql.clearKanpou();
    }
    // Aimed at the sequence that ended, a late cancel reaches no later search.
    EXPECT_FALSE(sql.interruptSQL(ended));
    EXPECT_EQ(kanpou(sql, "租税", 0).size(), 3u) << "the next search runs in full";
}
