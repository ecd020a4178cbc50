// The main menu: History and Bookmark items built from the lists, column marks, Clear History.
#include "EmptyHome.h"
#include "app/KXLawAppController.h"
#include "app/KXLawMainMenu.h"
#include "app/LawMenuItems.h"
#include "db/UserDbFiles.h"
#include "document/KXLawDocument.h"
#include "document/SearchModes.h"
#include "panes/common/ColumnStatus.h"
#include "panes/userlists/UserListPane.h"
#include "platform/LawRecordKeys.h"
#include "platform/Localized.h"
#include "platform/NotificationBus.h"
#include "services/AppGlobals.h"
#include "services/KXLawHistoryBookmarkController.h"
#include "services/UserListStore.h"
#include "support/qt/SampleLibrarySettings.h"
#include "support/qt/ClosedWindows.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QMenu>
#include <QPointer>
#include <QSignalSpy>
#include <QStandardPaths>

#include <gtest/gtest.h>

#include <chrono>

namespace jurnith {
namespace {

// The first three ids have to be found in the sample library in the state their names give,
// because the tests compare whole menu titles and enabled states against them. 999 stands for an
// entry whose law is not found.
constexpr qint64 InForce = 410020000010500015; // 産業保安総合法
constexpr qint64 NotYetInForce = 508020000000900037; // 地域公共交通再編促進法
constexpr qint64 Repealed = 132020000008200032; // 耕地整理組合法
constexpr qint64 Unknown = 999;

// Builds a record in the form the lists and the menu items pass around. The anchor key is left out
// when no anchor is given, so entry(2) is a map with one key and not one holding an empty anchor.
QVariantMap entry(qint64 horeID, const QString &anchor = {})
{
    QVariantMap record { { HORE_ID, horeID } };
    if (!anchor.isEmpty())
        record.insert(ANCHOR, anchor);
    return record;
}

// The lookup here is a lambda, so this test needs neither a database nor a window. The result has
// to keep the order and number of the entries, since item i is compared with entry i.
TEST(LawMenuItems, TitlesAndStatesByWhereTheLawIsFound)
{
    const LawMenuNameLookup lookup = [](std::int64_t id) -> std::optional<LawMenuName> {
        switch (id) {
        case 1:
            return LawMenuName { LawMenuName::Table::InForce, QStringLiteral("甲法") };
        case 2:
            return LawMenuName { LawMenuName::Table::NotYetInForce, QStringLiteral("乙法") };
        case 3:
            return LawMenuName { LawMenuName::Table::Repealed, QStringLiteral("丙法") };
        default:
            // Entry 4 ends here. A law that is not found still gets an item, with an empty title
            // and enabled, while a law found as repealed or not yet in force is shown disabled.
            return std::nullopt;
        }
    };
    const QList<QVariantMap> entries
        = { entry(1, QStringLiteral("1:2")), entry(2), entry(3), entry(4) };
    const QList<LawMenuItem> items = LawMenuItems::make(entries, lookup);
    // This must stop the test on a mismatch, because the loop below indexes items up to 3.
    ASSERT_EQ(items.size(), 4);
    const struct
    {
        QString title;
        bool enabled;
    } expected[] = {
        { QStringLiteral("甲法"), true },
        { localized("Miseko") + QStringLiteral("乙法"), false },
        { localized("Haishi") + QStringLiteral("丙法"), false },
        { QString(), true },
    };
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(items[i].title, expected[i].title) << i;
        EXPECT_EQ(items[i].enabled, expected[i].enabled) << i;
        EXPECT_EQ(items[i].entry, entries[i]) << i;
    }
    // Without law data nothing is looked up: empty titles that can be chosen.
    for (const LawMenuItem &item : LawMenuItems::make(entries, {})) {
        EXPECT_TRUE(item.title.isEmpty());
        EXPECT_TRUE(item.enabled);
    }
}

// Runs the real application controller for each test, and keeps track of the windows a test opens
// so that they are gone before the controller is.
class MainMenuTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The home and the library are prepared before the controller exists, so that it launches
        // with no lists left by an earlier test. The global list controller and the law database
        // must be there after launching, or no test here can go on.
        emptyTheHome();
        test::useSampleLibrary();
        controller = std::make_unique<KXLawAppController>();
        controller->applicationWillFinishLaunching();
        ASSERT_NE(gHistoryBookmarkController, nullptr);
        ASSERT_NE(controller->lawSql(), nullptr);
    }
    void TearDown() override
    {
        // Windows go first, while the controller is still alive. A window that was already
        // destroyed has left its QPointer null, and deleting null does nothing.
        for (QPointer<QMainWindow> &window : windows)
            delete window.data();
        controller.reset();
        test::deleteClosedWindows();
    }
    // Opens a window the way the application does and records it for TearDown. Tests should make
    // windows through this method, or they would outlive the controller.
    KXLawDocument *newWindow()
    {
        auto *document = KXLawDocument::documentForWindow(controller->newDocument());
        windows.append(document);
        return document;
    }
    // Separators are written as "---" so that one comparison checks texts, order and grouping. An
    // item with no title stays an empty string, which keeps a law that was not found distinct from
    // a separator.
    static QStringList titles(QMenu *menu)
    {
        QStringList list;
        for (QAction *action : menu->actions())
            list.append(action->isSeparator() ? QStringLiteral("---") : action->text());
        return list;
    }

    std::unique_ptr<KXLawAppController> controller;
    // Guarded pointers, as a window may be destroyed before the test ends.
    QList<QPointer<QMainWindow>> windows;
};

