// The shipped empty USER.db: its tables, columns, affinities, the root row, and a writable copy.
#include "UserDbFiles.h"

#include "db/LawUserDBSql.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <utility>
#include <vector>

using namespace jurnith;
using namespace jurnith::test;

namespace {

// Checks the USER.db made by the build against a hand-written list of tables and columns, then
// checks how it stores values and that a copy takes writes. The fixture gives each test a fresh
// copy in a temporary folder, so rows inserted by one test are not seen by another. Reads go
// through TestDb, which turns each row into text joined by "|", so the comparisons are between
// lists of strings. A schema change has to be made in the expected list as well, in the same
// order.
struct TableColumns
{
    std::string table;
    std::vector<std::pair<std::string, std::string>> columns; // name, declared type
};

// Tables stand in name order, because they are compared with a query sorted by name. Columns stand
// in the order they were declared, because their position is compared as the column id. The list
// is built on the first call and shared afterwards.
const std::vector<TableColumns> &expectedTables()
{
    static const std::vector<TableColumns> tables = {
        { "t_bookmark",
          { { "f_order", "INTEGER" },
            { "f_hore_id", "INTEGER" },
            { "f_name_full", "TEXT" },
            { "f_bookmark_text", "TEXT" },
            { "f_sequence_no", "INTEGER" },
            { "f_bookmark_no", "INTEGER" },
            { "f_anchor", "TEXT" },
            { "f_abbr_user", "TEXT" },
            { "f_title_no", "TEXT" },
            { "f_update", "INTEGER" } } },
        { "t_favo_info",
          { { "f_hierarchy", "TEXT" },
            { "f_belong", "TEXT" },
            { "f_title", "TEXT" },
            { "f_order", "INTEGER" },
            { "f_searchf", "INTEGER" },
            { "f_searchs", "INTEGER" },
            { "f_searchn", "INTEGER" } } },
        { "t_favo_list",
          { { "f_belong", "TEXT" },
            { "f_hore_id", "INTEGER" },
            { "f_name_full", "TEXT" },
            { "f_abbr_user", "TEXT" },
            { "f_anchor", "TEXT" },
            { "f_title_no", "TEXT" },
            { "f_folder_order", "INTEGER" } } },
        { "t_history",
          { { "f_sequence_no", "INTEGER" },
            { "f_hore_id", "INTEGER" },
            { "f_name_full", "TEXT" },
            { "f_anchor", "TEXT" },
            { "f_time_int", "INTEGER" } } },
        { "t_marker",
          { { "f_order", "INTEGER" },
            { "f_hore_id", "INTEGER" },
            { "f_name_full", "TEXT" },
            { "f_title_no", "TEXT" },
            { "f_anchor", "TEXT" },
            { "f_marker_no", "INTEGER" },
            { "f_marker_text", "TEXT" },
            { "f_sequence_no", "INTEGER" },
            { "f_time_int", "INTEGER" },
            { "f_abbr_user", "TEXT" },
            { "f_update", "INTEGER" } } },
        { "t_note",
          { { "f_order", "INTEGER" },
            { "f_hore_id", "INTEGER" },
            { "f_name_full", "TEXT" },
            { "f_note_text", "TEXT" },
            { "f_sequence_no", "INTEGER" },
            { "f_note_no", "INTEGER" },
            { "f_anchor", "TEXT" },
            { "f_abbr_user", "TEXT" },
            { "f_title_no", "TEXT" },
            { "f_update", "INTEGER" } } },
    };
    return tables;
}

class UserDbSchemaTest : public ::testing::Test
{
protected:
    // A fatal failure here keeps the test body from running, so a missing build product is
    // reported once with its cause.
    void SetUp() override
    {
        ASSERT_TRUE(std::filesystem::exists(builtUserDb()))
            << builtUserDb() << " is made by the build (target jurnith_core)";
        path_ = copyUserDb(folder_);
    }

