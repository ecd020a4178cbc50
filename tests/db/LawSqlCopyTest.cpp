// Full law records, the ordered my-category copy and merges of law rows from other files.
#include "db/LawSql.h"
#include "support/LawFixture.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

using namespace jurnith;

namespace {

// Checks LawSql's writes against real database files and reads the results back mostly over a
// second, read-only connection, so that what is compared is what reached the file. The first
// fixture opens an ordered copy in a fresh folder; its tests save, move, delete and look up laws,
// then compare (law id, f_order) pairs from the file. The second fixture fills a base file and a
// difference file, merges one into the other and compares names and config dates. Both repeat
// operations that must fail and expect the earlier state, so partial changes show up. The ids
// ascend from A to E, which fixes the row order wherever results are sorted by law id.
constexpr std::int64_t kLawA = 401000000000000001;
constexpr std::int64_t kLawB = 402000000000000002;
constexpr std::int64_t kLawC = 403000000000000003;
constexpr std::int64_t kLawD = 404000000000000004;
constexpr std::int64_t kLawE = 405000000000000005;

// A record's fields as values: NULL texts stay NULL, so NULL and "" differ.
SqlValues flatten(const LawRecordRow &row)
{
    SqlValues values;
    // The column name is ignored, so values follow the order in which the visitor hands out the
    // fields. Comparing them with a list built from the schema therefore also checks that both
    // orders agree.
    visitLawRecordColumns(row, [&values](std::string_view, const auto &field) {
        using Field = std::remove_cvref_t<decltype(field)>;
        if constexpr (std::is_same_v<Field, std::string_view>) {
            // A view with a null data pointer stands for NULL, while a view of an empty text has a
            // non-null pointer and length 0. Testing empty() here would merge the two cases.
            if (field.data())
                values.emplace_back(std::string(field));
            else
                values.emplace_back(nullptr);
        } else {
            // Integer fields of any width become 64-bit, so that they compare equal to the values
            // the tests insert. The braces reject a narrowing conversion at compile time.
            values.emplace_back(std::int64_t { field });
        }
    });
    return values;
}

// The row holds a view of the name, not a copy, so the text passed in must outlive the row. The
// string literals used in this file do. Fields not set here keep the defaults of LawRecordRow.
LawRecordRow record(std::int64_t horeId, std::string_view name)
{
    LawRecordRow row;
    row.horeId = horeId;
    row.horeType = 2;
    row.name = name;
    return row;
}

// (law id, f_order) of a copy in f_order order.
std::vector<std::pair<std::int64_t, int>> orders(const std::string &path)
{
    std::vector<std::pair<std::int64_t, int>> rows;
    SqlConnection connection;
    // EXPECT is needed here because gtest's ASSERT macros return without a value and so do not
    // compile in a function that returns one.
    EXPECT_TRUE(connection.open(path, SqlConnection::Mode::ReadOnly));
    SqlStatement statement;
    // The rowid breaks ties, so two laws that wrongly share an f_order still come out in a fixed
    // sequence and the comparison fails the same way on each run.
    EXPECT_TRUE(statement.prepare(connection.handle(),
                                  "SELECT f_hore_id, f_order FROM t_hore ORDER BY f_order, rowid"));
    // The numbers are returned as stored, not recounted, so gaps and duplicates in f_order stay
    // visible to the caller.
    while (statement.step())
        rows.emplace_back(statement.columnInt64(0), statement.columnInt(1));
    return rows;
}

using Orders = std::vector<std::pair<std::int64_t, int>>;

// The names of a law database's t_hore by law id, for before-and-after comparisons.
std::vector<std::pair<std::int64_t, std::string>> names(const std::string &path)
{
    // A vector rather than a map: a law stored twice gives two entries and fails the comparison
    // instead of being folded into one.
    std::vector<std::pair<std::int64_t, std::string>> rows;
    SqlConnection connection;
    EXPECT_TRUE(connection.open(path, SqlConnection::Mode::ReadOnly));
    SqlStatement statement;
    EXPECT_TRUE(statement.prepare(
        connection.handle(), "SELECT f_hore_id, f_name FROM t_hore ORDER BY f_hore_id, rowid"));
    while (statement.step())
        rows.emplace_back(statement.columnInt64(0), std::string(statement.columnText(1)));
    return rows;
}

using Names = std::vector<std::pair<std::int64_t, std::string>>;

// Gives a test an empty ordered copy that is already open. The folder is only named, not created,
// so opening the copy also has to make the folder.
class LawSqlCopyTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        folder = fixture.path("folders/民事");
        copyPath = folder + "/MyCategory.db";
        ASSERT_TRUE(copy.initMyCategorySQL(folder));
    }

    // Saves the laws in turn, each going on top.
    void saveAll(std::initializer_list<std::pair<std::int64_t, std::string_view>> laws)
    {
        // The last law listed ends on top: saving A, B, C gives C 1, B 2, A 3. A failing ASSERT
        // leaves this helper alone; the calling test carries on.
        for (const auto &[id, name] : laws)
            ASSERT_TRUE(copy.saveItemByOrder(record(id, name))) << id;
    }

    // Declared before the LawSql object and therefore destroyed after it, so the connection is
    // gone before the fixture that provides its folder.
    LawFixture fixture;
    std::string folder;
    std::string copyPath;
    LawSql copy;
};