TEST_F(MainMenuTest, HistoryAndBookmarkMenusOfEveryWindowFollowTheLists)
{
    KXLawDocument *first = newWindow();
    KXLawDocument *second = newWindow();
    const QString clear = localized("ClearHistoryMenuItem");
    // Oldest first: the history lists the newest on top.
    for (qint64 id : { Unknown, Repealed, NotYetInForce, InForce })
        ASSERT_TRUE(gHistoryBookmarkController->addHistory(entry(id, QStringLiteral("1:3"))));
    ASSERT_TRUE(gHistoryBookmarkController->addBookmark(entry(Repealed)));
    // Two reloads in a row, with no menu shown in between, must not list an entry twice.
    for (int round = 0; round < 2; ++round) {
        NotificationBus::instance().post(KXLawReloadHistoryNotification);
        NotificationBus::instance().post(KXLawReloadBookmarkNotification);
    }
    // The reverse of the order of adding: InForce was added last and comes first, and Unknown was
    // added first and comes last, as the empty title. The separator and the clear item follow the
    // entries.
    const QStringList expected = {
        QStringLiteral("産業保安総合法"),
        localized("Miseko") + QStringLiteral("地域公共交通再編促進法"),
        localized("Haishi") + QStringLiteral("耕地整理組合法"),
        QString(),
        QStringLiteral("---"),
        clear,
    };
    for (KXLawDocument *window : { first, second }) {
        KXLawMainMenu *menu = KXLawMainMenu::of(*window);
        ASSERT_NE(menu, nullptr);
        // The items are made when the menu is about to show.
        EXPECT_TRUE(menu->isHistoryStale());
        // The signal is emitted by hand, which fills the menu without opening a popup on the
        // screen.
        emit menu->historyMenu()->aboutToShow();
        emit menu->bookmarkMenu()->aboutToShow();
        EXPECT_EQ(titles(menu->historyMenu()), expected);
        const QList<QAction *> items = menu->historyMenu()->actions();
        EXPECT_TRUE(items[0]->isEnabled());
        EXPECT_FALSE(items[1]->isEnabled());
        EXPECT_FALSE(items[2]->isEnabled());
        EXPECT_TRUE(items[3]->isEnabled());
        // The record travels in the action's data, so the id and the anchor given to addHistory
        // must both come back from the list.
        EXPECT_EQ(items[0]->data().toMap().value(HORE_ID).toLongLong(), InForce);
        EXPECT_EQ(items[0]->data().toMap().value(ANCHOR).toString(), QStringLiteral("1:3"));
        // The bookmark menu has no fixed items, so its one entry is the whole menu.
        EXPECT_EQ(titles(menu->bookmarkMenu()),
                  QStringList { localized("Haishi") + QStringLiteral("耕地整理組合法") });
        EXPECT_FALSE(menu->bookmarkMenu()->actions().first()->isEnabled());
    }

    // Clear History asks its window; emptied, only the two fixed items stay and it is off.
    KXLawMainMenu *menu = KXLawMainMenu::of(*first);
    emit menu->historyMenu()->aboutToShow();
    int asked = 0;
    // The presenter replaces the real question and answers no, so the test does not wait for a
    // user.
    static_cast<UserListPane *>(first->docHistoryController())
        ->setAlertPresenter([&asked](const QString &, const QString &) {
            ++asked;
            return false;
        });
    QSignalSpy cleared(first, &KXLawDocument::clearHistoryRequested);
    menu->action("selectClearHistory")->trigger();
    // One trigger gives one signal and one question. As the answer was no, all four entries are
    // still there.
    EXPECT_EQ(cleared.size(), 1);
    EXPECT_EQ(asked, 1);
    EXPECT_EQ(gHistoryBookmarkController->countHistory(), 4);
    // Empties the list directly, without the question. The menu learns of it through the
    // notification and is filled again at the next aboutToShow.
    ASSERT_TRUE(gHistoryBookmarkController->removeAllHistory());
    NotificationBus::instance().post(KXLawReloadHistoryNotification);
    emit menu->historyMenu()->aboutToShow();
    EXPECT_EQ(titles(menu->historyMenu()), (QStringList { QStringLiteral("---"), clear }));
    EXPECT_FALSE(menu->action("selectClearHistory")->isEnabled());
    EXPECT_EQ(menu->action("selectClearHistory")->property("tag").toInt(), 1011);
}

