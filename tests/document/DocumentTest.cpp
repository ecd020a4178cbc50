// The document window: the mode table, saved state, menu validation, status line and closing.
#include "db/LawSql.h"
#include "db/LawSqlRenovate.h"
#include "document/KXLawDocument.h"
#include "document/LinkBurstOpener.h"
#include "document/SearchModes.h"
#include "document/SegmentedControl.h"
#include "panes/common/ColumnManager.h"
#include "panes/common/ColumnStatus.h"
#include "panes/search/KXLawDocumentKeyword.h"
#include "panes/search/KXLawDocumentTitle.h"
#include "platform/LawRecordKeys.h"
#include "platform/Localized.h"
#include "platform/NotificationBus.h"
#include "platform/UserDefaults.h"
#include "support/HeldSearch.h"
#include "viewer/KXLawDetailController.h"

#include <QAbstractButton>
#include <QAction>
#include <QButtonGroup>
#include <QFontMetrics>
#include <QHeaderView>
#include <QLabel>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QSignalSpy>
#include <QSplitter>
#include <QStackedWidget>
#include <QTabWidget>
#include <QTableView>
#include <QTest>

#include <gtest/gtest.h>

#include <thread>

namespace jurnith {
namespace {

// Drives real KXLawDocument windows through their own operations and reads back the widgets, the
// stored settings and the process-wide column states. The tests that search give a pane the sample
// library as its source and skip if it cannot be opened. Where a search must be caught in the
// middle, the worker is held or slowed at a known point, so that the outcome does not hang on
// timing. The fixture clears the stored window state before each test, and tests that set column
// states put them back at their end.
const std::string kSampleBase = JB_SAMPLE_DIR "/HoreDB/hore_base.db";

class Document : public testing::Test
{
protected:
    void SetUp() override
    {
        // These keys are written when a window closes, so without this step a window would start
        // in the state an earlier test left behind.
        UserDefaults defaults;
        for (const char *key : { "TabSaved", "WindowFrame", "SearchSegment", "HeaderTitleResult" })
            defaults.remove(QLatin1String(key));
        defaults.synchronize();
    }
    // Closes a window the way its close button does and lets it go.
    static void closeWindow(QPointer<KXLawDocument> &window)
    {
        window->close();
        // The window is deleted through a DeferredDelete event. A plain processEvents() does not
        // carry that out here, so the events of this kind are sent explicitly; the caller's
        // QPointer is null afterwards.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QCoreApplication::processEvents();
    }
};

TEST_F(Document, ModeTableOverEveryTag)
{
    KXLawDocument window;
    for (int tag = 0; tag < kModeCount; ++tag) {
        if (!isModeTagWithPane(tag))
            continue;
        // An old text in the status line shows that a change of mode clears it: modes other than 2
        // and 4 must leave the line empty.
        window.showStatusMessage("old");
        window.changeSearchTab(tag);
        EXPECT_EQ(window.windowTitle(), localized(segmentTitle[tag])) << tag;
        EXPECT_EQ(window.searchTabView()->currentWidget()->objectName(), segmentIdentifier[tag]);
        // The title mode starts its search at once, which says at once that there is nothing to
        // search without law data; the number mode searches on the spot and shows its count.
        QString status;
        if (tag == 2)
            status = localized("SearchFailed");
        else if (tag == 4)
            status = localizedFormat("Search result %d item.",
                                     { window.docNumberController()->resultRowCount() });
        EXPECT_EQ(window.statusField()->text(), status) << tag;
        // Just one of the two controls shows a selection. Tags below kFirstListModeTag are
        // themselves the index in the search segment.
        if (tag < kFirstListModeTag) {
            EXPECT_EQ(window.searchSegment()->selectedSegment(), tag);
            EXPECT_EQ(window.modeSegment()->selectedSegment(), -1);
        } else {
            EXPECT_EQ(window.searchSegment()->selectedSegment(), -1);
            // In the mode segment the position is not the tag; it is looked up in a table that
            // starts at kFirstListModeTag.
            EXPECT_EQ(window.modeSegment()->selectedSegment(),
                      kModeSegmentIndexOfTag[tag - kFirstListModeTag]);
            EXPECT_EQ(window.modeSegment()->selectedTag(), tag);
        }
    }
    window.changeSearchTab(13);
    EXPECT_EQ(window.windowTitle(), localized("Memo"));
    // Tags without a pane change nothing. Each pass first returns to mode 2, so that the title and
    // pane kept are known.
    for (const int tag : { 8, 9, 15, -1 }) {
        window.changeSearchTab(2);
        window.changeSearchTab(tag);
        EXPECT_EQ(window.windowTitle(), localized(segmentTitle[2])) << tag;
        EXPECT_EQ(window.searchTabView()->currentWidget()->objectName(), "Title") << tag;
    }
}

TEST_F(Document, SavedStateRoundTrips)
{
    QPointer<KXLawDocument> first = new KXLawDocument;
    first->setGeometry(40, 60, 900, 640);
    first->changeSearchTab(4);
    first->docTitleController()->columns().setColumnWidth("pubDate", 95);
    closeWindow(first);
    UserDefaults defaults;
    // The frame is stored as x, y, width and height.
    EXPECT_EQ(defaults.string("WindowFrame"), "40 60 900 640");
    // The default of -9 is neither a tag nor the -1 of a list mode, so a missing key cannot pass
    // for a saved value.
    EXPECT_EQ(defaults.integer("SearchSegment", -9), 4);
    // The list is written even with no law tab open; this check tells an empty list from one never
    // saved.
    EXPECT_TRUE(defaults.contains("TabSaved"));
    EXPECT_TRUE(defaults.integerList("TabSaved").isEmpty());
    ASSERT_TRUE(defaults.contains("HeaderTitleResult"));

    defaults.setIntegerList("TabSaved", { 0, -1 });
    defaults.synchronize();
    QPointer<KXLawDocument> second = new KXLawDocument;
    // Only the size is compared, not the position.
    EXPECT_EQ(second->size(), QSize(900, 640));
    EXPECT_EQ(second->searchSegment()->selectedSegment(), 4);
    EXPECT_EQ(second->searchTabView()->currentWidget()->objectName(), "Number");
    EXPECT_DOUBLE_EQ(second->docTitleController()->columns().column("pubDate")->width, 95);
    EXPECT_EQ(second->searchDetailTabView()->count(), 1) << "ids below 1 reopen nothing";
    // Opening a window uses the saved tabs up: the list is empty as soon as the window exists,
    // before anything is closed.
    EXPECT_TRUE(UserDefaults().integerList("TabSaved").isEmpty());
    second->changeSearchTab(12);
    closeWindow(second);
    EXPECT_EQ(UserDefaults().integer("SearchSegment", -9), -1) << "a list mode saves -1";

    QPointer<KXLawDocument> third = new KXLawDocument;
    // With -1 saved there is no mode to return to, so the window starts on the Bunrui pane with no
    // search segment selected.
    EXPECT_EQ(third->searchSegment()->selectedSegment(), -1);
    EXPECT_EQ(third->searchTabView()->currentWidget()->objectName(), "Bunrui");
    closeWindow(third);
}

TEST_F(Document, SecondWindowIsCascaded)
{
    QPointer<KXLawDocument> first = new KXLawDocument;
    QPointer<KXLawDocument> second = new KXLawDocument;
    QPointer<KXLawDocument> third = new KXLawDocument;
    // The step of 21 to the right and 23 down is measured between the second and third window,
    // both of which were placed after another one.
    EXPECT_EQ(third->pos() - second->pos(), QPoint(21, 23));
    closeWindow(first);
    closeWindow(second);
    closeWindow(third);
}

TEST_F(Document, MenuValidationNeverSharesAShortcut)
{
    KXLawDocument window;
    // The window recognizes menu items by their tag property, so bare actions parented to it are
    // enough here.
    auto *closeWindowItem = new QAction("close window", &window);
    closeWindowItem->setProperty("tag", 1021);
    auto *closeTabItem = new QAction("close tab", &window);
    closeTabItem->setProperty("tag", 1022);
    auto *lawItem = new QAction("law", &window);
    lawItem->setProperty("tag", 1001);
    auto *clearHistory = new QAction("clear history", &window);
    clearHistory->setProperty("tag", 1011);
    int clashes = 0;
    for (QAction *item : { closeWindowItem, closeTabItem }) {
        // changed() fires after each single change, so a shortcut that both items hold for a
        // moment between two steps is counted too. The item that gives Ctrl+W up must therefore
        // lose it before the other one gets it.
        QObject::connect(item, &QAction::changed, [&] {
            if (!closeTabItem->shortcut().isEmpty()
                && closeTabItem->shortcut() == closeWindowItem->shortcut())
                ++clashes;
        });
    }
    // Ctrl+W closes the window while the search tab is in front and the tab while a law is. In the
    // second case closing the window moves to Ctrl+Shift+W.
    const QKeySequence commandW(Qt::CTRL | Qt::Key_W);
    const QKeySequence shiftCommandW(Qt::CTRL | Qt::SHIFT | Qt::Key_W);
    window.updateFileMenu();
    EXPECT_EQ(closeWindowItem->shortcut(), commandW);
    EXPECT_TRUE(closeTabItem->shortcut().isEmpty());
    EXPECT_FALSE(closeTabItem->isEnabled());
    EXPECT_FALSE(lawItem->isEnabled());
    EXPECT_FALSE(clearHistory->isEnabled()) << "no history";
    EXPECT_FALSE(window.toolbarItem("PrintTool")->isEnabled());

    // A law tab (any item after the search tab).
    window.searchDetailTabView()->addTab(new QWidget, "law");
    // The change of tab brings the menu up to date by itself; updateFileMenu() is not called
    // again.
    window.searchDetailTabView()->setCurrentIndex(1);
    EXPECT_EQ(closeWindowItem->shortcut(), shiftCommandW);
    EXPECT_EQ(closeTabItem->shortcut(), commandW);
    EXPECT_TRUE(closeTabItem->isEnabled());
    EXPECT_TRUE(lawItem->isEnabled());
    EXPECT_TRUE(window.toolbarItem("PrintTool")->isEnabled());
    EXPECT_TRUE(window.toolbarItem("HelpTool")->isEnabled());

    window.tabClose();
    EXPECT_EQ(window.searchDetailTabView()->count(), 1);
    EXPECT_EQ(closeWindowItem->shortcut(), commandW);
    EXPECT_FALSE(closeTabItem->isEnabled());
    // With the search tab in front this must do nothing, however often it is called.
    window.tabClose();
    EXPECT_EQ(window.searchDetailTabView()->count(), 1) << "the search tab is never closed";
    EXPECT_EQ(clashes, 0);
}

TEST_F(Document, ClosedTabsLeaveNoSplitSizeRecord)
{
    auto splitRecords = [](QObject *split) {
        // Compares addresses only and never follows them, so it can also be asked about a splitter
        // that has been deleted.
        return std::count_if(gIndexSizeArray.cbegin(), gIndexSizeArray.cend(),
                             [split](const QVariantMap &record) {
                                 return record.value("split").value<QObject *>() == split;
                             });
    };
    QPointer<KXLawDocument> window = new KXLawDocument;
    QSplitter *splits[2] = {};
    for (QSplitter *&split : splits) {
        auto *page = new QWidget;
        split = new QSplitter(page);
        // Records of all windows share this global array and hold the splitter as a plain pointer,
        // so a record that outlived its tab would point to a deleted object.
        gIndexSizeArray.append(
            { { "split", QVariant::fromValue<QObject *>(split) }, { "size", 200.0 } });
        window->searchDetailTabView()->addTab(page, "law");
    }
    window->searchDetailTabView()->setCurrentIndex(1);
    window->tabClose();
    EXPECT_EQ(splitRecords(splits[0]), 0);
    // Closing one tab must take out its own record only; the other tab is still open.
    EXPECT_EQ(splitRecords(splits[1]), 1);
    // Converted to QObject * while the splitter still lives; after the window has closed only the
    // address is used.
    QObject *second = splits[1];
    closeWindow(window);
    EXPECT_EQ(splitRecords(second), 0) << "closing the window forgets its tabs' split views";
}

TEST_F(Document, StatusLineTexts)
{
    KXLawDocument window;
    window.showStatusCount(0);
    EXPECT_EQ(window.statusField()->text(), localizedFormat("Search result %d item.", { 0 }));
    window.showStatusMessage(localized("Searching..."));
    EXPECT_EQ(window.statusField()->text(), localized("Searching..."));
}

TEST_F(Document, TitleModeSearchesAndShowsTheCount)
{
    // Declared before the window and so destroyed after it, because the pane works with a pointer
    // to it.
    LawSql law;
    if (!law.initSQL(kSampleBase))
        GTEST_SKIP() << "no sample library";
    KXLawDocument window;
    ASSERT_NE(window.lawSql(), nullptr) << "the window opened its own connections";
    window.docTitleController()->setSearchSources(&law, nullptr);
    // The spy is in place before the mode changes, since that change starts the search.
    QSignalSpy finished(window.docTitleController(), &KXLawDocumentTitle::searchFinished);
    window.changeSearchTab(2);
    // Read before the event loop has run again, so the text is set at the start of the search
    // itself.
    EXPECT_EQ(window.statusField()->text(), localized("Searching..."));
    ASSERT_TRUE(finished.wait(10000));
    // The signal carries the number of rows found.
    const int count = finished.first().first().toInt();
    EXPECT_GT(count, 0);
    EXPECT_EQ(window.statusField()->text(), localizedFormat("Search result %d item.", { count }));
}

TEST_F(Document, TitleSearchCancelledBetweenRowsShowsTheRowsFoundAndTheirCount)
{
    LawSql law;
    if (!law.initSQL(kSampleBase))
        GTEST_SKIP() << "no sample library";
    // The column states belong to the whole process and are shared by all windows, so they are
    // kept here and put back at the end.
    const int sortStates[] = { columnStatusHoreName.load(), columnStatusHoreType.load(),
                               columnStatusPubDate.load(), columnStatusLastDate.load() };
    // With no column in a sorting state, both runs list the laws in the same order, and the first
    // three rows can be compared.
    for (auto *state : { &columnStatusHoreName, &columnStatusHoreType, &columnStatusPubDate,
                         &columnStatusLastDate })
        state->store(ColumnState::Shown);
    KXLawDocument window;
    KXLawDocumentTitle *pane = window.docTitleController();
    pane->setSearchSources(&law, nullptr);
    QSignalSpy finished(pane, &KXLawDocumentTitle::searchFinished);
    window.changeSearchTab(2);
    ASSERT_TRUE(finished.wait(10000));
    // A copy of the full result, as the second search replaces the pane's own list.
    const QList<QVariantMap> all = pane->resultArray();
    constexpr qsizetype kept = 3;
    ASSERT_GT(all.size(), kept) << "the sample library holds more laws than are kept";

    // The worker stops after its third row until the main thread has pressed Cancel.
    std::atomic<bool> paused { false };
    // Both flags are atomic because the worker and the main thread use them at the same time.
    std::atomic<bool> released { false };
    pane->setRowKeptObserver([&](qsizetype count) {
        if (count != kept)
            return;
        paused = true;
        // At most 1000 times 10 ms, so the worker goes on after about ten seconds even if the main
        // thread never releases it.
        for (int i = 0; i < 1000 && !released; ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
    });
    // Removes the signal of the first search, so that first() below belongs to the cancelled one.
    finished.clear();
    pane->searchHoreDB();
    // qWait() keeps the event loop turning while the worker gets to its third row.
    for (int i = 0; i < 1000 && !paused; ++i)
        QTest::qWait(10);
    ASSERT_TRUE(paused);
    EXPECT_EQ(pane->queryButton()->text(), localized("Cancel"));
    EXPECT_EQ(window.statusField()->text(), localized("Searching..."));
    // The same call starts a search when none runs and cancels it when one does.
    pane->searchHoreDB();
    EXPECT_FALSE(pane->flagThread()) << "the press while it runs cancels";
    // Released only after the cancel is set, so the worker finds it before it can keep a fourth
    // row.
    released = true;
    ASSERT_TRUE(finished.wait(10000));
    EXPECT_EQ(finished.first().first().toInt(), kept);

    const QList<QVariantMap> rows = pane->resultArray();
    ASSERT_EQ(rows.size(), kept);
    for (qsizetype i = 0; i < kept; ++i)
        EXPECT_EQ(rows[i].value(HORE_ID), all[i].value(HORE_ID)) << "row " << i;
    EXPECT_EQ(pane->resultTable()->model()->rowCount(), kept);
    EXPECT_EQ(window.statusField()->text(), localizedFormat("Search result %d item.", { kept }));
    EXPECT_EQ(pane->queryButton()->text(), localized("Search"));
    // The button's text colour returns to the pane's normal one along with its caption.
    EXPECT_EQ(pane->queryButton()->palette().color(QPalette::ButtonText),
              pane->palette().color(QPalette::ButtonText));
    EXPECT_FALSE(pane->flagThread());
    EXPECT_FALSE(pane->runningThread());
    // The observer refers to paused and released, which are destroyed before the window, so it
    // must not stay in the pane.
    pane->setRowKeptObserver({});
    columnStatusHoreName = sortStates[0];
    columnStatusHoreType = sortStates[1];
    columnStatusPubDate = sortStates[2];
    columnStatusLastDate = sortStates[3];
}

TEST_F(Document, TitleResultsShowWholeInAWindowOfTheDefaultSize)
{
    LawSql law;
    if (!law.initSQL(kSampleBase))
        GTEST_SKIP() << "no sample library";
    KXLawDocument window;
    KXLawDocumentTitle *pane = window.docTitleController();
    pane->setSearchSources(&law, nullptr);
    QSignalSpy finished(pane, &KXLawDocumentTitle::searchFinished);
    // Column widths and the viewport get their real sizes only once the window is shown and laid
    // out.
    window.show();
    window.changeSearchTab(2);
    ASSERT_TRUE(finished.wait(10000));
    ASSERT_FALSE(pane->resultArray().isEmpty());
    QCoreApplication::processEvents();

    QTableView *table = pane->resultTable();
    const QHeaderView *header = table->horizontalHeader();
    // length() is the sum of the sections shown, so nothing has to be scrolled sideways.
    EXPECT_LE(header->length(), table->viewport()->width()) << "every column shows";
    const QFontMetrics metrics(KXLawDocumentBase::tableFont());
    const ColumnManager &columns = pane->columns();
    for (const char *identifier : { "pubDate", "lastDate" }) {
        // The place among the shown columns is also the section in the header; it is -1 for a
        // hidden column, which the next check catches.
        const int index = int(columns.shownColumns().indexOf(QLatin1String(identifier)));
        ASSERT_GE(index, 0) << identifier;
        // Strictly less, because a cell needs some room beside the text itself.
        EXPECT_LT(metrics.horizontalAdvance(QStringLiteral("2026-12-31")),
                  header->sectionSize(index))
            << identifier << " holds a whole date";
        EXPECT_LE(
            QFontMetrics(header->font())
                .horizontalAdvance(header->model()->headerData(index, Qt::Horizontal).toString()),
            header->sectionSize(index))
            << identifier << " holds its title";
    }
    EXPECT_GE(table->rowHeight(0), 2 * metrics.lineSpacing()) << "the two lines of a name show";
}

TEST_F(Document, ClosingWhileASearchRunsStopsTheWorkerFirst)
{
    LawSql law;
    if (!law.initSQL(kSampleBase))
        GTEST_SKIP() << "no sample library";
    QPointer<KXLawDocument> window = new KXLawDocument;
    window->docTitleController()->setSearchSources(&law, nullptr);
    // The worker is held inside its first step for a while.
    test::HeldSearch held(LawSchema::Kind::HoreBase, "t_hore", "f_name");
    // The release has to come from another thread: closing the window keeps the main thread busy
    // while the worker is still held.
    std::thread holder([&held] {
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
        held.release();
    });
    window->changeSearchTab(2);
    // A guarded pointer, so that the test can see the pane go together with its window.
    QPointer<KXLawDocumentTitle> pane = window->docTitleController();
    // Without a running worker the test would show nothing about closing during a search.
    ASSERT_TRUE(pane->runningThread());
    closeWindow(window);
    holder.join();
    EXPECT_TRUE(window.isNull());
    EXPECT_TRUE(pane.isNull());
    // A handover still queued for the gone pane is dropped.
    QTest::qWait(50);
}

TEST_F(Document, ClosingWhileTheKeywordSearchHandsOverRowsEndsAtOnce)
{
    LawSqlRenovate horejyo;
    LawSqlRenovate search;
    if (!horejyo.initSQL(JB_SAMPLE_DIR "/HoreDB/horejo_base.db")
        || !search.initSQL(JB_SAMPLE_DIR "/HoreDB/hore_search_a.db"))
        GTEST_SKIP() << "no sample library";
    QPointer<KXLawDocument> window = new KXLawDocument;
    // The window hands out the keyword pane by its base type; the cast is needed for the calls
    // below, and a null result ends the test.
    QPointer<KXLawDocumentKeyword> pane
        = qobject_cast<KXLawDocumentKeyword *>(window->docKeywordController());
    ASSERT_FALSE(pane.isNull());
    pane->setSearchSources(&horejyo, &search, nullptr);
    // Whole text by provision: hundreds of rows; each hand-over takes a while, so that the
    // window closes in the middle of them.
    pane->targetRadio()->button(3)->setChecked(true);
    // Checking a button from code does not count as a click, so the action that follows a click is
    // called by hand.
    pane->actionTargetRadio();
    pane->unitRadio()->button(2)->setChecked(true);
    // Captures nothing, so unlike an observer that refers to local variables it may stay until the
    // pane is gone.
    pane->setHandOverObserver(
        [](qsizetype) { std::this_thread::sleep_for(std::chrono::milliseconds(5)); });
    pane->queryFieldSetString("の");
    QSignalSpy handedOver(pane.data(), &KXLawDocumentKeyword::rowsHandedOver);
    // Starts the search, so target, unit, observer and query text all have to be set before it.
    pane->actionUnitRadio();
    // Returns on the first hand-over, while more rows are still to come; the next check confirms
    // that the worker is still at it.
    ASSERT_TRUE(handedOver.wait(10000));
    ASSERT_TRUE(pane->runningThread());
    closeWindow(window);
    EXPECT_TRUE(window.isNull());
    EXPECT_TRUE(pane.isNull());
    // Hand-overs still queued for the gone pane are dropped.
    QTest::qWait(50);
}

TEST_F(Document, DirectKeywordSearchSelectsTheKeywordMode)
{
    KXLawDocument window;
    QSignalSpy posts(&NotificationBus::instance(), &NotificationBus::lawSearch);
    window.directSearchKeyword("契約");
    EXPECT_EQ(window.searchSegment()->selectedSegment(), 3);
    EXPECT_EQ(window.searchTabView()->currentWidget()->objectName(), "Keyword");
    EXPECT_EQ(window.docKeywordController()->queryString(), "契約");
    // The post is made within the call, so no wait is needed, and it is made just once.
    ASSERT_EQ(posts.count(), 1);
    EXPECT_EQ(posts.first().first().value<QObject *>(), window.docKeywordController());
}

// Bursts of requested links that come faster than their tabs open keep at most the bound
// waiting; what is past it, and what the bursts left themselves, is counted in one sheet.
TEST_F(Document, RequestedLinksPastTheBoundAreCountedInOneSheet)
{
    constexpr int Bound = 20;
    KXLawDocument window;
    QStringList links;
    // 25 links to 25 different laws, with the ids 1000 to 1024.
    for (int i = 0; i < Bound + 5; ++i)
        links.append(QStringLiteral("1:%1&1:1").arg(1000 + i));
    window.openRequestedLinks(links.mid(0, 15), 0, Bound);
    EXPECT_TRUE(window.findChildren<QMessageBox *>().isEmpty()) << "nothing left, no sheet";
    // 15 links wait already, so 5 of these 10 still fit and 5 are past the bound. The burst left
    // another 3 itself, which makes 8.
    window.openRequestedLinks(links.mid(15), 3, Bound);
    EXPECT_EQ(window.requestedLinks().waitingCount(), Bound);
    EXPECT_TRUE(window.keywordRequestMustWait()) << "a requested search comes after the links";
    // Nothing fits any more: both links count as left although the same two came in the first
    // burst, and 1 more was left before. The sheet goes from 8 to 11.
    window.openRequestedLinks(links.mid(0, 2), 1, Bound);
    const QList<QMessageBox *> sheets = window.findChildren<QMessageBox *>();
    // Still one box: a later burst changes the text of the sheet already there instead of opening
    // another.
    ASSERT_EQ(sheets.size(), 1);
    EXPECT_EQ(sheets.first()->informativeText(),
              localizedFormat("LinksLeft Body %d %d", { 5 + 3 + 2 + 1, Bound }));
    EXPECT_EQ(window.requestedLinks().waitingCount(), Bound);
}

TEST_F(Document, DisplayColumnShowsTheColumnInThePanes)
{
    const int typeState = columnStatusHoreType.load();
    KXLawDocument window;
    KXLawDocumentTitle *title = window.docTitleController();
    // The column is hidden first, so that its showing up afterwards is the work of
    // displayColumn().
    title->addTypeTableColumn(false);
    ASSERT_FALSE(title->columns().isShown("horeType"));
    // Set to a sorting state to see that showing the column brings it back to plain Shown.
    columnStatusHoreType = ColumnState::Descending;
    window.displayColumn(localized("HoreType"));
    EXPECT_TRUE(title->columns().isShown("horeType"));
    EXPECT_EQ(columnStatusHoreType.load(), ColumnState::Shown);
    window.displayColumn("nothing");
    // The state is shared by the whole process and would otherwise carry over into other tests.
    columnStatusHoreType = typeState;
}

} // namespace
} // namespace jurnith
