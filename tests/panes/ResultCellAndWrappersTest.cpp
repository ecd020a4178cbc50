// The three-line result cell and the marker and bookmark store wrappers.
#include "support/qt/UserDbCopy.h"
#include "db/LawUserDBSql.h"
#include "panes/userlists/KXLawMarkerController.h"
#include "panes/userlists/KXLawMemoController.h"
#include "panes/userlists/KXLawResultCell.h"

#include <QFile>
#include <QImage>
#include <QPainter>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <sqlite3.h>

namespace jurnith {
namespace {

// Covers the drawing of a result cell and two controllers that wrap stores of markers and
// bookmarks. The cell is checked through its colour lookup and through pixels of an image it was
// painted on. The marker controller fetches its database through a callback, so it is tested with
// a copied user database and with none. The memo controller opens a file by path, and is tested
// with a table made here and with a file that does not exist.
TEST(ResultCell, SwatchColoursAndRedForANumberWithoutOne)
{
    // Numbers 0 to 5 have a swatch colour of their own; 7 and -1 lie above and below that range
    // and must both give red.
    const std::pair<int, QColor> colours[] = {
        { 0, QColor::fromRgbF(1.0f, 1.0f, 0.86f) },
        { 1, QColor::fromRgbF(0.86f, 1.0f, 1.0f) },
        { 2, QColor::fromRgbF(1.0f, 0.86f, 1.0f) },
        { 3, QColor::fromRgbF(0.86f, 0.86f, 0.86f) },
        { 4, QColor::fromRgbF(0.86f, 1.0f, 0.86f) },
        { 5, QColor::fromRgbF(0.86f, 0.73f, 0.6f) },
        { 7, QColor(Qt::red) },
        { -1, QColor(Qt::red) },
    };
    for (const auto &[number, colour] : colours)
        EXPECT_EQ(KXLawResultCell::swatchColor(number), colour) << number;
}

TEST(ResultCell, DrawsTheSwatchLeftOfTheThirdLineOnly)
{
    KXLawResultCell cell;
    cell.setHoreString(QStringLiteral("民法"));
    cell.setSubString(QStringLiteral("第一条"));
    cell.setMarkString(QStringLiteral("私権"));
    // Pure red reads back from the 8-bit image unchanged. A component such as 0.86 would be
    // rounded on the way and no longer compare equal.
    cell.setMarkerNo(7);
    QImage image(200, 60, QImage::Format_RGB32);
    image.fill(Qt::white);
    {
        // The inner block ends the painter before the pixels are read.
        QPainter painter(&image);
        cell.drawWithFrame(painter, QRectF(0, 0, 200, 51));
    }
    // A height of 51 split in three gives lines of 17, so y 40 lies in the third line (34 to 51)
    // and y 10 in the first.
    EXPECT_EQ(image.pixelColor(8, 40), QColor(Qt::red)) << "the swatch beside the third line";
    EXPECT_EQ(image.pixelColor(8, 10), QColor(Qt::white)) << "nothing beside the first line";
    EXPECT_EQ(image.pixelColor(1, 40), QColor(Qt::white)) << "the swatch starts 3 points in";
}

class Wrappers : public ::testing::Test
{
protected:
    void SetUp() override { test::openUserDbCopy(folder, user); }

