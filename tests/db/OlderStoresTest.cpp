// The older marker and bookmark stores: their own layout only, ordering, lookups and failures.
#include "UserDbFiles.h"

#include "db/LawBookmarkSql.h"
#include "db/LawMarkerSql.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <set>
#include <string>
#include <vector>

using namespace jurnith;
using namespace jurnith::test;

namespace {

using Rows = std::vector<std::string>;

// Both tables identify a row twice. f_sequence_no is an INTEGER PRIMARY KEY, so SQLite assigns it
// when an insert leaves it out, and it stays with its row. f_order is the place in the list, 1 at
// the top, and changes as rows come and go. It carries no UNIQUE constraint, so orders may repeat
// for a moment while rows are being shifted.
constexpr const char *kOlderLayout
    = "CREATE TABLE t_marker (f_order INTEGER, f_sequence_no INTEGER PRIMARY KEY,"
      " f_hore_id INTEGER, f_rec_id INTEGER, f_name_full TEXT, f_title_no TEXT,"
      " f_title_sub TEXT, f_anchor TEXT, f_text TEXT, f_marker_text TEXT, f_time TEXT,"
      " f_marker_no INTEGER);"
      "CREATE TABLE t_bookmark (f_order INTEGER, f_sequence_no INTEGER PRIMARY KEY,"
      " f_hore_id INTEGER, f_rec_id INTEGER, f_name_full TEXT, f_title_no TEXT,"
      " f_title_sub TEXT, f_anchor TEXT, f_bookmark_text TEXT, f_bookmark_no INTEGER);";

// Both stores work on one file in a folder of the test's own, while read() and the triggers use
// separate connections, so the checks see what was really committed. The members are public
// because the lambdas below reach them through an OlderStoresTest reference, which a derived test
// class may not do with protected members.
class OlderStoresTest : public ::testing::Test
{
public:
    void SetUp() override
    {
        path_ = folder_.file("older.db");
        TestDb db(path_, true);
        // The tables have to exist before the stores open, since initSQL refuses a missing file
        // instead of creating one.
        ASSERT_TRUE(db.exec(kOlderLayout));
        ASSERT_TRUE(markers_.initSQL(path_));
        ASSERT_TRUE(bookmarks_.initSQL(path_));
    }

    // The connection is a temporary that ends with this statement, so no read is left open to get
    // in the way of the next store call.
    Rows read(const std::string &sql) { return TestDb(path_).rows(sql); }

    // The texts are built from the anchor: "a" gives "text a" and "marked a", so a value read back
    // tells which row it came from. The colour ends up in f_marker_no, and a new row goes to the
    // top of the list.
    bool addMarker(const std::string &anchor, int colour = 1, std::int64_t recId = 10)
    {
        return markers_.insertItem(1, recId, "name", "第一条", "", anchor, "text " + anchor,
                                   "marked " + anchor, "2024-01-01 10:00", colour);
    }
    // The kind ends up in f_bookmark_no. Its default 0 is an ordinary value, unlike the -1 that
    // findItem returns when nothing matches.
    bool addBookmark(const std::string &anchor, int kind = 0, std::int64_t recId = 10)
    {
        return bookmarks_.insertItem(1, recId, "name", "第一条", "", anchor, "memo " + anchor,
                                     kind);
    }

