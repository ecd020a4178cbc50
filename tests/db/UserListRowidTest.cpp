// The user lists addressed by row identity: exactly the row at a position goes, also in files
// whose orders repeat.
#include "UserDbFiles.h"

#include "db/LawUserDBSql.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace jurnith;
using namespace jurnith::test;

namespace {

using List = LawUserDBSql::UserList;
using Rows = std::vector<std::string>;

// Removes entries from the note, marker, bookmark and history lists and checks which rows remain
// and how their order numbers close up. Each removal lists the rows, takes the rowid at a position
// and deletes by that rowid, so rows with equal orders or times can still be told apart. The
// object under test and a separate TestDb connection work on the same temporary copy: one changes
// the lists, the other plants rows and reads the result.
class UserListRowid : public ::testing::Test
{
protected:
    void SetUp() override
    {
        path_ = copyUserDb(folder_);
        ASSERT_TRUE(user_.initSQL(path_));
    }

    // The index counts within the list as filtered by colour, not within the whole table. The list
    // is read anew on each call, so a rowid from before an earlier removal is not reused. A failed
    // listing or an index out of range gives false before anything is deleted.
    bool removeAt(List list, int index, int colour = LawUserDBSql::AllColours)
    {
        std::vector<LawUserDBSql::ListRow> rows;
        return user_.listRows(list, colour, rows) && index >= 0 && index < int(rows.size())
            && user_.removeAtRowid(list, rows[index].rowid);
    }

    TempFolder folder_;
    std::string path_;
    LawUserDBSql user_;
};

TEST_F(UserListRowid, RepeatedOrdersLoseOneRowAndKeepTheOthersInPlace)
{
    struct Case
    {
        List list;
        const char *table;
        const char *insert;
    };
    const Case cases[] = {
        { List::Note, "t_note", "INSERT INTO t_note (f_order, f_anchor) VALUES " },
        { List::Marker, "t_marker", "INSERT INTO t_marker (f_order, f_anchor) VALUES " },
        { List::Bookmark, "t_bookmark", "INSERT INTO t_bookmark (f_order, f_anchor) VALUES " },
    };
    for (const Case &c : cases) {
        const std::string table = c.table;
        TestDb db(path_);
        // Planted with plain SQL to get the repeated order 1. The three cases share one file but
        // use different tables, so they do not disturb each other.
        ASSERT_TRUE(db.exec(std::string(c.insert) + "(1, 'a'), (1, 'b'), (2, 'c'), (3, 'd');"));
        // The second of the two rows at order 1: the first must stay.
        ASSERT_TRUE(removeAt(c.list, 1)) << table;
        EXPECT_EQ(db.rows("SELECT f_order, f_anchor FROM " + table + " ORDER BY f_order, rowid;"),
                  (Rows { "1|a", "2|c", "3|d" }))
            << table << ": the repeated order leaves no gap to close";
        // Index 1 is now c, the only row at order 2. Removing it leaves a gap, so d moves from 3
        // to 2.
        ASSERT_TRUE(removeAt(c.list, 1)) << table;
        EXPECT_EQ(db.rows("SELECT f_order, f_anchor FROM " + table + " ORDER BY f_order, rowid;"),
                  (Rows { "1|a", "2|d" }))
            << table << ": a single order closes up";
        // Two rows remain, so index 2 is stopped by the helper's range check. The next line passes
        // an unknown rowid directly, to test the refusal of removeAtRowid itself.
        EXPECT_FALSE(removeAt(c.list, 2)) << table << ": past the end";
        EXPECT_FALSE(user_.removeAtRowid(c.list, 12345)) << table << ": a row that is gone";
        EXPECT_EQ(db.rows("SELECT COUNT(*) FROM " + table + ";"), (Rows { "2" }));
    }
}

TEST_F(UserListRowid, MarkersAreListedUnderTheColourFilterAsTheyAreReadByPosition)
{
    // A new marker goes to the front and pushes the others down. After the three calls m0 is at
    // order 1, m2a at 2 and m2b at 3.
    ASSERT_TRUE(user_.appendToMarker(1, "", "第一条", "m2b", 2, "two b", 4, 100));
    ASSERT_TRUE(user_.appendToMarker(1, "", "", "m2a", 2, "two a", 0, 0));
    ASSERT_TRUE(user_.appendToMarker(1, "", "", "m0", 0, "zero", 0, 0));
    for (const int colour : { 2, 0, LawUserDBSql::AllColours }) {
        std::vector<LawUserDBSql::ListRow> rows;
        ASSERT_TRUE(user_.listRows(List::Marker, colour, rows));
        // Equal counts make sure the loop below covers the whole list, and that an empty listing
        // cannot pass unnoticed.
        ASSERT_EQ(int(rows.size()), user_.countOfMarker(colour)) << colour;
        for (int index = 0; index < int(rows.size()); ++index) {
            std::int64_t horeId = 0;
            std::string name, titleNo, anchor, text;
            int markerNo = 0, sequenceNo = 0, order = 0;
            ASSERT_TRUE(user_.itemAtIndexFromMarker(index, colour, horeId, name, titleNo, anchor,
                                                    markerNo, text, sequenceNo, order));
            EXPECT_EQ(rows[index].anchor, anchor) << colour << " " << index;
            EXPECT_EQ(rows[index].text, text);
            EXPECT_EQ(rows[index].titleNo, titleNo);
            EXPECT_EQ(rows[index].markerNo, markerNo);
            EXPECT_EQ(rows[index].sequenceNo, sequenceNo);
            EXPECT_EQ(rows[index].order, order);
        }
    }
    std::vector<LawUserDBSql::ListRow> twos;
    ASSERT_TRUE(user_.listRows(List::Marker, 2, twos));
    // The oldest marker comes last, here m2b, which was added with time 100. The listed time has
    // TimeOffset added to it.
    EXPECT_EQ(twos.back().time, 100 + LawUserDBSql::TimeOffset);

    // The first marker of colour 2 is m2a, at order 2 in the whole table. Orders run across all
    // colours, so m2b closes up from 3 to 2 and m0 stays at 1.
    ASSERT_TRUE(removeAt(List::Marker, 0, 2));
    TestDb db(path_);
    EXPECT_EQ(db.rows("SELECT f_order, f_anchor FROM t_marker ORDER BY f_order;"),
              (Rows { "1|m0", "2|m2b" }));
}

TEST_F(UserListRowid, HistoryRowsSharingTimeAndSequenceGoOneAtATime)
{
    TestDb db(path_);
    ASSERT_TRUE(db.exec("INSERT INTO t_history (f_sequence_no, f_hore_id, f_anchor, f_time_int)"
                        " VALUES (1, 10, 'a', 500), (1, 11, 'b', 500), (2, 12, 'c', 900);"));
    // Newest first: 12, then 10 and 11 with one time and one sequence number.
    ASSERT_TRUE(removeAt(List::History, 2));
    EXPECT_EQ(db.rows("SELECT f_hore_id FROM t_history ORDER BY rowid;"), (Rows { "10", "12" }));
    ASSERT_TRUE(removeAt(List::History, 0));
    EXPECT_EQ(db.rows("SELECT f_hore_id FROM t_history;"), (Rows { "10" }));
}

} // namespace
