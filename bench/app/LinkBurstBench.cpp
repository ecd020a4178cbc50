// A burst of link requests from another application, naming 300 different laws of the synthetic
// library, through the application controller and its window: the longest stall of the GUI
// thread from the first request until the burst's tabs are open and its sheet shows, the tabs
// opened and the growth of the resident memory.
#include "app/ExternalRequestQueue.h"
#include "app/KXLawAppController.h"
#include "document/KXLawDocument.h"
#include "document/LinkBurstOpener.h"
#include "platform/UserDefaults.h"

#include "BenchServices.h"
#include "SetupSql.h"
#include "SyntheticLibrary.h"

#include <benchmark/benchmark.h>

#include <QElapsedTimer>
#include <QMessageBox>
#include <QTabWidget>

#include <sqlite3.h>

#include <algorithm>
#include <cstdlib>
#include <string>

using namespace jurnith;

namespace {

constexpr int Laws = 300;


bool sheetShows(KXLawDocument &window)
{
    const QList<QMessageBox *> boxes = window.findChildren<QMessageBox *>();
    return std::any_of(boxes.begin(), boxes.end(), [](QMessageBox *box) { return box->isVisible(); });
}

void BM_LinkBurst(benchmark::State &state)
{
    const std::string base = bench::syntheticBase();
    if (base.empty()) {
        state.SkipWithError("JB_SYNTHETIC_DIR holds no synthetic library");
        return;
    }
    std::string error;
    const std::vector<std::int64_t> laws = bench::lawIds(base, Laws, error);
    if (laws.size() < std::size_t(Laws)) {
        state.SkipWithError(("fewer laws than the burst names: " + error).c_str());
        return;
    }
    for (auto _ : state) {
        KXLawAppController controller;
        controller.setAlertPresenter([](const QString &, const QString &) {});
        controller.applicationWillFinishLaunching();
        controller.applicationDidFinishLaunching();
        KXLawDocument *window = KXLawDocument::documentForWindow(controller.newDocument());
        if (!window) {
            state.SkipWithError("no window");
            return;
        }
        QCoreApplication::processEvents();
        const qint64 before = bench::statusKilobytes("VmRSS");

        // Each request reaches the controller in an event of its own, as bus messages do.
        for (const qint64 law : laws) {
            const QString link = QStringLiteral("1:%1&1:1").arg(law);
            QMetaObject::invokeMethod(
                &controller, [&controller, link] { controller.linkFindDistributed(link); },
                Qt::QueuedConnection);
        }
        bench::StallMeter meter;
        QElapsedTimer elapsed;
        meter.start();
        elapsed.start();
        const bool ended = bench::waitFor(
            [window] {
                return window->searchDetailTabView()->count() > 1
                    && !window->requestedLinks().isOpening() && sheetShows(*window);
            },
            120'000);
        const double stall = meter.stop();
        state.SetIterationTime(double(elapsed.nsecsElapsed()) / 1e9);
        if (!ended) {
            state.SkipWithError("the burst's tabs did not open");
            return;
        }
        state.counters["max_stall_ms"] = stall;
        state.counters["tabs"] = window->searchDetailTabView()->count() - 1;
        state.counters["rss_growth_MB"] = double(bench::statusKilobytes("VmRSS") - before) / 1024.0;
        delete window;
        QCoreApplication::processEvents();
    }
}
BENCHMARK(BM_LinkBurst)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(3);

} // namespace

int main(int argc, char **argv)
{
    // The law data is the synthetic library; the law tabs start the web engine.
    return bench::runOffscreenWithOwnSettings(argc, argv, [] {
        if (const char *folder = std::getenv("JB_SYNTHETIC_DIR")) {
            UserDefaults defaults;
            defaults.setString(QStringLiteral("HoreDB"), QString::fromUtf8(folder) + "/HoreDB");
            // Each law in a tab of its own.
            defaults.setInteger(QStringLiteral("OpenMode"), 0);
            defaults.synchronize();
        }
    });
}