TEST_F(LawSqlCopyTest, CopyIsMadeWithItsFolderAndTable)
{
    EXPECT_TRUE(std::filesystem::is_regular_file(copyPath));
    EXPECT_EQ(copy.countHore(), 0);
    saveAll({ { kLawA, "甲法" } });
    // The first connection is closed before the second opens, so the count of 1 below comes from
    // the file and not from state kept in the object.
    copy.terminateSQL();

    // An existing copy is opened as it is.
    LawSql again;
    ASSERT_TRUE(again.initMyCategorySQL(folder));
    EXPECT_EQ(again.countHore(), 1);

    // An empty file gets its table.
    const std::string emptyFolder = fixture.path("empty");
    std::filesystem::create_directories(emptyFolder);
    // This leaves a file of zero bytes, which SQLite opens as a valid database without tables.
    // Finding the file is thus not enough reason to skip making t_hore.
    std::ofstream(emptyFolder + "/MyCategory.db").close();
    LawSql empty;
    ASSERT_TRUE(empty.initMyCategorySQL(emptyFolder));
    EXPECT_TRUE(empty.saveItemByOrder(record(kLawB, "乙法")));
    EXPECT_EQ(empty.orderFromHoreID(kLawB), 1);

    // A folder path that is a file cannot hold a copy.
    LawSql blocked;
    // The path given as the folder is the regular file MyCategory.db, so no folder can be made
    // there. The object must end up closed, not half open.
    EXPECT_FALSE(blocked.initMyCategorySQL(copyPath));
    EXPECT_FALSE(blocked.isOpen());
    EXPECT_FALSE(blocked.initMyCategorySQL(""));
}

