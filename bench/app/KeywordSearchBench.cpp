// The keyword whole-text search end to end through the pane on the synthetic library, beside the
// bare statements: the time to the first rows on screen, the whole search, and a cancel.
#include "db/LawSqlRenovate.h"
#include "panes/search/KXLawDocumentKeyword.h"
#include "SyntheticLibrary.h"

#include <benchmark/benchmark.h>

#include <QAbstractButton>
#include <QApplication>
#include <QButtonGroup>
#include <QElapsedTimer>
#include <QEventLoop>

#include <cstdlib>
#include <string>
#include <vector>

using namespace jurnith;

namespace {

// An environment variable that is set but empty counts as unset, so the search never runs with an
// empty word from here.
std::string benchWord()
{
    const char *word = std::getenv("JB_BENCH_WORD");
    return word && *word ? word : "届出";
}

// The pane and its two query objects, set for the whole text by the unit of the run.
class PaneRun
{
public:
    // On false the run is already marked as skipped and the pane is only partly set up, so the
    // caller must return before its timing loop.
    bool open(benchmark::State &state, int unit)
    {
        const bench::KeywordLibrary library = bench::syntheticKeywordLibrary();
        if (library.horejo.empty()) {
            state.SkipWithError("JB_SYNTHETIC_DIR holds no synthetic library");
            return false;
        }
        if (!horejyo.initSQL(library.horejo) || !search.initSQL(library.search)) {
            state.SkipWithError("the synthetic library does not open");
            return false;
        }
        // The pane is handed plain pointers to the two members, so both databases are opened
        // first.
        pane.setSearchSources(&horejyo, &search, nullptr);
        pane.manageTableColumn(0x1000001f);
        pane.readColumnInfoKey(QStringLiteral("KeywordSearchBenchUnsaved"));
        // Checking a button from code emits no clicked signal, so the action for each choice is
        // called directly after it.
        pane.targetRadio()->button(3)->setChecked(true);
        pane.actionTargetRadio();
        pane.unitRadio()->button(unit)->setChecked(true);
        pane.queryFieldSetString(QString());
        // With an empty query the unit choice starts nothing.
        pane.actionUnitRadio();
        pane.queryFieldSetString(QString::fromStdString(benchWord()));
        return true;
    }

    // Members are destroyed in reverse order, so the pane goes before the two query objects it was
    // given. Keep it declared last.
    LawSqlRenovate horejyo;
    LawSqlRenovate search;
    KXLawDocumentKeyword pane;
};

void BM_KeywordWholeTextThroughThePane(benchmark::State &state)
{
    PaneRun run;
    if (!run.open(state, int(state.range(0))))
        return;
    double firstRowsMs = 0;
    int rows = 0;
    for (auto _ : state) {
        // The loop is also the context object of both connections, so they end with the iteration
        // and handlers do not pile up on the reused pane.
        QEventLoop loop;
        QElapsedTimer clock;
        bool first = true;
        // Connected before the search starts, so that no early signal is missed. Only the first
        // batch of rows adds to the sum; later ones find the flag cleared.
        QObject::connect(&run.pane, &KXLawDocumentKeyword::rowsHandedOver, &loop, [&](int) {
            if (first)
                firstRowsMs += double(clock.nsecsElapsed()) / 1e6;
            first = false;
        });
        QObject::connect(&run.pane, &KXLawDocumentKeyword::searchFinished, &loop, [&](int count) {
            rows = count;
            loop.quit();
        });
        clock.start();
        run.pane.searchHoreTerm();
        loop.exec();
    }
    // The sum is divided by the number of iterations: first rows after 12, 10 and 14 ms add up to
    // 36 and are reported as 12.
    state.counters["first_rows_ms"]
        = benchmark::Counter(firstRowsMs, benchmark::Counter::kAvgIterations);
    state.counters["rows"] = rows;
}
BENCHMARK(BM_KeywordWholeTextThroughThePane)
    ->Arg(1)
    ->Arg(2)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

// The statements the worker runs, alone: ten slices, the law details of every row.
void BM_KeywordWholeTextBareStatements(benchmark::State &state)
{
    const bench::KeywordLibrary library = bench::syntheticKeywordLibrary();
    LawSqlRenovate horejyo;
    LawSqlRenovate search;
    if (library.horejo.empty() || !horejyo.initSQL(library.horejo)
        || !search.initSQL(library.search)) {
        state.SkipWithError("JB_SYNTHETIC_DIR holds no synthetic library");
        return;
    }
    // Argument 1 reads the search database up to the highest t_hore rowid, argument 2 the other
    // database with its own bound. The law details come from horejyo in both cases.
    const bool grouped = state.range(0) == 1;
    LawSqlRenovate &sql = grouped ? search : horejyo;
    const std::vector<std::string> words { benchWord() };
    const std::int32_t categories[] = { 0 };
    int rows = 0;
    for (auto _ : state) {
        // Reset in each pass, so the counter holds the rows of one pass and not a total.
        rows = 0;
        horejyo.makeHoreInfo();
        // Held until the end of the pass, over all slices and the clearing of the law details.
        auto lock = sql.guard();
        const auto bounds = LawSqlRenovate::sliceBounds(grouped ? sql.maxRowidFromTHore()
                                                                : sql.maxRowidFromTHorejo());
        // Neighbouring slices share a bound, so there must be one bound more than slices: with
        // ten, the last slice reads bounds[9] and bounds[10].
        for (std::size_t k = 0; k < LawSqlRenovate::SliceCount; ++k) {
            if (sql.makeZenjyoEither(words, 0, categories, 0xEA8F, {}, {}, {}, {}, grouped,
                                     bounds[k], bounds[k + 1])) {
                KeywordHit hit;
                KeywordHoreInfo info;
                while (sql.procZenjyoEither(hit)) {
                    // A hit without law details is not counted.
                    if (horejyo.procHoreInfo(hit.horeId, info))
                        ++rows;
                }
            }
            // Runs for every slice, also when its statement could not be made.
            sql.clearZenjyoEither();
        }
        horejyo.clearHoreInfo();
    }
    state.counters["rows"] = rows;
}
BENCHMARK(BM_KeywordWholeTextBareStatements)
    ->Arg(1)
    ->Arg(2)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

// From the Cancel (the second request, at once after the start, while the first slice's scan
// runs) until the worker has ended and the pane shows Search again.
void BM_KeywordCancelUntilTheWorkerEnded(benchmark::State &state)
{
    PaneRun run;
    if (!run.open(state, int(state.range(0))))
        return;
    for (auto _ : state) {
        QEventLoop loop;
        QElapsedTimer clock;
        QObject::connect(&run.pane, &KXLawDocumentKeyword::searchFinished, &loop,
                         [&] { loop.quit(); });
        run.pane.searchHoreTerm();
        // Started between the two requests, so the cost of starting the search stays out of the
        // measured time.
        clock.start();
        run.pane.searchHoreTerm();
        loop.exec();
        // Manual time is given in seconds: 2,500,000 ns become 0.0025, shown as 2.5 ms.
        state.SetIterationTime(double(clock.nsecsElapsed()) / 1e9);
    }
}
BENCHMARK(BM_KeywordCancelUntilTheWorkerEnded)
    ->Arg(1)
    ->Arg(2)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

} // namespace

int main(int argc, char **argv)
{
    // Must come before the QApplication, which picks its platform plugin when constructed.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
