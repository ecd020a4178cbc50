// A law opened while another program holds USER.db: the time the window is blocked from the
// viewer's creation (history entry, notes, bookmarks and markers, the page build) through the
// History list read of the menu update that follows, with the file free and held exclusively
// (rollback journal). Through the application's own viewer, history service and list store, on
// the largest law of the synthetic library.
#include "db/LawGlobals.h"
#include "db/LawUserDBSql.h"
#include "platform/LawRecordKeys.h"
#include "services/AppGlobals.h"
#include "services/AppServices.h"
#include "services/KXLawHistoryBookmarkController.h"
#include "services/UserListStore.h"
#include "viewer/KXLawDetailController.h"

#include "BenchServices.h"
#include "SetupSql.h"
#include "SyntheticLibrary.h"

#include <benchmark/benchmark.h>

#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QTemporaryDir>

#include <sqlite3.h>

#include <algorithm>
#include <memory>
#include <string>
#include <thread>

using namespace jurnith;

namespace {


// Argument: 0 the file free, 1 held by another connection's exclusive lock.
void BM_LawOpenedWithUserDbHeld(benchmark::State &state)
{
    const std::string base = bench::syntheticBase();
    if (base.empty()) {
        state.SkipWithError("JB_SYNTHETIC_DIR holds no synthetic library");
        return;
    }
    // The largest law; 0 without one.
    const qint64 law
        = bench::largestLaws(QFileInfo(QString::fromStdString(base)).path(), 1).value(0, 0);
    QTemporaryDir folder;
    const QString userPath = folder.filePath(QStringLiteral("USER.db"));
    if (law == 0 || !QFile::copy(QStringLiteral(":/USER.db"), userPath)
        || !QFile(userPath).setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner)) {
        state.SkipWithError("no law or no USER.db");
        return;
    }
    bench::SetupDb other(userPath.toStdString());
    other.exec("PRAGMA journal_mode = DELETE;");
    bench::BenchServices services;
    if (!other.ok() || !services.open(userPath.toStdString(), base)) {
        state.SkipWithError("USER.db or the law data not opened");
        return;
    }
    KXLawHistoryBookmarkController history;
    KXLawHistoryBookmarkController *const previous = gHistoryBookmarkController;
    gHistoryBookmarkController = &history;
    const bool held = state.range(0) == 1;
    double longest = 0;
    bool said = true;
    int page = 0;
    for (auto _ : state) {
        if (held)
            other.exec("BEGIN EXCLUSIVE;");
        QElapsedTimer timer;
        timer.start();
        auto viewer = KXLawDetailController::initWithDataInfo(
            { { HORE_ID, law } }, law, folder.filePath(QStringLiteral("page%1.html").arg(++page)));
        // The window's menu update after the tab opened reads the history list.
        services.userLists()->invalidate(UserListStore::UserList::History);
        services.userLists()->rows(UserListStore::UserList::History);
        const double milliseconds = double(timer.nsecsElapsed()) / 1e6;
        state.SetIterationTime(milliseconds / 1e3);
        longest = std::max(longest, milliseconds);
        said = said && viewer->userDataNotice()->isHidden() != held;
        if (held)
            other.exec("ROLLBACK;");
        viewer.reset();
        QCoreApplication::processEvents();
        // Each run meets the held file afresh, not within the pause the last one began.
        if (held)
            std::this_thread::sleep_for(LawUserDBSql::BusyPause);
    }
    gHistoryBookmarkController = previous;
    state.counters["blocked_ms"] = longest;
    state.counters["failure_said"] = said ? 1 : 0;
    if (!other.ok())
        state.SkipWithError(other.error().c_str());
}
BENCHMARK(BM_LawOpenedWithUserDbHeld)
    ->ArgName("held")
    ->DenseRange(0, 1)
    ->UseManualTime()
    ->Iterations(5)
    ->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    // The viewer starts the web engine.
    return bench::runOffscreenWithOwnSettings(argc, argv, [] {
        // The laws' own databases, as the application's start sets them.
        if (const std::string base = bench::syntheticBase(); !base.empty())
            gHoreDbPath = QFileInfo(QString::fromStdString(base)).path().toStdString();
    });
}