TEST_F(LawSqlCopyTest, AllColumnsRoundTripThroughTheCopy)
{
    const std::string base = fixture.createDatabase(LawSchema::Kind::HoreBase);
    ASSERT_FALSE(base.empty());
    SqlValues values;
    for (const LawSchema::Column &column : LawSchema::horeColumns()) {
        // The number is 100 plus the column's index, so no two generated values are equal and a
        // pair of swapped columns cannot go unnoticed. The first column would get 100, the second
        // 101.
        const std::int64_t number = 100 + static_cast<std::int64_t>(values.size());
        // The id column needs the real law id because the record is looked up by it. The NULL and
        // empty-text columns next test that the two stay apart through a write and a read.
        if (column.name == "f_hore_id")
            values.emplace_back(kLawC);
        else if (column.name == "f_name_sub" || column.name == "f_last_date")
            values.emplace_back(nullptr);
        else if (column.name == "f_abbr5")
            values.emplace_back(std::string());
        else if (column.type.starts_with("INTEGER"))
            values.emplace_back(number);
        else
            values.emplace_back(std::string(column.name) + "・値" + std::to_string(number));
    }
    // Pins the width of the table: a column added to the schema stops the test here until someone
    // decides how it should be copied.
    ASSERT_EQ(values.size(), 42u);
    ASSERT_TRUE(fixture.insertRow(base, "t_hore", values));

    LawSql source;
    ASSERT_TRUE(source.initSQL(base));
    LawRecordRow row;
    ASSERT_TRUE(source.getItemWithHoreID(kLawC, row));
    EXPECT_EQ(flatten(row), values);
    // A law saved beforehand shows that the full record goes on top: C gets f_order 1 and A is
    // pushed from 1 to 2.
    saveAll({ { kLawA, "甲法" } });
    EXPECT_TRUE(copy.saveItemByOrder(row));
    // The item is let go after the save, since the record's texts are views into data held by the
    // source object.
    source.clearItem();

    LawRecordRow copied;
    ASSERT_TRUE(copy.getItemWithHoreID(kLawC, copied));
    // The values still equal the source's although the copy gave the law an order of its own, so
    // f_order is not part of the compared record.
    EXPECT_EQ(flatten(copied), values);
    copy.clearItem();
    EXPECT_EQ(orders(copyPath), (Orders { { kLawC, 1 }, { kLawA, 2 } }));

    // The twin writes the same way.
    LawSql twin;
    ASSERT_TRUE(twin.initMyCategorySQL(fixture.path("twin")));
    // The record is read again because its item was cleared above; the old views must not be used
    // for the second write.
    ASSERT_TRUE(source.getItemWithHoreID(kLawC, row));
    EXPECT_TRUE(twin.saveItemWithHoreIDOrder(row));
    ASSERT_TRUE(twin.getItemWithHoreID(kLawC, copied));
    EXPECT_EQ(flatten(copied), values);
}

TEST_F(LawSqlCopyTest, AbsentRecord)
{
    saveAll({ { kLawA, "甲法" } });
    LawRecordRow row;
    EXPECT_FALSE(copy.getItemWithHoreID(kLawB, row));
    // A failed lookup leaves an id of 0 in the row, not an indeterminate one.
    EXPECT_EQ(row.horeId, 0);
    copy.clearItem();
    // Found, then not found on the same object: the second answer must not come from the row of
    // the first lookup.
    EXPECT_TRUE(copy.getItemWithHoreID(kLawA, row));
    EXPECT_EQ(row.name, "甲法");
    EXPECT_FALSE(copy.getItemWithHoreID(kLawB, row)); // the kept statement is rebound
    copy.clearItem();
}

TEST_F(LawSqlCopyTest, SavedRecordsGoOnTopAndADuplicateMovesThere)
{
    saveAll({ { kLawA, "甲法" } });
    EXPECT_EQ(orders(copyPath), (Orders { { kLawA, 1 } }));
    saveAll({ { kLawB, "乙法" }, { kLawC, "丙法" } });
    EXPECT_EQ(orders(copyPath), (Orders { { kLawC, 1 }, { kLawB, 2 }, { kLawA, 3 } }));
    saveAll({ { kLawD, "丁法" } });
    EXPECT_EQ(orders(copyPath),
              (Orders { { kLawD, 1 }, { kLawC, 2 }, { kLawB, 3 }, { kLawA, 4 } }));

    // The law already in the copy moves to the top, renewed, and is there once.
    saveAll({ { kLawB, "乙法（改）" } });
    // Before the save the order was D 1, C 2, B 3, A 4. B goes to 1, D and C shift down by one,
    // and A, which was below B's old place, stays at 4.
    EXPECT_EQ(orders(copyPath),
              (Orders { { kLawB, 1 }, { kLawD, 2 }, { kLawC, 3 }, { kLawA, 4 } }));
    EXPECT_EQ(copy.countHore(), 4);
    LawOrderRow top;
    // Positions count from 0 while f_order counts from 1, so position 0 is the law with f_order 1.
    ASSERT_TRUE(copy.itemAtOrder(0, top));
    EXPECT_EQ(top.name, "乙法（改）");
    // Saving the top law again must neither shift the others nor leave a gap; it also puts the old
    // name back.
    saveAll({ { kLawB, "乙法" } }); // already on top
    EXPECT_EQ(orders(copyPath),
              (Orders { { kLawB, 1 }, { kLawD, 2 }, { kLawC, 3 }, { kLawA, 4 } }));
}

