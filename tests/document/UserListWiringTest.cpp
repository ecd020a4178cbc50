// The window's requests that reach the list panes of the user's data.
#include "db/LawUserDBSql.h"
#include "document/KXLawDocument.h"
#include "panes/userlists/KXLawDocumentHistory.h"
#include "panes/userlists/KXLawDocumentMarker.h"
#include "platform/LawRecordKeys.h"
#include "services/KXLawHistoryBookmarkController.h"
#include "support/qt/ListReadCounter.h"
#include "support/qt/UserDbCopy.h"
#include "viewer/KXLawColorFilterView.h"

#include <QPushButton>
#include <QTableView>

#include <gtest/gtest.h>

namespace jurnith {
namespace {

// Drives the document window through its own requests and checks the history and marker panes
// against stored data. SetUp opens a copy of the user database, and attach points a pane at it and
// at the service, so the pane reads the rows the test adds. Each test attaches before it changes
// the mode, since entering the mode reads the list.
class UserListWiring : public ::testing::Test
{
protected:
    void SetUp() override { test::openUserDbCopy(folder, user); }

    // Points a pane of the window at the test's user database; the alert answers Remove.
    void attach(UserListPane *pane)
    {
        pane->setSources({ [this] { return &user; }, [this] { return &service; }, {} });
        pane->setAlertPresenter([this](const QString &, const QString &) {
            ++alerts;
            return true;
        });
    }

    // Members are destroyed in reverse order, so the folder is removed only after the database
    // object is gone.
    QTemporaryDir folder;
    LawUserDBSql user;
    qint64 now = 1000;
    // Each reading of the clock moves it on by one: 1000, then 1001.
    KXLawHistoryBookmarkController service { [this] { return &user; }, [this] { return now++; } };
    int alerts = 0;
};

TEST_F(UserListWiring, ClearHistoryFromTheMenuEmptiesTheHistoryAfterConfirmation)
{
    KXLawDocument window;
    auto *history = static_cast<KXLawDocumentHistory *>(window.docHistoryController());
    attach(history);
    ASSERT_TRUE(service.addHistory({ { HORE_ID, qint64(1) } }));
    ASSERT_TRUE(service.addHistory({ { HORE_ID, qint64(2) } }));
    window.changeSearchTab(12);
    ASSERT_EQ(history->resultRowCount(), 2);
    EXPECT_TRUE(history->allRemoveButton()->isEnabled()) << "the mode refreshes the buttons";
    // With one of two rows selected, a count of 0 afterwards shows that the request does not stop
    // at the selection.
    history->resultTable()->selectRow(1);

    window.selectClearHistory();
    EXPECT_EQ(alerts, 1);
    EXPECT_EQ(service.countHistory(), 0) << "the menu's request removes every entry";
    test::settleEvents();
    EXPECT_EQ(history->resultRowCount(), 0) << "the window reloads on the notification";
    EXPECT_FALSE(history->removeButton()->isEnabled());
    EXPECT_FALSE(history->allRemoveButton()->isEnabled());
}

TEST_F(UserListWiring, TheMarkerListFollowsTheFilterInAnyMode)
{
    ASSERT_TRUE(user.appendToMarker(1, "", "", "a", 2, "two", 0, 0));
    ASSERT_TRUE(user.appendToMarker(1, "", "", "b", 0, "zero", 0, 0));
    KXLawDocument window;
    auto *markers = static_cast<KXLawDocumentMarker *>(window.docMarkerController());
    attach(markers);
    window.changeSearchTab(14);
    EXPECT_EQ(markers->resultRowCount(), 2) << "entering the mode reads the list";
    EXPECT_TRUE(markers->allRemoveButton()->isEnabled());

    window.changeSearchTab(4);
    // The view's number is one above the pattern it selects: view 4 gives pattern 3, which neither
    // marker has (they were added with 2 and 0), so no row is left. View 3 below leaves the marker
    // added with 2.
    window.actionMarker(window.colorBox()->colorPatView(4));
    ASSERT_EQ(window.selectColorPat(), 3);
    EXPECT_EQ(markers->resultRowCount(), 0) << "read again while another mode shows";
    EXPECT_FALSE(markers->allRemoveButton()->isEnabled()) << "and its buttons refreshed";
    window.actionMarker(window.colorBox()->colorPatView(3));
    EXPECT_EQ(markers->resultRowCount(), 1);
    EXPECT_EQ(markers->resultCell(0, "horeMark", Qt::DisplayRole).toString(), "two");
}

} // namespace
} // namespace jurnith
