// Maintenance of law rows: removal, copying one law and rebuilding t_hore from another file.
#include "db/LawRemoveSql.h"
#include "db/SqlStatement.h"
#include "support/LawFixture.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <utility>
#include <vector>

using namespace jurnith;

namespace {

// Checks the maintenance of the law table: deleting a law, copying one from another file and
// refreshing the laws from a newer file. Each test starts from two files that overlap in part:
// laws 1, 2 and 3 in the base, and 1, 3 and 9 in the other. The names tell which file a row came
// from. After each operation the tables are read back to see what changed and, after a failure,
// that nothing did.
constexpr std::int64_t kLaw1 = 401000000000000001;
constexpr std::int64_t kLaw2 = 401000000000000002;
constexpr std::int64_t kLaw3 = 401000000000000003;
constexpr std::int64_t kLaw9 = 401000000000000009;

using Names = std::vector<std::pair<std::int64_t, std::string>>;

// Reads through a read-only connection of its own, so it sees what is committed in the file rather
// than the tested object's unfinished work. Ordering by id and then rowid makes duplicate rows of
// a law show up side by side.
Names names(const std::string &path, std::string_view table = "t_hore")
{
    Names rows;
    SqlConnection connection;
    EXPECT_TRUE(connection.open(path, SqlConnection::Mode::ReadOnly));
    SqlStatement statement;
    EXPECT_TRUE(statement.prepare(connection.handle(),
                                  "SELECT f_hore_id, f_name FROM " + std::string(table)
                                      + " ORDER BY f_hore_id, rowid"));
    while (statement.step())
        rows.emplace_back(statement.columnInt64(0), std::string(statement.columnText(1)));
    return rows;
}

class LawRemoveSqlTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        base = fixture.createDatabase(LawSchema::Kind::HoreBase);
        other = fixture.createDatabase(LawSchema::Kind::HoreBase, "new/hore_base.db");
        ASSERT_FALSE(base.empty());
        ASSERT_FALSE(other.empty());
        // WHERE 0 copies the columns of t_hore but no rows. Only the base gets this table; the
        // other file stays without it, which a later test depends on.
        ASSERT_TRUE(fixture.run(base, "CREATE TABLE t_hore_work AS SELECT * FROM t_hore WHERE 0"));
        add(base, kLaw1, "旧一");
        add(base, kLaw2, "旧二");
        add(base, kLaw3, "旧三");
        add(other, kLaw1, "新一");
        add(other, kLaw3, "新三");
        add(other, kLaw9, "新九");
        ASSERT_TRUE(sql.initSQL(base));
    }

    void add(const std::string &database, std::int64_t id, const char *name)
    {
        ASSERT_TRUE(fixture.insert(
            database, "t_hore", { { "f_hore_id", id }, { "f_hore_type", 2 }, { "f_name", name } }));
    }

    LawFixture fixture;
    std::string base;
    std::string other;
    LawRemoveSql sql;
};

TEST_F(LawRemoveSqlTest, RemoveAndCopy)
{
    EXPECT_TRUE(sql.removeItem(kLaw2));
    EXPECT_EQ(names(base), (Names { { kLaw1, "旧一" }, { kLaw3, "旧三" } }));
    // Law 3 already exists in the base. The copy replaces its row, so the old name is gone and no
    // second row appears.
    EXPECT_TRUE(sql.copyItem(other, kLaw3));
    EXPECT_EQ(names(base), (Names { { kLaw1, "旧一" }, { kLaw3, "新三" } }));
    EXPECT_FALSE(sql.copyItem(other, kLaw2)); // not in the other file
    EXPECT_EQ(names(base), (Names { { kLaw1, "旧一" }, { kLaw3, "新三" } }));
}

TEST_F(LawRemoveSqlTest, RegenerateTakesTheLawsTheFileHas)
{
    // Laws 1 and 3 are in both files and take the new names. Law 2 is only in the base and keeps
    // its old row.
    EXPECT_TRUE(sql.regenerateItem(other));
    EXPECT_EQ(names(base), (Names { { kLaw1, "新一" }, { kLaw2, "旧二" }, { kLaw3, "新三" } }));
    // Laws only the file holds are not added; the file loses the rows that were taken.
    EXPECT_EQ(names(other), (Names { { kLaw9, "新九" } }));
    EXPECT_TRUE(names(base, "t_hore_work").empty());
}

TEST_F(LawRemoveSqlTest, FailingRegenerationLeavesBothFilesAsTheyWere)
{
    const Names baseBefore = names(base);
    const Names otherBefore = names(other);

    const std::string missing = fixture.path("missing.db");
    EXPECT_FALSE(sql.regenerateItem(missing));
    EXPECT_FALSE(std::filesystem::exists(missing));
    EXPECT_EQ(names(base), baseBefore);

    // The third law's new row is refused after the first was already taken.
    ASSERT_TRUE(fixture.run(base,
                            "CREATE TRIGGER refuse BEFORE INSERT ON t_hore WHEN NEW.f_name = "
                            "'新三' BEGIN SELECT RAISE(ABORT, 'refused'); END"));
    // RAISE(ABORT) undoes only the insert that failed. That law 1 has its old name again, and is
    // back in the other file, therefore depends on regenerateItem rolling back the whole run in
    // both files.
    EXPECT_FALSE(sql.regenerateItem(other));
    EXPECT_EQ(names(base), baseBefore);
    EXPECT_EQ(names(other), otherBefore);
    EXPECT_TRUE(names(base, "t_hore_work").empty());

    // A database without the work table.
    LawRemoveSql noWork;
    // The roles are swapped here: the file without a work table is the one to be refreshed, and
    // the call must fail before changing it.
    ASSERT_TRUE(noWork.initSQL(other));
    EXPECT_FALSE(noWork.regenerateItem(base));
    EXPECT_EQ(names(other), otherBefore);
}

TEST_F(LawRemoveSqlTest, ALeftoverWorkTableDoesNotDoubleRows)
{
    // Stands for a row left in the work table by an earlier run. It must be dropped: law 2 has to
    // appear once, with the name from t_hore and not this one.
    ASSERT_TRUE(
        fixture.insert(base, "t_hore_work", { { "f_hore_id", kLaw2 }, { "f_name", "残り" } }));
    EXPECT_TRUE(sql.regenerateItem(other));
    EXPECT_EQ(names(base), (Names { { kLaw1, "新一" }, { kLaw2, "旧二" }, { kLaw3, "新三" } }));
}

// An object that never opened a file refuses its operations, and a failed open must not create the
// file.
TEST(LawRemoveSql, OpensOnlyExistingFiles)
{
    LawFixture fixture;
    LawRemoveSql sql;
    EXPECT_FALSE(sql.initSQL(fixture.path("none.db")));
    EXPECT_FALSE(std::filesystem::exists(fixture.path("none.db")));
    EXPECT_FALSE(sql.removeItem(kLaw1));
    EXPECT_FALSE(sql.regenerateItem(fixture.path("none.db")));
}

} // namespace
