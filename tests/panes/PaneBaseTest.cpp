// The typing timer and Return, routing of search requests, the worker flags, the header sort.
#include "panes/common/ColumnStatus.h"
#include "panes/search/KXLawDocumentSearch.h"
#include "panes/common/PaneRecordKeys.h"
#include "panes/common/PaneWorker.h"
#include "platform/LawRecordKeys.h"
#include "platform/Localized.h"
#include "platform/NotificationBus.h"
#include "platform/UserDefaults.h"
#include "services/AppServices.h"

#include <QElapsedTimer>
#include <QItemSelectionModel>
#include <QPushButton>
#include <QTableView>
#include <QSignalSpy>
#include <QTableView>
#include <QTest>

#include <gtest/gtest.h>

#include <algorithm>
#include <condition_variable>
#include <memory>
#include <mutex>

namespace jurnith {
namespace {

// Counts the search requests that reach it.
class CountingPane : public KXLawDocumentSearch
{
public:
    // Counting in place of searching lets the tests see the routing of requests without any
    // database.
    void searchQuery(const QVariant &) override { ++requests; }
    int requests = 0;
};

TEST(QueryTimer, TypingBackAndForthPostsOneRequestAfterTheLastChange)
{
    CountingPane pane;
    QSignalSpy posts(&NotificationBus::instance(), &NotificationBus::lawSearch);
    pane.controlTextDidChange("a");
    EXPECT_TRUE(pane.isQueryTimerActive());
    // The text ends as it began, but the last change still differs from the empty text before it
    // and must arm the timer again. The clock starts after that change because the delay runs from
    // there.
    pane.controlTextDidChange("");
    pane.controlTextDidChange("a");
    QElapsedTimer clock;
    clock.start();
    ASSERT_TRUE(posts.wait(3000));
    // The 100 ms of slack allow for a coarse timer and for the clock starting a little after the
    // timer.
    EXPECT_GE(clock.elapsed(), KXLawDocumentBase::QueryDelayMilliseconds - 100);
    EXPECT_EQ(pane.requests, 1);
    // The three changes came almost together, so a timer left over from an earlier one would fire
    // within this wait.
    QTest::qWait(200);
    EXPECT_EQ(posts.count(), 1);

    // Equal text arms nothing.
    pane.controlTextDidChange("a");
    EXPECT_FALSE(pane.isQueryTimerActive());
}

TEST(QueryTimer, ReturnPostsAtOnceAndCancelsThePendingTimer)
{
    CountingPane pane;
    pane.controlTextDidChange("law");
    // The count is read without running the event loop, so Return has to post and reach the pane
    // before insertNewline comes back.
    pane.insertNewline("law");
    EXPECT_EQ(pane.requests, 1);
    EXPECT_FALSE(pane.isQueryTimerActive());
    pane.insertNewline("law");
    EXPECT_EQ(pane.requests, 2) << "Return repeats an unchanged search";
    // Waits longer than a full delay, so a timer that was not cancelled would show up as a third
    // request.
    QTest::qWait(KXLawDocumentBase::QueryDelayMilliseconds + 200);
    EXPECT_EQ(pane.requests, 2) << "no second fire";
}

TEST(SearchRequests, ReachOnlyThePaneThatPostedThem)
{
    CountingPane first;
    CountingPane second;
    // Both panes listen to the same bus, so a request must carry its sender and a pane must ignore
    // those of others.
    first.fireQuery();
    EXPECT_EQ(first.requests, 1);
    EXPECT_EQ(second.requests, 0);
    NotificationBus::instance().post(KXLawSearchNotification);
    EXPECT_EQ(first.requests, 1) << "a request without an object starts no search";
    EXPECT_EQ(second.requests, 0);
}

TEST(SearchButton, RetitledOnTheMainThreadFromAnyThread)
{
    CountingPane pane;
    QSignalSpy changes(&pane, &KXLawDocumentBase::queryButtonChanged);
    // The call from the worker is queued for the main thread. The join comes before any event is
    // processed, so the old state seen next does not depend on timing.
    std::thread worker([&pane] { pane.queryButtonCanel(true); });
    worker.join();
    EXPECT_FALSE(pane.queryButtonShowsCancel()) << "not before the main thread runs it";
    ASSERT_TRUE(changes.wait(1000));
    EXPECT_TRUE(pane.queryButtonShowsCancel());
    EXPECT_EQ(pane.queryButton()->text(), localized("Cancel"));
    EXPECT_EQ(pane.queryButton()->palette().color(QPalette::ButtonText), QColor(Qt::red));
    // On the main thread nothing is queued: the second signal is there without waiting for events.
    pane.queryButtonCanel(false);
    EXPECT_EQ(changes.count(), 2) << "on the main thread at once";
    EXPECT_EQ(pane.queryButton()->text(), localized("Search"));
}

// A worker body that blocks until released.
struct Gate
{
    // Called on the worker's side. The flag entered is set under the lock before waiting, so
    // waitEntered sees it whichever thread comes first.
    void wait()
    {
        std::unique_lock lock(mutex);
        entered = true;
        changed.notify_all();
        changed.wait(lock, [this] { return open; });
    }
    void waitEntered()
    {
        std::unique_lock lock(mutex);
        changed.wait(lock, [this] { return entered; });
    }
    // The flag stays open, so a wait that comes after the release returns at once. Both sides
    // share one condition variable, so all waiters are woken and each checks its own flag.
    void release()
    {
        std::lock_guard lock(mutex);
        open = true;
        changed.notify_all();
    }
    std::mutex mutex;
    std::condition_variable changed;
    bool entered = false;
    bool open = false;
};

// Follows a worker through its states: idle, running, cancelling and idle again. While cancelling,
// flagThread is already false but runningThread still true, and a new start is refused in both
// busy states.
TEST(WorkerFlags, StartCancelAndANewStart)
{
    PaneWorker worker;
    EXPECT_TRUE(worker.isIdle());
    Gate gate;
    std::atomic<bool> sawCancel { false };
    // The body reads the flag after the gate opens, which is after the cancel below, so sawCancel
    // shows that a running body can notice it.
    ASSERT_TRUE(worker.start([&](PaneJob &) {
        gate.wait();
        sawCancel = !worker.flagThread();
    }));
    gate.waitEntered();
    EXPECT_TRUE(worker.flagThread());
    EXPECT_TRUE(worker.runningThread());
    EXPECT_FALSE(worker.start([](PaneJob &) {})) << "never two workers";

    int interrupts = 0;
    // The count is a plain int read right after the cancel, so the hook has to run on the calling
    // thread before clearFlagThread returns.
    worker.setInterruptHook([&interrupts] { ++interrupts; });
    worker.clearFlagThread();
    EXPECT_FALSE(worker.flagThread());
    EXPECT_TRUE(worker.runningThread()) << "cancelling until the worker notices";
    EXPECT_EQ(interrupts, 1);
    EXPECT_FALSE(worker.start([](PaneJob &) {})) << "a request while cancelling is not honoured";

    // The gate must open before the join, because the body looks at no flag while it waits there
    // and the join would wait with it.
    gate.release();
    worker.cancelAndJoin();
    EXPECT_TRUE(sawCancel);
    EXPECT_TRUE(worker.isIdle());

    std::atomic<bool> ran { false };
    // A cancel right after a successful start does not skip the body: ran must be true once the
    // join is over.
    ASSERT_TRUE(worker.start([&ran](PaneJob &) { ran = true; }));
    worker.cancelAndJoin();
    EXPECT_TRUE(ran);
    EXPECT_TRUE(worker.isIdle());
}

TEST(WorkerFlags, AWorkerThatStillWaitsIsHandedOffAndJoinedWithABound)
{
    struct Services : AppServices
    {
    };
    Services services;
    QObject context;
    // The gate is shared and the body holds its own reference, because the thread may outlive the
    // block and even the test that started it.
    auto gate = std::make_shared<Gate>();
    bool posted = false;
    {
        PaneWorker worker(&context);
        // The body ignores the cancel, as one waiting on another thread's lock would.
        ASSERT_TRUE(worker.start([gate](PaneJob &) { gate->wait(); },
                                 [&posted](PaneJob &job) { job.post([&posted] { posted = true; }); }));
        gate->waitEntered();
        QElapsedTimer timer;
        timer.start();
        // The gate is still closed, so a join here would never come back. The worker counts as
        // idle at once although its thread still runs, since the thread now belongs to the
        // services.
        worker.cancelAndHandOff();
        EXPECT_LT(timer.elapsed(), 1000) << "never joined on the caller's thread";
        EXPECT_TRUE(worker.isIdle());
        EXPECT_EQ(services.handedOffThreads().size(), 1u);
    }
    gate->release();
    // qWaitFor runs the event loop while it polls, so the ended thread can be taken off the list
    // without a call to joinAll.
    EXPECT_TRUE(QTest::qWaitFor([&] { return services.handedOffThreads().size() == 0; }, 5000))
        << "joined once it has ended, not at the next hand-off or at quit";
    EXPECT_EQ(services.handedOffThreads().joinAll(std::chrono::seconds(3)), 0u);
    // A completion still in the queue would be delivered here. The context object is alive, so its
    // absence is not what keeps posted false.
    QCoreApplication::processEvents();
    EXPECT_FALSE(posted) << "a handed-off job no longer reaches its pane";

    // One that does not end within the bound is let go and counted.
    auto stuck = std::make_shared<Gate>();
    {
        PaneWorker worker(&context);
        ASSERT_TRUE(worker.start([stuck](PaneJob &) { stuck->wait(); }));
        // There is no explicit cancel this time: leaving the block destroys the worker, and the
        // destructor has to hand the blocked thread off.
        stuck->waitEntered();
    }
    // joinAll returns how many threads had not ended within its bound. The gate is closed, so the
    // 50 ms pass and the one thread is counted.
    EXPECT_EQ(services.handedOffThreads().joinAll(std::chrono::milliseconds(50)), 1u);
    // Lets the thread end after all. It can still use the gate through its own reference.
    stuck->release();
}

// The column states are variables shared by all panes of the process, so a test that changes them
// has to restore them. Being declared first, the guard is destroyed last, after the pane, and it
// also works when an assertion leaves the test early.
struct StatesGuard
{
    StatesGuard()
        : name(columnStatusHoreName)
        , type(columnStatusHoreType)
        , pub(columnStatusPubDate)
        , last(columnStatusLastDate)
    {
    }
    ~StatesGuard()
    {
        columnStatusHoreName = name;
        columnStatusHoreType = type;
        columnStatusPubDate = pub;
        columnStatusLastDate = last;
    }
    int name, type, pub, last;
};

QList<int> idsOf(const QList<QVariantMap> &rows)
{
    QList<int> ids;
    for (const QVariantMap &row : rows)
        ids.append(row.value(HORE_ID).toInt());
    return ids;
}

TEST(HeaderSort, StateCycleIndicatorsAndReset)
{
    const StatesGuard keep;
    columnStatusHoreName = ColumnState::Shown;
    columnStatusHoreType = ColumnState::Shown;
    columnStatusPubDate = ColumnState::Shown;
    columnStatusLastDate = ColumnState::Shown;
    CountingPane pane;
    pane.manageTableColumn(0xF);
    pane.readColumnInfoKey("HeaderSortTestUnsaved");
    // Fixes the column numbers used in the clicks below: 0 is the type, 1 the name and 2 the
    // publication date.
    ASSERT_EQ(pane.columns().shownColumns(),
              (QStringList { "horeType", "horeName", "pubDate", "lastDate" }));
    pane.setResultArray({
        { { HORE_ID, 1 }, { PUB_DATE, "2001-01-01" }, { CLMN_TYPE, 4 }, { KANA_ORDER, 3 } },
        { { HORE_ID, 2 }, { PUB_DATE, "1999-01-01" }, { CLMN_TYPE, 1 }, { KANA_ORDER, 1 } },
        { { HORE_ID, 3 }, { PUB_DATE, "2010-01-01" }, { CLMN_TYPE, 2 }, { KANA_ORDER, 2 } },
    });
    const int pub = 2;
    // The first click on an unsorted column sorts descending, here 2010, 2001, 1999, which are the
    // ids 3, 1, 2. Further clicks alternate between ascending and descending and never return to
    // the unsorted state.
    const struct
    {
        int state;
        QList<int> ids;
    } clicks[] = {
        { ColumnState::Descending, { 3, 1, 2 } },
        { ColumnState::Ascending, { 2, 1, 3 } },
        { ColumnState::Descending, { 3, 1, 2 } },
    };
    for (const auto &click : clicks) {
        pane.headerClicked(pub);
        EXPECT_EQ(columnStatusPubDate.load(), click.state);
        EXPECT_EQ(pane.columns().column("pubDate")->indicator, click.state);
        EXPECT_EQ(idsOf(pane.resultArray()), click.ids);
    }
    // A click on another column begins again with descending, here the types 4, 2, 1, and puts the
    // column sorted before back to its plain state without an indicator.
    pane.headerClicked(0);
    EXPECT_EQ(columnStatusHoreType.load(), ColumnState::Descending);
    EXPECT_EQ(idsOf(pane.resultArray()), (QList<int> { 1, 3, 2 }));
    EXPECT_EQ(columnStatusPubDate.load(), ColumnState::Shown);
    EXPECT_EQ(pane.columns().column("pubDate")->indicator, 0);

    columnStatusHoreName = ColumnState::Hidden;
    pane.headerClicked(1);
    EXPECT_EQ(columnStatusHoreName.load(), ColumnState::Hidden) << "state 0 sorts nothing";
    EXPECT_EQ(idsOf(pane.resultArray()), (QList<int> { 1, 3, 2 }));
}

TEST(HeaderSort, ADamagedSavedStateLeavesTheColumnSortable)
{
    const StatesGuard keep;
    UserDefaults defaults;
    // The saved list holds two columns, the second with an infinite width and a state that does
    // not exist. The pane has to fall back to the plain shown state, from which a click can sort.
    defaults.setVariant("HeaderSortDamaged",
                        QVariantList { QVariantMap { { "headerName", "horeName" } },
                                       QVariantMap { { "headerName", "pubDate" },
                                                     { "headerWidth", "inf" },
                                                     { "headerStatus", -5 } } });
    CountingPane pane;
    pane.manageTableColumn(0xF);
    pane.readColumnInfoKey("HeaderSortDamaged");
    EXPECT_EQ(columnStatusPubDate.load(), ColumnState::Shown);
    pane.setResultArray({
        { { HORE_ID, 1 }, { PUB_DATE, "2001-01-01" }, { KANA_ORDER, 1 } },
        { { HORE_ID, 2 }, { PUB_DATE, "2010-01-01" }, { KANA_ORDER, 2 } },
    });
    // The date is column 1 here, since the saved list names just the name and the date.
    pane.headerClicked(1);
    EXPECT_EQ(columnStatusPubDate.load(), ColumnState::Descending);
    EXPECT_EQ(idsOf(pane.resultArray()), (QList<int> { 2, 1 }));
    defaults.remove("HeaderSortDamaged");
}

TEST(HeaderSort, TheSelectionStaysOnItsRowsAndALargeTableIsOrderedOffTheMainThread)
{
    const StatesGuard keep;
    columnStatusHoreName = ColumnState::Shown;
    CountingPane pane;
    pane.manageTableColumn(0xF);
    pane.readColumnInfoKey("HeaderSortTestUnsaved");
    pane.multiSelectionResultTable(true);
    // The same steps run once below and once above the limit for sorting on another thread, so
    // both ways must give the same result.
    for (const qsizetype count : { qsizetype(5), KXLawDocumentSearch::OffThreadSortRows + 5 }) {
        QList<QVariantMap> rows;
        for (qsizetype i = 0; i < count; ++i)
            rows.append({ { HORE_ID, i }, { KANA_ORDER, qint32(i) } });
        pane.setResultArray(rows);
        pane.resultTable()->selectRow(1);
        // selectRow also made row 1 the current one. Adding row 3 through the selection model
        // leaves the current row where it is, so the two can be checked apart.
        pane.resultTable()->selectionModel()->select(
            pane.resultModel().index(3, 0),
            QItemSelectionModel::Select | QItemSelectionModel::Rows);
        // Name (the second column), descending.
        pane.headerClicked(1);
        const QList<LawResultRow> &now = pane.resultRows();
        // The kana order equals the id, so the highest id in front shows that the descending order
        // has arrived. A large table gets there later, through the event loop.
        ASSERT_TRUE(QTest::qWaitFor([&] { return now.first().horeId == count - 1; }, 10000))
            << count;
        QList<qint64> selected;
        for (const QModelIndex &index : pane.resultTable()->selectionModel()->selectedRows())
            selected.append(now.at(index.row()).horeId);
        std::sort(selected.begin(), selected.end());
        // With five rows the ids 1 and 3 just swap places, rows 1 and 3 becoming 3 and 1, so there
        // the current row below is the telling check.
        EXPECT_EQ(selected, (QList<qint64> { 1, 3 })) << count;
        EXPECT_EQ(now.at(pane.resultTable()->currentIndex().row()).horeId, 1)
            << "the current row moves with it";
        // The next round needs the plain state again, or its click would sort ascending and the
        // wait above would time out.
        columnStatusHoreName = ColumnState::Shown;
    }
}

// Rows of a large result: publication dates and kana orders repeat, and the row ids are the
// rows' first places, so rows of equal keys show whether they kept their order.
QList<LawResultRow> syntheticRows(qsizetype count, qint64 firstId = 0)
{
    QList<QString> dates;
    // The 120 dates are written year first with equal length, so comparing them as text gives
    // their order in time.
    for (int year = 1900; year < 2020; ++year)
        dates.append(QStringLiteral("%1-04-01").arg(year));
    QList<LawResultRow> rows(count);
    // The generator starts from the first id, so the same call gives the same rows in each run.
    // Its arithmetic is unsigned and wraps around by rule. Over 200000 rows a date comes up about
    // 1667 times, which gives many ties to keep in order.
    quint32 seed = quint32(firstId) * 7919u + 12345u;
    for (qsizetype i = 0; i < count; ++i) {
        seed = seed * 1103515245u + 12345u;
        rows[i].horeId = firstId + i;
        rows[i].kanaOrder = qint32((seed >> 8) % 5000);
        rows[i].pubDate = dates.at(qsizetype((seed >> 16) % quint32(dates.size())));
    }
    return rows;
}

// The rows are ordered by publication date, rows of the same date by their ids.
bool inPubDateOrder(const QList<LawResultRow> &rows, bool descending)
{
    // Rows of the same date must have rising ids in both directions, so a descending order is not
    // simply the ascending one reversed. A list of no rows or one row counts as ordered.
    for (qsizetype i = 1; i < rows.size(); ++i) {
        const int order = QString::compare(rows.at(i - 1).pubDate, rows.at(i).pubDate);
        if (descending ? order < 0 : order > 0)
            return false;
        if (order == 0 && rows.at(i - 1).horeId > rows.at(i).horeId)
            return false;
    }
    return true;
}

int columnIndexOf(const KXLawDocumentBase &pane, QStringView identifier)
{
    // columnAt gives null behind the last column, which ends the loop. The result is -1 when the
    // column is not there.
    for (int i = 0; pane.columns().columnAt(i); ++i) {
        if (pane.columns().columnAt(i)->identifier == identifier)
            return i;
    }
    return -1;
}

QList<qint64> selectedIds(const KXLawDocumentSearch &pane)
{
    QList<qint64> ids;
    for (const QModelIndex &index : pane.resultTable()->selectionModel()->selectedRows())
        ids.append(pane.resultRows().at(index.row()).horeId);
    // Selected rows need not come in the order of the table, so the ids are sorted before they are
    // compared.
    std::sort(ids.begin(), ids.end());
    return ids;
}

// Fifty clicks in a row on the header of a large result: one sort at a time, each new click
// stopping the one that runs, and one key array at most beside the rows, which are never copied.
TEST(HeaderSort, FiftyClicksOnALargeResultEndWithOneSortAndTheRightOrderAndSelection)
{
    const StatesGuard keep;
    columnStatusPubDate = ColumnState::Shown;
    struct Services : AppServices
    {
    };
    // A thread handed off would be counted here.
    Services services;
    CountingPane pane;
    pane.manageTableColumn(0xF);
    pane.readColumnInfoKey("HeaderSortTestUnsaved");
    pane.multiSelectionResultTable(true);
    pane.setResultRows(syntheticRows(200000));
    pane.resultTable()->selectRow(1);
    pane.resultTable()->selectionModel()->select(
        pane.resultModel().index(3, 0), QItemSelectionModel::Select | QItemSelectionModel::Rows);
    // The address of the rows serves as a check for copies: constData does not detach the list, so
    // another address at the end means that the rows were copied or moved.
    const LawResultRow *storage = pane.resultRows().constData();
    const int pub = columnIndexOf(pane, u"pubDate");
    ASSERT_GE(pub, 0);
    int mostKeyArrays = 0;
    for (int click = 0; click < 50; ++click) {
        pane.headerClicked(pub);
        // The number of key arrays is sampled after each click, after the events and during the
        // final wait, so an old array that lives on beside a new one is noticed.
        mostKeyArrays = std::max(mostKeyArrays, pane.sortKeyArraysAlive());
        // Ends of stopped sorts are taken between the clicks.
        QCoreApplication::processEvents();
        mostKeyArrays = std::max(mostKeyArrays, pane.sortKeyArraysAlive());
    }
    // Each click moves the state at once, even while the sort before it is still running. Odd
    // clicks give descending and even ones ascending.
    EXPECT_EQ(columnStatusPubDate.load(), ColumnState::Ascending) << "the fiftieth click";
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            mostKeyArrays = std::max(mostKeyArrays, pane.sortKeyArraysAlive());
            return !pane.isSortingRows();
        },
        30000));
    EXPECT_LE(mostKeyArrays, 1);
    EXPECT_EQ(pane.sortKeyArraysAlive(), 0);
    EXPECT_EQ(services.handedOffThreads().size(), 0u) << "no sort was handed off";
    EXPECT_EQ(pane.resultRows().constData(), storage) << "ordered in place, never copied";
    EXPECT_TRUE(inPubDateOrder(pane.resultRows(), false));
    EXPECT_EQ(selectedIds(pane), (QList<qint64> { 1, 3 }));
    EXPECT_EQ(pane.resultRows().at(pane.resultTable()->currentIndex().row()).horeId, 1)
        << "the current row moves with it";
}

