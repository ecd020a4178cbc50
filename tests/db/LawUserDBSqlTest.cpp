// The user database object: ordered lists, history, folders, lookups, failures and shared use.
#include "UserDbFiles.h"

#include "db/LawUserDBSql.h"
#include "db/UserDbLayout.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <functional>
#include <set>
#include <string>
#include <thread>
#include <vector>

using namespace jurnith;
using namespace jurnith::test;

namespace {

using Rows = std::vector<std::string>;

// Fixture that gives each test its own copy of the built database, with user_ open on it, so a
// test can change or damage rows without affecting the others.
class UserDbTest : public ::testing::Test
{
protected:
    // Both asserts are fatal, and googletest skips the test body when SetUp fails this way. A
    // missing build product therefore shows up as one clear message instead of a string of failed
    // queries.
    void SetUp() override
    {
        ASSERT_TRUE(std::filesystem::exists(builtUserDb()))
            << builtUserDb() << " is made by the build (target jurnith_core)";
        path_ = copyUserDb(folder_);
        ASSERT_TRUE(user_.initSQL(path_));
    }

    // Opens a second connection for this one query and closes it when the expression ends. It
    // therefore sees only what user_ has committed, which makes each check of the stored rows also
    // a check that the change was written. Each row comes back as one string with its columns
    // joined by "|".
    Rows read(const std::string &sql) { return TestDb(path_).rows(sql); }