TEST_F(LawSqlCopyTest, DeleteClosesTheGapAndRemoveLeavesIt)
{
    saveAll({ { kLawA, "甲法" }, { kLawB, "乙法" }, { kLawC, "丙法" } });
    // The answer is the stored f_order, counted from 1, and -1 means the law is not in the copy.
    EXPECT_EQ(copy.orderFromHoreID(kLawB), 2);
    EXPECT_EQ(copy.orderFromHoreID(kLawD), -1);

    EXPECT_TRUE(copy.deleteItemByOrder(kLawB));
    // From C 1, B 2, A 3 the delete takes out B and pulls A up from 3 to 2.
    EXPECT_EQ(orders(copyPath), (Orders { { kLawC, 1 }, { kLawA, 2 } }));
    // Deleting an absent law is reported as a failure and must not renumber the rows, in contrast
    // to the plain removal below.
    EXPECT_FALSE(copy.deleteItemByOrder(kLawD));
    EXPECT_EQ(orders(copyPath), (Orders { { kLawC, 1 }, { kLawA, 2 } }));

    saveAll({ { kLawD, "丁法" } });
    EXPECT_TRUE(copy.removeItemWithHoreID(kLawC));
    // The save made D 1, C 2, A 3. Removing C leaves A at 3, so after this call f_order values are
    // no longer consecutive.
    EXPECT_EQ(orders(copyPath), (Orders { { kLawD, 1 }, { kLawA, 3 } }));
    EXPECT_TRUE(copy.removeItemWithHoreID(kLawE)); // nothing to remove is no failure
    EXPECT_EQ(copy.countHore(), 2);
}

TEST_F(LawSqlCopyTest, MoveRows)
{
    // Both positions count from 0, and the expected ids are listed from the top. Cases with moved
    // false list the starting order, because a refused move must change nothing.
    struct Case
    {
        int from, to;
        bool moved;
        std::vector<std::int64_t> expected;
    };
    // The start is A, B, C. Moving 0 to 2 takes A out and puts it last, giving B, C, A; moving 2
    // to 0 gives C, A, B. A move onto its own position succeeds, while 3 and -1 lie outside the
    // three rows.
    const Case cases[] = {
        { 0, 2, true, { kLawB, kLawC, kLawA } },   { 2, 0, true, { kLawC, kLawA, kLawB } },
        { 0, 1, true, { kLawB, kLawA, kLawC } },   { 1, 1, true, { kLawA, kLawB, kLawC } },
        { 0, 3, false, { kLawA, kLawB, kLawC } },  { 3, 0, false, { kLawA, kLawB, kLawC } },
        { -1, 0, false, { kLawA, kLawB, kLawC } },
    };
    for (const Case &c : cases) {
        // A fixture per case gives a new file, so that no case starts from the order another one
        // left.
        LawFixture own;
        LawSql sql;
        const std::string copyFolder = own.path("f");
        ASSERT_TRUE(sql.initMyCategorySQL(copyFolder));
        // Saved in reverse, since the last save goes on top; this yields A, B, C.
        for (const auto &[id, name] : { std::pair { kLawC, "丙法" }, std::pair { kLawB, "乙法" },
                                        std::pair { kLawA, "甲法" } })
            ASSERT_TRUE(sql.saveItemByOrder(record(id, name)));
        EXPECT_EQ(sql.moveItemOrder(c.from, c.to), c.moved) << c.from << " to " << c.to;
        Orders expected;
        // Index i becomes f_order i + 1, so the check also demands numbers 1 to 3 without gaps
        // after the move.
        for (std::size_t i = 0; i < c.expected.size(); ++i)
            expected.emplace_back(c.expected[i], static_cast<int>(i) + 1);
        EXPECT_EQ(orders(copyFolder + "/MyCategory.db"), expected) << c.from << " to " << c.to;
    }
}

