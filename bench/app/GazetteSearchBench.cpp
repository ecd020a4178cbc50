// The gazette search through its pane on the synthetic library's large gazette: a whole search,
// and a search cancelled while it runs, timed from the cancel until its worker ended.
#include "SyntheticLibrary.h"
#include "db/LawKanpouSql.h"
#include "panes/lists/KXLawDocumentKanpou.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QLineEdit>
#include <QThread>

#include <chrono>
#include <string>
#include <thread>

using namespace jurnith;

namespace {

// A word in every record (a row per record), and one in none (one long step over the table).
const char *const kQueries[] = { "届出", "存在しない語句" };

// The pane over the synthetic gazette, with the query of the run in its field.
struct GazettePane
{
    LawKanpouSql sql;
    KXLawDocumentKanpou pane;

    bool open(benchmark::State &state)
    {
        const std::string path = bench::syntheticFile("KanpouDB/hore_kanpou.db");
        if (path.empty()) {
            state.SkipWithError("JB_SYNTHETIC_DIR holds no synthetic library");
            return false;
        }
        if (!sql.initSQL(path)) {
            state.SkipWithError("the synthetic gazette does not open");
            return false;
        }
        pane.setKanpouSql(&sql);
        pane.queryField()->setText(QString::fromUtf8(kQueries[state.range(0)]));
        return true;
    }
};

void waitForTheEnd(KXLawDocumentKanpou &pane)
{
    QEventLoop loop;
    QObject::connect(&pane, &ListPagePane::searchFinished, &loop, &QEventLoop::quit);
    loop.exec();
}

void BM_GazetteSearchWhole(benchmark::State &state)
{
    GazettePane run;
    if (!run.open(state))
        return;
    KXLawDocumentKanpou &pane = run.pane;
    for (auto _ : state) {
        pane.actionFind();
        waitForTheEnd(pane);
    }
    state.counters["rows"] = double(pane.resultArray().size());
}
BENCHMARK(BM_GazetteSearchWhole)
    ->DenseRange(0, 1)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

// The time from the cancel, 30 ms into the search, until the worker has ended.
void BM_GazetteSearchCancelled(benchmark::State &state)
{
    GazettePane run;
    if (!run.open(state))
        return;
    KXLawDocumentKanpou &pane = run.pane;
    double longest = 0;
    for (auto _ : state) {
        pane.actionFind();
        std::this_thread::sleep_for(std::chrono::milliseconds(30));
        QElapsedTimer timer;
        timer.start();
        pane.actionFind();
        while (pane.runningThread())
            QThread::usleep(100);
        const double seconds = double(timer.nsecsElapsed()) / 1e9;
        state.SetIterationTime(seconds);
        longest = std::max(longest, seconds * 1000);
        waitForTheEnd(pane);
    }
    state.counters["longest_ms"] = longest;
    state.counters["rows_kept"] = double(pane.resultArray().size());
}
// Few iterations: each waits 30 ms before its cancel, and the cancel itself is short.
BENCHMARK(BM_GazetteSearchCancelled)
    ->DenseRange(0, 1)
    ->UseManualTime()
    ->Iterations(20)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

} // namespace

int main(int argc, char **argv)
{
    return bench::runOffscreen(argc, argv);
}