    // Members are destroyed in reverse order, so keeping the folder first lets both stores go
    // before the folder that holds their file.
    TempFolder folder_;
    std::string path_;
    LawMarkerSql markers_;
    LawBookmarkSql bookmarks_;
};

TEST(OlderStoresOpenTest, TheUserDatabaseLayoutIsRefusedAndLeftAsItWas)
{
    TempFolder folder;
    const std::string user = copyUserDb(folder);
    // Taken before either store touches the file, so a change made by initSQL itself would show up
    // in the comparison as well.
    const Rows before = TestDb(user).snapshot();
    LawMarkerSql markers;
    LawBookmarkSql bookmarks;
    EXPECT_FALSE(markers.initSQL(user));
    EXPECT_FALSE(bookmarks.initSQL(user));
    EXPECT_FALSE(markers.isOpen());
    EXPECT_FALSE(bookmarks.isOpen());
    // After a failed initSQL the object can still be called, but each of these writes must return
    // false. The snapshot below then proves that none got through to the file.
    EXPECT_FALSE(markers.insertItem(1, 1, "", "", "", "", "", "", "", 1));
    EXPECT_FALSE(markers.deleteAll());
    EXPECT_FALSE(bookmarks.deleteAll());
    EXPECT_EQ(TestDb(user).snapshot(), before);

    const std::string missing = folder.file("missing.db");
    EXPECT_FALSE(markers.initSQL(missing));
    EXPECT_FALSE(bookmarks.initSQL(missing));
    // SQLite creates a missing file by default, so a failed open could leave an empty database
    // behind. This rules that out.
    EXPECT_FALSE(std::filesystem::exists(missing));
}

// ---- ordering, with one table of cases for both stores ----

struct StoreOps
{
    // The name is pasted into the SQL text because a table name cannot be bound as a parameter, so
    // it has to be a plain identifier.
    const char *table;
    std::function<bool(OlderStoresTest &, const std::string &anchor)> insert;
    std::function<bool(OlderStoresTest &, int index)> remove;
    // Both positions count from 0, while f_order counts from 1: index 0 is the row with order 1.
    std::function<bool(OlderStoresTest &, int from, int to)> move;
};

// The action receives the StoreOps instead of naming a store, which lets the same case run against
// markers and bookmarks alike.
struct StoreCase
{
    const char *what;
    Rows start; // anchors from the top down
    std::function<bool(OlderStoresTest &, const StoreOps &)> act;
    // What the store call must return. Where it is false, the expected rows repeat the starting
    // ones, since a refused call may not change anything.
    bool result;
    Rows after; // "order:anchor" from the top down
};

class OlderOrderTest : public OlderStoresTest
{
protected:
    void runCases(const StoreOps &ops);
};

void OlderOrderTest::runCases(const StoreOps &ops)
{
    using T = OlderStoresTest;
    using S = StoreOps;
    // The target of a move is the index the row has afterwards, not a gap to insert before: moving
    // 0 to 2 in a, b, c takes a from order 1 to 3 and pulls b and c up by one. With three rows, 3
    // is therefore out of range as a target too, while a move onto the same index succeeds and
    // changes nothing.
    const std::vector<StoreCase> cases = {
        { "insert into an empty table",
          {},
          [](T &t, const S &s) { return s.insert(t, "a"); },
          true,
          { "1:a" } },
        { "insert on top",
          { "b", "a" },
          [](T &t, const S &s) { return s.insert(t, "c"); },
          true,
          { "1:c", "2:b", "3:a" } },
        { "remove the top",
          { "c", "b", "a" },
          [](T &t, const S &s) { return s.remove(t, 0); },
          true,
          { "1:b", "2:a" } },
        { "remove the middle",
          { "c", "b", "a" },
          [](T &t, const S &s) { return s.remove(t, 1); },
          true,
          { "1:c", "2:a" } },
        { "remove past the end",
          { "c", "b", "a" },
          [](T &t, const S &s) { return s.remove(t, 3); },
          false,
          { "1:c", "2:b", "3:a" } },
        { "remove a negative index",
          { "c", "b", "a" },
          [](T &t, const S &s) { return s.remove(t, -1); },
          false,
          { "1:c", "2:b", "3:a" } },
        { "move down",
          { "a", "b", "c" },
          [](T &t, const S &s) { return s.move(t, 0, 2); },
          true,
          { "1:b", "2:c", "3:a" } },
        { "move up",
          { "a", "b", "c" },
          [](T &t, const S &s) { return s.move(t, 2, 0); },
          true,
          { "1:c", "2:a", "3:b" } },
        { "move in place",
          { "a", "b", "c" },
          [](T &t, const S &s) { return s.move(t, 1, 1); },
          true,
          { "1:a", "2:b", "3:c" } },
        { "move past the end",
          { "a", "b", "c" },
          [](T &t, const S &s) { return s.move(t, 0, 3); },
          false,
          { "1:a", "2:b", "3:c" } },
    };
    // Joining the order to the anchor exposes gaps and duplicates as well as a wrong sequence:
    // removing b from c, b, a without closing the gap would read 1:c, 3:a instead of 1:c, 2:a.
    const std::string orders
        = std::string("SELECT f_order || ':' || f_anchor FROM ") + ops.table + " ORDER BY f_order;";
    for (const StoreCase &c : cases) {
        SCOPED_TRACE(std::string(ops.table) + ": " + c.what);
        // The rows are removed over another connection while the stores stay open, so numbering
        // can only start at 1 again if a store goes by the table and not by a remembered count.
        ASSERT_TRUE(TestDb(path_).exec(std::string("DELETE FROM ") + ops.table + ";"));
        // An insert lands on top, so the anchors are added from the last to the first: for c, b, a
        // the calls are a, b, c, which leaves c at order 1.
        for (auto it = c.start.rbegin(); it != c.start.rend(); ++it)
            ASSERT_TRUE(ops.insert(*this, *it));
        EXPECT_EQ(c.act(*this, ops), c.result);
        EXPECT_EQ(read(orders), c.after);
    }
}

TEST_F(OlderOrderTest, MarkerCases)
{
    // The two stores name their removal differently, deleteItem here and deleteItemAtSequence for
    // bookmarks. These small lambdas bring both to the one shape that runCases expects.
    runCases(
        { "t_marker", [](OlderStoresTest &t, const std::string &a) { return t.addMarker(a); },
          [](OlderStoresTest &t, int i) { return t.markers_.deleteItem(i); },
          [](OlderStoresTest &t, int f, int to) { return t.markers_.moveItemAtSequence(f, to); } });
}

TEST_F(OlderOrderTest, BookmarkCases)
{
    runCases({ "t_bookmark",
               [](OlderStoresTest &t, const std::string &a) { return t.addBookmark(a); },
               [](OlderStoresTest &t, int i) { return t.bookmarks_.deleteItemAtSequence(i); },
               [](OlderStoresTest &t, int f, int to) {
                   return t.bookmarks_.moveItemAtSequence(f, to);
               } });
}

// ---- markers ----

TEST_F(OlderStoresTest, MarkerListsFollowTheColourOfEachCall)
{
    ASSERT_TRUE(addMarker("a", 0));
    ASSERT_TRUE(addMarker("b", 2));
    // The different record id lets the lookups by record below tell this row from the two that
    // share record 10.
    ASSERT_TRUE(addMarker("c", 2, 11)); // list: c, b, a
    // Gives the anchor followed by the colour, such as "c2", or "-" when the store has no row at
    // that index.
    auto at = [this](int index, int colour) {
        LawMarkerSql::Item item;
        if (!markers_.itemAtSequence(index, colour, item))
            return std::string("-");
        return item.anchor + std::to_string(item.markerNo);
    };
    EXPECT_EQ(markers_.number(2), 2);
    // No row has colour 99, yet all three are counted: this value means no filter. An index counts
    // within the filtered list, so a is index 0 for colour 0 but index 2 for 99.
    EXPECT_EQ(markers_.number(99), 3);
    EXPECT_EQ(at(0, 2), "c2");
    EXPECT_EQ(at(1, 2), "b2");
    // A later call with another colour must not be answered from the list of the first.
    EXPECT_EQ(at(0, 0), "a0");
    EXPECT_EQ(at(2, 99), "a0");
    EXPECT_EQ(at(3, 99), "-");
    EXPECT_EQ(at(-1, 99), "-");

    LawMarkerSql::Item item;
    ASSERT_TRUE(markers_.itemAtSequence(0, 99, item));
    EXPECT_EQ(item.recId, 11);
    EXPECT_EQ(item.markerText, "marked c");
    EXPECT_EQ(item.time, "2024-01-01 10:00");
    markers_.resetItemAtSequence();

    std::int64_t horeId = 0, recId = 0;
    std::string text, time;
    // This reader takes no colour, so index 1 counts through the whole list c, b, a and means b.
    ASSERT_TRUE(markers_.narrowItemAtSequence(1, horeId, recId, text, time));
    EXPECT_EQ(text, "text b");
    markers_.resetNarrowItemAtSequence();

    // The match is on hore id and record id, not on a list index. Record 10 owns both a and b, so
    // one call changes two rows, which the count below confirms. With no matching row the result
    // is false.
    EXPECT_TRUE(markers_.updateItem(1, 10, "new text"));
    EXPECT_FALSE(markers_.updateItem(1, 99, "no such record"));
    ASSERT_TRUE(markers_.findItem(1, 10, text));
    EXPECT_EQ(text, "new text");
    EXPECT_FALSE(markers_.findItem(1, 99, text));
    markers_.resetFindItem();
    EXPECT_EQ(read("SELECT COUNT(*) FROM t_marker WHERE f_text = 'new text';"), Rows({ "2" }));

    std::int64_t sequence = 0;
    ASSERT_TRUE(markers_.localItemAtSequence(0, sequence));
    // The first argument is the row's fixed key and the second its new colour: the key itself
    // stays, and c is found under colour 5 afterwards.
    EXPECT_TRUE(markers_.updateItemSequenceNo(sequence, 5));
    EXPECT_EQ(at(0, 5), "c5");
    EXPECT_FALSE(markers_.localItemAtSequence(3, sequence));

    EXPECT_TRUE(markers_.deleteAll());
    EXPECT_EQ(markers_.number(99), 0);
    markers_.terminateSQL();
    EXPECT_FALSE(markers_.deleteAll());
}

// ---- bookmarks ----

TEST_F(OlderStoresTest, BookmarkLookupsByAnchorRecordAndSequence)
{
    ASSERT_TRUE(addBookmark("&&A1", 1, 10));
    ASSERT_TRUE(addBookmark("&&A2", 2, 10));
    // The quote in the anchor would end an SQL string literal early if the text were pasted into a
    // statement instead of bound.
    ASSERT_TRUE(addBookmark("&&A'3", 1, 20)); // list: A'3, A2, A1

    // The result is the kind of the bookmark found, here 2, and not an index. Both the hore id and
    // the anchor have to match.
    EXPECT_EQ(bookmarks_.findItem(1, "&&A2"), 2);
    EXPECT_EQ(bookmarks_.findItem(1, "&&A9"), -1);
    EXPECT_EQ(bookmarks_.findItem(2, "&&A2"), -1);

    LawBookmarkSql::Item item;
    ASSERT_TRUE(bookmarks_.findItemAtHoreIdAnchor(1, "&&A'3", item));
    EXPECT_EQ(item.bookmarkText, "memo &&A'3");
    EXPECT_EQ(item.recId, 20);
    // With LIKE the percent sign would match all three anchors, so this holds the lookup to an
    // exact comparison.
    EXPECT_FALSE(bookmarks_.findItemAtHoreIdAnchor(1, "&&A%", item));
    bookmarks_.resetFindItemAtHoreIdAnchor();

    ASSERT_TRUE(bookmarks_.makeFindAnchor(1, 10));
    // A set, because the order in which the anchors arrive is not part of what is checked. The
    // third bookmark belongs to record 20 and must be missing from it.
    std::set<std::string> anchors;
    std::string anchor;
    while (bookmarks_.procFindAnchor(anchor))
        anchors.insert(anchor);
    bookmarks_.clearFindAnchor();
    EXPECT_EQ(anchors, std::set<std::string>({ "&&A1", "&&A2" }));

    // Unlike the marker update, this one goes by list index: 1 is &&A2 in the list A'3, A2, A1.
    // Text and kind are both replaced, which moves the row from the kind 2 list to the kind 3
    // list.
    EXPECT_TRUE(bookmarks_.updateItem(1, "changed", 3));
    EXPECT_FALSE(bookmarks_.updateItem(3, "past the end", 3));
    auto at = [this](int index, int kind) {
        LawBookmarkSql::Item row;
        if (!bookmarks_.itemAtSequence(index, kind, row))
            return std::string("-");
        return row.anchor + "=" + row.bookmarkText + "/" + std::to_string(row.bookmarkNo);
    };
    EXPECT_EQ(at(1, 99), "&&A2=changed/3");
    EXPECT_EQ(at(0, 1), "&&A'3=memo &&A'3/1");
    // For kind 1 the list is A'3, A1, so index 1 skips over A2, which lies between them in the
    // table.
    EXPECT_EQ(at(1, 1), "&&A1=memo &&A1/1");
    EXPECT_EQ(at(0, 3), "&&A2=changed/3");
    EXPECT_EQ(bookmarks_.number(1), 2);

    std::int64_t sequence = 0;
    int order = 0;
    // Index 2 gives the key of &&A1, and the key leads back to order 3, one more than the index.
    // The key still names the same row after others have moved, which an index does not.
    ASSERT_TRUE(bookmarks_.localItemAtSequence(2, sequence));
    ASSERT_TRUE(bookmarks_.localItemAtSequenceNo(sequence, order));
    EXPECT_EQ(order, 3);
    EXPECT_TRUE(bookmarks_.deleteItemAtSequenceNo(sequence));
    EXPECT_FALSE(bookmarks_.deleteItemAtSequenceNo(sequence));
    EXPECT_EQ(read("SELECT f_order || ':' || f_anchor FROM t_bookmark ORDER BY f_order;"),
              Rows({ "1:&&A'3", "2:&&A2" }));
    EXPECT_TRUE(bookmarks_.deleteAll());
    EXPECT_EQ(bookmarks_.number(99), 0);
}

// RAISE(ABORT) undoes only the statement that hit the trigger. Orders already shifted by an
// earlier statement come back only if the store wraps the whole change in a transaction and rolls
// it back.
TEST_F(OlderStoresTest, AStatementFailingHalfWayLeavesTheTableAsItWas)
{
    for (const char *anchor : { "a", "b", "c" }) {
        ASSERT_TRUE(addMarker(anchor));
        ASSERT_TRUE(addBookmark(anchor));
    }
    struct Case
    {
        const char *what;
        // The part of CREATE TRIGGER between the name and the body: when it fires, on which table
        // and under what condition.
        const char *trigger;
        std::function<bool(OlderStoresTest &)> act;
    };
    // The move case needs its WHEN clause because a move also updates the rows it passes, from 2
    // to 1 and from 3 to 2. Only the moved row goes from 1 to 3, so the shifts are let through and
    // its own landing fails.
    const Case cases[] = {
        { "marker insert after the shift", "BEFORE INSERT ON t_marker",
          [](OlderStoresTest &t) { return t.addMarker("d"); } },
        { "marker removal after the shift", "BEFORE DELETE ON t_marker",
          [](OlderStoresTest &t) { return t.markers_.deleteItem(0); } },
        { "bookmark move whose row cannot land",
          "BEFORE UPDATE ON t_bookmark WHEN NEW.f_order = 3 AND OLD.f_order = 1",
          [](OlderStoresTest &t) { return t.bookmarks_.moveItemAtSequence(0, 2); } },
        { "bookmark removal after the shift", "BEFORE DELETE ON t_bookmark",
          [](OlderStoresTest &t) { return t.bookmarks_.deleteItemAtSequence(1); } },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        TestDb db(path_);
        ASSERT_TRUE(db.exec(std::string("CREATE TRIGGER boom ") + c.trigger
                            + " BEGIN SELECT RAISE(ABORT, 'boom'); END;"));
        const Rows before = db.snapshot();
        EXPECT_FALSE(c.act(*this));
        EXPECT_EQ(db.snapshot(), before);
        // The next case creates a trigger of the same name, so this one has to go first. A store
        // that had left its transaction open would also be noticed here, as its write lock would
        // make the DROP fail.
        ASSERT_TRUE(db.exec("DROP TRIGGER boom;"));
    }
}

} // namespace