    // Members are destroyed in reverse order, so user_ goes first and the folder last. Keep user_
    // declared after folder_, or the folder would go while the database object still exists.
    TempFolder folder_;
    std::string path_;
    LawUserDBSql user_;
};

// ---- the ordered lists: one table of cases, run on notes, markers and bookmarks ----

struct ListOps
{
    // Spliced into the SQL text of the tests, and also the source of the test suite names, which
    // drop its first two characters. It has to point to a string literal because it is used after
    // the ListOps it came from is gone.
    const char *table;
    std::function<bool(LawUserDBSql &, const std::string &anchor)> append;
    // An index counts from 0 at the top of the list, while an order is the stored f_order and
    // counts from 1. Index 1 and order 2 thus name the same row in a list without gaps.
    std::function<bool(LawUserDBSql &, int index)> removeAtIndex;
    std::function<bool(LawUserDBSql &, int order)> removeAtOrder;
    std::function<bool(LawUserDBSql &, const std::string &anchor)> removeAtAnchor;
    std::function<bool(LawUserDBSql &, int from, int to)> move;
    std::function<int(LawUserDBSql &, int index)> orderAtIndex;
    std::function<int(LawUserDBSql &)> count;
    std::function<bool(LawUserDBSql &, int index, std::string &anchor)> itemAt;
};

// Adapts the three families of methods to one set of signatures so that the same cases run on each
// list. Values the cases don't look at, such as law id 1 or the marker colour, are fixed here, and
// the anchor alone identifies a row.
std::vector<ListOps> listOps()
{
    ListOps note { "t_note",
                   [](LawUserDBSql &u, const std::string &a) {
                       return u.appendToNote(1, "", "", a, "text of " + a);
                   },
                   [](LawUserDBSql &u, int i) { return u.removeAtIndexFromNote(i); },
                   [](LawUserDBSql &u, int o) { return u.removeAtOrderFromNote(o); },
                   [](LawUserDBSql &u, const std::string &a) {
                       return u.removeAtHoreIDFromNote(1, a);
                   },
                   [](LawUserDBSql &u, int p, int q) { return u.moveForNote(p, q); },
                   [](LawUserDBSql &u, int i) { return u.orderAtIndexFromNote(i); },
                   [](LawUserDBSql &u) { return u.countOfNote(); },
                   [](LawUserDBSql &u, int i, std::string &a) {
                       // The position lookup fills every output argument at once, so the ones the
                       // cases don't need go into throwaway locals and only the anchor reaches the
                       // caller.
                       std::int64_t id;
                       std::string name, title, text;
                       return u.itemAtIndexFromNote(i, id, name, title, a, text);
                   } };
    ListOps marker { "t_marker",
                     [](LawUserDBSql &u, const std::string &a) {
                         // Colour 3 is the same for each marker and the two other marker callbacks
                         // ask for AllColours, so the colour filter leaves no row out and the
                         // marker list behaves like the other two.
                         return u.appendToMarker(1, "", "", a, 3, "marked " + a, 0, 1000);
                     },
                     [](LawUserDBSql &u, int i) { return u.removeAtIndexFromMarker(i); },
                     [](LawUserDBSql &u, int o) { return u.removeAtOrderFromMarker(o); },
                     [](LawUserDBSql &u, const std::string &a) {
                         return u.removeAtHoreIDFromMarker(1, a);
                     },
                     [](LawUserDBSql &u, int p, int q) { return u.moveForMarker(p, q); },
                     [](LawUserDBSql &u, int i) { return u.orderAtIndexFromMarker(i); },
                     [](LawUserDBSql &u) { return u.countOfMarker(LawUserDBSql::AllColours); },
                     [](LawUserDBSql &u, int i, std::string &a) {
                         std::int64_t id;
                         std::string name, title, text;
                         int colour, sequence, order;
                         return u.itemAtIndexFromMarker(i, LawUserDBSql::AllColours, id, name,
                                                        title, a, colour, text, sequence, order);
                     } };
    ListOps bookmark { "t_bookmark",
                       [](LawUserDBSql &u, const std::string &a) {
                           return u.appendToBookmark(1, "", "", a, "memo of " + a);
                       },
                       [](LawUserDBSql &u, int i) { return u.removeAtIndexFromBookmark(i); },
                       [](LawUserDBSql &u, int o) { return u.removeAtOrderFromBookmark(o); },
                       [](LawUserDBSql &u, const std::string &a) {
                           return u.removeAtHoreIDFromBookmark(1, a);
                       },
                       [](LawUserDBSql &u, int p, int q) { return u.moveForBookmark(p, q); },
                       [](LawUserDBSql &u, int i) { return u.orderAtIndexFromBookmark(i); },
                       [](LawUserDBSql &u) { return u.countOfBookmark(); },
                       [](LawUserDBSql &u, int i, std::string &a) {
                           std::int64_t id;
                           std::string name, title, text;
                           return u.itemAtIndexFromBookmark(i, id, name, title, a, text);
                       } };
    // The position in this vector is the test parameter: 0 is notes, 1 markers, 2 bookmarks. A
    // fourth list needs its index added to the Values of the suite instantiation as well.
    return { note, marker, bookmark };
}

// One step on a list: the rows it starts from, the action, the result the action must return and
// the rows it must leave. An action expected to return false has an unchanged list in "after", so
// a refusal must have no side effect.
struct OrderCase
{
    const char *what;
    Rows start; // anchors from the top of the list down
    // Gets the operations as an argument instead of naming a table, which lets a single case serve
    // all three lists.
    std::function<bool(LawUserDBSql &, const ListOps &)> act;
    bool result;
    Rows after; // "order:anchor" from the top down
};

const std::vector<OrderCase> &orderCases()
{
    using U = LawUserDBSql;
    using L = ListOps;
    // Removal closes the gap: taking order 2 from c, b, a deletes b and a goes from 3 to 2. A move
    // shifts the rows between the two orders by one: moving 1 to 3 in a, b, c puts a at 3 while b
    // goes from 2 to 1 and c from 3 to 2. Moving a row to its own order counts as success.
    static const std::vector<OrderCase> cases = {
        { "insert into an empty list",
          {},
          [](U &u, const L &l) { return l.append(u, "a"); },
          true,
          { "1:a" } },
        { "insert on top of a full list",
          { "c", "b", "a" },
          [](U &u, const L &l) { return l.append(u, "d"); },
          true,
          { "1:d", "2:c", "3:b", "4:a" } },
        { "remove the top",
          { "c", "b", "a" },
          [](U &u, const L &l) { return l.removeAtIndex(u, 0); },
          true,
          { "1:b", "2:a" } },
        { "remove the middle",
          { "c", "b", "a" },
          [](U &u, const L &l) { return l.removeAtIndex(u, 1); },
          true,
          { "1:c", "2:a" } },
        { "remove the bottom",
          { "c", "b", "a" },
          [](U &u, const L &l) { return l.removeAtIndex(u, 2); },
          true,
          { "1:c", "2:b" } },
        { "remove past the end",
          { "c", "b", "a" },
          [](U &u, const L &l) { return l.removeAtIndex(u, 3); },
          false,
          { "1:c", "2:b", "3:a" } },
        { "remove a negative index",
          { "c", "b", "a" },
          [](U &u, const L &l) { return l.removeAtIndex(u, -1); },
          false,
          { "1:c", "2:b", "3:a" } },
        { "remove from an empty list",
          {},
          [](U &u, const L &l) { return l.removeAtIndex(u, 0); },
          false,
          {} },
        { "remove order 2",
          { "c", "b", "a" },
          [](U &u, const L &l) { return l.removeAtOrder(u, 2); },
          true,
          { "1:c", "2:a" } },
        { "remove order 0",
          { "c", "b", "a" },
          [](U &u, const L &l) { return l.removeAtOrder(u, 0); },
          false,
          { "1:c", "2:b", "3:a" } },
        { "remove order -1",
          { "c", "b", "a" },
          [](U &u, const L &l) { return l.removeAtOrder(u, -1); },
          false,
          { "1:c", "2:b", "3:a" } },
        { "remove an order past the end",
          { "c", "b", "a" },
          [](U &u, const L &l) { return l.removeAtOrder(u, 4); },
          false,
          { "1:c", "2:b", "3:a" } },
        { "remove by law and anchor",
          { "c", "b", "a" },
          [](U &u, const L &l) { return l.removeAtAnchor(u, "b"); },
          true,
          { "1:c", "2:a" } },
        { "remove by an anchor that has no row",
          { "c", "b", "a" },
          [](U &u, const L &l) { return l.removeAtAnchor(u, "z"); },
          false,
          { "1:c", "2:b", "3:a" } },
        { "move down from the top",
          { "a", "b", "c" },
          [](U &u, const L &l) { return l.move(u, 1, 3); },
          true,
          { "1:b", "2:c", "3:a" } },
        { "move up to the top",
          { "a", "b", "c" },
          [](U &u, const L &l) { return l.move(u, 3, 1); },
          true,
          { "1:c", "2:a", "3:b" } },
        { "move one place down",
          { "a", "b", "c", "d" },
          [](U &u, const L &l) { return l.move(u, 2, 3); },
          true,
          { "1:a", "2:c", "3:b", "4:d" } },
        { "move in place",
          { "a", "b", "c" },
          [](U &u, const L &l) { return l.move(u, 2, 2); },
          true,
          { "1:a", "2:b", "3:c" } },
        { "move past the end",
          { "a", "b", "c" },
          [](U &u, const L &l) { return l.move(u, 1, 4); },
          false,
          { "1:a", "2:b", "3:c" } },
        { "move from past the end",
          { "a", "b", "c" },
          [](U &u, const L &l) { return l.move(u, 4, 1); },
          false,
          { "1:a", "2:b", "3:c" } },
        { "move from order 0",
          { "a", "b", "c" },
          [](U &u, const L &l) { return l.move(u, 0, 2); },
          false,
          { "1:a", "2:b", "3:c" } },
    };
    return cases;
}

// Joins the open database of UserDbTest with an int parameter, the index into listOps(). The
// parameter is an index and not a ListOps because the functions inside have no readable form for
// test output.
class OrderedListTest : public UserDbTest, public ::testing::WithParamInterface<int>
{
};

TEST_P(OrderedListTest, EveryCaseLeavesTheExpectedOrders)
{
    const ListOps ops = listOps()[GetParam()];
    // Yields strings such as "2:b", the form OrderCase::after uses. Sorting by f_order alone is
    // enough, since a correct list has no two equal orders.
    const std::string orders
        = std::string("SELECT f_order || ':' || f_anchor FROM ") + ops.table + " ORDER BY f_order;";
    for (const OrderCase &c : orderCases()) {
        SCOPED_TRACE(std::string(ops.table) + ": " + c.what);
        // The rows are cleared through another connection while user_ stays open, so user_ must
        // also notice changes it did not make itself. Any statement it keeps between cases has to
        // see the emptied table.
        ASSERT_TRUE(TestDb(path_).exec(std::string("DELETE FROM ") + ops.table + ";"));
        // An append puts its row on top, so the start list is fed from its bottom up. For { "c",
        // "b", "a" } the calls are a, b, c, which leaves c at order 1 and a at order 3.
        for (auto it = c.start.rbegin(); it != c.start.rend(); ++it)
            ASSERT_TRUE(ops.append(user_, *it));
        // The action's result is checked with EXPECT so that the stored rows are still compared
        // after a wrong result, which shows what the action did to the list.
        EXPECT_EQ(c.act(user_, ops), c.result);
        EXPECT_EQ(read(orders), c.after);
        // The positions the panes read agree with the stored orders.
        ASSERT_EQ(ops.count(user_), static_cast<int>(c.after.size()));
        // Walks the list through the object's own lookups: index i must give the anchor stored at
        // order i + 1, and orderAtIndex must return that same number. For "1:c", "2:a", index 1
        // gives a and order 2.
        for (std::size_t i = 0; i < c.after.size(); ++i) {
            std::string anchor;
            ASSERT_TRUE(ops.itemAt(user_, static_cast<int>(i), anchor));
            EXPECT_EQ(std::to_string(i + 1) + ":" + anchor, c.after[i]);
            EXPECT_EQ(ops.orderAtIndex(user_, static_cast<int>(i)), static_cast<int>(i + 1));
        }
        std::string anchor;
        // The size of the list is the first index past its end; for an empty list that is 0, so
        // this also covers reading the first row of nothing.
        EXPECT_FALSE(ops.itemAt(user_, static_cast<int>(c.after.size()), anchor));
        EXPECT_FALSE(ops.itemAt(user_, -1, anchor));
        // A position without a row is reported as -1, which can't be mistaken for an order because
        // those start at 1.
        EXPECT_EQ(ops.orderAtIndex(user_, static_cast<int>(c.after.size())), -1);
    }
}

TEST_P(OrderedListTest, AnOlderFilesRepeatedAndNegativeOrdersAreRenumberedWhenItOpens)
{
    const ListOps ops = listOps()[GetParam()];
    const std::string orders
        = std::string("SELECT f_order || ':' || f_anchor FROM ") + ops.table + " ORDER BY f_order;";
    // The renumbering is part of opening the file, so the object is closed before the irregular
    // rows go in and a new one opens the file afterwards.
    user_.terminateSQL();
    {
        // As the older program left them: orders 1, 1, 2 and a row parked at -1.
        const TestDb db(path_);
        // Sorted by order these rows read d, a, b, c. The two rows with order 1 keep the sequence
        // they were inserted in, so a becomes 2 and b becomes 3.
        for (const char *row : { "1, 'a'", "1, 'b'", "2, 'c'", "-1, 'd'" }) {
            ASSERT_TRUE(db.exec(std::string("INSERT INTO ") + ops.table
                                + " (f_order, f_anchor) VALUES (" + row + ");"));
        }
    }
    LawUserDBSql reopened;
    ASSERT_TRUE(reopened.initSQL(path_));
    // Renumbered in the order the list showed them.
    EXPECT_EQ(read(orders), Rows({ "1:d", "2:a", "3:b", "4:c" }));
    // A removal takes exactly the row at its index.
    EXPECT_TRUE(ops.removeAtIndex(reopened, 1));
    // Index 1 was a. With the repeated orders still in place, a removal by order 1 would have
    // taken b along with it; now only a goes, and b and c each move up by one.
    EXPECT_EQ(read(orders), Rows({ "1:d", "2:b", "3:c" }));
    EXPECT_TRUE(ops.move(reopened, 1, 3));
    // The remaining steps show that the repaired list works like any other: d moves from 1 to 3
    // while b and c move up, then e goes on top and pushes the other three down.
    EXPECT_EQ(read(orders), Rows({ "1:b", "2:c", "3:d" }));
    EXPECT_TRUE(ops.append(reopened, "e"));
    EXPECT_EQ(read(orders), Rows({ "1:e", "2:b", "3:c", "4:d" }));
}

TEST_P(OrderedListTest, ANewRowNeverTakesAnOrderBelowOne)
{
    // The file is already open here, so the renumbering done at opening does not remove the
    // negative order first. The append itself has to cope with a row at -1 and still give its own
    // row order 1.
    const ListOps ops = listOps()[GetParam()];
    // A row parked at -1 by a move that stopped half-way in this run.
    ASSERT_TRUE(TestDb(path_).exec(std::string("INSERT INTO ") + ops.table
                                   + " (f_order, f_anchor) VALUES (-1, 'parked');"));
    ASSERT_TRUE(ops.append(user_, "new"));
    EXPECT_EQ(read(std::string("SELECT f_order FROM ") + ops.table + " WHERE f_anchor = 'new';"),
              Rows({ "1" }));
}

// The values must match the positions in the vector that listOps() returns. A missing value would
// drop a list from both the case table and the renumbering tests without any failure.
INSTANTIATE_TEST_SUITE_P(NotesMarkersBookmarks, OrderedListTest, ::testing::Values(0, 1, 2),
                         [](const ::testing::TestParamInfo<int> &info) {
                             // Skips the leading "t_", so the suites are called note, marker and
                             // bookmark. The temporary vector is gone when the string is used
                             // later, but the string has copied the characters by then.
                             return std::string(listOps()[info.param].table + 2);
                         });

TEST_F(UserDbTest, NewRowsOfEachListCarryTheirValuesAndTheWrittenDefaults)
{
    // Law id 7 differs from the order 1 each row gets, and each text differs from the next, so two
    // columns swapped in an insert can't go unnoticed.
    ASSERT_TRUE(user_.appendToNote(7, "name", "第二条", "&&A2", "note"));
    ASSERT_TRUE(user_.appendToMarker(7, "略称", "第三条", "&&A3", 5, "marked", 2, 1'700'000'000));
    ASSERT_TRUE(user_.appendToBookmark(7, "", "第四条", "&&A4", "memo"));
    // SELECT * ties the check to the column order of the table as well as to the values. The
    // columns the call has no argument for show up as 0 or as an empty field, so a new or moved
    // column changes the expected string.
    EXPECT_EQ(read("SELECT * FROM t_note;"), Rows({ "1|7|name|note|0|0|&&A2||第二条|0" }));
    // The time is stored 32400 higher than given: 1700000000 becomes 1700032400. History entries
    // get the same shift.
    EXPECT_EQ(read("SELECT * FROM t_marker;"),
              Rows({ "1|7|略称|第三条|&&A3|5|marked|2|1700032400||0" }));
    EXPECT_EQ(read("SELECT * FROM t_bookmark;"), Rows({ "1|7||memo|0|0|&&A4||第四条|0" }));

    // The 1 does not stand for the law, which is 7 here. The note and bookmark updates below work
    // differently and find their row by law id and anchor.
    ASSERT_TRUE(user_.updateToMarker(1, 4));
    ASSERT_TRUE(user_.updateToNote(7, "&&A2", "changed"));
    ASSERT_TRUE(user_.updateToBookmark(7, "&&A4", "changed memo"));
    EXPECT_EQ(read("SELECT f_marker_no FROM t_marker;"), Rows({ "4" }));
    EXPECT_EQ(read("SELECT f_note_text FROM t_note;"), Rows({ "changed" }));
    EXPECT_EQ(read("SELECT f_bookmark_text FROM t_bookmark;"), Rows({ "changed memo" }));

    EXPECT_TRUE(user_.removeAllFromNote());
    EXPECT_TRUE(user_.removeAllFromMarker());
    EXPECT_TRUE(user_.removeAllFromBookmark());
    // One sum covers the three lists because a count is not negative: it is 0 only when each list
    // is empty. The 99 asks for markers of every colour.
    EXPECT_EQ(user_.countOfNote() + user_.countOfMarker(99) + user_.countOfBookmark(), 0);
}

// ---- history ----

TEST_F(UserDbTest, HistoryNumbersTheNewestOneAndListsByTime)
{
    ASSERT_TRUE(user_.appendToHistory(10, "", 100, "&&a"));
    // The visit time 100 is stored as 32500, that is 100 + 32400, and the first entry gets
    // sequence number 1.
    EXPECT_EQ(read("SELECT f_sequence_no, f_time_int FROM t_history;"), Rows({ "1|32500" }));
    ASSERT_TRUE(user_.appendToHistory(20, "", 300, ""));
    // Appended last but visited earliest: the list is by time, not by insertion.
    ASSERT_TRUE(user_.appendToHistory(30, "", 200, "&&c"));
    // Each append takes number 1 and raises the entries already there by one, so law 10 goes from
    // 1 to 2 to 3. Sorting by rowid shows the rows in the order they were inserted, whatever their
    // numbers are.
    EXPECT_EQ(read("SELECT f_sequence_no || ':' || f_hore_id FROM t_history ORDER BY rowid;"),
              Rows({ "3:10", "2:20", "1:30" }));

    std::vector<std::int64_t> ids;
    std::int64_t id = 0, time = 0;
    std::string name, anchor;
    // The list has no separate end marker: the lookup returns false for the first index past the
    // end, and that stops the loop. The visit times 300, 200 and 100 then give the laws 20, 30,
    // 10.
    for (int i = 0; user_.itemAtIndexFromHistory(i, id, name, time, anchor); ++i)
        ids.push_back(id);
    EXPECT_EQ(ids, std::vector<std::int64_t>({ 20, 30, 10 }));
    EXPECT_EQ(user_.countOfHistory(), 3);
}

TEST_F(UserDbTest, HistoryEntriesOfTheSameSecondKeepOneOrderForListingAndRemoval)
{
    // Two visits of one second: the later one (smaller sequence number) is listed first, and
    // removing position 1 removes the earlier visit, never the one shown at position 0.
    ASSERT_TRUE(user_.appendToHistory(1, "", 500, "first"));
    ASSERT_TRUE(user_.appendToHistory(1, "", 500, "second"));
    ASSERT_TRUE(user_.appendToHistory(2, "", 400, "older"));
    // Reads the whole history by position, the way removeAtIndexFromHistory counts it, so that a
    // listing and a removal can be compared index by index.
    auto list = [this] {
        Rows anchors;
        std::int64_t id = 0, time = 0;
        std::string name, anchor;
        for (int i = 0; user_.itemAtIndexFromHistory(i, id, name, time, anchor); ++i)
            anchors.push_back(anchor);
        return anchors;
    };
    // The sequence numbers are 3 for "first", 2 for "second" and 1 for "older". Time decides
    // first, newest on top, so "older" comes last in spite of its number; the number only breaks
    // the tie at 500, where 2 goes before 3.
    EXPECT_EQ(list(), Rows({ "second", "first", "older" }));
    EXPECT_TRUE(user_.removeAtIndexFromHistory(1));
    EXPECT_EQ(list(), Rows({ "second", "older" }));
    EXPECT_TRUE(user_.removeAtIndexFromHistory(0));
    EXPECT_EQ(list(), Rows({ "older" }));
}

TEST_F(UserDbTest, HistoryRemovalTakesOneRowWhereAnOlderFileRepeatsASequenceNumber)
{
    // Written through another connection because appendToHistory would not produce repeated or
    // negative numbers. By time the list reads newer, older, odd.
    ASSERT_TRUE(TestDb(path_).exec(
        "INSERT INTO t_history (f_sequence_no, f_hore_id, f_name_full, f_anchor, f_time_int)"
        " VALUES (1, 1, '', 'older', 100), (1, 2, '', 'newer', 200), (-1, 3, '', 'odd', 50);"));
    // Index 0 is "newer", whose sequence number 1 is shared with "older". A delete that used only
    // the number would take both rows, so the row has to be identified more closely.
    EXPECT_TRUE(user_.removeAtIndexFromHistory(0));
    EXPECT_EQ(read("SELECT f_anchor FROM t_history ORDER BY f_time_int DESC;"),
              Rows({ "older", "odd" }));
    ASSERT_TRUE(user_.appendToHistory(4, "", 300, "new"));
    // The entry with number -1 is still in the table, and the new entry must nevertheless get 1
    // and not a number derived from that -1.
    EXPECT_EQ(read("SELECT f_sequence_no FROM t_history WHERE f_anchor = 'new';"), Rows({ "1" }));
}

TEST_F(UserDbTest, HistoryRemovalPastTheEndRemovesNothing)
{
    ASSERT_TRUE(user_.appendToHistory(1, "", 10, ""));
    ASSERT_TRUE(user_.appendToHistory(2, "", 20, ""));
    // The count leaves a number in the result buffer; it must not be taken for a sequence.
    EXPECT_EQ(user_.countOfHistory(), 2);
    // With two entries, index 2 is the first one past the end. The number 2 left by the count
    // would match a real row, the one for law 1, whose sequence number rose to 2 with the second
    // append, so a stale buffer would delete it.
    EXPECT_FALSE(user_.removeAtIndexFromHistory(2));
    EXPECT_FALSE(user_.removeAtIndexFromHistory(-1));
    EXPECT_EQ(user_.countOfHistory(), 2);
}

TEST_F(UserDbTest, HistoryTrimKeepsTheNewestEntries)
{
    ASSERT_TRUE(user_.appendToHistory(1, "", 100, "a"));
    ASSERT_TRUE(user_.appendToHistory(2, "", 300, "b"));
    ASSERT_TRUE(user_.appendToHistory(3, "", 300, "c"));
    ASSERT_TRUE(user_.appendToHistory(4, "", 200, "d"));
    // The first argument is how many entries to keep and the second the current time. A negative
    // number is refused, and the count of 4 two lines down also shows that nothing was deleted by
    // it.
    EXPECT_FALSE(user_.trimHistory(-1, 1000));
    // Keeping more entries than there are is a success that deletes nothing.
    EXPECT_TRUE(user_.trimHistory(10, 1000));
    EXPECT_EQ(user_.countOfHistory(), 4);
    EXPECT_TRUE(user_.trimHistory(2, 1000));
    // b and c share the time 300, and c is the later visit with the smaller sequence number, so it
    // comes first. d, appended last of all but dated 200, is dropped: the time counts here, not
    // the order of insertion.
    EXPECT_EQ(read("SELECT f_anchor FROM t_history ORDER BY f_time_int DESC, f_sequence_no;"),
              Rows({ "c", "b" }));
    EXPECT_TRUE(user_.trimHistory(0, 1000));
    EXPECT_EQ(user_.countOfHistory(), 0);

    // Entries dated ahead of the clock do not push out the visit just added.
    ASSERT_TRUE(user_.appendToHistory(5, "", 9000, "future 1"));
    ASSERT_TRUE(user_.appendToHistory(6, "", 9500, "future 2"));
    // By time alone "now" would rank third behind the two future entries and be the one dropped
    // when two are kept. It stays instead and "future 1" goes, the older of the two by sequence
    // number.
    ASSERT_TRUE(user_.appendToHistory(7, "", 500, "now"));
    EXPECT_TRUE(user_.trimHistory(2, 500));
    EXPECT_EQ(read("SELECT f_anchor FROM t_history ORDER BY f_sequence_no;"),
              Rows({ "now", "future 2" }));
}

TEST_F(UserDbTest, HistoryTimesAreSixtyFourBit)
{
    const std::int64_t later = 5'000'000'000; // past 2038
    // The law id is 2^53 + 1, the smallest positive integer a double can't hold, so a detour
    // through floating point would bring back ...992. The time is above 2^32 and would be cut
    // short in a 32-bit integer.
    ASSERT_TRUE(user_.appendToHistory(9'007'199'254'740'993, "", later, ""));
    std::int64_t id = 0, time = 0;
    std::string name, anchor;
    ASSERT_TRUE(user_.itemAtIndexFromHistory(0, id, name, time, anchor));
    EXPECT_EQ(id, 9'007'199'254'740'993);
    EXPECT_EQ(time, later + 32400);
    // Returns 0 for success, unlike the bool methods around it. A caller that tests it like a bool
    // would read success as failure.
    EXPECT_EQ(user_.removeAllHistory(), 0);
    EXPECT_EQ(user_.countOfHistory(), 0);
}

// ---- folders and their laws ----

class FolderTest : public UserDbTest
{
protected:
    // Fills a folder tree whose keys are chosen to be easily confused: different case, one key
    // being the start of another, and the characters % and _, which are wildcards in LIKE. Each
    // folder also gets one law.
    void SetUp() override
    {
        UserDbTest::SetUp();
        int order = 1;
        for (const char *key : { "A", "A:B", "A:B:C", "A:BC", "a", "a:z", "A:x", "a%", "a%:x",
                                 "a_b", "a_b:y", "aXb", "aXb:x", "a_bc" }) {
            const std::string text(key);
            const auto colon = text.rfind(':');
            const std::string belong
                = colon == std::string::npos ? "マイカテゴリ" : text.substr(0, colon);
            // For a key without a colon, colon is npos and npos + 1 wraps round to 0, so the title
            // is the whole key. "A:B:C" is split at its last colon into parent "A:B" and title
            // "C".
            ASSERT_TRUE(user_.addMyCategory(key, belong, text.substr(colon + 1), order++));
            // The order has already been raised by the call above, so a folder with order n holds
            // law 101 + n: "A" has order 1 and law 102, "a_b" has order 10 and law 111. Later
            // tests rely on these numbers, so a new key belongs at the end.
            ASSERT_TRUE(user_.insertHore(key, 100 + order, "", "", "", "", 1));
        }
    }

    // Sorted by key, so that lists taken before and after a change can be compared directly.
    Rows keys() { return read("SELECT f_hierarchy FROM t_favo_info ORDER BY f_hierarchy;"); }
    // Lists the folders that still hold a law. SetUp gives one to each of its keys but none to the
    // root folder, so the root does not appear here although keys() has it.
    Rows lawFolders()
    {
        return read("SELECT DISTINCT f_belong FROM t_favo_list ORDER BY f_belong;");
    }
    // Takes the list by value and returns the shortened copy, so the caller's "before" list stays
    // intact. Comparing with it shows both that the named keys are gone and that no other key was
    // touched.
    static Rows without(Rows all, const std::set<std::string> &gone)
    {
        std::erase_if(all, [&](const std::string &key) { return gone.contains(key); });
        return all;
    }
};

TEST_F(FolderTest, RemovalTakesTheFolderAndItsDescendantsOnly)
{
    const Rows before = keys();
    // "A:BC" also starts with the text "A:B" but is a sibling, and it must stay. Only the key
    // itself and keys that continue with the separator belong to the subtree.
    EXPECT_TRUE(user_.removeMyCategory("A:B"));
    EXPECT_EQ(keys(), without(before, { "A:B", "A:B:C" }));
}

TEST_F(FolderTest, ASubtreeIsTheKeyRangeBelowTheFolderAndNothingBesideIt)
{
    // ":" is followed by ";" and preceded by the digits: neither key lies below "A".
    ASSERT_TRUE(user_.addMyCategory("A9", "マイカテゴリ", "A9", 98));
    ASSERT_TRUE(user_.addMyCategory("A;b", "マイカテゴリ", "A;b", 99));
    ASSERT_TRUE(user_.addMyCategory("A9:x", "A9", "x", 1));
    ASSERT_TRUE(user_.insertHore("A;b", 7, "", "", "", "", 1));
    const Rows before = keys();
    ASSERT_TRUE(user_.removeMyCategory("A"));
    // The laws of a subtree live in another table and need their own call; removeMyCategory is
    // followed by this one wherever a folder goes with its contents.
    ASSERT_TRUE(user_.removeHoreWithBelong("A"));
    EXPECT_EQ(keys(), without(before, { "A", "A:B", "A:B:C", "A:BC", "A:x" }));
    EXPECT_EQ(read("SELECT COUNT(*) FROM t_favo_list WHERE f_belong = 'A;b';"), Rows { "1" });
}

TEST_F(UserDbTest, TheFolderKeyIndexIsMadeWithTheFileAndAddedToAnOlderOne)
{
    const std::string index = "SELECT COUNT(*) FROM sqlite_master WHERE name = "
                              "'i_favo_info_hierarchy';";
    EXPECT_EQ(read(index), Rows { "1" });
    user_.terminateSQL();
    // Puts the file in the state of one made before the index existed. The object is closed first,
    // so the drop does not meet an open connection of its own.
    TestDb(path_).exec("DROP INDEX i_favo_info_hierarchy;");
    // Opening the file does not add the index, as the count of 0 below shows; that takes an
    // explicit addIndexes. Its second call finds the index present and must succeed too.
    ASSERT_TRUE(user_.initSQL(path_));
    EXPECT_EQ(read(index), Rows { "0" });
    EXPECT_TRUE(user_.addIndexes());
    EXPECT_TRUE(user_.addIndexes());
    EXPECT_EQ(read(index), Rows { "1" });
}

// A listing or lookup stopped part way (the caller reads one row, or has not cleared it yet)
// keeps no read lock: another connection's write commits at once, without waiting.
TEST_F(FolderTest, ListingsAndLookupsLeftPartWayKeepNoReadLock)
{
    // Three rows for one law and anchor, so that a lookup which has handed out one marker or
    // bookmark still has others waiting. That is the state in which an unfinished SELECT would
    // keep its read lock.
    for (int i = 0; i < 3; ++i) {
        ASSERT_TRUE(user_.appendToMarker(5, "", "", "1:1", 2, "m" + std::to_string(i), i, 0));
        ASSERT_TRUE(user_.appendToBookmark(5, "", "", "1:1", "b" + std::to_string(i)));
        ASSERT_TRUE(user_.appendToNote(5, "", "", "1:1", "n" + std::to_string(i)));
    }
    ASSERT_TRUE(user_.setStateHore("A", true));
    ASSERT_TRUE(user_.setStateHore("a", true));
    std::string text, other;
    int number = 0, second = 0;
    std::int64_t id = 0;
    // Each entry has a "start" that opens a listing and takes one row, and a "clear" that ends it.
    // A new listing method with a make, proc and clear call needs an entry here.
    const struct
    {
        const char *name;
        std::function<bool()> start;
        std::function<void()> clear;
    } cases[] = {
        { "folders",
          [&] {
              int a, b, c;
              // The same string receives two columns because only the result matters: the row has
              // to be fetched, its content is not looked at.
              return user_.makeMyCategory()
                  && user_.procMyCategory(text, other, text, number, a, b, c);
          },
          [&] { user_.clearMyCategory(); } },
        { "children", [&] { return user_.makeBelong("A") && user_.procBelong(text, number); },
          [&] { user_.clearBelong(); } },
        { "subtree",
          [&] { return user_.makeRenameChild("A") && user_.procRenameChild(text, other); },
          [&] { user_.clearRenameChild(); } },
        { "folder laws", [&] { return user_.makeHoreID("A") && user_.procHoreID(id); },
          [&] { user_.clearHoreID(); } },
        { "range folders", [&] { return user_.makeStateInfo() && user_.procStateInfo(text); },
          [&] { user_.clearStateInfo(); } },
        { "range laws", [&] { return user_.makeStateList("A") && user_.procStateList(id); },
          [&] { user_.clearStateList(); } },
        { "marker lookup", [&] { return user_.findMarker(5, "1:1", number, text, second); },
          [&] { user_.clearFindMarker(); } },
        { "bookmark lookup", [&] { return user_.findBookmark(5, "1:1", text); },
          [&] { user_.clearFindBookmark(); } },
        { "note lookup", [&] { return user_.findNote(5, "1:1", text); },
          [&] { user_.clearFindNote(); } },
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(c.start());
        // A new connection writes while the listing is still unfinished. BEGIN IMMEDIATE asks for
        // the write lock at once, and with a rollback journal the COMMIT can't go through while
        // another connection is reading, so a lock left behind makes this fail.
        TestDb writer(path_);
        EXPECT_TRUE(writer.exec("BEGIN IMMEDIATE; UPDATE t_note SET f_update = f_update + 1;"
                                " COMMIT;"));
        // Ends the listing only after the write has been tried. It also resets the marker lookup,
        // so the loop after the cases starts at m0 and not at the second row.
        c.clear();
    }
    // The lookups still hand out every row, one per call.
    Rows markers;
    while (user_.findMarker(5, "1:1", number, text, second))
        markers.push_back(text);
    EXPECT_EQ(markers, (Rows { "m0", "m1", "m2" }));
}

TEST_F(FolderTest, ATitleHoldingTheKeySeparatorIsRefused)
{
    const Rows before = keys();
    // A colon in a title would make the key "A:x:y" look like a child of "A:x". The full-width
    // colon in the next line is a different character and is allowed, as are spaces and the
    // percent sign.
    EXPECT_FALSE(LawUserDBSql::isFolderTitle("x:y"));
    EXPECT_TRUE(LawUserDBSql::isFolderTitle("x：y 100%"));
    EXPECT_FALSE(user_.addMyCategory("A:x:y", "A", "x:y", 9));
    // A rename is a second way for a separator to get into a key, so it must refuse the title just
    // as adding a folder does.
    EXPECT_FALSE(user_.renameCurrent("A:B", "A", "B:y"));
    EXPECT_EQ(keys(), before);
    // So removing A:x leaves its siblings.
    EXPECT_TRUE(user_.removeMyCategory("A:x"));
    EXPECT_EQ(keys(), without(before, { "A:x" }));
}

TEST_F(UserDbTest, TheEmptyFileHoldsTheRootFolderUnderItsFixedKey)
{
    // The constants are compared with what the built file really contains, since code that looks
    // for the root by its key fails if the two drift apart. The comparison also fixes that there
    // is just one folder and that its title equals its key.
    EXPECT_EQ(read("SELECT f_hierarchy || '|' || f_belong || '|' || f_title FROM t_favo_info;"),
              Rows({ std::string(UserDbLayout::RootFolderKey) + "|"
                     + std::string(UserDbLayout::RootFolderBelong) + "|"
                     + std::string(UserDbLayout::RootFolderKey) }));
}

TEST_F(FolderTest, PrefixesAreLiteralAndCaseSensitive)
{
    struct Case
    {
        const char *key;
        std::set<std::string> gone;
    };
    const Case cases[] = {
        { "a_b", { "a_b", "a_b:y" } }, // "_" is no wildcard: aXb and a_bc stay
        { "a%", { "a%", "a%:x" } }, // "%" is no wildcard
        { "a", { "a", "a:z" } }, // "A:x" differs in case; "a%:x" is not below "a"
    };
    // The cases build on each other: a folder removed by one is missing for the next, which is why
    // the lists to compare with are read afresh in each round.
    for (const Case &c : cases) {
        SCOPED_TRACE(c.key);
        const Rows before = keys();
        const Rows lawsBefore = lawFolders();

        // Three operations each pick out a subtree on their own: listing for a rename, removing
        // laws and removing folders. They are checked with the same key because they have to agree
        // on what lies below it.
        ASSERT_TRUE(user_.makeRenameChild(c.key));
        std::set<std::string> children;
        std::string key, belong;
        while (user_.procRenameChild(key, belong))
            children.insert(key);
        user_.clearRenameChild();
        std::set<std::string> expectedChildren = c.gone;
        // The rename listing hands out only the descendants, while the two removals also take the
        // folder itself, so its own key is left out of the expected children.
        expectedChildren.erase(c.key);
        EXPECT_EQ(children, expectedChildren);

        EXPECT_TRUE(user_.removeHoreWithBelong(c.key));
        EXPECT_EQ(lawFolders(), without(lawsBefore, c.gone));
        EXPECT_TRUE(user_.removeMyCategory(c.key));
        EXPECT_EQ(keys(), without(before, c.gone));
    }
}

TEST_F(FolderTest, RenamingRewritesKeysTitlesAndTheLawsOfAFolder)
{
    // Changes the row of this one folder; its descendants and laws still carry the old key and
    // must be rewritten by the calls below. The apostrophe in the title would break a statement
    // put together as text.
    ASSERT_TRUE(user_.renameCurrent("A:B", "A", "B'2"));
    // The descendants are looked up by the old key although the folder has its new one by now,
    // because their own keys have not changed yet. "A:BC" must not be among them.
    ASSERT_TRUE(user_.makeRenameChild("A:B"));
    std::vector<std::pair<std::string, std::string>> children;
    std::string key, belong;
    // The rows are collected first and the listing is cleared before the first rename, so no key
    // is rewritten while the listing that selects by it is still running.
    while (user_.procRenameChild(key, belong))
        children.emplace_back(key, belong);
    user_.clearRenameChild();
    ASSERT_EQ(children.size(), 1u);
    EXPECT_EQ(children[0].first, "A:B:C");
    ASSERT_TRUE(user_.renameChild("A:B:C", "A:B'2:C", "A:B'2"));
    // Moves only the laws whose folder is exactly the given key, so it is needed once for the
    // folder and once for each descendant. The count of 2 at the end is one law from each.
    ASSERT_TRUE(user_.renameHoreBelong("A:B", "A:B'2"));
    ASSERT_TRUE(user_.renameHoreBelong("A:B:C", "A:B'2:C"));
    EXPECT_EQ(read("SELECT f_hierarchy, f_belong, f_title FROM t_favo_info"
                   " WHERE f_hierarchy LIKE 'A:B''2%' ORDER BY f_hierarchy;"),
              Rows({ "A:B'2|A|B'2", "A:B'2:C|A:B'2|C" }));
    EXPECT_EQ(read("SELECT COUNT(*) FROM t_favo_list WHERE f_belong IN ('A:B''2', 'A:B''2:C');"),
              Rows({ "2" }));
}

TEST_F(FolderTest, ListsOrderFlagsAndTheSearchRange)
{
    ASSERT_TRUE(user_.makeMyCategory());
    std::string key, belong, title;
    int order = 0, searchf = 0, searchs = 0, searchn = 0;
    ASSERT_TRUE(user_.procMyCategory(key, belong, title, order, searchf, searchs, searchn));
    // Plain byte order puts the parent "A" first, and its child with the lowest order is "A:B"
    // with 2.
    EXPECT_EQ(key + "|" + belong + "|" + title, "A:B|A|B"); // by parent key, then order
    EXPECT_EQ(searchf + searchs + searchn, 0);
    int rows = 1;
    while (user_.procMyCategory(key, belong, title, order, searchf, searchs, searchn))
        ++rows;
    user_.clearMyCategory();
    // The 14 folders from SetUp and the root folder.
    EXPECT_EQ(rows, 15);

    ASSERT_TRUE(user_.makeBelong("A"));
    std::set<std::string> children;
    while (user_.procBelong(key, order))
        children.insert(key + "@" + std::to_string(order));
    user_.clearBelong();
    // Only direct children are listed, so "A:B:C" is missing. The number after @ is the order each
    // was given in SetUp.
    EXPECT_EQ(children, std::set<std::string>({ "A:B@2", "A:BC@4", "A:x@7" }));
    ASSERT_TRUE(user_.updateOrder("A:x", 1));
    EXPECT_EQ(read("SELECT f_order FROM t_favo_info WHERE f_hierarchy = 'A:x';"), Rows({ "1" }));

    EXPECT_FALSE(user_.stateHore("A"));
    // An unknown folder gives the same answer as one outside the search range, so a caller can't
    // tell the two apart by this result.
    EXPECT_FALSE(user_.stateHore("no such folder"));
    ASSERT_TRUE(user_.setStateHore("A", true));
    ASSERT_TRUE(user_.setStateHore("a_b", true));
    EXPECT_TRUE(user_.stateHore("A"));
    EXPECT_FALSE(user_.stateHore("a"));

    ASSERT_TRUE(user_.makeStateInfo());
    std::set<std::string> range;
    while (user_.procStateInfo(key)) {
        // The laws of a folder are listed while the folder listing is still in progress, so the
        // two must not share a statement or a result buffer. The inner listing is cleared before
        // the next folder restarts it.
        ASSERT_TRUE(user_.makeStateList(key));
        std::int64_t id = 0;
        while (user_.procStateList(id))
            range.insert(key + "#" + std::to_string(id));
        user_.clearStateList();
        range.insert(key);
    }
    user_.clearStateInfo();
    // The root folder is in the range from the start without being set here, and it has no laws of
    // its own. "a" is left out although "A" was set, since keys are compared with their case.
    EXPECT_EQ(range, std::set<std::string>({ "マイカテゴリ", "A", "A#102", "a_b", "a_b#111" }));
    ASSERT_TRUE(user_.setStateHore("A", false));
    EXPECT_FALSE(user_.stateHore("A"));
}

TEST_F(FolderTest, AFolderHoldsALawOnce)
{
    EXPECT_TRUE(user_.insertHore("A", 555, "民法", "", "", "", 1));
    // Inserting the same law again reports success but adds no row, so a caller needs no check
    // beforehand. The rule holds per folder: "A:B" gets its own entry for law 555.
    EXPECT_TRUE(user_.insertHore("A", 555, "民法", "", "", "", 1));
    EXPECT_TRUE(user_.insertHore("A:B", 555, "民法", "", "", "", 1));
    EXPECT_EQ(read("SELECT f_belong FROM t_favo_list WHERE f_hore_id = 555 ORDER BY f_belong;"),
              Rows({ "A", "A:B" }));
    ASSERT_TRUE(user_.makeHoreID("A"));
    std::set<std::int64_t> ids;
    std::int64_t id = 0;
    while (user_.procHoreID(id))
        ids.insert(id);
    user_.clearHoreID();
    EXPECT_EQ(ids, std::set<std::int64_t>({ 102, 555 }));
    // Takes the law out of the named folder only; the one row left below is the entry in "A:B",
    // although that folder lies under "A".
    EXPECT_TRUE(user_.removeHore("A", 555));
    EXPECT_EQ(read("SELECT COUNT(*) FROM t_favo_list WHERE f_hore_id = 555;"), Rows({ "1" }));
}

// ---- texts that look like SQL or patterns ----

TEST_F(UserDbTest, TextsWithQuotesPercentUnderscoreAndSemicolonRoundTrip)
{
    // Contains both kinds of quote, the two LIKE wildcards, a statement separator and a comment
    // mark, besides text outside ASCII. It goes into each text field, so one value pasted into a
    // statement instead of bound would fail or come back altered.
    const std::string odd = "it's \"quoted\" 100% a_b; DROP TABLE t_note; -- 第1条";
    const std::string anchor = "&&A'1%_;\"";
    ASSERT_TRUE(user_.appendToNote(1, odd, odd, anchor, odd));
    ASSERT_TRUE(user_.appendToBookmark(1, odd, odd, anchor, odd));
    ASSERT_TRUE(user_.appendToMarker(1, odd, odd, anchor, 2, odd, 0, 0));
    ASSERT_TRUE(user_.appendToHistory(1, odd, 0, anchor));
    ASSERT_TRUE(user_.addMyCategory("マイカテゴリ:" + odd, "マイカテゴリ", odd, 1));

    std::int64_t id = 0, time = 0;
    std::string name, title, gotAnchor, text;
    ASSERT_TRUE(user_.itemAtIndexFromNote(0, id, name, title, gotAnchor, text));
    // The four texts are compared as one string. The anchor differs from the rest, so a mix-up of
    // the anchor with another field is noticed too.
    EXPECT_EQ(name + title + gotAnchor + text, odd + odd + anchor + odd);
    ASSERT_TRUE(user_.itemAtIndexFromBookmark(0, id, name, title, gotAnchor, text));
    EXPECT_EQ(name + title + gotAnchor + text, odd + odd + anchor + odd);
    int colour = 0, sequence = 0, order = 0;
    ASSERT_TRUE(user_.itemAtIndexFromMarker(0, 2, id, name, title, gotAnchor, colour, text,
                                            sequence, order));
    EXPECT_EQ(name + title + gotAnchor + text, odd + odd + anchor + odd);
    ASSERT_TRUE(user_.itemAtIndexFromHistory(0, id, name, time, gotAnchor));
    EXPECT_EQ(name + gotAnchor, odd + anchor);
    EXPECT_TRUE(user_.stateHore("マイカテゴリ:" + odd) == false);

    ASSERT_TRUE(user_.findNote(1, anchor, text));
    EXPECT_EQ(text, odd);
    user_.clearFindNote();
    ASSERT_TRUE(user_.findBookmark(1, anchor, text));
    EXPECT_EQ(text, odd);
    user_.clearFindBookmark();
    ASSERT_TRUE(user_.findMarker(1, anchor, colour, text, sequence));
    EXPECT_EQ(text, odd);
    user_.clearFindMarker();
    // A pattern-like anchor finds nothing: anchors are compared as they stand.
    EXPECT_FALSE(user_.findNote(1, "&&A%", text));
    user_.clearFindNote();

    ASSERT_TRUE(user_.updateToNote(1, anchor, odd + odd));
    ASSERT_TRUE(user_.findNote(1, anchor, text));
    EXPECT_EQ(text, odd + odd);
    user_.clearFindNote();
    EXPECT_TRUE(user_.removeAtHoreIDFromNote(1, anchor));
    // This query is written out by hand and not bound, so the apostrophe has to be doubled in it.
    // It confirms from a separate connection that the title was stored unchanged.
    EXPECT_EQ(read("SELECT COUNT(*) FROM t_favo_info WHERE f_title = '" + std::string("it''s")
                   + " \"quoted\" 100% a_b; DROP TABLE t_note; -- 第1条';"),
              Rows({ "1" }));
}

// ---- lookups and cached list statements ----

TEST_F(UserDbTest, MarkerListFollowsTheColourAskedFor)
{
    // Listed from the top: d (1), c (2), b (2), a (0).
    for (auto [anchor, colour] : { std::pair { "a", 0 }, { "b", 2 }, { "c", 2 }, { "d", 1 } })
        ASSERT_TRUE(user_.appendToMarker(1, "", "", anchor, colour, anchor, 0, 0));
    // Renders a row as anchor, colour and order, so "c2@2" is anchor c with colour 2 at order 2,
    // and "-" means no row at that index.
    auto at = [this](int index, int colour) {
        std::int64_t id = 0;
        std::string name, title, anchor, text;
        int markerNo = 0, sequence = 0, order = 0;
        if (!user_.itemAtIndexFromMarker(index, colour, id, name, title, anchor, markerNo, text,
                                         sequence, order))
            return std::string("-");
        return anchor + std::to_string(markerNo) + "@" + std::to_string(order);
    };
    // The index counts within the chosen colour, while the order is the place in the full list.
    // With d, c, b, a at 1 to 4, colour 2 has c at index 0 with order 2 and b at index 1 with
    // order 3.
    EXPECT_EQ(at(0, 2), "c2@2");
    EXPECT_EQ(at(1, 2), "b2@3");
    EXPECT_EQ(at(2, 2), "-");
    EXPECT_EQ(at(0, 99), "d1@1");
    EXPECT_EQ(at(3, 99), "a0@4");
    EXPECT_EQ(at(0, 1), "d1@1");
    EXPECT_EQ(at(1, 1), "-");
    // The same question as at first, asked again after other colours. A statement kept from an
    // earlier call must not answer for the wrong colour.
    EXPECT_EQ(at(0, 2), "c2@2");
    EXPECT_EQ(at(0, 0), "a0@4");
    EXPECT_EQ(at(0, 5), "-");
    EXPECT_EQ(user_.countOfMarker(2), 2);
    EXPECT_EQ(user_.countOfMarker(5), 0);
    EXPECT_EQ(user_.countOfMarker(99), 4);
    // A cached statement sees rows written after it was prepared.
    EXPECT_EQ(at(0, 99), "d1@1");
    ASSERT_TRUE(user_.appendToMarker(1, "", "", "e", 2, "e", 0, 0));
    EXPECT_EQ(at(0, 99), "e2@1");
    EXPECT_EQ(at(0, 2), "e2@1");
}

TEST_F(UserDbTest, FindLookupsRunThroughTheirRowsAndRestartForAnotherAnchor)
{
    // The rows go in out of order on purpose. The lookup sorts by text and then by sequence, so
    // the expected run is a0, a1, b0, and the colour after the slash shows which insert each came
    // from.
    ASSERT_TRUE(user_.appendToMarker(1, "", "", "&&X", 1, "b", 0, 0));
    ASSERT_TRUE(user_.appendToMarker(1, "", "", "&&X", 2, "a", 1, 0));
    ASSERT_TRUE(user_.appendToMarker(1, "", "", "&&X", 3, "a", 0, 0));
    ASSERT_TRUE(user_.appendToMarker(1, "", "", "&&Y", 4, "y", 0, 0));
    ASSERT_TRUE(user_.appendToMarker(2, "", "", "&&X", 5, "other law", 0, 0));
    // Each call returns the next row of the lookup in progress, so the order of the calls below is
    // part of the test and moving one changes what the following ones return.
    auto next = [this](std::int64_t law, const char *anchor) {
        int colour = 0, sequence = 0;
        std::string text;
        if (!user_.findMarker(law, anchor, colour, text, sequence))
            return std::string("-");
        return text + std::to_string(sequence) + "/" + std::to_string(colour);
    };
    EXPECT_EQ(next(1, "&&X"), "a0/3");
    EXPECT_EQ(next(1, "&&X"), "a1/2");
    EXPECT_EQ(next(1, "&&X"), "b0/1");
    EXPECT_EQ(next(1, "&&X"), "-");
    EXPECT_EQ(next(1, "&&X"), "a0/3"); // a call after the end starts over
    EXPECT_EQ(next(1, "&&Y"), "y0/4"); // another anchor starts a new lookup
    EXPECT_EQ(next(1, "&&X"), "a0/3");
    EXPECT_EQ(next(2, "&&X"), "other law0/5"); // so does another law
    // Clearing drops the position, so the same law and anchor start again from the first row.
    user_.clearFindMarker();
    EXPECT_EQ(next(1, "&&X"), "a0/3");
    user_.clearFindMarker();

    ASSERT_TRUE(user_.appendToBookmark(1, "", "", "&&X", "second"));
    ASSERT_TRUE(user_.appendToBookmark(1, "", "", "&&X", "first"));
    ASSERT_TRUE(user_.appendToBookmark(1, "", "", "&&Y", "why"));
    std::string text;
    // Bookmarks come from the top of the list down, and the one appended later is on top, hence
    // "first" before "second". The detour to "&&Y" makes the next lookup for "&&X" begin again.
    ASSERT_TRUE(user_.findBookmark(1, "&&X", text));
    EXPECT_EQ(text, "first");
    ASSERT_TRUE(user_.findBookmark(1, "&&Y", text));
    EXPECT_EQ(text, "why");
    ASSERT_TRUE(user_.findBookmark(1, "&&X", text));
    EXPECT_EQ(text, "first");
    ASSERT_TRUE(user_.findBookmark(1, "&&X", text));
    EXPECT_EQ(text, "second");
    EXPECT_FALSE(user_.findBookmark(1, "&&X", text));
    user_.clearFindBookmark();

    ASSERT_TRUE(user_.appendToNote(1, "", "", "&&X", "old note"));
    ASSERT_TRUE(user_.appendToNote(1, "", "", "&&X", "new note"));
    // Unlike markers and bookmarks, a note lookup does not step on: both rounds return the topmost
    // note, and the older one for the same anchor is not handed out.
    for (int i = 0; i < 2; ++i) {
        ASSERT_TRUE(user_.findNote(1, "&&X", text));
        EXPECT_EQ(text, "new note");
    }
    user_.clearFindNote();
    EXPECT_FALSE(user_.findNote(1, "&&Z", text));
    user_.clearFindNote();
}

// ---- failures ----

TEST(UserDbUnopenedTest, EveryOperationFailsWithoutTouchingAFile)
{
    // The object has no file at all. Each call must return its own sign of failure, which is false
    // for the bool methods, 0 for counts, -1 for orders and a nonzero code from transaction and
    // removeAllHistory.
    LawUserDBSql user;
    std::int64_t id = 0, time = 0;
    std::string a, b, c, d, e;
    int x = 0, y = 0, z = 0, w = 0;
    EXPECT_FALSE(user.isOpen());
    EXPECT_NE(user.transaction(true), 0);
    EXPECT_FALSE(user.makeMyCategory());
    EXPECT_FALSE(user.procMyCategory(a, b, c, x, y, z, w));
    EXPECT_FALSE(user.addMyCategory("k", "b", "t", 1));
    EXPECT_FALSE(user.removeMyCategory("k"));
    EXPECT_FALSE(user.makeBelong("k"));
    EXPECT_FALSE(user.makeRenameChild("k"));
    EXPECT_FALSE(user.renameCurrent("k", "b", "t"));
    EXPECT_FALSE(user.insertHore("k", 1, "", "", "", "", 1));
    EXPECT_FALSE(user.removeHoreWithBelong("k"));
    EXPECT_FALSE(user.stateHore("k"));
    EXPECT_FALSE(user.makeStateInfo());
    EXPECT_FALSE(user.procStateInfo(a));
    EXPECT_FALSE(user.makeStateList("k"));
    EXPECT_EQ(user.countOfHistory(), 0);
    EXPECT_FALSE(user.itemAtIndexFromHistory(0, id, a, time, b));
    EXPECT_FALSE(user.appendToHistory(1, "", 0, ""));
    EXPECT_FALSE(user.removeAtIndexFromHistory(0));
    EXPECT_FALSE(user.trimHistory(1, 0));
    EXPECT_NE(user.removeAllHistory(), 0);
    EXPECT_EQ(user.countOfNote(), 0);
    EXPECT_FALSE(user.appendToNote(1, "", "", "", ""));
    EXPECT_FALSE(user.itemAtIndexFromNote(0, id, a, b, c, d));
    EXPECT_EQ(user.orderAtIndexFromNote(0), -1);
    EXPECT_FALSE(user.removeAtIndexFromNote(0));
    EXPECT_FALSE(user.moveForNote(1, 2));
    EXPECT_FALSE(user.findNote(1, "", a));
    EXPECT_EQ(user.countOfMarker(99), 0);
    EXPECT_FALSE(user.itemAtIndexFromMarker(0, 99, id, a, b, c, x, d, y, z));
    EXPECT_FALSE(user.findMarker(1, "", x, a, y));
    EXPECT_FALSE(user.removeAllFromMarker());
    EXPECT_EQ(user.countOfBookmark(), 0);
    EXPECT_FALSE(user.appendToBookmark(1, "", "", "", ""));
    EXPECT_FALSE(user.findBookmark(1, "", a));
    // These return nothing to check; it is enough that clearing and closing do no harm when there
    // is nothing to clear or close.
    user.clearFindNote();
    user.clearFindMarker();
    user.terminateSQL();
}

TEST(UserDbOpenTest, AFailedOpenCreatesNoFileAndALaterOpenWorks)
{
    TempFolder folder;
    // The path lies in an existing folder, so SQLite could create the file there if the open
    // allowed it. An empty database made that way would have none of the tables.
    const std::string missing = folder.file("USER.db");
    LawUserDBSql user;
    EXPECT_FALSE(user.initSQL(missing));
    EXPECT_FALSE(user.initSQL(""));
    EXPECT_FALSE(user.isOpen());
    EXPECT_FALSE(std::filesystem::exists(missing));
    EXPECT_FALSE(user.appendToNote(1, "", "", "", ""));
    EXPECT_FALSE(std::filesystem::exists(missing));

    const std::string present = copyUserDb(folder, "present.db");
    ASSERT_TRUE(user.initSQL(present));
    // Succeeds even though this file does not exist, because an object that is already open
    // ignores the new path. To change files, call terminateSQL first.
    EXPECT_TRUE(user.initSQL(missing)); // an open object keeps its file
    EXPECT_TRUE(user.appendToNote(1, "", "", "", "kept"));
    user.terminateSQL();
    EXPECT_FALSE(user.isOpen());
    EXPECT_FALSE(std::filesystem::exists(missing));
    ASSERT_TRUE(user.initSQL(present));
    // The note written after the ignored open is found in present.db, which shows where it went.
    EXPECT_EQ(user.countOfNote(), 1);
}

TEST_F(UserDbTest, AStatementFailingHalfWayLeavesEveryTableAsItWas)
{
    // Leaves c, b, a at orders 1, 2, 3 in each of the lists; the triggers and actions below are
    // chosen for those positions.
    for (const char *anchor : { "a", "b", "c" }) {
        ASSERT_TRUE(user_.appendToNote(1, "", "", anchor, anchor));
        ASSERT_TRUE(user_.appendToMarker(1, "", "", anchor, 1, anchor, 0, 0));
        ASSERT_TRUE(user_.appendToBookmark(1, "", "", anchor, anchor));
        ASSERT_TRUE(user_.appendToHistory(1, "", 10, anchor));
    }
    ASSERT_TRUE(user_.addMyCategory("A", "マイカテゴリ", "A", 1));
    ASSERT_TRUE(user_.addMyCategory("A:B", "A", "B", 1));
    ASSERT_TRUE(user_.addMyCategory("A:B:C", "A:B", "C", 1));

    // Pairs an action of several statements with a trigger that stops one of the later ones, so
    // there is earlier work to undo.
    struct Case
    {
        const char *what;
        const char *trigger; // aborts on one row, after earlier statements already ran
        std::function<bool(LawUserDBSql &)> act;
    };
    // In the note removal, for example, c at index 0 is deleted first, and the trigger then stops
    // a from moving up. In the bookmark move the row is parked at -1 and stopped on its way to
    // order 3. The conditions depend on the steps the methods take, so a change of those steps may
    // leave a trigger that does not fire.
    const Case cases[] = {
        { "note insert after the shift", "BEFORE INSERT ON t_note WHEN NEW.f_anchor = 'd'",
          [](LawUserDBSql &u) { return u.appendToNote(1, "", "", "d", "d"); } },
        { "marker shift stopped on its last row",
          "BEFORE UPDATE ON t_marker WHEN OLD.f_anchor = 'a'",
          [](LawUserDBSql &u) { return u.appendToMarker(1, "", "", "d", 1, "d", 0, 0); } },
        { "note removal whose gap cannot close", "BEFORE UPDATE ON t_note WHEN OLD.f_anchor = 'a'",
          [](LawUserDBSql &u) { return u.removeAtIndexFromNote(0); } },
        { "bookmark move whose parked row cannot land",
          "BEFORE UPDATE ON t_bookmark WHEN OLD.f_order = -1",
          [](LawUserDBSql &u) { return u.moveForBookmark(1, 3); } },
        { "marker move whose shift stops half-way",
          "BEFORE UPDATE ON t_marker WHEN OLD.f_order = 3 AND NEW.f_order = 2",
          [](LawUserDBSql &u) { return u.moveForMarker(1, 3); } },
        { "history insert after the shift", "BEFORE INSERT ON t_history",
          [](LawUserDBSql &u) { return u.appendToHistory(1, "", 20, "d"); } },
        { "bookmark removal by anchor", "BEFORE UPDATE ON t_bookmark WHEN OLD.f_anchor = 'a'",
          [](LawUserDBSql &u) { return u.removeAtHoreIDFromBookmark(1, "b"); } },
        { "folder whose descendants cannot go",
          "BEFORE DELETE ON t_favo_info WHEN OLD.f_hierarchy = 'A:B:C'",
          [](LawUserDBSql &u) { return u.removeMyCategory("A:B"); } },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        TestDb db(path_);
        // RAISE(ABORT) undoes only the statement that hit it and leaves the transaction and its
        // earlier statements in place. The tables can match the snapshot again only if the method
        // rolls those back itself.
        ASSERT_TRUE(db.exec(std::string("CREATE TRIGGER boom ") + c.trigger
                            + " BEGIN SELECT RAISE(ABORT, 'boom'); END;"));
        // Taken after the trigger has been created, so the only difference a later snapshot can
        // show comes from the action.
        const Rows before = db.snapshot();
        EXPECT_FALSE(c.act(user_));
        EXPECT_EQ(db.snapshot(), before);
        // The name "boom" is used again in the next round, and a trigger left behind would also
        // stop the final operations.
        ASSERT_TRUE(db.exec("DROP TRIGGER boom;"));
    }
    // Without the triggers the same operations succeed.
    EXPECT_TRUE(user_.moveForBookmark(1, 3));
    EXPECT_TRUE(user_.removeMyCategory("A:B"));
    EXPECT_EQ(read("SELECT f_hierarchy FROM t_favo_info ORDER BY f_hierarchy;"),
              Rows({ "A", "マイカテゴリ" }));
}

TEST_F(UserDbTest, ListChangesInsideTheCallersTransactionUndoOnlyTheirOwnWork)
{
    // While this transaction is open the list methods can't begin one of their own, since SQLite
    // does not nest them. A failing method must then undo its part and leave the caller's earlier
    // changes alone.
    ASSERT_EQ(user_.transaction(true), 0);
    EXPECT_TRUE(user_.appendToNote(1, "", "", "a", "a"));
    EXPECT_TRUE(user_.addMyCategory("A", "マイカテゴリ", "A", 1));
    // There is one note at this point, so order 5 and index 3 do not exist. Both calls fail
    // between two successful ones, and the final check finds a, b and the folder stored.
    EXPECT_FALSE(user_.moveForNote(1, 5));
    EXPECT_FALSE(user_.removeAtIndexFromNote(3));
    EXPECT_TRUE(user_.appendToNote(1, "", "", "b", "b"));
    ASSERT_EQ(user_.transaction(false), 0);
    EXPECT_EQ(read("SELECT f_order || ':' || f_anchor FROM t_note ORDER BY f_order;"),
              Rows({ "1:b", "2:a" }));
    EXPECT_EQ(read("SELECT COUNT(*) FROM t_favo_info;"), Rows({ "2" }));
}

// ---- shared use ----

TEST_F(UserDbTest, WorkersAndTheMainThreadTakeTurnsThroughTheGuard)
{
    // Two workers list the search range (the folder keys, then each folder's laws) while the
    // main thread writes notes and history; every listing must come out whole.
    std::set<std::string> expected = { "マイカテゴリ" };
    // Five folders with 20 laws each; law ids are folder * 100 + law, so no id occurs in two
    // folders. With the root, a complete listing has 1 + 5 + 100 = 106 entries.
    for (int folder = 0; folder < 5; ++folder) {
        const std::string key = "マイカテゴリ:F" + std::to_string(folder);
        ASSERT_TRUE(
            user_.addMyCategory(key, "マイカテゴリ", "F" + std::to_string(folder), folder + 1));
        ASSERT_TRUE(user_.setStateHore(key, true));
        expected.insert(key);
        for (int law = 0; law < 20; ++law) {
            ASSERT_TRUE(user_.insertHore(key, folder * 100 + law, "", "", "", "", 1));
            expected.insert(key + "#" + std::to_string(folder * 100 + law));
        }
    }

    // Workers count their failures instead of asserting, because a fatal assertion would only
    // leave the lambda. The main thread checks the counters after the join.
    std::atomic<int> wrong { 0 };
    std::atomic<int> listings { 0 };
    auto worker = [&] {
        for (int round = 0; round < 40; ++round) {
            std::set<std::string> seen;
            {
                // The guard is held from the first make call to the last clear. The listing
                // position belongs to user_ and is shared by the threads, so if the other worker
                // got in between two proc calls, it would restart the listing and both would get a
                // partial result.
                auto lock = user_.guard();
                if (!user_.makeStateInfo()) {
                    ++wrong;
                    continue;
                }
                std::string key;
                while (user_.procStateInfo(key)) {
                    seen.insert(key);
                    if (!user_.makeStateList(key)) {
                        ++wrong;
                        continue;
                    }
                    std::int64_t id = 0;
                    while (user_.procStateList(id))
                        seen.insert(key + "#" + std::to_string(id));
                    user_.clearStateList();
                }
                user_.clearStateInfo();
            }
            // Compared after the guard has been released, so the other threads are not kept
            // waiting for work that touches only local data.
            if (seen != expected)
                ++wrong;
            ++listings;
        }
    };
    std::thread first(worker);
    std::thread second(worker);
    int failedWrites = 0;
    // The main thread takes no guard around its calls, so each method has to wait its turn by
    // itself. Reading index 0 right after the append must give the new note, as no other thread
    // writes notes.
    for (int i = 0; i < 60; ++i) {
        const std::string anchor = "n" + std::to_string(i);
        if (!user_.appendToNote(1, "", "", anchor, anchor))
            ++failedWrites;
        if (!user_.appendToHistory(1, "", i, anchor))
            ++failedWrites;
        std::int64_t id = 0;
        std::string name, title, gotAnchor, text;
        if (!user_.itemAtIndexFromNote(0, id, name, title, gotAnchor, text) || gotAnchor != anchor)
            ++failedWrites;
    }
    first.join();
    second.join();

    EXPECT_EQ(wrong.load(), 0);
    // Two workers with 40 rounds each. A round whose first listing fails leaves before the
    // counter, so a smaller number would point to that.
    EXPECT_EQ(listings.load(), 80);
    EXPECT_EQ(failedWrites, 0);
    EXPECT_EQ(user_.countOfNote(), 60);
    EXPECT_EQ(user_.countOfHistory(), 60);
    // A minimum of 1, a maximum of 60 and 60 different orders together mean that the list has no
    // gap and no repeat.
    EXPECT_EQ(read("SELECT MIN(f_order), MAX(f_order), COUNT(DISTINCT f_order) FROM t_note;"),
              Rows({ "1|60|60" }));
}

} // namespace

namespace {

// Another connection holds the file: the statements of one action wait its deadline in all, an
// inner action (with a longer budget of its own) keeps it, and the actions right after wait no
// more but try the file once, so they succeed as soon as it is free.
TEST_F(UserDbTest, AnActionWaitsForAHeldFileOnceInAllAndTheNextOnesTryItOnce)
{
    using std::chrono::milliseconds;
    using Clock = std::chrono::steady_clock;
    // Sets the budget that action() uses when it is given none; the inner action further down
    // brings its own.
    user_.setActionDeadline(milliseconds(300));
    TestDb other(path_);
    // With a rollback journal an exclusive transaction shuts out readers as well as writers. In
    // WAL mode the reads below would go through, so the journal mode is set first.
    ASSERT_TRUE(other.exec("PRAGMA journal_mode = DELETE; BEGIN EXCLUSIVE;"));
    std::vector<LawUserDBSql::ListRow> rows;
    const auto noNote = [](std::string_view, std::string_view) {};

    auto start = Clock::now();
    {
        const LawUserDBSql::Action action = user_.action();
        ASSERT_TRUE(action.held());
        EXPECT_FALSE(user_.appendToHistory(1, "", 1700000000, ""));
        EXPECT_FALSE(user_.readNotesOfLaw(1, noNote));
        // Its five seconds must not replace what is left of the outer 300 ms. If they did, the
        // statements after it would run far beyond the upper limit checked below.
        const LawUserDBSql::Action inner(user_, std::chrono::seconds(5));
        EXPECT_FALSE(user_.listRows(LawUserDBSql::UserList::History, 0, rows));
        EXPECT_FALSE(user_.appendToNote(1, "", "", "1:1", "note"));
    }
    const auto waited = Clock::now() - start;
    // The lower limit shows that the first statement really waited for the file and did not give
    // up at once; it is set a little under 300 ms to allow for timer inaccuracy.
    EXPECT_GE(waited, milliseconds(250));
    EXPECT_LT(waited, milliseconds(1500)) << "four statements, one deadline";

    start = Clock::now();
    {
        // A new action would normally have a fresh 300 ms to spend. Finishing in under 200 ms
        // shows that it tried the file without waiting.
        const LawUserDBSql::Action action = user_.action();
        EXPECT_FALSE(user_.readNotesOfLaw(1, noNote));
    }
    EXPECT_LT(Clock::now() - start, milliseconds(200)) << "the file was just found held";

    ASSERT_TRUE(other.exec("ROLLBACK;"));
    {
        const LawUserDBSql::Action action = user_.action();
        EXPECT_TRUE(user_.appendToHistory(1, "", 1700000000, ""));
        EXPECT_TRUE(user_.listRows(LawUserDBSql::UserList::History, 0, rows));
    }
    // Only the append made after the ROLLBACK is stored; the one refused earlier was not kept for
    // later.
    EXPECT_EQ(rows.size(), 1u);
}

// The window's action does not wait for a guard another thread holds longer than its budget.
TEST_F(UserDbTest, AnActionWhoseGuardDoesNotComeInTimeFails)
{
    std::atomic<bool> holding { false };
    std::atomic<bool> release { false };
    // Holds the guard until the main thread sets the release flag, so no sleep has to be matched
    // to the length of the checks.
    std::thread worker([&] {
        const QueryGuard lock = user_.guard();
        holding = true;
        while (!release.load())
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
    });
    // Without this wait the main thread could reach the guard first, and the action would then
    // succeed.
    while (!holding.load())
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    const auto start = std::chrono::steady_clock::now();
    {
        const LawUserDBSql::Action action(user_, std::chrono::milliseconds(100));
        EXPECT_FALSE(action.held());
        // A transaction asks for the same guard, so it must report itself inactive instead of
        // beginning without it.
        const LawUserDBSql::Transaction transaction(user_, std::chrono::milliseconds(100));
        EXPECT_FALSE(transaction.isActive());
    }
    // The worker lets go only after this line, so an action waiting without a limit would hang the
    // test here. The limit of two seconds is wide compared with the two waits of 100 ms, to allow
    // for a slow machine.
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(2));
    release = true;
    worker.join();
    // The failed attempts must leave nothing behind that blocks a later one: with the worker gone,
    // a new action gets the guard.
    EXPECT_TRUE(user_.action().held());
}

// The wait for a guard another thread held is part of the action's budget: the statements
// after it wait for a held file only what is left.
TEST_F(UserDbTest, AnActionCountsItsWaitForTheGuardInItsBudget)
{
    using std::chrono::milliseconds;
    TestDb other(path_);
    ASSERT_TRUE(other.exec("PRAGMA journal_mode = DELETE; BEGIN EXCLUSIVE;"));
    std::atomic<bool> holding { false };
    // Two obstacles follow each other: the guard is held for 800 ms and the file for the whole
    // test. The action gets past the first one and meets the second with part of its time used.
    std::thread worker([&] {
        const QueryGuard lock = user_.guard();
        holding = true;
        std::this_thread::sleep_for(milliseconds(800));
    });
    while (!holding.load())
        std::this_thread::sleep_for(milliseconds(2));
    const auto start = std::chrono::steady_clock::now();
    {
        // The guard comes after about 800 of the 1000 ms, which leaves about 200 ms for the append
        // to wait. Counted afresh, the append would wait another 1000 ms and reach about 1800,
        // above the limit of 1500.
        const LawUserDBSql::Action action(user_, milliseconds(1000));
        EXPECT_TRUE(action.held());
        EXPECT_FALSE(user_.appendToHistory(1, "", 1700000000, ""));
    }
    EXPECT_LT(std::chrono::steady_clock::now() - start, milliseconds(1500));
    // The worker uses locals of this test by reference, so it has to end before they go out of
    // scope.
    worker.join();
    ASSERT_TRUE(other.exec("ROLLBACK;"));
}

} // namespace
