// Statement sequences of one query object: interrupts that reach only their target, and readers
// that leave no statement on a row between calls.
#include "db/LawSql.h"
#include "db/QueryInterruptTarget.h"
#include "support/LawFixture.h"

#include <gtest/gtest.h>

#include <atomic>
#include <functional>
#include <string>
#include <thread>
#include <vector>

using namespace jurnith;

namespace {

constexpr int kLawCount = 300;
// Ids run on from here without gaps: the law with number i has the id kFirstLaw + i and, until a
// test renames it, the name 法律 followed by i.
constexpr std::int64_t kFirstLaw = 401000000000000001;
// A C++ array cannot be empty, hence the one element. Searches that get it still return all
// kLawCount laws, so it narrows nothing.
const std::int32_t kNoCategories[] = { 0 };
const LAW_DATE kNoDate {};

// One LawSql object over a database of 300 laws and three categories. The tests share it between
// threads and take guard() to run several calls as one uninterrupted sequence.
class QuerySequenceTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        base = fixture.createDatabase(LawSchema::Kind::HoreBase);
        ASSERT_FALSE(base.empty());
        // The recursive query counts i from 0 and stops once i + 1 reaches ?2, so 300 gives the
        // rows 0 to 299. The category 1 + i % 3 runs through 1, 2, 3, which matches the three
        // categories added below.
        ASSERT_TRUE(fixture.run(base,
                                "INSERT INTO t_hore (f_hore_id, f_hore_type, f_name,"
                                " f_category_id, f_kana_order) WITH RECURSIVE n(i) AS"
                                " (SELECT 0 UNION ALL SELECT i + 1 FROM n WHERE i + 1 < ?2)"
                                " SELECT ?1 + i, 2, '法律' || i, 1 + i % 3, i FROM n;",
                                { kFirstLaw, std::int64_t { kLawCount } }));
        for (int id = 1; id <= 3; ++id)
            ASSERT_TRUE(fixture.insert(
                base, "t_category",
                { { "f_category_id", id }, { "f_category_name", "分類" + std::to_string(id) } }));
        ASSERT_TRUE(sql.initSQL(base));
    }

    // The rows of a whole title search, run as one sequence; -1 when a step failed.
    int titleSearchRows()
    {
        // One test calls this while its own thread already holds a guard, so taking the guard has
        // to be possible again on the same thread.
        const QueryGuard lock = sql.guard();
        if (!sql.makeHoreSearchStatement_v2({}, true, false, 0, kNoCategories, 0, kNoDate, kNoDate,
                                            kNoDate, kNoDate))
            return -1;
        LawSearchRow row;
        int count = 0;
        while (sql.procHoreSearch_v2(row))
            ++count;
        // The loop ends in the same way after the last row and after an error, so only hasFailed
        // tells them apart. It must be asked before the clear, because an emptied slot no longer
        // counts as failed.
        const bool failed = sql.hasFailed(LawSql::SlotHoreSearch);
        sql.clearHoreSearchStatement_v2();
        return failed ? -1 : count;
    }

    int categoryRows()
    {
        int count = 0;
        int id = 0;
        std::string_view name;
        // The object keeps the place of the iteration between calls and starts over after the end.
        // The bound stops a run that never ends: it would return 11 instead of hanging the test.
        while (sql.getCategoryTableIdName(id, name) && count <= 10)
            ++count;
        return count;
    }

    // Declared before sql, so the query object is destroyed first and the fixture that made its
    // database last.
    LawFixture fixture;
    std::string base;
    LawSql sql;
};

