// The schema makes every law-data file with the tables and columns the readers expect.
#include "db/SqlConnection.h"
#include "db/SqlStatement.h"
#include "support/LawFixture.h"

#include <gtest/gtest.h>

#include <fstream>

using namespace jurnith;

namespace {

// Compares real database files with the schema description they are made from. This helper asks
// SQLite for a table's columns in their defined order, and the first test holds that list against
// the schema for every kind of file. The others check fixed points of the layout, that creation
// never replaces a file, that a law has at most one abbreviation row, and that the fixture stores
// rows as the tests assume. If the query cannot be prepared the list is empty, so the comparison
// fails.
std::vector<std::string> fileColumns(const SqlConnection &connection, std::string_view table)
{
    std::vector<std::string> names;
    SqlStatement statement;
    if (!statement.prepare(connection.handle(),
                           "SELECT name FROM pragma_table_info(?) ORDER BY cid")
        || !statement.bind(1, SqlValue { std::string(table) }))
        return names;
    while (statement.step())
        names.emplace_back(statement.columnText(0));
    return names;
}

} // namespace

TEST(LawSchema, EveryKindMakesItsTablesInColumnOrder)
{
    LawFixture fixture;
    for (const LawSchema::Kind kind : LawSchema::kinds()) {
        // All the files share one folder, so the number of the kind goes into the name to keep
        // them apart.
        const std::string path
            = fixture.createDatabase(kind, "kind" + std::to_string(int(kind)) + ".db");
        ASSERT_FALSE(path.empty());
        SqlConnection connection;
        ASSERT_TRUE(connection.open(path, SqlConnection::Mode::ReadOnly));
        for (const LawSchema::Table &table : LawSchema::tables(kind)) {
            std::vector<std::string> expected;
            for (const LawSchema::Column &column : table.columns)
                expected.emplace_back(column.name);
            // Compares order as well as names, since rows given as a plain list of values depend
            // on the column positions.
            EXPECT_EQ(fileColumns(connection, table.name), expected) << path << " " << table.name;
        }
    }
}

TEST(LawSchema, HoreColumnsAndFileLayout)
{
    const auto columns = LawSchema::horeColumns();
    ASSERT_EQ(columns.size(), 42u);
    EXPECT_EQ(columns.front().name, "f_hore_id");
    EXPECT_EQ(columns[17].name, "f_name_sub");
    EXPECT_EQ(columns[35].name, "f_category_id");
    EXPECT_EQ(columns.back().name, "f_text_plane");
    const LawSchema::Table *copy = LawSchema::table(LawSchema::Kind::MyCategory, "t_hore");
    ASSERT_NE(copy, nullptr);
    // One more than the 42 columns above: f_order stands in front, so a position in t_hore is not
    // valid for this copy.
    ASSERT_EQ(copy->columns.size(), 43u);
    EXPECT_EQ(copy->columns.front().name, "f_order");
    // A kind that lacks the table gives a null pointer, so callers must check before using the
    // result.
    EXPECT_EQ(LawSchema::table(LawSchema::Kind::Law, "t_hore"), nullptr);
    EXPECT_EQ(LawSchema::fileName(LawSchema::Kind::HoreSearch), "hore_search_a.db");
}

TEST(LawSchema, ExistingFileIsNotWrittenOverAndAbbrIdIsUnique)
{
    LawFixture fixture;
    const std::string existing = fixture.path("hore_base.db");
    // The temporary stream is closed at the end of this statement, so the text is in the file
    // before createDatabase looks at it.
    std::ofstream(existing) << "keep";
    std::string error;
    EXPECT_FALSE(LawSchema::createDatabase(existing, LawSchema::Kind::HoreBase, &error));
    EXPECT_FALSE(error.empty());
    std::ifstream in(existing);
    std::string kept;
    in >> kept;
    EXPECT_EQ(kept, "keep");

    // The error argument may be left out. Missing parent folders are not created, so the call
    // fails.
    EXPECT_FALSE(
        LawSchema::createDatabase(fixture.path("no/such/folder.db"), LawSchema::Kind::Abbr));
    EXPECT_FALSE(std::filesystem::exists(fixture.path("no/such/folder.db")));

    const std::string abbr = fixture.createDatabase(LawSchema::Kind::Abbr);
    EXPECT_TRUE(
        fixture.insertRow(abbr, "t_abbr", { std::int64_t(405000000000000001), std::int64_t(2) }));
    SqlConnection connection;
    ASSERT_TRUE(connection.open(abbr, SqlConnection::Mode::ReadWrite));
    // Uses the law id already inserted above with another choice, so only a uniqueness rule on
    // f_hore_id can refuse it.
    EXPECT_FALSE(connection.run(
        "INSERT INTO t_abbr (f_hore_id, f_abbr_cur) VALUES (405000000000000001, 3)"));
}

TEST(LawFixture, PerLawPathAndNamedInsert)
{
    LawFixture fixture;
    const std::string law = fixture.createLawDatabase(405000000000000001);
    // The id begins with 405, and its file belongs in the folder H05 under the full id as its
    // name.
    EXPECT_EQ(law, fixture.path("H05/405000000000000001.db"));
    // Only two columns are given. The query below checks that f_text, which was left out, is NULL
    // and not an empty string.
    ASSERT_TRUE(fixture.insert(
        law, "t_page",
        { { "f_hore_id", std::int64_t(405000000000000001) }, { "f_anchor", std::string("9") } }));
    SqlConnection connection;
    ASSERT_TRUE(connection.open(law, SqlConnection::Mode::ReadOnly));
    SqlStatement statement;
    ASSERT_TRUE(
        statement.prepare(connection.handle(), "SELECT f_anchor, f_text IS NULL FROM t_page"));
    ASSERT_TRUE(statement.step());
    EXPECT_EQ(statement.columnText(0), "9");
    EXPECT_EQ(statement.columnInt(1), 1);
}
