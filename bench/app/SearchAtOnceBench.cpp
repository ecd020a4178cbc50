// Keyword searches of two windows at once and at the largest result the synthetic library gives
// (the whole text by provision for one character): each window's cancel-to-end time, the main
// thread's longest stall until the next search has started, the memory per row, and a header sort.
#include "db/LawSqlRenovate.h"
#include "panes/common/ColumnManager.h"
#include "panes/common/ColumnStatus.h"
#include "panes/search/KXLawDocumentKeyword.h"
#include "SyntheticLibrary.h"

#include <benchmark/benchmark.h>

#include <QAbstractButton>
#include <QButtonGroup>
#include <QElapsedTimer>

#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <memory>

using namespace jurnith;

namespace {

// The character of the largest result: nearly every provision of the synthetic library holds it.
QString largestWord()
{
    const char *word = std::getenv("JB_BENCH_LARGEST_WORD");
    return QString::fromUtf8(word && *word ? word : "第");
}

// The app-wide objects both windows share.
struct SharedObjects
{
    bool open(benchmark::State &state)
    {
        const bench::KeywordLibrary library = bench::syntheticKeywordLibrary();
        if (library.horejo.empty() || !horejyo.initSQL(library.horejo)
            || !search.initSQL(library.search)) {
            state.SkipWithError("JB_SYNTHETIC_DIR holds no synthetic library");
            return false;
        }
        return true;
    }
    LawSqlRenovate horejyo;
    LawSqlRenovate search;
};

// One window's keyword pane on the shared objects: the whole text, by provision.
std::unique_ptr<KXLawDocumentKeyword> wholeTextPane(SharedObjects &shared)
{
    auto pane = std::make_unique<KXLawDocumentKeyword>();
    pane->setSearchSources(&shared.horejyo, &shared.search, nullptr);
    pane->manageTableColumn(0x1000001f);
    pane->readColumnInfoKey(QStringLiteral("SearchAtOnceBenchUnsaved"));
    pane->targetRadio()->button(TargetWholeText)->setChecked(true);
    pane->actionTargetRadio();
    pane->unitRadio()->button(UnitByProvision)->setChecked(true);
    pane->queryFieldSetString(QString());
    pane->actionUnitRadio();
    pane->queryFieldSetString(largestWord());
    return pane;
}

// A whole-text pane and whether its last search has ended (run to its end or cancelled).
struct WatchedPane
{
    explicit WatchedPane(SharedObjects &shared)
        : pane(wholeTextPane(shared))
    {
        QObject::connect(pane.get(), &KXLawDocumentKeyword::searchFinished, pane.get(),
                         [this] { ended = true; });
    }
    WatchedPane(const WatchedPane &) = delete;
    WatchedPane &operator=(const WatchedPane &) = delete;

    // Starts a search and runs the event loop until it has ended.
    void searchToEnd()
    {
        ended = false;
        pane->searchHoreTerm();
        bench::waitFor([this] { return ended; });
    }
    // The same, answering how much the resident memory grew meanwhile.
    double searchToEndGrowth();