    // Removes the folder and the copy when the fixture is destroyed, after the connections local
    // to a test body have closed.
    TempFolder folder_;
    std::string path_;
};

TEST_F(UserDbSchemaTest, HoldsExactlyTheSixTablesWithTheirColumnsAndTypes)
{
    TestDb db(path_);
    ASSERT_TRUE(db.isOpen());
    std::vector<std::string> tables;
    for (const TableColumns &table : expectedTables())
        tables.push_back(table.table);
    // Compares whole lists, so an additional table fails as surely as a missing one. That includes
    // SQLite's own sqlite_sequence, which would appear if a column were declared AUTOINCREMENT.
    EXPECT_EQ(db.rows("SELECT name FROM sqlite_master WHERE type = 'table' ORDER BY name;"),
              tables);

    for (const TableColumns &table : expectedTables()) {
        SCOPED_TRACE(table.table);
        // cid|name|type|notnull|dflt_value|pk: no NOT NULL, no default, no key on any column.
        std::vector<std::string> expected;
        // The first column of t_note, for example, must read "0|f_order|INTEGER|0|NULL|0". The
        // NULL is the text TestDb writes for a missing default.
        for (std::size_t i = 0; i < table.columns.size(); ++i)
            expected.push_back(std::to_string(i) + "|" + table.columns[i].first + "|"
                               + table.columns[i].second + "|0|NULL|0");
        EXPECT_EQ(db.rows("PRAGMA table_info(" + table.table + ");"), expected);
        // Order shifts pass through doubled values, so no index may be unique.
        EXPECT_EQ(db.rows("SELECT name FROM pragma_index_list('" + table.table
                          + "') WHERE \"unique\" = 1;"),
                  std::vector<std::string>());
    }
}

TEST_F(UserDbSchemaTest, ColumnsHaveTheAffinityOfTheirValues)
{
    // A number written as text must compare as a number in the integer columns, and a number
    // written into a text column must stay text (keys are compared as text).
    TestDb db(path_);
    // 9007199254740993 is 2^53 + 1, which a double cannot hold. If the id passed through floating
    // point, it would come back as 9007199254740992.
    ASSERT_TRUE(db.exec("INSERT INTO t_note (f_order, f_hore_id, f_note_text, f_anchor)"
                        " VALUES ('7', '9007199254740993', 12, 34);"));
    EXPECT_EQ(db.value("SELECT typeof(f_order), typeof(f_hore_id), typeof(f_note_text),"
                       " typeof(f_anchor), f_hore_id FROM t_note;"),
              "integer|integer|text|text|9007199254740993");
    ASSERT_TRUE(db.exec("INSERT INTO t_favo_info (f_hierarchy, f_searchf) VALUES (5, '1');"));
    EXPECT_EQ(db.value("SELECT typeof(f_hierarchy), typeof(f_searchf) FROM t_favo_info"
                       " WHERE f_searchf = 1 AND f_hierarchy = '5';"),
              "text|integer");
}

TEST_F(UserDbSchemaTest, ShipsTheRootOfMyCategoryAndNothingElse)
{
    TestDb db(path_);
    // Values follow the column order of t_favo_info, from f_hierarchy to f_searchn. Comparing the
    // full result also proves there is no second row, so this table is left out of the loop below.
    EXPECT_EQ(db.rows("SELECT * FROM t_favo_info;"),
              std::vector<std::string>({ "マイカテゴリ|Root|マイカテゴリ|1|1|1|1" }));
    for (const char *table : { "t_favo_list", "t_history", "t_note", "t_marker", "t_bookmark" })
        EXPECT_EQ(db.value(std::string("SELECT COUNT(*) FROM ") + table + ";"), "0") << table;
}

TEST_F(UserDbSchemaTest, ACopyOfAReadOnlyFileMadeWritableTakesWrites)
{
    // The resource copy arrives read-only; the copy step adds the write bit.
    const std::string copy = folder_.file("copy.db");
    // Copied directly rather than with copyUserDb, which would add the write permission itself and
    // hide the step under test.
    std::filesystem::copy_file(builtUserDb(), copy);
    // Without a perm_options argument the permissions are replaced, leaving the file read-only.
    // The next call adds to them, so reading stays allowed.
    std::filesystem::permissions(copy, std::filesystem::perms::owner_read);
    std::filesystem::permissions(copy, std::filesystem::perms::owner_write,
                                 std::filesystem::perm_options::add);

    LawUserDBSql user;
    ASSERT_TRUE(user.initSQL(copy));
    EXPECT_TRUE(user.appendToNote(1, "", "第一条", "&&A1", "memo"));
    EXPECT_TRUE(user.addMyCategory("マイカテゴリ:民事", "マイカテゴリ", "民事", 1));
    EXPECT_EQ(user.countOfNote(), 1);
    // Ends the object's session before the test opens its own connection to the same file.
    user.terminateSQL();

    TestDb db(copy);
    // The root row belongs to "Root", so only the category added above is counted.
    EXPECT_EQ(db.value("SELECT COUNT(*) FROM t_favo_info WHERE f_belong = 'マイカテゴリ';"), "1");
}

} // namespace