TEST_F(LawSqlCopyTest, RowsByPosition)
{
    LawRecordRow law = record(kLawA, "甲");
    // Name and sub-name are stored apart here but come back joined from itemAtOrder as 甲法. The
    // numbers 11 to 15 differ so that mixed-up fields are noticed.
    law.nameSub = "法";
    law.abbr = { "一", "二", "三", "四", "五", "六", "七" };
    law.pubInst1 = 11;
    law.pubInst2 = 12;
    law.pubNo = 13;
    law.categoryId = 14;
    law.horeType = 10;
    law.pubDesc = "平成元年告示";
    law.pubDate = "1989-02-01";
    law.kanaOrder = 15;
    ASSERT_TRUE(copy.saveItemByOrder(law));
    // Four laws go on top of the first one, which therefore sits at f_order 5 and is read at
    // position 4.
    saveAll({ { kLawB, "乙法" }, { kLawC, "丙法" }, { kLawD, "丁法" }, { kLawE, "戊法" } });

    LawOrderRow row;
    ASSERT_TRUE(copy.itemAtOrder(4, row));
    EXPECT_EQ(row.horeId, kLawA);
    EXPECT_EQ(row.name, "甲法");
    EXPECT_EQ(row.abbr[0], "一");
    EXPECT_EQ(row.abbr[6], "七");
    EXPECT_EQ(row.pubInst1, 11);
    EXPECT_EQ(row.pubInst2, 12);
    EXPECT_EQ(row.pubNo, 13);
    EXPECT_EQ(row.categoryId, 14);
    EXPECT_EQ(row.horeType, HoreType::Sankousiryo);
    EXPECT_EQ(row.pubDesc, "平成元年告示");
    EXPECT_EQ(row.pubDate, "1989-02-01");
    // last_date was not set, so it must come back as NULL, seen as a null data pointer, and not as
    // empty text.
    EXPECT_EQ(row.lastDate.data(), nullptr);
    EXPECT_EQ(row.kanaOrder, 15);

    std::vector<std::int64_t> ids;
    // The loop relies on itemAtOrder answering false past the last row; positions 0 to 4 succeed
    // and 5 ends it.
    for (int position = 0; copy.itemAtOrder(position, row); ++position)
        ids.push_back(row.horeId);
    EXPECT_EQ(ids, (std::vector<std::int64_t> { kLawE, kLawD, kLawC, kLawB, kLawA }));
    EXPECT_FALSE(copy.itemAtOrder(5, row));
    EXPECT_FALSE(copy.itemAtOrder(-1, row));
    // Clearing drops the kept read but not the ability to read: the next call has to work again.
    copy.clearItemAtOrder();
    ASSERT_TRUE(copy.itemAtOrder(1, row));
    EXPECT_EQ(row.horeId, kLawD);
    copy.clearItemAtOrder();

    // Storage order, not f_order.
    EXPECT_EQ(copy.horeIDwithIndex(0), kLawA);
    EXPECT_EQ(copy.horeIDwithIndex(4), kLawE);
    // Past the last row the answer is 0, so 0 cannot serve as a law id here.
    EXPECT_EQ(copy.horeIDwithIndex(5), 0);
    EXPECT_EQ(copy.countHore(), 5);
}