// While another program holds USER.db (rollback journal), the History and Bookmark menus say in
// one item that cannot be chosen that their list could not be read, within seconds; they are
// made again when they show next, once the file is free.
TEST_F(MainMenuTest, AMenuWhoseListCouldNotBeReadSaysSoAndIsMadeAgain)
{
    KXLawDocument *window = newWindow();
    KXLawMainMenu *menu = KXLawMainMenu::of(*window);
    ASSERT_NE(menu, nullptr);
    ASSERT_TRUE(gHistoryBookmarkController->addHistory(entry(InForce)));
    ASSERT_TRUE(gHistoryBookmarkController->addBookmark(entry(InForce)));
    NotificationBus::instance().post(KXLawReloadHistoryNotification);
    NotificationBus::instance().post(KXLawReloadBookmarkNotification);
    const QString clear = localized("ClearHistoryMenuItem");
    const QString law = QStringLiteral("産業保安総合法");

    // The path is taken from the application's own connection, so the second connection is sure to
    // lock the same file.
    test::TestDb other(sqlite3_db_filename(controller->userSql()->db(), "main"));
    // The lock below only keeps readers out with a rollback journal. In WAL mode they could still
    // read during an exclusive transaction, and the test would prove nothing.
    ASSERT_EQ(other.value("PRAGMA journal_mode;"), "delete");
    ASSERT_TRUE(other.exec("BEGIN EXCLUSIVE;"));
    const auto start = std::chrono::steady_clock::now();
    emit menu->historyMenu()->aboutToShow();
    emit menu->bookmarkMenu()->aboutToShow();
    // The limit covers both menus together: a wait of one second for each passes, two seconds for
    // each does not.
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(3));
    EXPECT_EQ(titles(menu->historyMenu()),
              (QStringList { UserListStore::notReadText(LawUserDBSql::UserList::History),
                             QStringLiteral("---"), clear }));
    EXPECT_FALSE(menu->historyMenu()->actions().first()->isEnabled());
    EXPECT_FALSE(menu->action("selectClearHistory")->isEnabled());
    EXPECT_EQ(titles(menu->bookmarkMenu()),
              QStringList { UserListStore::notReadText(LawUserDBSql::UserList::Bookmark) });
    EXPECT_FALSE(menu->bookmarkMenu()->actions().first()->isEnabled());
    // A failed read must leave the menus stale, since that is what makes them read again at the
    // next showing.
    EXPECT_TRUE(menu->isHistoryStale());
    EXPECT_TRUE(menu->isBookmarkStale());
    ASSERT_TRUE(other.exec("ROLLBACK;"));

    // No notification is posted after the lock is released, so the new items can only come from
    // the menus having stayed stale.
    emit menu->historyMenu()->aboutToShow();
    emit menu->bookmarkMenu()->aboutToShow();
    EXPECT_EQ(titles(menu->historyMenu()), (QStringList { law, QStringLiteral("---"), clear }));
    EXPECT_TRUE(menu->action("selectClearHistory")->isEnabled());
    EXPECT_EQ(titles(menu->bookmarkMenu()), QStringList { law });
    EXPECT_FALSE(menu->isHistoryStale());
}