// While a large table is ordered off the main thread, a check box changes and a row arrives:
// neither copies the rows, the check box stays on its row and the row takes its place.
TEST(HeaderSort, ALargeOrderKeepsTheChecksAndRowsOfMeanwhile)
{
    const StatesGuard keep;
    columnStatusHoreName = ColumnState::Shown;
    CountingPane pane;
    pane.manageTableColumn(0xF);
    pane.readColumnInfoKey("HeaderSortTestUnsaved");
    const qsizetype count = KXLawDocumentSearch::OffThreadSortRows + 5;
    QList<LawResultRow> rows(count);
    for (qsizetype i = 0; i < count; ++i) {
        rows[i].horeId = i;
        rows[i].kanaOrder = qint32(i);
    }
    pane.setResultRows(rows);
    // Gives up the test's share of the list. While two lists share the rows, the first change in
    // the pane would make a copy, and the address check below would fail for that reason.
    rows = {};
    const LawResultRow *storage = pane.resultRows().constData();
    // Name (the second column), descending.
    pane.headerClicked(1);
    ASSERT_TRUE(pane.setResultCell(2, QStringLiteral("horeCheck"), true));
    EXPECT_EQ(pane.resultRows().constData(), storage) << "a check box changed copies nothing";
    LawResultRow late;
    // The late row has the same kana order as the row with id count / 2, and its id -1 is found
    // nowhere else, so its place among equals can be checked.
    late.horeId = -1;
    late.kanaOrder = qint32(count / 2);
    pane.appendResultRows({ late });
    const QList<LawResultRow> &now = pane.resultRows();
    // The late row is added at the end, so id 0 in the last place shows that it has been moved
    // into the order and that the sort is not merely half done.
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return now.first().horeId == count - 1 && now.last().horeId == 0; }, 10000));
    ASSERT_EQ(now.size(), count + 1);
    // In descending order count - 1 - k rows stand before the one with kana order k. With 11 rows
    // and k = 5 these are 10 down to 6, so the row is at place 5 and the late one at 6.
    const qsizetype place = count - 1 - count / 2;
    EXPECT_EQ(now.at(place).horeId, count / 2);
    EXPECT_EQ(now.at(place + 1).horeId, -1)
        << "a row that arrived meanwhile takes its place, after the row of its equal name";
    QList<qint64> checked;
    for (const LawResultRow &row : now) {
        if (row.checked)
            checked.append(row.horeId);
    }
    EXPECT_EQ(checked, QList<qint64> { 2 }) << "the check box set meanwhile stays on its row";
}