TEST_F(LawSqlCopyTest, AFailingWriteLeavesTheCopyAsItWas)
{
    saveAll({ { kLawA, "甲法" }, { kLawB, "乙法" }, { kLawC, "丙法" } });
    const Orders before = orders(copyPath);
    // The triggers live in the database file, so they also bind the connection that the copy
    // object already holds. One condition refuses a new law, the other a new version of a law that
    // is present.
    ASSERT_TRUE(fixture.run(copyPath,
                            "CREATE TRIGGER refuse BEFORE INSERT ON t_hore WHEN NEW.f_hore_id = "
                                + std::to_string(kLawD) + " OR NEW.f_name = '乙法（改）'"
                                + " BEGIN SELECT RAISE(ABORT, 'refused'); END"));
    EXPECT_FALSE(copy.saveItemByOrder(record(kLawD, "丁法")));
    // Any rows already shifted to make room must be shifted back; the order stays C 1, B 2, A 3.
    EXPECT_EQ(orders(copyPath), before);
    // A law already in the copy whose new row is refused keeps its old row and place.
    EXPECT_FALSE(copy.saveItemByOrder(record(kLawB, "乙法（改）")));
    EXPECT_EQ(orders(copyPath), before);
    // A save that is not refused must work straight afterwards, which it could not if the failed
    // one had left its transaction open. Three laws become four.
    EXPECT_TRUE(copy.saveItemByOrder(record(kLawE, "戊法")));
    EXPECT_EQ(copy.countHore(), 4);

    // Now the delete itself is refused. The expected order includes E, which the save above added.
    ASSERT_TRUE(fixture.run(copyPath,
                            "CREATE TRIGGER keep BEFORE DELETE ON t_hore WHEN OLD.f_hore_id = "
                                + std::to_string(kLawA)
                                + " BEGIN SELECT RAISE(ABORT, 'kept'); END"));
    const Orders withE = orders(copyPath);
    EXPECT_FALSE(copy.deleteItemByOrder(kLawA));
    EXPECT_EQ(orders(copyPath), withE);
}

TEST_F(LawSqlCopyTest, ReadOnlyCopyIsNotChanged)
{
    saveAll({ { kLawA, "甲法" }, { kLawB, "乙法" } });
    copy.terminateSQL();
    LawSql readOnly;
    // With one argument initSQL opens the file without write access; the merge tests pass true to
    // get it.
    ASSERT_TRUE(readOnly.initSQL(copyPath));
    EXPECT_FALSE(readOnly.saveItemByOrder(record(kLawC, "丙法")));
    EXPECT_FALSE(readOnly.deleteItemByOrder(kLawA));
    EXPECT_FALSE(readOnly.moveItemOrder(0, 1));
    EXPECT_FALSE(readOnly.removeItemWithHoreID(kLawA));
    EXPECT_EQ(orders(copyPath), (Orders { { kLawB, 1 }, { kLawA, 2 } }));
    // An object that was never opened answers failure, 0 or -1 instead of using a missing
    // connection.
    LawSql closed;
    EXPECT_FALSE(closed.saveItemByOrder(record(kLawC, "丙法")));
    EXPECT_EQ(closed.countHore(), 0);
    EXPECT_EQ(closed.orderFromHoreID(kLawA), -1);
}

// Prepares a writable base file with laws A, B and C and one config row, next to a difference file
// that starts with no rows. Tests add rows to the difference and merge it through sql, which keeps
// the base open throughout.
class LawSqlMergeTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        base = fixture.createDatabase(LawSchema::Kind::HoreBase);
        ASSERT_FALSE(base.empty());
        for (const auto &[id, name] : { std::pair { kLawA, "甲法" }, std::pair { kLawB, "乙法" },
                                        std::pair { kLawC, "丙法" } })
            ASSERT_TRUE(fixture.insert(
                base, "t_hore", { { "f_hore_id", id }, { "f_hore_type", 2 }, { "f_name", name } }));
        ASSERT_TRUE(fixture.insert(
            base, "t_config",
            { { "f_hore_adopt_date", "2020-04-01" }, { "f_hore_build_date", "2020-03-01" } }));
        difference = fixture.createDatabase(LawSchema::Kind::Difference);
        ASSERT_FALSE(difference.empty());
        ASSERT_TRUE(sql.initSQL(base, true));
    }

    // A type of -1 marks a law to be removed by mergeDHore; the rows with other types used here
    // are added or replace the row of the same id.
    void addDifference(std::int64_t id, int type, const char *name)
    {
        ASSERT_TRUE(
            fixture.insert(difference, "t_hore",
                           { { "f_hore_id", id }, { "f_hore_type", type }, { "f_name", name } }));
    }

    // Reads over its own connection, so uncommitted dates would not be seen. A missing config row
    // fails the step check.
    std::pair<std::string, std::string> config()
    {
        SqlConnection connection;
        EXPECT_TRUE(connection.open(base, SqlConnection::Mode::ReadOnly));
        SqlStatement statement;
        EXPECT_TRUE(statement.prepare(connection.handle(),
                                      "SELECT f_hore_adopt_date, f_hore_build_date FROM t_config"));
        EXPECT_TRUE(statement.step());
        return { std::string(statement.columnText(0)), std::string(statement.columnText(1)) };
    }

    LawFixture fixture;
    std::string base;
    std::string difference;
    LawSql sql;
};

