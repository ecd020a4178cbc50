// Window start on the synthetic library: a window that reopens the five largest laws as saved tabs,
// beside one that reopens none, each constructed, shown and painted once.
#include "db/LawGlobals.h"
#include "document/KXLawDocument.h"
#include "platform/UserDefaults.h"

#include "SyntheticLibrary.h"

#include <benchmark/benchmark.h>

#include <QElapsedTimer>
#include <QFileInfo>
#include <QSettings>
#include <QTabWidget>

#include <cstdlib>
#include <memory>

using namespace jurnith;

namespace {

QString syntheticFolder()
{
    const char *folder = std::getenv("JB_SYNTHETIC_DIR");
    if (!folder || !QFileInfo::exists(QString::fromUtf8(folder) + "/HoreDB/hore_base.db"))
        return {};
    return QString::fromUtf8(folder);
}

// Arguments: 0 no saved tabs, 1 the five largest laws saved, 2 the same with every saved tab's
// page built before the window shows (what a start without the deferred build would cost).
void BM_WindowStart(benchmark::State &state)
{
    const QString folder = syntheticFolder();
    if (folder.isEmpty()) {
        state.SkipWithError("JB_SYNTHETIC_DIR holds no synthetic library");
        return;
    }
    const QList<qint64> saved
        = state.range(0) ? bench::largestLaws(folder + "/HoreDB", 5) : QList<qint64>();
    for (auto _ : state) {
        UserDefaults defaults;
        defaults.setIntegerList(QStringLiteral("TabSaved"), saved);
        defaults.synchronize();
        QElapsedTimer timer;
        timer.start();
        auto window = std::make_unique<KXLawDocument>();
        if (state.range(0) == 2) {
            for (int index = 1; index < window->searchDetailTabView()->count(); ++index)
                window->buildSavedTab(index);
        }
        window->show();
        window->repaint();
        state.SetIterationTime(double(timer.nsecsElapsed()) / 1e9);
        state.counters["tabs"] = window->searchDetailTabView()->count() - 1;
        window.reset();
        // The pages of the tabs selected at start are left to build after the window shows:
        // they belong to the next run's time no more than to this one's.
        QCoreApplication::processEvents();
    }
}
BENCHMARK(BM_WindowStart)
    ->ArgName("saved")
    ->DenseRange(0, 2)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(5)
    ->Repetitions(9)
    ->ReportAggregatesOnly(true);

} // namespace

int main(int argc, char **argv)
{
    // The law data is the synthetic library; the built tabs start the web engine.
    return bench::runOffscreenWithOwnSettings(argc, argv, [] {
        if (const QString folder = syntheticFolder(); !folder.isEmpty()) {
            QSettings(QSettings::IniFormat, QSettings::UserScope, "Kestrion", "JurnithBrowser")
                .setValue("HoreDB", folder + "/HoreDB");
            // The laws' own databases, as the application's start sets them.
            gHoreDbPath = (folder + "/HoreDB").toStdString();
        }
    });
}
