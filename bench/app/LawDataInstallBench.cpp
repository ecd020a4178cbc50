// Installing a law-data update of about 500 MB from a server on the loopback: the two archives
// are downloaded, unpacked, checked and swapped in while the window's thread keeps running. The
// counters give the longest pause of that thread (a 5 ms timer's largest gap) and the growth of
// the resident memory at its peak over the state before. The second benchmark installs a small
// update over an old library of many files and clicks a second entry while the old library is
// removed: the longest pause of the window's thread over both installations.
#include "update/KXLawHoreUpdateController.h"
#include "update/PropertyList.h"
#include "update/KXLawUpdateCheck.h"
#include "update/LawDataHost.h"

#include "db/LawSchema.h"

#include "LoopbackServer.h"
#include "SyntheticLibrary.h"

#include <benchmark/benchmark.h>

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QRandomGenerator>
#include <QSignalSpy>
#include <QTemporaryDir>

#include <unistd.h>

using namespace jurnith;

namespace {

constexpr qint64 ArchiveBytes = qint64(500) * 1024 * 1024;
constexpr qint64 FileBytes = qint64(1) * 1024 * 1024;

bool zipFolder(const QString &folder, const QString &archive, const QString &entry)
{
    QProcess zip;
    zip.setWorkingDirectory(folder);
    zip.start(QStringLiteral("/usr/bin/zip"),
              { "-q", "-r", "-0", "-P", "bixo", archive, entry });
    return zip.waitForFinished(600000) && zip.exitCode() == 0;
}

// The law archive: hore_base.db and about 500 MB of law files that do not compress, as the
// images and per-law databases of a real library hardly do; and a small gazette archive.
bool makeArchives(const QString &work)
{
    const QString law = work + QStringLiteral("/law/HoreDB");
    const QString gazette = work + QStringLiteral("/gazette");
    if (!QDir().mkpath(law + "/image") || !QDir().mkpath(gazette)
        || !LawSchema::createDatabase((law + "/hore_base.db").toStdString(),
                                      LawSchema::Kind::HoreBase)
        || !LawSchema::createDatabase((gazette + "/hore_kanpou.db").toStdString(),
                                      LawSchema::Kind::Kanpou))
        return false;
    QByteArray block(FileBytes, Qt::Uninitialized);
    for (qint64 n = 0; n < ArchiveBytes / FileBytes; ++n) {
        QRandomGenerator::global()->fillRange(reinterpret_cast<quint32 *>(block.data()),
                                              block.size() / 4);
        QFile file(law + QStringLiteral("/image/%1.png").arg(n));
        if (!file.open(QIODevice::WriteOnly) || file.write(block) != block.size())
            return false;
    }
    return zipFolder(work + "/law", work + "/hore.zip", "HoreDB")
        && zipFolder(gazette, work + "/kanpo.zip", "hore_kanpou.db")
        && QDir(work + "/law").removeRecursively();
}

// The server gives the two archives made in work.
void serveArchives(test::LoopbackServer &server, const QTemporaryDir &work)
{
    test::LoopbackServer::Answer hore;
    hore.file = work.filePath("hore.zip");
    server.answer("/hore.zip", hore);
    test::LoopbackServer::Answer kanpo;
    kanpo.file = work.filePath("kanpo.zip");
    server.answer("/kanpo.zip", kanpo);
}

void BM_InstallLawData(benchmark::State &state)
{
    QTemporaryDir work;
    QTemporaryDir library;
    if (!makeArchives(work.path())) {
        state.SkipWithError("the archives could not be made");
        return;
    }
    test::LoopbackServer server;
    serveArchives(server, work);
    server.answer(PathLawUpdater,
                  PropertyList::serialize(
                      QVariantList { QVariantMap { { "hore title", "bench" },
                                                   { "hore URL", server.base() + "/hore.zip" },
                                                   { "kanpo URL", server.base() + "/kanpo.zip" } } })
                      .value());
    const bench::ScopedSetting baseUrl(QStringLiteral("BaseURL"), server.base());

    // The first installation puts a library in place, so that the measured one also removes
    // the old library it replaces.
    const auto install = [&](KXLawHoreUpdateController &controller) {
        QSignalSpy ended(&controller, &KXLawHoreUpdateController::installationEnded);
        controller.installRow(0);
        return ended.wait(600000) && ended.first().first().toBool();
    };
    {
        KXLawHoreUpdateController controller(
            KXLawHoreUpdateController::defaultTargets(library.path()));
        QSignalSpy loaded(&controller, &KXLawHoreUpdateController::listLoaded);
        controller.updateCheck();
        loaded.wait(10000);
        if (!install(controller)) {
            state.SkipWithError(controller.downloadMessage().toStdString().c_str());
            return;
        }
    }
    QFile::remove(library.filePath("lawUpdater.plist")); // the entry is not installed again

    for (auto _ : state) {
        KXLawHoreUpdateController controller(
            KXLawHoreUpdateController::defaultTargets(library.path()));
        QSignalSpy loaded(&controller, &KXLawHoreUpdateController::listLoaded);
        controller.updateCheck();
        loaded.wait(10000);

        bench::StallMeter stall(5);
        const qint64 before = bench::statusKilobytes("VmRSS");
        bench::resetPeakResident();
        QSignalSpy ended(&controller, &KXLawHoreUpdateController::installationEnded);
        QElapsedTimer clock;
        clock.start();
        stall.start();
        controller.installRow(0);
        ended.wait(600000);
        const double longest = stall.stop();
        const qint64 milliseconds = clock.elapsed();
        if (ended.isEmpty() || !ended.first().first().toBool()) {
            state.SkipWithError(controller.downloadMessage().toStdString().c_str());
            break;
        }
        state.SetIterationTime(double(milliseconds) / 1000.0);
        state.counters["longest_stall_ms"] = longest;
        state.counters["memory_growth_MB"]
            = double(bench::statusKilobytes("VmHWM") - before) / 1024.0;
        state.counters["archive_MB"] = double(QFileInfo(work.filePath("hore.zip")).size()) / 1048576.0;
    }
}
BENCHMARK(BM_InstallLawData)->Iterations(1)->UseManualTime()->Unit(benchmark::kSecond);

// The old library of the second benchmark: hore_base.db and this many small files (the setting
// JB_BENCH_OLD_LIBRARY_FILES, 150,000 unless set), a thousand to a folder as the per-law
// databases of a real library lie.
int oldLibraryFiles()
{
    bool ok = false;
    const int files = qEnvironmentVariableIntValue("JB_BENCH_OLD_LIBRARY_FILES", &ok);
    return ok && files >= 0 ? files : 150000;
}

bool makeOldLibrary(const QString &library, int files)
{
    const QString law = library + QStringLiteral("/HoreDB");
    const QString gazette = library + QStringLiteral("/KanpouDB");
    if (!QDir().mkpath(law) || !QDir().mkpath(gazette)
        || !LawSchema::createDatabase((law + "/hore_base.db").toStdString(),
                                      LawSchema::Kind::HoreBase)
        || !LawSchema::createDatabase((gazette + "/hore_kanpou.db").toStdString(),
                                      LawSchema::Kind::Kanpou))
        return false;
    const QByteArray text(512, 'l');
    for (int n = 0; n < files; ++n) {
        const QString folder = law + QStringLiteral("/H%1").arg(n / 1000, 3, 10, QChar(u'0'));
        if (n % 1000 == 0 && !QDir().mkpath(folder))
            return false;
        QFile file(folder + QStringLiteral("/%1.db").arg(n));
        if (!file.open(QIODevice::WriteOnly) || file.write(text) != text.size())
            return false;
    }
    return true;
}

// Two small archives: the new law data and gazette of both entries.
bool makeSmallArchives(const QString &work)
{
    const QString law = work + QStringLiteral("/law/HoreDB");
    const QString gazette = work + QStringLiteral("/gazette");
    return QDir().mkpath(law) && QDir().mkpath(gazette)
        && LawSchema::createDatabase((law + "/hore_base.db").toStdString(),
                                     LawSchema::Kind::HoreBase)
        && LawSchema::createDatabase((gazette + "/hore_kanpou.db").toStdString(),
                                     LawSchema::Kind::Kanpou)
        && zipFolder(work + "/law", work + "/hore.zip", "HoreDB")
        && zipFolder(gazette, work + "/kanpo.zip", "hore_kanpou.db");
}

// Clicks the second entry as soon as the first one's folders are swapped in, while the old
// library is being removed; the click must come back at once and start nothing.
struct ClickingHost : LawDataHost
{
    void closeLawData() override {}
    void reopenLawData() override
    {
        if (!controller || clicked)
            return;
        clicked = true;
        QMetaObject::invokeMethod(
            controller,
            [this] {
                QElapsedTimer clock;
                clock.start();
                controller->installRow(1);
                clickMs = double(clock.nsecsElapsed()) / 1e6;
                startedDuringRemoval
                    = !controller->allowSelection() && controller->nowRowIndex() == 1;
            },
            Qt::QueuedConnection);
    }
    KXLawHoreUpdateController *controller = nullptr;
    bool clicked = false;
    bool startedDuringRemoval = false;
    double clickMs = -1;
};

void BM_InstallWhileTheOldLibraryIsRemoved(benchmark::State &state)
{
    QTemporaryDir work;
    QTemporaryDir library;
    const int files = oldLibraryFiles();
    if (!makeSmallArchives(work.path()) || !makeOldLibrary(library.path(), files)) {
        state.SkipWithError("the archives or the old library could not be made");
        return;
    }
    ::sync(); // the old library on the disk, as a library in use is, before anything is timed
    test::LoopbackServer server;
    serveArchives(server, work);
    QVariantList entries;
    for (const char *title : { "first", "second" })
        entries.append(QVariantMap { { "hore title", title },
                                     { "hore URL", server.base() + "/hore.zip" },
                                     { "kanpo URL", server.base() + "/kanpo.zip" } });
    server.answer(PathLawUpdater, PropertyList::serialize(entries).value());
    const bench::ScopedSetting baseUrl(QStringLiteral("BaseURL"), server.base());

    for (auto _ : state) {
        ClickingHost host;
        KXLawHoreUpdateController::Hooks hooks
            = KXLawHoreUpdateController::defaultTargets(library.path());
        hooks.host = &host;
        KXLawHoreUpdateController controller(hooks);
        host.controller = &controller;
        QSignalSpy loaded(&controller, &KXLawHoreUpdateController::listLoaded);
        controller.updateCheck();
        loaded.wait(10000);

        bench::StallMeter stall(5);
        QSignalSpy ended(&controller, &KXLawHoreUpdateController::installationEnded);
        QElapsedTimer clock;
        clock.start();
        stall.start();
        controller.installRow(0);
        const bool first = ended.wait(600000) && ended.first().first().toBool();
        const qint64 firstEnded = clock.elapsed();
        // The sheet's OK, then the second entry again: now it installs.
        controller.cancelDownload();
        controller.installRow(1);
        const bool second
            = ended.wait(600000) && ended.size() == 2 && ended.last().first().toBool();
        const double longest = stall.stop();
        const qint64 total = clock.elapsed();
        if (!first || !second || !host.clicked) {
            state.SkipWithError(controller.downloadMessage().toStdString().c_str());
            break;
        }
        state.SetIterationTime(double(total) / 1000.0);
        state.counters["old_library_files"] = double(files);
        state.counters["longest_stall_ms"] = longest;
        state.counters["first_install_with_removal_s"] = double(firstEnded) / 1000.0;
        state.counters["second_click_ms"] = host.clickMs;
        state.counters["second_started_during_removal"] = host.startedDuringRemoval ? 1 : 0;
        state.counters["old_library_left"]
            = QFileInfo::exists(library.filePath("HoreDB/H000")) ? 1 : 0;
    }
}
BENCHMARK(BM_InstallWhileTheOldLibraryIsRemoved)
    ->Iterations(1)
    ->UseManualTime()
    ->Unit(benchmark::kSecond);

} // namespace

int main(int argc, char **argv)
{
    return bench::runWithOwnSettings(argc, argv);
}
