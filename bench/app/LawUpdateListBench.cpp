// The law-data update window with a long server list (2,000, 8,000 and 16,000 entries, about
// 0.5, 2 and 4 MB, from a server on the loopback): the window opened, the list fetched, read,
// merged into a local list of 500 entries and the table painted at its top and its bottom. The
// counters give the longest pause of the window's thread (a 5 ms timer's largest gap), the rows
// shown and whether the list was taken (a list past the window's bound is refused).
#include "update/KXLawHoreUpdateController.h"
#include "update/KXLawUpdateCheck.h"
#include "update/PropertyList.h"

#include "LoopbackServer.h"
#include "SyntheticLibrary.h"

#include <benchmark/benchmark.h>

#include <QElapsedTimer>
#include <QSignalSpy>
#include <QTableView>
#include <QTemporaryDir>

using namespace jurnith;

namespace {

constexpr int LocalEntries = 500;

QVariantMap entry(const QString &title, const QString &base)
{
    return { { "hore title", title },
             { "hore URL", base + "/hore.zip" },
             { "kanpo URL", base + "/kanpo.zip" },
             { "detail URL", "https://example.invalid/" + title } };
}

void BM_LawUpdateList(benchmark::State &state)
{
    const int count = int(state.range(0));
    test::LoopbackServer server;
    QVariantList served;
    for (int n = 0; n < count; ++n)
        served.append(entry(QStringLiteral("法令データ更新 %1").arg(n), server.base()));
    const QByteArray list = PropertyList::serialize(served).value();
    server.answer(PathLawUpdater, list);
    const bench::ScopedSetting baseUrl(QStringLiteral("BaseURL"), server.base());

    double worst = 0;
    for (auto _ : state) {
        QTemporaryDir library;
        QVariantList local;
        // Half the local entries are also on the server.
        for (int n = 0; n < LocalEntries; ++n)
            local.append(QVariantMap {
                { "hore title", QStringLiteral("法令データ更新 %1").arg(n * 2 - LocalEntries) },
                { "Status", n == 0 } });
        PropertyList::write(library.filePath("lawUpdater.plist"), local);

        bench::StallMeter stall(5);
        QElapsedTimer clock;
        clock.start();
        stall.start();
        KXLawHoreUpdateController controller(
            KXLawHoreUpdateController::defaultTargets(library.path()));
        QSignalSpy loaded(&controller, &KXLawHoreUpdateController::listLoaded);
        controller.orderFront();
        if (!loaded.wait(60000)) {
            state.SkipWithError("the list was not loaded");
            break;
        }
        auto *table = controller.updateWindow()->findChild<QTableView *>();
        controller.updateWindow()->repaint();
        table->scrollToBottom();
        table->viewport()->repaint();
        // One more tick: what the paints queued has run.
        const qint64 seen = stall.ticks();
        bench::waitFor([&] { return stall.ticks() > seen; }, 50);
        worst = qMax(worst, stall.stop());
        state.SetIterationTime(double(clock.elapsed()) / 1000.0);
        state.counters["longest_stall_ms"] = worst;
        state.counters["rows"] = double(table->model()->rowCount());
        state.counters["taken"] = controller.noticeText().isEmpty() ? 1 : 0;
        state.counters["list_MB"] = double(list.size()) / 1048576.0;
    }
}
BENCHMARK(BM_LawUpdateList)
    ->Arg(2000)
    ->Arg(8000)
    ->Arg(16000)
    ->Iterations(3)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    return bench::runWithOwnSettings(argc, argv);
}