// Covers the three effects in one merge: B is replaced, C removed and D added, while A, which the
// difference does not name, stays.
TEST_F(LawSqlMergeTest, DifferenceAddsReplacesAndRemoves)
{
    addDifference(kLawB, 2, "乙法（改）");
    addDifference(kLawC, -1, "");
    addDifference(kLawD, 4, "丁令");
    ASSERT_TRUE(fixture.insert(
        difference, "t_config",
        { { "f_hore_adopt_date", "2021-04-01" }, { "f_hore_build_date", "2021-03-15" } }));
    EXPECT_TRUE(sql.mergeDHore(difference));
    EXPECT_EQ(names(base),
              (Names { { kLawA, "甲法" }, { kLawB, "乙法（改）" }, { kLawD, "丁令" } }));
    EXPECT_EQ(config(), (std::pair<std::string, std::string> { "2021-04-01", "2021-03-15" }));
    // The file is detached again: a second merge attaches it anew.
    EXPECT_TRUE(sql.mergeDHore(difference));
    // Merging the same file twice gives the same result: C is already gone, and B and D are
    // replaced rather than doubled, so three laws remain.
    EXPECT_EQ(names(base).size(), 3u);
}

TEST_F(LawSqlMergeTest, DifferenceWithoutConfigRowKeepsTheDates)
{
    addDifference(kLawA, 2, "甲法（改）");
    EXPECT_TRUE(sql.mergeDHore(difference));
    EXPECT_EQ(names(base)[0], (std::pair<std::int64_t, std::string> { kLawA, "甲法（改）" }));
    EXPECT_EQ(config(), (std::pair<std::string, std::string> { "2020-04-01", "2020-03-01" }));
}

TEST_F(LawSqlMergeTest, FailingMergesLeaveTheDatabaseAsItWas)
{
    const Names before = names(base);
    // No file: nothing is made.
    const std::string missing = fixture.path("missing.db");
    EXPECT_FALSE(sql.mergeDHore(missing));
    // SQLite can create a file when it attaches a path that does not exist, so the test checks
    // that the failed merge left none behind.
    EXPECT_FALSE(std::filesystem::exists(missing));
    EXPECT_FALSE(sql.mergeDHore(""));

    // The removals ran before the config update failed: they are undone.
    addDifference(kLawC, -1, "");
    addDifference(kLawB, 2, "乙法（改）");
    // Without its t_config the difference can still supply law rows, so the failure comes at the
    // dates and the law changes have to be rolled back.
    ASSERT_TRUE(fixture.run(difference, "DROP TABLE t_config"));
    EXPECT_FALSE(sql.mergeDHore(difference));
    EXPECT_EQ(names(base), before);

    // A row that the database refuses.
    ASSERT_TRUE(fixture.run(base,
                            "CREATE TRIGGER refuse BEFORE INSERT ON t_hore WHEN NEW.f_name = "
                            "'乙法（改）' BEGIN SELECT RAISE(ABORT, 'refused'); END"));
    ASSERT_TRUE(fixture.run(difference,
                            "CREATE TABLE t_config (f_hore_adopt_date TEXT, "
                            "f_hore_build_date TEXT)"));
    EXPECT_FALSE(sql.mergeDHore(difference));
    // The removal of C must be undone together with the refused replacement of B.
    EXPECT_EQ(names(base), before);
    EXPECT_EQ(config(), (std::pair<std::string, std::string> { "2020-04-01", "2020-03-01" }));

    LawSql readOnly;
    ASSERT_TRUE(readOnly.initSQL(base));
    EXPECT_FALSE(readOnly.mergeDHore(difference));
}