// Rows that arrive in chunks after a header click, in a small table and in a large one, take
// their places in the order the header shows.
TEST(HeaderSort, RowsThatArriveAfterAClickTakeTheirPlaceInItsOrder)
{
    const StatesGuard keep;
    for (const qsizetype first : { qsizetype(500), KXLawDocumentSearch::OffThreadSortRows + 10 }) {
        // Each round starts from the plain state, so its single click means descending, as the
        // check below expects.
        columnStatusPubDate = ColumnState::Shown;
        CountingPane pane;
        pane.manageTableColumn(0xF);
        pane.readColumnInfoKey("HeaderSortTestUnsaved");
        pane.setResultRows(syntheticRows(first));
        pane.headerClicked(columnIndexOf(pane, u"pubDate"));
        qsizetype total = first;
        for (int chunk = 0; chunk < 10; ++chunk) {
            // The ids go on from the total so far, so they rise in the order of arrival. The order
            // check then also shows that a late row stands behind earlier rows of its date.
            pane.appendResultRows(syntheticRows(2000, total));
            total += 2000;
            // Lets finished sorts deliver their result between the chunks, so rows arrive both
            // while a sort runs and after one has ended.
            QCoreApplication::processEvents();
        }
        // Both conditions are needed: between two steps no sort may be running although the last
        // rows are not in place yet.
        EXPECT_TRUE(QTest::qWaitFor(
            [&] { return !pane.isSortingRows() && inPubDateOrder(pane.resultRows(), true); },
            20000))
            << first;
        EXPECT_EQ(pane.resultRows().size(), total);
    }
}