    std::unique_ptr<KXLawDocumentKeyword> pane;
    bool ended = false;
};

// The column of the publication dates.
int pubDateColumn(KXLawDocumentKeyword &pane)
{
    int column = 0;
    while (pane.columns().columnAt(column)
           && pane.columns().columnAt(column)->identifier != u"pubDate")
        ++column;
    return column;
}

// The resident memory of the process; meaningful as a difference in a fresh process, before the
// allocator keeps freed pages.
double residentBytes()
{
    std::ifstream statm("/proc/self/statm");
    long size = 0;
    long resident = 0;
    statm >> size >> resident;
    return double(resident) * double(sysconf(_SC_PAGESIZE));
}

double WatchedPane::searchToEndGrowth()
{
    const double before = residentBytes();
    searchToEnd();
    return residentBytes() - before;
}

// Both windows search at once; each is cancelled once it has rows on screen, one after the other.
void BM_TwoWindowsCancelToEnd(benchmark::State &state)
{
    SharedObjects shared;
    if (!shared.open(state))
        return;
    double cancelA = 0;
    double cancelB = 0;
    double longestCancel = 0;
    for (auto _ : state) {
        WatchedPane a(shared);
        WatchedPane b(shared);
        a.pane->searchHoreTerm();
        b.pane->searchHoreTerm();
        bench::waitFor([&] {
            return a.pane->resultRowCount() > 1000 && b.pane->resultRowCount() > 1000;
        });
        QElapsedTimer clock;
        clock.start();
        b.pane->searchHoreTerm();
        bench::waitFor([&] { return b.ended; });
        const double b_ms = double(clock.nsecsElapsed()) / 1e6;
        clock.restart();
        a.pane->searchHoreTerm();
        bench::waitFor([&] { return a.ended; });
        const double a_ms = double(clock.nsecsElapsed()) / 1e6;
        cancelA += a_ms;
        cancelB += b_ms;
        longestCancel = std::max({ longestCancel, a_ms, b_ms });
    }
    state.counters["cancel_b_ms"] = benchmark::Counter(cancelB, benchmark::Counter::kAvgIterations);
    state.counters["cancel_a_ms"] = benchmark::Counter(cancelA, benchmark::Counter::kAvgIterations);
    state.counters["longest_cancel_ms"] = longestCancel;
}
BENCHMARK(BM_TwoWindowsCancelToEnd)->Unit(benchmark::kMillisecond)->Iterations(5);

// The largest result to its end, then: the memory it holds per row, a header sort (the click's
// own time and the longest stall until the rows are in order) and the next search's start.
void BM_LargestResultThenNextSearch(benchmark::State &state)
{
    SharedObjects shared;
    if (!shared.open(state))
        return;
    bench::StallMeter stall;
    double rows = 0;
    double bytesPerRow = 0;
    double sortClickMs = 0;
    double sortStallMs = 0;
    double sortWallMs = 0;
    double nextStartMs = 0;
    double nextStallMs = 0;
    for (auto _ : state) {
        WatchedPane watched(shared);
        KXLawDocumentKeyword *const pane = watched.pane.get();
        const double grown = watched.searchToEndGrowth();
        rows = pane->resultRowCount();
        // The first run alone: later ones reuse the pages the first one freed.
        if (bytesPerRow == 0)
            bytesPerRow = grown / std::max(1.0, rows);

        // The publication date column, descending.
        const int pubDate = pubDateColumn(*pane);
        const QString firstBefore = pane->resultRows().first().pubDate;
        stall.start();
        QElapsedTimer clock;
        clock.start();
        pane->headerClicked(pubDate);
        sortClickMs = double(clock.nsecsElapsed()) / 1e6;
        bench::waitFor([&] { return pane->resultRows().first().pubDate != firstBefore; });
        sortWallMs = double(clock.nsecsElapsed()) / 1e6;
        QCoreApplication::processEvents();
        sortStallMs = stall.stop();

        watched.ended = false;
        stall.start();
        clock.restart();
        pane->searchHoreTerm();
        nextStartMs = double(clock.nsecsElapsed()) / 1e6;
        // Let the freeing of the old rows and the first hand-overs run beside the timer.
        bench::waitFor([&] { return pane->resultRowCount() > 1000; });
        nextStallMs = stall.stop();
        pane->searchHoreTerm();
        bench::waitFor([&] { return watched.ended; });
    }
    state.counters["rows"] = rows;
    state.counters["bytes_per_row"] = bytesPerRow;
    state.counters["sort_click_ms"] = sortClickMs;
    state.counters["sort_wall_ms"] = sortWallMs;
    state.counters["sort_longest_stall_ms"] = sortStallMs;
    state.counters["next_search_start_ms"] = nextStartMs;
    state.counters["next_search_longest_stall_ms"] = nextStallMs;
}
BENCHMARK(BM_LargestResultThenNextSearch)->Unit(benchmark::kMillisecond)->Iterations(3);

// The largest result to its end, then 50 header clicks on it, 10 ms apart (each new one stops
// the sort that runs), with a hand-over of 2,000 rows and a check box changed while the first
// sort runs: the peak memory growth beside what the rows hold, the longest main-thread stall,
// the hand-over's and the check box's own time, and the time until the rows are in order.
void BM_FiftyHeaderClicks(benchmark::State &state)
{
    SharedObjects shared;
    if (!shared.open(state))
        return;
    bench::StallMeter stall;
    double rows = 0;
    double rowsBytes = 0;
    double peakGrowth = 0;
    double longestStall = 0;
    double handOverMs = 0;
    double checkMs = 0;
    double orderedMs = 0;
    int mostKeyArrays = 0;
    for (auto _ : state) {
        WatchedPane watched(shared);
        KXLawDocumentKeyword *const pane = watched.pane.get();
        const double grown = watched.searchToEndGrowth();
        rows = pane->resultRowCount();
        if (rowsBytes == 0)
            rowsBytes = grown;
        // A hand-over as a running search gives it, from rows of the result.
        const QList<LawResultRow> chunk = pane->resultRows().mid(0, 2000);
        const int pubDate = pubDateColumn(*pane);

        bench::resetPeakResident();
        const double base = residentBytes();
        stall.start();
        QElapsedTimer clock;
        clock.start();
        for (int click = 0; click < 50; ++click) {
            pane->headerClicked(pubDate);
            mostKeyArrays = std::max(mostKeyArrays, pane->sortKeyArraysAlive());
            if (click == 0) {
                QElapsedTimer own;
                own.start();
                pane->appendResultRows(chunk);
                handOverMs = double(own.nsecsElapsed()) / 1e6;
                own.restart();
                pane->setResultCell(5, QStringLiteral("horeCheck"), true);
                checkMs = double(own.nsecsElapsed()) / 1e6;
            }
            QElapsedTimer gap;
            gap.start();
            bench::waitFor([&] {
                mostKeyArrays = std::max(mostKeyArrays, pane->sortKeyArraysAlive());
                return gap.elapsed() >= 10;
            });
        }
        bench::waitFor([&] {
            mostKeyArrays = std::max(mostKeyArrays, pane->sortKeyArraysAlive());
            return !pane->isSortingRows();
        });
        orderedMs = double(clock.nsecsElapsed()) / 1e6;
        QCoreApplication::processEvents();
        longestStall = std::max(longestStall, stall.stop());
        peakGrowth = std::max(peakGrowth, double(bench::statusKilobytes("VmHWM")) * 1024.0 - base);
    }
    state.counters["rows"] = rows;
    state.counters["rows_resident_mb"] = rowsBytes / 1e6;
    state.counters["peak_growth_mb"] = peakGrowth / 1e6;
    state.counters["longest_stall_ms"] = longestStall;
    state.counters["handover_2000_ms"] = handOverMs;
    state.counters["check_box_ms"] = checkMs;
    state.counters["clicks_to_order_ms"] = orderedMs;
    state.counters["most_key_arrays"] = mostKeyArrays;
}
BENCHMARK(BM_FiftyHeaderClicks)->Unit(benchmark::kMillisecond)->Iterations(3);

// The largest result searched while the header shows a sort, so that its hand-overs take their
// places as they arrive: the longest main-thread stall of the search and how long after its end
// the last rows are in order.
void BM_SearchWithASortShown(benchmark::State &state)
{
    SharedObjects shared;
    if (!shared.open(state))
        return;
    bench::StallMeter stall;
    double rows = 0;
    double longestStall = 0;
    double searchMs = 0;
    double orderedAfterEndMs = 0;
    for (auto _ : state) {
        WatchedPane watched(shared);
        KXLawDocumentKeyword *const pane = watched.pane.get();
        // A first result, sorted by its publication dates (descending).
        pane->searchHoreTerm();
        bench::waitFor([&] { return pane->resultRowCount() > 100; });
        const int pubDate = pubDateColumn(*pane);
        // The state is shared by every pane: each run starts from an unsorted column.
        columnStatusPubDate.store(ColumnState::Shown);
        pane->headerClicked(pubDate);
        bench::waitFor([&] { return watched.ended; });
        bench::waitFor([&] { return !pane->isSortingRows(); });

        stall.start();
        QElapsedTimer clock;
        clock.start();
        watched.searchToEnd();
        searchMs = std::max(searchMs, double(clock.nsecsElapsed()) / 1e6);
        clock.restart();
        const auto inOrder = [pane] {
            const QList<LawResultRow> &now = pane->resultRows();
            for (qsizetype i = 1; i < now.size(); ++i) {
                if (now.at(i - 1).pubDate < now.at(i).pubDate)
                    return false;
            }
            return true;
        };
        if (!bench::waitFor([&] { return !pane->isSortingRows() && inOrder(); })) {
            state.SkipWithError("the rows did not come into order");
            return;
        }
        orderedAfterEndMs = std::max(orderedAfterEndMs, double(clock.nsecsElapsed()) / 1e6);
        longestStall = std::max(longestStall, stall.stop());
        rows = pane->resultRowCount();
    }
    state.counters["rows"] = rows;
    state.counters["search_ms"] = searchMs;
    state.counters["ordered_after_end_ms"] = orderedAfterEndMs;
    state.counters["longest_stall_ms"] = longestStall;
}
BENCHMARK(BM_SearchWithASortShown)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace

int main(int argc, char **argv)
{
    return bench::runOffscreen(argc, argv);
}