TEST_F(LawSqlMergeTest, ATableMissingHereIsNeverTheAttachedFilesOwn)
{
    // Unqualified, t_config would resolve into the attached file and update its dates.
    const std::string noConfig = fixture.createDatabase(LawSchema::Kind::Difference, "plain.db");
    ASSERT_TRUE(fixture.run(noConfig, "DROP TABLE t_config"));
    // With no laws in the file to be merged there is nothing to add, so the missing config table
    // is what decides the answer.
    ASSERT_TRUE(fixture.run(base, "DELETE FROM t_hore"));
    LawSql plain;
    ASSERT_TRUE(plain.initSQL(noConfig, true));
    EXPECT_FALSE(plain.mergeDHore(base));
    EXPECT_TRUE(names(noConfig).empty());
    // The dates read here are those of the attached file, the one an unqualified update would have
    // changed.
    EXPECT_EQ(config(), (std::pair<std::string, std::string> { "2020-04-01", "2020-03-01" }));
}

// Takes over a single law by id and replaces the row held here. The type is checked as well as the
// name, to show that more than the name was copied.
TEST_F(LawSqlMergeTest, CopyOneLaw)
{
    addDifference(kLawB, 3, "乙令");
    EXPECT_TRUE(sql.copyItem(difference, kLawB));
    EXPECT_EQ(names(base), (Names { { kLawA, "甲法" }, { kLawB, "乙令" }, { kLawC, "丙法" } }));
    EXPECT_EQ(sql.horeIDtoHoreType(kLawB), 3);

    // A file without the law: the law keeps its row.
    EXPECT_FALSE(sql.copyItem(difference, kLawA));
    EXPECT_EQ(names(base), (Names { { kLawA, "甲法" }, { kLawB, "乙令" }, { kLawC, "丙法" } }));
    const std::string missing = fixture.path("missing.db");
    EXPECT_FALSE(sql.copyItem(missing, kLawB));
    EXPECT_FALSE(std::filesystem::exists(missing));
}

TEST_F(LawSqlMergeTest, NoFileIsAttachedWhileAStatementIsBetweenItsRows)
{
    addDifference(kLawB, 3, "乙令");
    const std::int32_t noCategories[] = { 0 };
    const LAW_DATE noDate {};
    ASSERT_TRUE(sql.makeHoreSearchStatement_v2({}, true, false, 0, noCategories, 0, noDate, noDate,
                                               noDate, noDate));
    LawSearchRow found;
    // One fetched row leaves the search statement in the middle of its result, which is the state
    // that blocks a detach.
    ASSERT_TRUE(sql.procHoreSearch_v2(found));
    // The detach would fail and leave the file attached; the merge refuses instead.
    EXPECT_FALSE(sql.copyItem(difference, kLawB));
    EXPECT_FALSE(sql.mergeDHore(difference));
    EXPECT_EQ(names(base)[1], (std::pair<std::int64_t, std::string> { kLawB, "乙法" }));
    // Once the search is cleared, nothing stands between its rows, and the same copy that was
    // refused above succeeds below.
    sql.clearHoreSearchStatement_v2();

    // A full record read keeps its copies, not its statement, so it leaves nothing open.
    LawRecordRow row;
    ASSERT_TRUE(sql.getItemWithHoreID(kLawA, row));
    EXPECT_TRUE(sql.copyItem(difference, kLawB));
    // A second copy of the same law proves that the first one detached the file.
    EXPECT_TRUE(sql.copyItem(difference, kLawB)); // attached and detached again
    EXPECT_EQ(names(base)[1], (std::pair<std::int64_t, std::string> { kLawB, "乙令" }));
    EXPECT_EQ(row.name, "甲法") << "the record's texts outlive its statement";
    sql.clearItem();
}

TEST_F(LawSqlMergeTest, AppendAllRows)
{
    addDifference(kLawD, 2, "丁法");
    addDifference(kLawE, 2, "戊法");
    // Neither added id exists in the base, so three laws and two more make five. The missing file
    // must then leave that number as it is.
    EXPECT_TRUE(sql.mergeTHore(difference));
    EXPECT_EQ(names(base).size(), 5u);
    EXPECT_FALSE(sql.mergeTHore(fixture.path("missing.db")));
    EXPECT_EQ(names(base).size(), 5u);
}

} // namespace