    // Declared before the database object, so the directory is removed only after that object is
    // destroyed.
    QTemporaryDir folder;
    LawUserDBSql user;
};

TEST_F(Wrappers, MarkerControllerWritesReadsAndAnswersNoWhereItDoesNothing)
{
    KXLawMarkerController markers([this] { return &user; });
    // The last two arguments are the marker number and the occurrence number: 2 and 3 here, 0 and
    // 1 in the next call. That is why number(2) counts one marker out of two.
    EXPECT_TRUE(markers.insertHoreID(7, 99, "名", "第一条", "caption", "1:1", "text", "選択",
                                     1700000000.9, 2, 3));
    EXPECT_TRUE(markers.insertHoreID(8, 0, "", "", "", "1:2", "", "other", 5.0, 0, 1));
    EXPECT_EQ(markers.number(LawUserDBSql::AllColours), 2);
    EXPECT_EQ(markers.number(2), 1);

    // The start values differ from the stored ones, so an output that is never written shows up.
    // recId, titleSub and timeText are expected to keep theirs.
    std::int64_t sequenceNo = -1, horeId = 0, recId = -5;
    QString name, titleNo, titleSub = "kept", anchor, selText, timeText = "kept";
    int markerNo = -1;
    ASSERT_TRUE(markers.itemAtSequence(0, 2, sequenceNo, horeId, recId, name, titleNo, titleSub,
                                       anchor, selText, timeText, markerNo));
    EXPECT_EQ(horeId, 7);
    EXPECT_EQ(sequenceNo, 3) << "the occurrence number";
    EXPECT_EQ(name, "名");
    EXPECT_EQ(titleNo, "第一条");
    EXPECT_EQ(anchor, "1:1");
    EXPECT_EQ(selText, "選択");
    EXPECT_EQ(markerNo, 2);
    EXPECT_EQ(recId, -5);
    EXPECT_EQ(titleSub, "kept");
    EXPECT_EQ(timeText, "kept");
    // Only one marker has number 2, so index 1 is past the end although the table holds two
    // markers.
    EXPECT_FALSE(markers.itemAtSequence(1, 2, sequenceNo, horeId, recId, name, titleNo, titleSub,
                                        anchor, selText, timeText, markerNo));

    // With no store behind them these do nothing, and say so.
    EXPECT_FALSE(markers.deleteAll());
    EXPECT_FALSE(markers.deleteSequence(0));
    EXPECT_FALSE(markers.updateSequenceNo(0, 7, 0, 1, "", ""));
    EXPECT_FALSE(markers.findItemHoreID(7, 0).has_value());
    // Counted on the database itself, not through the controller under test.
    EXPECT_EQ(user.countOfMarker(LawUserDBSql::AllColours), 2) << "deleteAll removed nothing";
}

TEST_F(Wrappers, MarkerControllerWithoutAUserDatabaseStoresNothing)
{
    KXLawMarkerController markers([] { return nullptr; });
    EXPECT_FALSE(markers.insertHoreID(7, 0, "", "", "", "1:1", "", "t", 0, 0, 0));
    EXPECT_EQ(markers.number(LawUserDBSql::AllColours), 0);
}

TEST(MemoController, ForwardsToTheOlderStoreAndAnswersFalseWhenItDidNotOpen)
{
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("older.db"));
    sqlite3 *db = nullptr;
    ASSERT_EQ(sqlite3_open(path.toUtf8().constData(), &db), SQLITE_OK);
    // The table is created by hand before the controller opens the file. Its sequence number is an
    // integer primary key, which SQLite can assign by itself.
    ASSERT_EQ(sqlite3_exec(db,
                           "CREATE TABLE t_bookmark (f_order INTEGER, f_sequence_no INTEGER"
                           " PRIMARY KEY, f_hore_id INTEGER, f_rec_id INTEGER, f_name_full TEXT,"
                           " f_title_no TEXT, f_title_sub TEXT, f_anchor TEXT,"
                           " f_bookmark_text TEXT, f_bookmark_no INTEGER);",
                           nullptr, nullptr, nullptr),
              SQLITE_OK);
    sqlite3_close(db);

    KXLawMemoController memos(path);
    ASSERT_TRUE(memos.isOpen());
    EXPECT_TRUE(memos.insertHoreID(5, 6, "法", "第二条", "第一項", "2:1", "メモ", 1));
    // The entry was inserted with a final argument of 1 and is still counted under 99, so 99 does
    // not restrict the count to entries numbered 99.
    EXPECT_EQ(memos.number(99), 1);
    const auto item = memos.itemAtSequence(0, 99);
    ASSERT_TRUE(item.has_value());
    EXPECT_EQ(item->horeID, 5);
    EXPECT_EQ(item->noTitle, "第二条");
    EXPECT_EQ(item->text, "メモ");
    EXPECT_EQ(memos.findItemHoreID(5, "2:1"), 1);
    EXPECT_TRUE(memos.deleteAll());
    EXPECT_EQ(memos.number(99), 0);

    // The file does not exist and must not be created by opening it, which plain sqlite3_open
    // would do. Each call then has to report failure instead of using a missing connection.
    KXLawMemoController missing(folder.filePath(QStringLiteral("none.db")));
    EXPECT_FALSE(missing.isOpen());
    EXPECT_FALSE(missing.insertHoreID(5, 6, "", "", "", "2:1", "", 1));
    EXPECT_FALSE(missing.deleteAll());
    EXPECT_FALSE(missing.itemAtSequence(0, 99).has_value());
}

} // namespace
} // namespace jurnith