// Each once-prepared reader or iterator is used, then an interrupt comes while no statement
// runs: nothing used afterwards may fail for it.
TEST_F(QuerySequenceTest, AnInterruptWithNothingRunningLeavesLaterStatementsWhole)
{
    // The order of the entries matters: the first prepares the name search, and the check at the
    // end of the loop uses it in the later rounds without preparing it again.
    const std::pair<const char *, std::function<void()>> usedBefore[] = {
        { "law by id",
          [this] {
              LawSearchRow row;
              ASSERT_TRUE(sql.makeHoreNameSearchStatement());
              ASSERT_TRUE(sql.procHoreNameSearch(kFirstLaw + 5, row));
              EXPECT_EQ(row.name, "法律5");
          } },
        { "category iteration left half-way",
          [this] {
              int id = 0;
              std::string_view name;
              // Takes one of the three categories and stops there. The count and the table are
              // then asked for while the iteration is still open.
              ASSERT_TRUE(sql.getCategoryTableIdName(id, name));
              int count = 0;
              ASSERT_TRUE(sql.getCategoryTableCount(id, count));
              ASSERT_NE(sql.getCategoryTable(), nullptr);
          } },
        { "full record",
          [this] {
              LawRecordRow row;
              ASSERT_TRUE(sql.getItemWithHoreID(kFirstLaw + 7, row));
              EXPECT_EQ(row.name, "法律7");
          } },
    };
    for (const auto &[name, use] : usedBefore) {
        SCOPED_TRACE(name);
        {
            // In SQLite an interrupt stays in force until no statement is left on a row, so a
            // reader that stayed on its row could pass it on to the next search. The inner block
            // ends the guarded sequence before those searches begin.
            const QueryGuard lock = sql.guard();
            use();
            // The sequence is still the current one, so the interrupt is accepted and recorded on
            // the guard even though nothing is being stepped.
            EXPECT_TRUE(sql.interruptSQL(lock.sequence()));
            EXPECT_TRUE(lock.wasInterrupted());
        }
        EXPECT_EQ(titleSearchRows(), kLawCount);
        const char *found = sql.horeIDtoName(kFirstLaw + 1);
        ASSERT_NE(found, nullptr);
        EXPECT_STREQ(found, "法律1");
        // The iteration that was left half-way carries on; a whole one follows it.
        categoryRows();
        // The unchecked call before this one returns only the remaining 2 in the half-way case and
        // 3 in the others, so the full count is expected from the second call.
        EXPECT_EQ(categoryRows(), 3);
        LawSearchRow row;
        EXPECT_TRUE(sql.procHoreNameSearch(kFirstLaw + 2, row));
    }
}

// The texts of a reader that let go of its statement are its own copies.
TEST_F(QuerySequenceTest, CopiedRowsOutliveTheirStatement)
{
    ASSERT_TRUE(fixture.run(base,
                            "UPDATE t_hore SET f_pub_desc = '平成元年法律第一号',"
                            " f_abbr1 = '略称' WHERE f_hore_id = ?",
                            { kFirstLaw + 3 }));
    ASSERT_TRUE(sql.makeHoreNameSearchStatement());
    LawSearchRow row;
    ASSERT_TRUE(sql.procHoreNameSearch(kFirstLaw + 3, row));
    // Runs a whole other search between reading the row and checking it. Texts that still pointed
    // into a statement would by now be stale.
    EXPECT_EQ(titleSearchRows(), kLawCount);
    EXPECT_EQ(row.pubDesc, "平成元年法律第一号");
    EXPECT_EQ(row.abbr[0], "略称");
    // A null data pointer marks a NULL column, while an empty text would have a pointer and length
    // 0. A copy has to preserve that difference.
    EXPECT_EQ(row.abbr[1].data(), nullptr) << "NULL stays NULL";
    EXPECT_EQ(row.lastDate.data(), nullptr);
}

// A sequence that has ended is no target any more: the interrupt meant for it must not reach the
// sequence another thread runs now; aimed at that one, it stops it.
TEST_F(QuerySequenceTest, AnInterruptReachesOnlyTheSequenceItWasAimedAt)
{
    for (const bool aimAtRunning : { false, true }) {
        SCOPED_TRACE(aimAtRunning ? "aimed at the running sequence" : "aimed at an ended one");
        QuerySequence ended = 0;
        {
            const QueryGuard lock = sql.guard();
            // The number is kept beyond the life of the guard on purpose: once the block ends, it
            // names a sequence that is over. The value 0 is never expected for a real one.
            ended = lock.sequence();
            ASSERT_NE(ended, 0u);
            ASSERT_EQ(titleSearchRows(), kLawCount);
        }

        QueryInterruptTarget target;
        // The two flags fix the timing. The other thread stops on its first row until the main
        // thread has sent its interrupt, so that always arrives in the middle of a running search.
        std::atomic<bool> stepping { false };
        std::atomic<bool> interrupted { false };
        int rows = 0;
        bool failed = false;
        std::thread other([&] {
            const QueryGuard lock = sql.guard();
            // The aim needs the guard, as it is the guard that identifies the sequence. The target
            // is cleared again below while the guard is still held, so it never points at a
            // sequence that has ended.
            target.aim(sql, lock);
            ASSERT_TRUE(sql.makeHoreSearchStatement_v2({}, true, false, 0, kNoCategories, 0,
                                                       kNoDate, kNoDate, kNoDate, kNoDate));
            LawSearchRow row;
            while (sql.procHoreSearch_v2(row)) {
                if (++rows == 1) {
                    stepping = true;
                    while (!interrupted)
                        std::this_thread::yield();
                }
            }
            failed = sql.hasFailed(LawSql::SlotHoreSearch);
            sql.clearHoreSearchStatement_v2();
            target.clear();
        });
        while (!stepping)
            std::this_thread::yield();
        if (aimAtRunning)
            target.interrupt();
        else
            EXPECT_FALSE(sql.interruptSQL(ended));
        // Set only after the interrupt call has returned; released earlier, the other thread could
        // finish its rows before the interrupt came.
        interrupted = true;
        other.join();
        // Joining first makes the plain variables written by the other thread visible here. When
        // aimed at, the step after row 1 fails, so the count stays at 1; otherwise all 300 rows
        // arrive.
        EXPECT_EQ(failed, aimAtRunning);
        EXPECT_EQ(rows, aimAtRunning ? 1 : kLawCount);
        // A cleared target reaches nothing.
        target.interrupt();
        // The object must be usable again in both rounds, including the one whose search was
        // stopped.
        EXPECT_EQ(titleSearchRows(), kLawCount);
    }
}

