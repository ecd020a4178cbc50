// Reading every note, bookmark and marker of one law at once, as the page build does.
#include "UserDbFiles.h"

#include "db/LawUserDBSql.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace jurnith;
using namespace jurnith::test;

namespace {

// Fills a copy of the user database with notes, bookmarks and markers of two laws, then reads law
// 1 back with the three whole-law readers. Each reader passes its rows one at a time to a
// callback, which adds them to one shared vector; the vector is cleared between readers. The
// checks cover both the filter by law and the row order. At the end the database is closed, and
// the readers must return false without a callback.
TEST(LawAnnotationReadTest, ReadsOnlyTheLawsRowsInTheOrderOfTheLookups)
{
    TempFolder folder;
    LawUserDBSql user;
    ASSERT_TRUE(user.initSQL(copyUserDb(folder)));
    ASSERT_TRUE(user.appendToNote(1, "", "", "1:2", "old note"));
    ASSERT_TRUE(user.appendToNote(1, "", "", "1:2", "new note"));
    ASSERT_TRUE(user.appendToNote(2, "", "", "1:2", "other law"));
    ASSERT_TRUE(user.appendToBookmark(1, "", "", "1:3", "memo"));
    ASSERT_TRUE(user.appendToBookmark(2, "", "", "1:4", "memo"));
    // Law 1's four markers are stored in exactly the reverse of the order expected below, so rows
    // returned as inserted would fail the check.
    ASSERT_TRUE(user.appendToMarker(1, "", "", "1:2", 1, "b", 0, 0));
    ASSERT_TRUE(user.appendToMarker(1, "", "", "1:2", 2, "a", 1, 0));
    ASSERT_TRUE(user.appendToMarker(1, "", "", "1:2", 3, "a", 0, 0));
    ASSERT_TRUE(user.appendToMarker(1, "", "", "1:1", 4, "'; DROP TABLE t_marker; --", 0, 0));
    ASSERT_TRUE(user.appendToMarker(2, "", "", "1:2", 5, "other law", 0, 0));

    std::vector<std::string> rows;
    ASSERT_TRUE(user.readNotesOfLaw(1, [&](std::string_view anchor, std::string_view text) {
        rows.push_back(std::string(anchor) + "=" + std::string(text));
    }));
    // The newest note comes first, as the note lookup finds it.
    EXPECT_EQ(rows, (std::vector<std::string> { "1:2=new note", "1:2=old note" }));
    rows.clear();
    ASSERT_TRUE(user.readBookmarksOfLaw(
        1, [&](std::string_view anchor) { rows.push_back(std::string(anchor)); }));
    EXPECT_EQ(rows, (std::vector<std::string> { "1:3" }));
    rows.clear();
    ASSERT_TRUE(user.readMarkersOfLaw(
        1, [&](std::string_view anchor, int colour, std::string_view text, int occurrence) {
            rows.push_back(std::string(anchor) + "=" + std::string(text)
                           + std::to_string(occurrence) + "/" + std::to_string(colour));
        }));
    // Sorted by anchor, then text, then occurrence, with the colour last in each string:
    // "1:2=a1/2" is text "a", occurrence 1, colour 2.
    EXPECT_EQ(rows,
              (std::vector<std::string> { "1:1='; DROP TABLE t_marker; --0/4", "1:2=a0/3",
                                          "1:2=a1/2", "1:2=b0/1" }));

    // A closed database reads nothing and says so.
    user.terminateSQL();
    // The count shows that the callbacks stayed unused, which the false results alone would not
    // prove.
    int calls = 0;
    EXPECT_FALSE(user.readNotesOfLaw(1, [&](std::string_view, std::string_view) { ++calls; }));
    EXPECT_FALSE(user.readBookmarksOfLaw(1, [&](std::string_view) { ++calls; }));
    EXPECT_FALSE(
        user.readMarkersOfLaw(1, [&](std::string_view, int, std::string_view, int) { ++calls; }));
    EXPECT_EQ(calls, 0);
}

} // namespace
