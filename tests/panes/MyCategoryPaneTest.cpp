// The folder pane and its sheets: the name check, the drop mapping, the drag data, listing and
// removing a folder's laws, the folder buttons across rebuilds, and what the window's actions on
// the user database say while another program holds the file.
#include "MyCategoryTestFiles.h"
#include "RecordingHost.h"

#include "db/LawSql.h"
#include "db/LawSqlRenovate.h"
#include "db/LawUserDBSql.h"
#include "db/QueryInterruptTarget.h"
#include "panes/common/SearchOptions.h"
#include "panes/mycategory/FolderNameSheet.h"
#include "panes/mycategory/KXLawDocumentMyCategory.h"
#include "panes/mycategory/MyCategoryFolderSheets.h"
#include "panes/mycategory/MyCategoryLaws.h"
#include "panes/mycategory/MyCategoryOutlineView.h"
#include "panes/search/KanaSearchWorker.h"
#include "panes/search/KeywordSearchWorker.h"
#include "panes/search/TitleSearchWorker.h"
#include "platform/LawRecordKeys.h"
#include "platform/Localized.h"
#include "services/KXLawHistoryBookmarkController.h"
#include "services/KXLawMyCategoryObject.h"

#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QMimeData>
#include <QPushButton>
#include <QTableView>

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <functional>
#include <optional>
#include <thread>