TEST_F(QuerySequenceTest, AnEmptiedOrUnusedSlotHasNotFailed)
{
    EXPECT_FALSE(sql.hasFailed(LawSql::SlotKanaSearch));
    ASSERT_TRUE(sql.makeHoreSearchStatement_v2({}, true, false, 0, kNoCategories, 0, kNoDate,
                                               kNoDate, kNoDate, kNoDate));
    sql.clearHoreSearchStatement_v2();
    EXPECT_FALSE(sql.hasFailed(LawSql::SlotHoreSearch));
    LawSearchRow row;
    // The step returns false, just as it would at the end of the rows. A caller that ignores
    // hasFailed would take an empty slot for a search without hits.
    EXPECT_FALSE(sql.procHoreSearch_v2(row));
    EXPECT_TRUE(sql.hasFailed(LawSql::SlotHoreSearch)) << "a step of an empty slot fails";
}

TEST_F(QuerySequenceTest, IsOpenDoesNotWaitForARunningSequence)
{
    std::atomic<bool> held { false };
    std::atomic<bool> answered { false };
    std::thread worker([&] {
        const QueryGuard lock = sql.guard();
        held = true;
        // The guard is let go only after the main thread has its answer, so the isOpen call is
        // certain to fall within the running sequence.
        while (!answered)
            std::this_thread::yield();
    });
    while (!held)
        std::this_thread::yield();
    EXPECT_TRUE(sql.isOpen()); // waiting for the guard here would never end
    answered = true;
    worker.join();
}

// Words reach LIKE cut at their first NUL, so the rest of the word never changes what matches.
TEST_F(QuerySequenceTest, WordsAreCutAtTheirFirstNul)
{
    // Gives two laws names of their own: 租税 now occurs only in the first law and 民法 only in the
    // second, so the ids returned show which part of a word was used.
    ASSERT_TRUE(fixture.run(base,
                            "UPDATE t_hore SET f_name = '租税法', f_name_sub = '施行令'"
                            " WHERE f_hore_id = ?",
                            { kFirstLaw }));
    ASSERT_TRUE(fixture.run(base, "UPDATE t_hore SET f_name = '民法' WHERE f_hore_id = ?",
                            { kFirstLaw + 1 }));
    // Runs one complete title search for a single word and returns the ids in the order the search
    // delivers them.
    const auto titleIds = [this](std::string word) {
        std::vector<std::int64_t> ids;
        const std::string words[] = { std::move(word) };
        EXPECT_TRUE(sql.makeHoreSearchStatement(words, true, false, 0, kNoCategories, 0, kNoDate,
                                                kNoDate, kNoDate, kNoDate, false));
        std::int64_t id = 0;
        while (sql.procHoreSearch(id))
            ids.push_back(id);
        sql.clearHoreSearchStatement();
        return ids;
    };
    using namespace std::string_literals;
    // The s suffix keeps the bytes after the NUL, where a plain literal turned into a string would
    // stop at it. No law contains zz, so using the tail would empty the first list.
    EXPECT_EQ(titleIds("法\0zz"s), titleIds("法"));
    EXPECT_EQ(titleIds("租税\0"s), std::vector<std::int64_t> { kFirstLaw });
    EXPECT_EQ(titleIds("\0"s).size(), std::size_t(kLawCount)) << "the empty word";
    // The cut leaves zz, which matches nothing. A search that skipped the NUL and used 法 would
    // find laws.
    EXPECT_EQ(titleIds("zz\0法"s), std::vector<std::int64_t> {});

    // The five-word search builds its patterns in the same place.
    const std::string held = "租税\0民法"s;
    const TermSearchWord words[] = { { held, false } };
    ASSERT_TRUE(sql.makeTermSearchStatement(HoreType::All, true, 1, true, words));
    std::vector<std::int64_t> ids;
    LawPageHitRow hit;
    while (sql.procTermSearchTextPlane(hit))
        ids.push_back(hit.horeId);
    sql.clearTermSearchStatement();
    // Only 租税 may count. If the part after the NUL were searched too, the second law could appear
    // or the first could drop out.
    EXPECT_EQ(ids, std::vector<std::int64_t> { kFirstLaw });
}