// The record a viewer, preview or folder copy takes: a provision row carries where it points
// into its law and the keyword, a law row only the law.
TEST(ResultRows, TheRecordOfARowCarriesTheKeysOfItsSearch)
{
    for (const bool provision : { false, true }) {
        LawResultRow row;
        row.horeId = 7;
        row.recId = 70;
        row.horeType = 4;
        row.kanaOrder = 3;
        row.checked = true;
        row.provision = provision;
        row.pubDesc = QStringLiteral("desc");
        row.pubDate = QStringLiteral("2001-02-03");
        row.titleNo = QStringLiteral("t1");
        row.anchor = QStringLiteral("a1");
        row.keyword = QStringLiteral("word");
        const QVariantMap record = lawRowRecord(row);
        EXPECT_EQ(record.value(HORE_ID).toLongLong(), 7);
        EXPECT_EQ(record.value(CLMN_TYPE).toUInt(), 4u);
        EXPECT_EQ(record.value(KANA_ORDER).toInt(), 3);
        EXPECT_TRUE(record.value(HORE_CHECK).toBool());
        EXPECT_EQ(record.value(PUB_DESC).toString(), u"desc");
        EXPECT_EQ(record.value(PUB_DATE).toString(), u"2001-02-03");
        // The last date was never set on the row, yet its key must be in the record, so readers
        // find it for both kinds of row.
        EXPECT_TRUE(record.contains(LAST_DATE));
        for (const QString &key : { REC_ID, TITLE_NO, ANCHOR, KEY_WORD })
            EXPECT_EQ(record.contains(key), provision) << qPrintable(key);
        // The way back has to tell the two kinds apart from the record alone. Comparing the
        // records made before and after shows that no key is lost and that a law row gains none.
        const LawResultRow back = lawRowOfRecord(record);
        EXPECT_EQ(lawRowRecord(back), record) << provision;
    }
}