TEST_F(MainMenuTest, ColumnMarksFollowTheColumnStates)
{
    KXLawDocument *window = newWindow();
    KXLawMainMenu *menu = KXLawMainMenu::of(*window);
    const struct
    {
        const char *title;
        // A reference to the global state itself, so that a store in the loop reaches the value
        // the menu reads.
        std::atomic<int> &status;
    } columns[] = {
        { "HoreType", columnStatusHoreType },
        { "PubDesc", columnStatusPubDate },
        { "LastDesc", columnStatusLastDate },
    };
    for (const auto &column : columns) {
        QAction *item = menu->action(column.title);
        ASSERT_NE(item, nullptr) << column.title;
        // Hidden comes first and again in the middle, so the mark has to go off after being on:
        // the expected marks are off, on, on, off, on. Either sort direction counts as shown.
        for (int state : { ColumnState::Hidden, ColumnState::Descending, ColumnState::Shown,
                           ColumnState::Hidden, ColumnState::Ascending }) {
            column.status.store(state);
            emit menu->columnMenu()->aboutToShow();
            EXPECT_EQ(item->isChecked(), state != ColumnState::Hidden) << column.title << state;
        }
        // Choosing the item shows the column in every window, and the mark says so.
        column.status.store(ColumnState::Hidden);
        // There is no aboutToShow after this, so the mark has to be right as soon as the item is
        // chosen.
        item->trigger();
        EXPECT_NE(column.status.load(), ColumnState::Hidden) << column.title;
        EXPECT_TRUE(item->isChecked()) << column.title;
        // The states are shared by the whole process and would outlast this test, so each column
        // is left hidden.
        column.status.store(ColumnState::Hidden);
    }
}

TEST_F(MainMenuTest, SearchItemsSwitchTheWindowsMode)
{
    KXLawDocument *window = newWindow();
    KXLawMainMenu *menu = KXLawMainMenu::of(*window);
    QAction *item = menu->action("changeSearch12");
    ASSERT_NE(item, nullptr);
    // A window made is current at once, with or without a window manager to activate it.
    EXPECT_EQ(KXLawDocument::currentDocument(), window);
    // Counts only the top-level widgets that belong to a document, so menus and other helper
    // windows do not disturb the comparison.
    const auto documents = [] {
        int count = 0;
        for (QWidget *widget : QApplication::topLevelWidgets())
            count += KXLawDocument::documentForWindow(widget) ? 1 : 0;
        return count;
    };
    // Compared as a difference, so documents that were already open do not matter.
    const int before = documents();
    item->trigger();
    EXPECT_EQ(documents(), before) << "the action used the current window";
    // The 12 in the action's name is also the index of the mode's title, which the window takes
    // over as its own.
    EXPECT_EQ(window->windowTitle(), localized(segmentTitle[12]));
}

} // namespace
} // namespace jurnith