namespace jurnith {
namespace {

using test::FolderFixture;
using test::q;
using test::R;
using test::TestDb;

// Each row feeds one name through the check and tests the button and the message separately. A
// dot, a colon or a slash in the name refuses it with a message, and so does a taken title.
TEST(FolderNameCheck, RefusesSeparatorsAndTakenTitles)
{
    struct Case
    {
        const char *text;
        // The caller says whether the title is taken; the check gets no tree to look it up in.
        // That is why "Tax" stands in the table twice, once accepted and once refused.
        bool taken;
        bool enabled;
        bool message;
    };
    // The empty name is the odd row: the button is off, yet no message appears, so a disabled
    // button alone does not mean that something is being reported.
    const Case cases[] = {
        { "", false, false, false },   { "Tax", false, true, false }, { "a.b", false, false, true },
        { "a:b", false, false, true }, { "a/b", false, false, true }, { "Tax", true, false, true },
    };
    for (const Case &c : cases) {
        const FolderNameCheck check = checkFolderName(QString::fromUtf8(c.text), c.taken);
        EXPECT_EQ(check.buttonEnabled, c.enabled) << c.text;
        EXPECT_EQ(!check.message.isEmpty(), c.message) << c.text;
    }
}

TEST_F(FolderFixture, TheSheetsCheckTheNameAsItIsTyped)
{
    QWidget window;
    FolderNameSheet add(&window, FolderNameSheet::Kind::Add, &folders_, q(R));
    // The sheet lives on the stack, so closing it must not delete it. It is also declared after
    // its parent window and is therefore destroyed first; in the other order the window would try
    // to delete a stack object as its child.
    add.setAttribute(Qt::WA_DeleteOnClose, false);
    add.field()->setText(QStringLiteral("D:"));
    EXPECT_FALSE(add.button()->isEnabled());
    EXPECT_FALSE(add.message()->isHidden());
    add.field()->setText(QStringLiteral("D"));
    EXPECT_TRUE(add.button()->isEnabled());
    EXPECT_TRUE(add.message()->isHidden());
    // C already sits under the root, next to A, so the name is well formed but taken. D, just
    // before, was free.
    add.field()->setText(QStringLiteral("C"));
    EXPECT_FALSE(add.button()->isEnabled());
    EXPECT_EQ(add.message()->text(), localized("FolderName Taken"));

    FolderNameSheet rename(&window, FolderNameSheet::Kind::Rename, &folders_, q(R + ":A"),
                           QStringLiteral("A"));
    rename.setAttribute(Qt::WA_DeleteOnClose, false);
    EXPECT_EQ(rename.field()->text(), QStringLiteral("A"));
    rename.field()->setText(QStringLiteral("C"));
    EXPECT_FALSE(rename.button()->isEnabled());
    // A folder's own present title does not count as taken, so going back to A after trying C
    // turns the button on again.
    rename.field()->setText(QStringLiteral("A"));
    EXPECT_TRUE(rename.button()->isEnabled());
}

TEST_F(FolderFixture, DropsMapToAParentAndIndex)
{
    const MyCategoryNode &root = folders_.outlineDictionary();
    // The fixture's tree is the root with A and C under it, and B under A. These are plain
    // pointers into that tree, good only while nothing rebuilds it, and nothing in this test does.
    const MyCategoryNode *a = root.child[0].get();
    const MyCategoryNode *c = root.child[1].get();
    const MyCategoryNode *b = a->child[0].get();
    const QString dragC = q(R + ":C");
    // On an item means first child of that item. Above an item means the item's own parent and
    // index, and below means that index plus one: A is at 0 under the root, so above gives 0 and
    // below gives 1, while below B gives parent A and index 1.
    EXPECT_EQ(folderDropTarget(dragC, a, DropPlace::OnItem), (FolderDrop { q(R + ":A"), 0 }));
    EXPECT_EQ(folderDropTarget(dragC, a, DropPlace::AboveItem), (FolderDrop { q(R), 0 }));
    EXPECT_EQ(folderDropTarget(dragC, a, DropPlace::BelowItem), (FolderDrop { q(R), 1 }));
    EXPECT_EQ(folderDropTarget(dragC, b, DropPlace::BelowItem), (FolderDrop { q(R + ":A"), 1 }));
    // The root accepts a drop on itself, which lands at its front. It has no parent, so the places
    // above and below it have nothing to map to.
    EXPECT_EQ(folderDropTarget(dragC, &root, DropPlace::OnItem), (FolderDrop { q(R), 0 }));
    // Beside the root, on no item, into the dragged folder or below it: refused.
    EXPECT_FALSE(folderDropTarget(dragC, &root, DropPlace::AboveItem));
    EXPECT_FALSE(folderDropTarget(dragC, &root, DropPlace::BelowItem));
    EXPECT_FALSE(folderDropTarget(dragC, nullptr, DropPlace::Nowhere));
    EXPECT_FALSE(folderDropTarget(dragC, c, DropPlace::OnItem));
    EXPECT_FALSE(folderDropTarget(q(R + ":A"), b, DropPlace::OnItem));
    // Above B would mean parent A, which is the dragged folder itself, so the places beside a
    // child are refused as well as the child.
    EXPECT_FALSE(folderDropTarget(q(R + ":A"), b, DropPlace::AboveItem));
}

TEST(FolderDrag, OnlyTheRunningDragsOwnDataMovesAFolder)
{
    FolderDragState drag;
    QMimeData text;
    // Text that merely looks like a folder path must not start a move, whether no drag is running
    // or, as tested again below, another one is.
    text.setText(QStringLiteral("マイカテゴリ:A"));
    EXPECT_FALSE(drag.draggedFolder(&text));

    const std::unique_ptr<QMimeData> first = drag.begin(QStringLiteral("R:A"));
    EXPECT_EQ(drag.draggedFolder(first.get()), QStringLiteral("R:A"));
    EXPECT_FALSE(drag.draggedFolder(&text));
    drag.end();
    // The data object is still alive and unchanged here; ending the drag is what makes it stop
    // naming a folder.
    EXPECT_FALSE(drag.draggedFolder(first.get()));

    // The first data object is kept alive on purpose of the check: both exist at once and so
    // cannot share an address, and the running drag must tell its own from the earlier one.
    const std::unique_ptr<QMimeData> second = drag.begin(QStringLiteral("R:B"));
    EXPECT_FALSE(drag.draggedFolder(first.get()));
    EXPECT_TRUE(drag.draggedFolder(second.get()));
}

// Adds the sample law data and a pane wired to the base fixture's folders and user database. The
// pane gets its databases through functions, so a test can take the law data away later by
// clearing lawData_.
class PaneFixture : public FolderFixture
{
protected:
    void SetUp() override
    {
        FolderFixture::SetUp();
        ASSERT_TRUE(lawSql_.initSQL(test::kSampleBase));
        sqlite3 *db = nullptr;
        // The ids are read straight through SQLite, read-only, so the expected values do not
        // depend on the classes being tested.
        ASSERT_EQ(sqlite3_open_v2(test::kSampleBase.c_str(), &db, SQLITE_OPEN_READONLY, nullptr),
                  SQLITE_OK);
        sqlite3_stmt *statement = nullptr;
        // The order matters: ids_ ends up ascending and is later compared with a sorted list. If
        // the statement cannot be prepared it stays null, the loop does not run, and the size
        // check below stops the test.
        sqlite3_prepare_v2(db, "SELECT f_hore_id FROM t_hore ORDER BY f_hore_id LIMIT 2;", -1,
                           &statement, nullptr);
        while (sqlite3_step(statement) == SQLITE_ROW)
            ids_.append(sqlite3_column_int64(statement, 0));
        sqlite3_finalize(statement);
        sqlite3_close(db);
        ASSERT_EQ(ids_.size(), 2);
        pane_.setFolderSources(
            &folders_, [this] { return lawData_ ? &lawSql_ : nullptr; }, [this] { return &user_; });
        pane_.manageTableColumn(0x3);
        pane_.readColumnInfoKey(QStringLiteral("MyCategoryPaneTestUnsaved"));
    }

