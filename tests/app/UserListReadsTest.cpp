// The user's lists are read once per change for every window's list pane and menu: a change of
// one list reads that list alone, the font notification reads none.
#include "EmptyHome.h"
#include "app/KXLawAppController.h"
#include "app/KXLawMainMenu.h"
#include "db/LawUserDBSql.h"
#include "document/KXLawDocument.h"
#include "panes/userlists/KXLawDocumentMarker.h"
#include "platform/LawRecordKeys.h"
#include "platform/NotificationBus.h"
#include "services/AppGlobals.h"
#include "services/KXLawHistoryBookmarkController.h"
#include "support/qt/SampleLibrarySettings.h"
#include "support/qt/ListReadCounter.h"

#include <QMenu>
#include <QPointer>
#include <QSignalSpy>

#include <gtest/gtest.h>

namespace jurnith {
namespace {

constexpr qint64 InForce = 410020000010500015;
using test::ListReadCounter;

class UserListReads : public ::testing::Test
{
protected:
    void SetUp() override
    {
        emptyTheHome();
        test::useSampleLibrary();
        controller = std::make_unique<KXLawAppController>();
        controller->applicationWillFinishLaunching();
        ASSERT_NE(controller->userSql(), nullptr);
        for (int i = 0; i < 3; ++i)
            windows.append(KXLawDocument::documentForWindow(controller->newDocument()));
        // Two windows show their marker list, one its history.
        windows[0]->changeSearchTab(14);
        windows[1]->changeSearchTab(14);
        windows[2]->changeSearchTab(12);
        test::settleEvents();
        counter = std::make_unique<ListReadCounter>(controller->userSql()->db());
    }
    void TearDown() override
    {
        counter.reset();
        for (QPointer<KXLawDocument> &window : windows)
            delete window.data();
        controller.reset();
    }
    // What a law page posts after the user marked a text.
    void markText()
    {
        ASSERT_TRUE(
            controller->userSql()->appendToMarker(InForce, "", "第一条", "1:1", 2, "目的", 0, 0));
        NotificationBus::instance().post(KXLawReloadMarkerNotification);
        NotificationBus::instance().post(KXLawChangeFontNotification, true);
    }

    std::unique_ptr<KXLawAppController> controller;
    QList<QPointer<KXLawDocument>> windows;
    std::unique_ptr<ListReadCounter> counter;
};

TEST_F(UserListReads, AnAnnotationChangeReadsOnlyItsListOnceForEveryWindow)
{
    // Two changes in one turn, as a page's mark and its redraw come.
    markText();
    markText();
    test::settleEvents();
    EXPECT_EQ(counter->reads(ListReadCounter::Marker), 1);
    EXPECT_EQ(counter->total(), 1) << "no other list is read";
    for (QPointer<KXLawDocument> &window : windows)
        EXPECT_EQ(window->docMarkerController()->resultRowCount(), 2);

    // The font notification alone redraws the lists without reading them.
    counter->reset();
    NotificationBus::instance().post(KXLawChangeFontNotification);
    NotificationBus::instance().post(KXLawChangeFontNotification, true);
    test::settleEvents();
    EXPECT_EQ(counter->total(), 0);
}

TEST_F(UserListReads, ARemovalReloadsItsPaneOnce)
{
    markText();
    test::settleEvents();
    auto *pane = static_cast<KXLawDocumentMarker *>(windows[0]->docMarkerController());
    ASSERT_EQ(pane->resultRowCount(), 1);
    pane->setAlertPresenter([](const QString &, const QString &) { return true; });
    QList<std::shared_ptr<QSignalSpy>> resets;
    for (QPointer<KXLawDocument> &window : windows)
        resets.append(std::make_shared<QSignalSpy>(&window->docMarkerController()->resultModel(),
                                                   &QAbstractItemModel::modelReset));
    counter->reset();
    pane->selectClearMarker(0);
    test::settleEvents();
    for (int i = 0; i < windows.size(); ++i) {
        EXPECT_EQ(resets[i]->count(), 1) << "window " << i;
        EXPECT_EQ(windows[i]->docMarkerController()->resultRowCount(), 0) << "window " << i;
    }
    EXPECT_EQ(counter->reads(ListReadCounter::Marker), 1) << "one read for every window";
    EXPECT_EQ(counter->total(), 1);
}

TEST_F(UserListReads, OpeningALawReadsTheHistoryOnceForAllMenusAndPanes)
{
    // What a law tab does when it shows its page.
    ASSERT_TRUE(gHistoryBookmarkController->addHistory({ { HORE_ID, InForce } }));
    NotificationBus::instance().post(KXLawReloadHistoryNotification);
    test::settleEvents();
    for (QPointer<KXLawDocument> &window : windows) {
        KXLawMainMenu *menu = KXLawMainMenu::of(*window);
        ASSERT_NE(menu, nullptr);
        emit menu->historyMenu()->aboutToShow();
        ASSERT_EQ(menu->historyMenu()->actions().size(), 1 + KXLawMainMenu::FixedHistoryItems);
        EXPECT_EQ(menu->historyMenu()->actions().first()->text(), QStringLiteral("産業保安総合法"));
    }
    EXPECT_EQ(windows[2]->docHistoryController()->resultRowCount(), 1);
    EXPECT_EQ(counter->reads(ListReadCounter::History), 1);
    EXPECT_EQ(counter->total(), 1);

    // A menu shown again without a change makes nothing again.
    counter->reset();
    emit KXLawMainMenu::of(*windows[0])->historyMenu()->aboutToShow();
    EXPECT_EQ(counter->total(), 0);
}

} // namespace
} // namespace jurnith
