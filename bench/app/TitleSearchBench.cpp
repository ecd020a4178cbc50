// The title search end to end through the pane's worker on the synthetic library, beside the bare
// statement: query in, sorted rows handed to the main thread.
#include "db/LawSearchRows.h"
#include "db/LawSql.h"
#include "panes/common/ColumnStatus.h"
#include "panes/search/KXLawDocumentTitle.h"

#include "SyntheticLibrary.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QEventLoop>
#include <QFileInfo>
#include <QTimer>

#include <cstdlib>
#include <string>
#include <vector>

using namespace jurnith;
using jurnith::bench::syntheticBase;

namespace {

// The queries of the runs: no words (every law), one common word, two words.
const char *const kQueries[] = { "", "整備", "整備 関する" };

// Each timed run starts one search and spins a local event loop until the pane reports its row
// count, so the span covers the worker's query, its sort and the hand-over to this thread. The
// library and the pane are set up once, outside the timing.
void BM_TitleSearchThroughThePane(benchmark::State &state)
{
    const std::string path = syntheticBase();
    if (path.empty()) {
        state.SkipWithError("JB_SYNTHETIC_DIR holds no synthetic library");
        return;
    }
    LawSql law;
    if (!law.initSQL(path)) {
        state.SkipWithError("the synthetic library does not open");
        return;
    }
    // Sorted by descending publication date, so the worker's sort is part of the run.
    columnStatusPubDate = ColumnState::Descending;
    KXLawDocumentTitle pane;
    pane.setSearchSources(&law, nullptr);
    pane.manageTableColumn(0x1000000f);
    pane.readColumnInfoKey(QStringLiteral("TitleSearchBenchUnsaved"));
    // The argument indexes kQueries, so the DenseRange bounds of both benchmarks must follow the
    // array: 0 to 2 for its three entries.
    pane.queryFieldSetString(QString::fromUtf8(kQueries[state.range(0)]));
    int rows = 0;
    for (auto _ : state) {
        QEventLoop loop;
        // The loop is the connection's context object, so the connection ends with it. With a
        // longer-lived context, each run would leave one more slot behind, holding references to a
        // dead loop.
        QObject::connect(&pane, &KXLawDocumentTitle::searchFinished, &loop,
                         [&loop, &rows](int count) {
                             rows = count;
                             loop.quit();
                         });
        pane.searchHoreDB();
        loop.exec();
    }
    state.counters["rows"] = rows;
    // The column state is a global that outlives this function. The early returns above come
    // before it is changed, so they need no reset.
    columnStatusPubDate = ColumnState::Shown;
}
BENCHMARK(BM_TitleSearchThroughThePane)
    ->DenseRange(0, 2)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

void BM_TitleSearchBareStatement(benchmark::State &state)
{
    const std::string path = syntheticBase();
    if (path.empty()) {
        state.SkipWithError("JB_SYNTHETIC_DIR holds no synthetic library");
        return;
    }
    LawSql law;
    if (!law.initSQL(path)) {
        state.SkipWithError("the synthetic library does not open");
        return;
    }
    std::vector<std::string> words;
    for (const QString &word :
         QString::fromUtf8(kQueries[state.range(0)]).split(' ', Qt::SkipEmptyParts))
        words.push_back(word.toStdString());
    const std::vector<std::int32_t> categories { 0 };
    int rows = 0;
    for (auto _ : state) {
        // The guard is taken anew in each run and covers making, stepping and clearing the
        // statement, so its cost is part of the time.
        auto lock = law.guard();
        // Reset in each run, so the counter shows the rows of one search and not their sum.
        rows = 0;
        if (law.makeHoreSearchStatement_v2(words, true, false, 0, categories, 0xEA8F, {}, {}, {},
                                           {})) {
            LawSearchRow row;
            while (law.procHoreSearch_v2(row))
                ++rows;
        }
        law.clearHoreSearchStatement_v2();
    }
    state.counters["rows"] = rows;
}
BENCHMARK(BM_TitleSearchBareStatement)
    ->DenseRange(0, 2)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

} // namespace

int main(int argc, char **argv)
{
    return jurnith::bench::runOffscreen(argc, argv);
}