    LawSql lawSql_;
    bool lawData_ = true;
    QList<qint64> ids_;
    // Declared last so that it is destroyed first, before the law database and the flag its source
    // functions reach through this fixture.
    KXLawDocumentMyCategory pane_;
};

TEST_F(PaneFixture, ListsAFoldersLawsAndRemovesOne)
{
    // The unknown id sits between the two real ones and filing still succeeds, so it does get a
    // row in the user database. Only the listing drops it, which is why the later query has to
    // exclude it by number.
    ASSERT_EQ(fileLawsIntoFolder(&user_, &lawSql_, q(R + ":A"), { ids_[1], 999999999, ids_[0] }),
              FilingResult::Filed);
    // Selecting a folder lists its laws before the call returns; no event loop runs between this
    // and the next check.
    ASSERT_TRUE(pane_.myCategoryOutline()->selectPath(q(R + ":A")));
    // The id no longer in the law data is left out.
    ASSERT_EQ(pane_.resultArray().size(), 2);
    QList<qint64> listed;
    for (const QVariantMap &row : pane_.resultArray()) {
        listed.append(row.value(HORE_ID).toLongLong());
        EXPECT_FALSE(row.value(HORE_NAME).toString().isEmpty());
        EXPECT_EQ(row.value(QStringLiteral("hierarchy")).toString(), q(R + ":A"));
    }
    // Sorted first because the order of the listing is not what is checked here, only which laws
    // are in it.
    std::sort(listed.begin(), listed.end());
    EXPECT_EQ(listed, ids_);
    EXPECT_FALSE(pane_.selRemoveButton()->isEnabled());

    pane_.resultTable()->selectRow(0);
    EXPECT_TRUE(pane_.selRemoveButton()->isEnabled());
    pane_.actionSelRemove();
    ASSERT_EQ(pane_.resultArray().size(), 1);
    // Whichever law was in row 0, the one left in the file must be the one left in the table, so
    // the test does not rely on the listing order.
    EXPECT_EQ(TestDb(path_).rows("SELECT f_hore_id FROM t_favo_list WHERE f_hore_id <> 999999999;"),
              std::vector { std::to_string(pane_.resultArray()[0].value(HORE_ID).toLongLong()) });
    EXPECT_FALSE(pane_.selRemoveButton()->isEnabled());
    EXPECT_TRUE(pane_.resultTable()->selectionModel()->selectedRows().isEmpty());

    lawData_ = false;
    // Absent law data has its own status, so it cannot be mistaken for a folder that holds no
    // laws.
    EXPECT_EQ(folderLawRows(&user_, nullptr, q(R + ":A")).status, FolderLaws::Status::NoLawData);
    EXPECT_EQ(fileLawsIntoFolder(&user_, nullptr, q(R + ":A"), { ids_[0] }),
              FilingResult::NoLawData);
    EXPECT_EQ(fileLawsIntoFolder(&user_, &lawSql_, q(R + ":Gone"), { ids_[0] }),
              FilingResult::NoFolder);
}

TEST_F(PaneFixture, FolderButtonsFollowTheSelectionAndGoOffOnAnyRebuild)
{
    auto buttons = [this] {
        return std::tuple { pane_.createButton()->isEnabled(), pane_.renameButton()->isEnabled(),
                            pane_.removeButton()->isEnabled() };
    };
    ASSERT_TRUE(pane_.myCategoryOutline()->selectPath(q(R)));
    // The tuple reads create, rename, remove. The root can take new folders but can be neither
    // renamed nor removed.
    EXPECT_EQ(buttons(), std::tuple(true, false, false));
    ASSERT_TRUE(pane_.myCategoryOutline()->selectPath(q(R + ":A:B")));
    EXPECT_EQ(buttons(), std::tuple(true, true, true));

    // Another window's edit rebuilds the tree: no selection, no index into the old tree.
    QObject otherWindow;
    // Adding the folder and rebuilding the tree are two calls: the first writes to the database,
    // the second reads the tree from it again.
    ASSERT_TRUE(folders_.addOutlineToDB(q(R), 0, QStringLiteral("D")));
    folders_.createOutlineFromDB(&otherWindow);
    EXPECT_EQ(buttons(), std::tuple(false, false, false));
    EXPECT_TRUE(pane_.myCategoryOutline()->selectedPath().isEmpty());
    ASSERT_TRUE(pane_.myCategoryOutline()->selectPath(q(R + ":D")));
    EXPECT_EQ(pane_.myCategoryOutline()->selectedPath(), q(R + ":D"));

    // A drop from the view moves the folder through the model.
    emit pane_.myCategoryOutline()->folderDropped(q(R + ":D"), q(R + ":C"), 0);
    // Read through a separate connection, so this sees what was stored. The parent is kept as its
    // full path, not as a bare title.
    EXPECT_EQ(TestDb(path_).value("SELECT f_belong FROM t_favo_info WHERE f_title = 'D';"),
              R + ":C");
    EXPECT_EQ(buttons(), std::tuple(false, false, false));

    // A drop into a parent that holds the title already is refused and said so.
    ASSERT_TRUE(folders_.addOutlineToDB(q(R + ":C"), 0, QStringLiteral("B")));
    // C now holds a B of its own, so moving A's B there must collide. Comparing whole snapshots
    // shows that the refused move wrote nothing at all, not even a changed position.
    const std::vector<std::string> before = TestDb(path_).snapshot();
    emit pane_.myCategoryOutline()->folderDropped(q(R + ":A:B"), q(R + ":C"), 0);
    EXPECT_EQ(TestDb(path_).snapshot(), before);
    const auto alerts = pane_.findChildren<QMessageBox *>();
    // Exactly one alert also means that the accepted move of D raised none, since alerts stay
    // children of the pane and would still be found.
    ASSERT_EQ(alerts.size(), 1);
    EXPECT_EQ(alerts.first()->informativeText(),
              localizedFormat("Move Error %@ MyCategory", { QStringLiteral("B") }));
}

TEST_F(PaneFixture, RemovingTheSelectedFolderThroughItsAlert)
{
    ASSERT_TRUE(pane_.myCategoryOutline()->selectPath(q(R + ":A")));
    // The handler is called directly with the alert's result: 0 leaves the folder alone, 1 removes
    // it together with B below it.
    pane_.folderSheets()->sheetDidEndRemove(q(R + ":A"), QStringLiteral("A"), 0);
    EXPECT_NE(folders_.findOutlineDictionary(nullptr, q(R + ":A")), nullptr);
    pane_.folderSheets()->sheetDidEndRemove(q(R + ":A"), QStringLiteral("A"), 1);
    EXPECT_EQ(folders_.findOutlineDictionary(nullptr, q(R + ":A")), nullptr);
    EXPECT_EQ(folders_.findOutlineDictionary(nullptr, q(R + ":A:B")), nullptr);
    // Removal rebuilds the tree, so the selection is gone and even the create button goes off
    // until a folder is chosen again.
    EXPECT_TRUE(pane_.myCategoryOutline()->selectedPath().isEmpty());
    EXPECT_FALSE(pane_.createButton()->isEnabled());
}

// Another program holds an exclusive lock on USER.db (rollback journal): each action the window
// waits on ends within seconds and says that it failed; the same actions succeed once the lock
// is gone. The deadline is the one the browser runs with.
TEST_F(PaneFixture, ActionsOnAUserDatabaseHeldByAnotherProgramFailVisiblyWithinSeconds)
{
    ASSERT_EQ(user_.actionDeadline(), LawUserDBSql::DefaultActionDeadline);
    // The journal mode decides what the lock does. With a rollback journal an exclusive lock shuts
    // out readers too; in WAL mode readers would carry on and the listing and search cases would
    // not fail.
    ASSERT_EQ(TestDb(path_).value("PRAGMA journal_mode;"), "delete");
    // Leaves the flag on A alone, the folder both laws are filed in next. The range searches below
    // expect those two laws.
    ASSERT_TRUE(TestDb(path_).exec("UPDATE t_favo_info SET f_searchf = 0;"
                                   "UPDATE t_favo_info SET f_searchf = 1 WHERE f_title = 'A';"));
    ASSERT_EQ(fileLawsIntoFolder(&user_, &lawSql_, q(R + ":A"), ids_), FilingResult::Filed);
    test::RecordingHost host;
    pane_.setParentDoc(&host);
    // This one selection serves every case; the listing and the removal both work on the selected
    // folder.
    ASSERT_TRUE(pane_.myCategoryOutline()->selectPath(q(R + ":A")));
    KXLawHistoryBookmarkController history([this] { return &user_; }, [] { return 1700000000; });
    const std::string historyCount = "SELECT COUNT(*) FROM t_history;";
    const std::string folderLaws = "SELECT COUNT(*) FROM t_favo_list;";

    struct Case
    {
        const char *name;
        // Runs before the file is held.
        std::function<void()> prepare;
        // Runs the action; true when it did what was asked, false when it said it failed. The
        // file is read back through the connection that may hold it.
        std::function<bool(const TestDb &)> run;
    };
    const auto nothing = [] {};
    const Case cases[] = {
        { "a history write", nothing,
          [&](const TestDb &file) {
              // While the exclusive lock is held, only the holder's own connection can read the
              // file, so the count has to go through it.
              const std::string before = file.value(historyCount);
              const bool stored = history.addHistory({ { HORE_ID, ids_[0] } });
              // The returned value must agree with the file in both rounds: true with a changed
              // count, false with the same count.
              EXPECT_EQ(file.value(historyCount) != before, stored);
              return stored;
          } },
        { "a folder listing", nothing,
          [&](const TestDb &) {
              // The host keeps recording across cases, so earlier messages and counts are cleared
              // to leave only those of this listing.
              host.messages.clear();
              host.counts.clear();
              pane_.outlineViewSelectionDidChange();
              if (host.messages == QStringList { localized("MyCategory LawsNotRead") }) {
                  // A failed read empties the list instead of leaving the former rows, so old laws
                  // are not shown as the current content.
                  EXPECT_TRUE(pane_.resultArray().isEmpty());
                  return false;
              }
              EXPECT_EQ(host.counts, QList<qint64> { 2 });
              return !host.counts.isEmpty() && host.messages.isEmpty();
          } },
        { "a removal from the folder",
          [&] {
              // In the held round the listing case before this one left the pane empty, so the
              // folder is listed again and a row selected. This reads the file and therefore has
              // to happen before it is locked.
              pane_.outlineViewSelectionDidChange();
              pane_.resultTable()->selectRow(0);
          },
          [&](const TestDb &file) {
              const std::string before = file.value(folderLaws);
              pane_.actionSelRemove();
              const auto alerts = pane_.findChildren<QMessageBox *>();
              const bool removed = file.value(folderLaws) != before;
              if (!removed) {
                  EXPECT_EQ(alerts.size(), 1);
                  EXPECT_EQ(pane_.resultArray().size(), 2) << "the law stays listed";
              }
              // Alerts are found as children of the pane. One left over from the held round would
              // make the free round look like a failure.
              for (QMessageBox *alert : alerts)
                  delete alert;
              // Put back for the next round.
              if (removed)
                  EXPECT_EQ(fileLawsIntoFolder(&user_, &lawSql_, q(R + ":A"), ids_),
                            FilingResult::Filed);
              // By now both laws are filed again, which the searches after this case count on.
              // Filing both ids works although one of them was still in the folder.
              return removed && alerts.isEmpty();
          } },
        { "a kana-index search in the my-category range", nothing,
          [&](const TestDb &) {
              KanaSearchInput input;
              input.kanaPattern = QStringLiteral("%");
              input.rangeTag = 2;
              // True means keep going; a worker is cancelled by turning its flag to false, as the
              // next test does. These searches are never cancelled, so a failure comes from the
              // held file.
              const std::atomic<bool> flag { true };
              QueryInterruptTarget interrupt;
              const KanaSearchOutcome outcome
                  = KanaSearchWorker::run(input, lawSql_, &user_, flag, interrupt);
              // A held file must show up as a failure, not as a search that found nothing, so rows
              // are counted only when the search ran.
              if (!outcome.failed)
                  EXPECT_EQ(outcome.rows.size(), 2);
              return !outcome.failed;
          } },
        { "a keyword search in the my-category range", nothing,
          [&](const TestDb &) {
              LawSqlRenovate horejyo;
              EXPECT_TRUE(horejyo.initSQL(test::kSampleHorejo));
              KeywordSearchInput input;
              input.options.rangeTag = 2;
              input.options.query = QStringLiteral("第");
              const std::atomic<bool> flag { true };
              QueryInterruptTarget interrupt;
              // No row count is checked here; the case only tells a failed search from one that
              // did not fail.
              return !KeywordSearchWorker::run(input, horejyo, nullptr, &user_, flag, interrupt, {})
                          .failed;
          } },
        { "a title search in the my-category range", nothing,
          [&](const TestDb &) {
              TitleSearchInput input;
              input.options.rangeTag = 2;
              const std::atomic<bool> flag { true };
              const TitleSearchResult result
                  = TitleSearchWorker::run(input, lawSql_, &user_, flag, nullptr);
              if (result.outcome == TitleSearchResult::Outcome::Failed)
                  return false;
              // Failure was returned above, so any other outcome than a complete one is an error
              // in either round. The query is left empty, and the whole range, both laws, is
              // expected back.
              EXPECT_EQ(result.outcome, TitleSearchResult::Outcome::Complete);
              EXPECT_EQ(result.rows.size(), 2);
              return result.outcome == TitleSearchResult::Outcome::Complete;
          } },
    };
    // The held round comes first, so the free round also shows that the same objects work again
    // after having failed.
    for (const bool locked : { true, false }) {
        for (const Case &c : cases) {
            SCOPED_TRACE(std::string(c.name) + (locked ? " while the file is held" : ""));
            c.prepare();
            TestDb other(path_);
            // An exclusive transaction takes its lock at once, without waiting for a first write,
            // so the file is held before the action starts.
            if (locked)
                ASSERT_TRUE(other.exec("BEGIN EXCLUSIVE;"));
            const auto start = std::chrono::steady_clock::now();
            EXPECT_EQ(c.run(other), !locked);
            EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(3));
            // The lock must be gone before the next case, whose preparation may read the file.
            if (locked)
                other.exec("ROLLBACK;");
        }
    }
    pane_.setParentDoc(nullptr);
}

// A search worker reading the range while the file is held waits only until its cancel, and the
// window, which wants the user database meanwhile, waits no longer than its own deadline.
TEST_F(PaneFixture, ARangeReadWaitsUntilItsCancelAndTheWindowNoLongerThanItsDeadline)
{
    // Far longer than all the waits in this test together, so a read that ends soon after the
    // cancel cannot have ended because this deadline ran out.
    user_.setActionDeadline(std::chrono::seconds(30));
    TestDb other(path_);
    ASSERT_TRUE(other.exec("BEGIN EXCLUSIVE;"));
    std::atomic<bool> flag { true };
    std::atomic<bool> readEnded { false };
    // Starts out holding a value, so finding it empty at the end proves that the worker's result
    // replaced it.
    std::optional<std::vector<std::int64_t>> ids { std::vector<std::int64_t> { 1 } };
    std::thread worker([&] {
        ids = myCategoryRangeLawIds(user_, &flag);
        readEnded = true;
    });
    // The worker holds the guard while it waits for the file: the window's action gets neither.
    const auto waitedFor = [](const std::function<bool()> &condition) {
        const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (!condition() && std::chrono::steady_clock::now() < end)
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        // Asked once more after the loop, so a condition that becomes true just as the ten seconds
        // run out still counts.
        return condition();
    };
    ASSERT_TRUE(waitedFor([&] {
        // A probe that does not wait: if it gets the guard, the worker has not taken it yet, and
        // leaving the scope gives it back before the next try. Only once a probe fails does the
        // timing below measure real waiting.
        const LawUserDBSql::Action probe(user_, std::chrono::milliseconds(0));
        return !probe.held();
    }));
    auto start = std::chrono::steady_clock::now();
    {
        // This action brings its own limit of 300 ms, which must apply in place of the 30 seconds
        // set on the database.
        const LawUserDBSql::Action window(user_, std::chrono::milliseconds(300));
        EXPECT_FALSE(window.held());
    }
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(2));
    // The window giving up must not disturb the worker, which is still waiting for the file.
    EXPECT_FALSE(readEnded.load());

    start = std::chrono::steady_clock::now();
    // The other connection keeps its lock until the last line, so the cancel is the only thing
    // that can end the read here.
    flag = false;
    EXPECT_TRUE(waitedFor([&] { return readEnded.load(); }));
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(1));
    // The ids are not atomic, so they are looked at only after the join.
    worker.join();
    EXPECT_FALSE(ids.has_value()) << "a range read that ended unread gives no ids";
    other.exec("ROLLBACK;");
}

} // namespace
} // namespace jurnith