TEST_F(QuerySequenceTest, KanaPatternsHaveTheWordLimit)
{
    // 102400 bytes, more than the work buffer takes. The pattern is refused as a whole, not
    // shortened, and a length one below the buffer size is still accepted.
    const std::string longPattern(100 * 1024, 'a');
    EXPECT_FALSE(sql.makeKanaSearchStatement(0, kNoCategories, 0, false, longPattern));
    EXPECT_FALSE(sql.hasFailed(LawSql::SlotKanaSearch)) << "refused before any statement";
    EXPECT_TRUE(sql.makeKanaSearchStatement(0, kNoCategories, 0, false,
                                            longPattern.substr(0, LawSql::WorkBufferSize - 1)));
    sql.clearKanaSearchStatement();
}

// A name longer than the work buffer is cut at a whole character.
TEST_F(QuerySequenceTest, JoinedNamesAreCutAtAWholeCharacter)
{
    // The single byte in front puts the character ends at 1, 4, 7 and so on, so a whole cut has a
    // length of 1 + 3k. A cut at 9 bytes would give (9 - 1) % 3 = 2 and show a split character.
    std::string name = "a";
    while (name.size() < LawSql::WorkBufferSize + 10)
        name += "法";
    ASSERT_TRUE(
        fixture.run(base, "UPDATE t_hore SET f_name = ? WHERE f_hore_id = ?", { name, kFirstLaw }));
    const char *found = sql.horeIDtoName(kFirstLaw); // the lookup keeps its own limit
    ASSERT_NE(found, nullptr);
    ASSERT_TRUE(sql.makeHoreNameSearchStatement());
    LawSearchRow row;
    ASSERT_TRUE(sql.procHoreNameSearch(kFirstLaw, row));
    EXPECT_LT(row.name.size(), LawSql::WorkBufferSize);
    EXPECT_EQ((row.name.size() - 1) % 3, 0u) << "ends after a whole three-byte character";
    // The shortened name must be an unchanged beginning of the long one, which the length checks
    // alone would not prove.
    EXPECT_EQ(name.compare(0, row.name.size(), row.name), 0);
}

// A row kept by itemAtOrder would hold a read lock on the copy: a writer on a second connection
// would wait for it until its busy time ran out.
TEST(QueryRowRelease, ADeleteOnASecondConnectionSucceedsAfterItemAtOrder)
{
    LawFixture fixture;
    const std::string folder = fixture.path("folder");
    LawSql reader;
    ASSERT_TRUE(reader.initMyCategorySQL(folder));
    // Each saved law goes to the front, so after three rounds index 0 is the law saved last,
    // number 2.
    for (int i = 0; i < 3; ++i) {
        LawRecordRow record;
        const std::string name = "法律" + std::to_string(i);
        record.horeId = kFirstLaw + i;
        record.name = name;
        ASSERT_TRUE(reader.saveItemByOrder(record));
    }
    // A second object on the same folder stands for the second connection; both work on the same
    // stored rows.
    LawSql writer;
    ASSERT_TRUE(writer.initMyCategorySQL(folder));

    LawOrderRow row;
    ASSERT_TRUE(reader.itemAtOrder(0, row));
    EXPECT_EQ(row.horeId, kFirstLaw + 2);
    EXPECT_TRUE(writer.deleteItemByOrder(kFirstLaw + 2));
    EXPECT_EQ(row.name, "法律2") << "the row read is a copy";
    EXPECT_EQ(writer.countHore(), 2);
    // The reader has to go back to the database instead of repeating its earlier answer: with law
    // 2 deleted by the writer, law 1 has moved up to index 0.
    ASSERT_TRUE(reader.itemAtOrder(0, row));
    EXPECT_EQ(row.horeId, kFirstLaw + 1);
    reader.clearItemAtOrder();
}

} // namespace
