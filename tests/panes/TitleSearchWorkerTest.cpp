// How a title search ends: complete, cancelled by an interrupt, or failed in its statement.
#include "panes/search/TitleSearchWorker.h"
#include "db/LawSql.h"
#include "db/QueryInterruptTarget.h"
#include "support/LawFixture.h"

#include <gtest/gtest.h>

#include <atomic>

namespace jurnith {
namespace {

using Outcome = TitleSearchResult::Outcome;

// Calls TitleSearchWorker::run directly, without a pane or a thread, on a small database made for
// the test. The fixture stores three laws, a test prepares input or changes the schema, and run
// then opens the file afresh and answers the result. The outcome must tell a finished search from
// a stopped or broken one, since the rows alone cannot.
class TitleSearchWorkerTest : public testing::Test
{
protected:
    void SetUp() override
    {
        base = fixture.createDatabase(LawSchema::Kind::HoreBase);
        ASSERT_FALSE(base.empty());
        for (int i = 0; i < 3; ++i)
            ASSERT_TRUE(fixture.insert(base, "t_hore",
                                       { { "f_hore_id", 401000000000000001 + i },
                                         { "f_hore_type", 2 },
                                         { "f_name", "法律" },
                                         { "f_kana_order", i + 1 } }));
    }

    TitleSearchResult run(QueryInterruptTarget *target = nullptr)
    {
        LawSql law;
        EXPECT_TRUE(law.initSQL(base));
        // The flag stays true, so a search that is cancelled here was stopped by its interrupt
        // target.
        const std::atomic<bool> flag { true };
        return TitleSearchWorker::run(input, law, nullptr, flag, target);
    }

    LawFixture fixture;
    std::string base;
    // Left at its defaults, the input selects all three laws.
    TitleSearchInput input;
};

TEST_F(TitleSearchWorkerTest, ASearchThatRunsToItsEndIsComplete)
{
    const TitleSearchResult result = run();
    EXPECT_EQ(result.outcome, Outcome::Complete);
    EXPECT_EQ(result.rows.size(), 3);
}

TEST_F(TitleSearchWorkerTest, AnInterruptedSearchIsCancelledNotComplete)
{
    QueryInterruptTarget target;
    // The callback runs inside the search as a row is kept, so the interrupt arrives at a known
    // point: after one row of three.
    input.rowKept = [&target](qsizetype count) {
        if (count == 1)
            target.interrupt();
    };
    const TitleSearchResult result = run(&target);
    EXPECT_EQ(result.outcome, Outcome::Cancelled);
    EXPECT_EQ(result.rows.size(), 1) << "the rows found before the interrupt stay";
}

// A statement that fails while it steps must not pass for a search without rows.
TEST_F(TitleSearchWorkerTest, AStatementThatFailsMakesTheSearchFailed)
{
    // The view takes the place of the table with the same columns, so the statement still
    // compiles. For the law with kana order 1 the sum is the lowest 64-bit integer, whose abs
    // overflows, and SQLite reports an error while stepping.
    ASSERT_TRUE(fixture.run(base, "ALTER TABLE t_hore RENAME TO t_law"));
    ASSERT_TRUE(fixture.run(
        base,
        "CREATE VIEW t_hore AS SELECT f_hore_id, f_hore_type, f_pub_inst1, f_pub_inst2,"
        " f_pub_no, f_pub_desc, f_pub_date, f_last_date, f_name, f_name_sub, f_abbr1,"
        " f_abbr2, f_abbr3, f_abbr4, f_abbr5, f_abbr6, f_abbr7, f_category_id, f_kana_ini,"
        " abs(-9223372036854775807 - f_kana_order) AS f_kana_order FROM t_law"));
    EXPECT_EQ(run().outcome, Outcome::Failed);

    // With the view gone no t_hore is left, so the statement already fails when it is prepared.
    // That has to count as Failed too.
    ASSERT_TRUE(fixture.run(base, "DROP VIEW t_hore"));
    EXPECT_EQ(run().outcome, Outcome::Failed) << "no statement could be made on the open file";
}

} // namespace
} // namespace jurnith