TEST(HeaderSort, EmptyResultSortsNothing)
{
    const StatesGuard keep;
    columnStatusPubDate = ColumnState::Shown;
    CountingPane pane;
    pane.manageTableColumn(0xF);
    pane.readColumnInfoKey("HeaderSortTestUnsaved");
    // On a filled table this click would move the state to descending. With no rows even the state
    // must stay as it was.
    pane.headerClicked(2);
    EXPECT_EQ(columnStatusPubDate.load(), ColumnState::Shown);
}

// A pane shown as a window of its own and deleted with rows in its table: the table and its
// model go while the columns they read are whole.
TEST(PaneLifetime, AShownTopLevelPaneWithRowsIsDeletedCleanly)
{
    const StatesGuard keep;
    columnStatusHoreName = ColumnState::Shown;
    columnStatusPubDate = ColumnState::Shown;
    auto pane = std::make_unique<CountingPane>();
    pane->manageTableColumn(0xF);
    pane->readColumnInfoKey("PaneLifetimeTestUnsaved");
    pane->setResultArray({ { { HORE_ID, 1 }, { PUB_DATE, "2001-01-01" }, { CLMN_TYPE, 4 } },
                           { { HORE_ID, 2 }, { PUB_DATE, "1999-01-01" }, { CLMN_TYPE, 1 } } });
    pane->resize(600, 400);
    pane->show();
    // Waits until the window is really on screen, so the table has its rows in use when the pane
    // is deleted.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(pane.get()));
    pane->resultTable()->selectRow(1);
    QTest::qWait(20);
    // Deletes the pane while it is shown and has a selected row. The wait after it runs events
    // still queued, so a late access to the deleted table would come up inside this test.
    pane.reset();
    QTest::qWait(20);
}

} // namespace
} // namespace jurnith
