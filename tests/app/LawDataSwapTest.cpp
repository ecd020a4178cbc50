// Law data installed by an update: a swap cut short is mended at the next start, and after a
// swap the application and its windows read the new files.
#include "app/KXLawAppController.h"
#include "db/LawGlobals.h"
#include "db/LawSql.h"
#include "platform/NotificationBus.h"
#include "platform/UserDefaults.h"
#include "services/AppGlobals.h"
#include "services/HandedOffThreads.h"
#include "support/LawFixture.h"
#include "support/qt/ClosedWindows.h"
#include "support/qt/FolderFiles.h"
#include "platform/Localized.h"
#include "update/KXLawHoreUpdateController.h"
#include "update/LawDataInstaller.h"
#include "update/LawDataSwap.h"
#include "update/LawSwapJournal.h"
#include "update/UpdateWorker.h"

#include <QDir>
#include <QFile>
#include <QMap>
#include <QTemporaryDir>
#include <QMainWindow>
#include <QSignalSpy>
#include <QStandardPaths>

#include <gtest/gtest.h>

#include <fcntl.h>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <atomic>
#include <filesystem>
#include <future>
#include <functional>
#include <optional>

namespace jurnith {
namespace {

class LawDataSwapTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        for (auto location : { QStandardPaths::AppDataLocation, QStandardPaths::CacheLocation })
            QDir(QStandardPaths::writableLocation(location)).removeRecursively();
        UserDefaults defaults;
        defaults.settings().clear(); // no HoreDB setting: the user's library folder serves
        defaults.synchronize();
        library = QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
    }
    void TearDown() override { test::deleteClosedWindows(); }

    // A law-data folder whose categories are the given ids, copied to `folder`.
    void writeLawData(const QString &folder, std::initializer_list<int> categories)
    {
        LawFixture law;
        const std::string base = law.createDatabase(LawSchema::Kind::HoreBase);
        for (int id : categories)
            ASSERT_TRUE(law.insert(base, "t_category",
                                   { { "f_category_id", std::int64_t { id } },
                                     { "f_category_name", std::string("c") } }));
        // The filesystem copy creates the target folder but not missing parents, and SetUp has
        // removed the library folder.
        QDir().mkpath(folder);
        std::filesystem::copy(law.folder(), folder.toStdString(),
                              std::filesystem::copy_options::recursive
                                  | std::filesystem::copy_options::overwrite_existing);
    }
    // The stored range settings are removed and written out first, so that loadRange has to take
    // the ids from the law data and not from an earlier choice.
    QList<qint64> rangeFromLawData(KXLawAppController &controller)
    {
        UserDefaults defaults;
        for (const char *key : { "rangeFlag", "bunruiAll", "jyouyakuAll" })
            defaults.remove(QString::fromLatin1(key));
        defaults.synchronize();
        controller.loadRange();
        return UserDefaults().integerList(QStringLiteral("bunruiList"));
    }

    QString library;
};

TEST_F(LawDataSwapTest, ASwapCutShortIsFinishedAtTheNextStart)
{
    // Both folders were swapped and the swap committed; the run ended before the old folders
    // were removed.
    writeLawData(library + "/HoreDB", { 1 });
    writeLawData(library + "/KanpouDB", { 1 });
    std::optional<LawDataSwap> swap = LawDataSwap::prepare(
        { library + "/HoreDB", library + "/KanpouDB" }, library + "/lawUpdate.journal", nullptr);
    ASSERT_TRUE(swap);
    writeLawData(swap->stagingOf(0), { 1, 2 });
    writeLawData(swap->stagingOf(1), { 1, 2 });
    for (int step = 0; step < 6; ++step)
        ASSERT_TRUE(swap->runStep(step, nullptr)) << step;
    KXLawAppController controller;
    controller.setAlertPresenter([](const QString &, const QString &) {});
    controller.applicationWillFinishLaunching();
    EXPECT_EQ(QString::fromStdString(gHoreSqlPath), library + "/HoreDB/hore_base.db");
    EXPECT_FALSE(QFileInfo::exists(swap->workFolderOf(0)));
    EXPECT_FALSE(QFileInfo::exists(swap->workFolderOf(1)));
    EXPECT_FALSE(QFileInfo::exists(library + "/lawUpdate.journal"));
    EXPECT_EQ(UserDefaults().integerList(QStringLiteral("bunruiList")), (QList<qint64> { 1, 2 }));
    controller.applicationShouldTerminate();
}

TEST_F(LawDataSwapTest, AfterASwapTheApplicationAndItsWindowsReadTheNewFiles)
{
    writeLawData(library + "/HoreDB", { 1 });
    KXLawAppController controller;
    controller.setAlertPresenter([](const QString &, const QString &) {});
    controller.applicationWillFinishLaunching();
    QMainWindow *window = controller.newDocument();
    ASSERT_NE(window, nullptr);
    controller.applicationDidFinishLaunching();
    EXPECT_EQ(rangeFromLawData(controller), (QList<qint64> { 1 }));

    QString error;
    std::optional<LawDataSwap> swap
        = LawDataSwap::prepare({ library + "/HoreDB" }, library + "/lawUpdate.journal", &error);
    ASSERT_TRUE(swap) << error.toStdString();
    writeLawData(swap->stagingOf(0), { 1, 2, 3 });
    QSignalSpy reloads(&NotificationBus::instance(), &NotificationBus::lawReloadDocument);
    controller.closeLawData();
    EXPECT_EQ(controller.lawSql(), nullptr);
    ASSERT_TRUE(swap->commit(&error)) << error.toStdString();
    EXPECT_TRUE(swap->finish());
    controller.reopenLawData();
    EXPECT_EQ(reloads.count(), 1);
    ASSERT_NE(controller.lawSql(), nullptr);
    EXPECT_TRUE(controller.lawSql()->isOpen());
    EXPECT_EQ(QString::fromStdString(gImageFolder), library + "/HoreDB/image/");
    EXPECT_EQ(rangeFromLawData(controller), (QList<qint64> { 1, 2, 3 }));
    controller.applicationShouldTerminate();
}

TEST_F(LawDataSwapTest, AnUpdateThreadStillRunningIsHandedOffNeverWaitedFor)
{
    // A window that goes while its removal of the old library runs: the thread goes on with the
    // application's handed-off threads, and its answer reaches nothing.
    KXLawAppController controller;
    std::promise<void> release;
    std::shared_future<void> released = release.get_future().share();
    std::atomic<bool> answered { true };
    {
        QObject window;
        UpdateWorker worker(&window);
        worker.start([released, &answered](const UpdateWorker::Post &post) {
            released.wait_for(std::chrono::seconds(10)); // a join would wait this long
            answered = post([] {});
        });
    }
    EXPECT_EQ(controller.handedOffThreads().size(), 1u);
    release.set_value();
    EXPECT_EQ(controller.handedOffThreads().joinAll(), 0u);
    EXPECT_FALSE(answered);
}

// ---- the swap's journal and its recovery, on folders of small files ----

using test::contents;
using test::entriesOf;
using test::snapshot;
using test::writeFile;

// A library with HoreDB and KanpouDB (the old data unless it is a first installation) and an
// update prepared for both.
struct SwapLibrary
{
    explicit SwapLibrary(bool withOld = true)
    {
        if (withOld) {
            writeFile(law() + "/hore_base.db", "old law");
            writeFile(gazette() + "/hore_kanpou.db", "old gazette");
        }
    }
    QString law() const { return dir.filePath("HoreDB"); }
    QString gazette() const { return dir.filePath("KanpouDB"); }
    QString journal() const { return dir.filePath("lawUpdate.journal"); }
    // The update, its downloads there and (staged) its new folders unpacked.
    LawDataSwap prepare(bool staged = true) const
    {
        QString error;
        std::optional<LawDataSwap> swap
            = LawDataSwap::prepare({ law(), gazette() }, journal(), &error);
        EXPECT_TRUE(swap) << error.toStdString();
        writeFile(swap->downloadFolder() + "/hore.zip", "zip");
        if (staged) {
            writeFile(swap->stagingOf(0) + "/hore_base.db", "new law");
            writeFile(swap->stagingOf(1) + "/hore_kanpou.db", "new gazette");
        }
        return *swap;
    }
    // What the two folders hold: "old", "new" or "none" for each.
    QString pair() const
    {
        const auto of = [](const QByteArray &data) {
            return data.startsWith("old") ? QStringLiteral("old")
                : data.startsWith("new")  ? QStringLiteral("new")
                                          : QStringLiteral("none");
        };
        return of(contents(law() + "/hore_base.db")) + u'/'
            + of(contents(gazette() + "/hore_kanpou.db"));
    }
    QTemporaryDir dir;
};

// The swap of two folders: its journal written, two moves aside, two moves in, the commit
// written, two work folders removed, the journal removed.
constexpr int SwapSteps = 9;
constexpr int CommittedAfter = 6;

TEST(LawDataSwapRecoveryTest, ASwapOrARecoveryCutAfterAnyStepEndsInACompletePair)
{
    // A swap stopped after each of its steps (a crash; or a commit whose next step failed),
    // then a recovery stopped after each of its own steps, then a recovery run whole.
    for (const bool withOld : { true, false }) {
        for (int stop = 0; stop <= SwapSteps; ++stop) {
            for (int cut = 0;; ++cut) {
                SCOPED_TRACE(QStringLiteral("%1, swap stopped after %2 steps, recovery after %3")
                                 .arg(withOld ? "update" : "first installation")
                                 .arg(stop)
                                 .arg(cut)
                                 .toStdString());
                SwapLibrary library(withOld);
                LawDataSwap swap = library.prepare();
                for (int step = 0; step < stop; ++step)
                    ASSERT_TRUE(swap.runStep(step, nullptr)) << step;
                bool ended = false;
                for (int step = 0; step < cut && !ended; ++step) {
                    const LawDataSwap::Progress progress
                        = LawDataSwap::recoverStep(library.journal());
                    ASSERT_NE(progress, LawDataSwap::Progress::Stuck);
                    ended = progress == LawDataSwap::Progress::Done;
                }
                EXPECT_TRUE(LawDataSwap::recover(library.journal()));
                const bool committed = stop >= CommittedAfter;
                EXPECT_EQ(library.pair(),
                          committed ? "new/new" : withOld ? "old/old" : "none/none");
                EXPECT_EQ(entriesOf(library.dir.path()),
                          committed || withOld ? QStringList({ "HoreDB", "KanpouDB" })
                                               : QStringList());
                if (ended || HasFailure())
                    break;
            }
        }
    }
}

TEST(LawDataSwapRecoveryTest, AtStartTheLawDataIsInPlaceBeforeTheWorkFoldersGo)
{
    // Cut half-way through the swap, and after its commit (the old library still to remove):
    // the start waits only for the targets; the work folders go on a thread of their own.
    for (const int stop : { 2, CommittedAfter }) {
        SCOPED_TRACE(testing::Message() << "swap stopped after " << stop << " steps");
        SwapLibrary library;
        LawDataSwap swap = library.prepare();
        for (int step = 0; step < stop; ++step)
            ASSERT_TRUE(swap.runStep(step, nullptr)) << step;
        const QString pair = stop >= CommittedAfter ? "new/new" : "old/old";
        ASSERT_TRUE(LawDataSwap::recoverTargets(library.journal()));
        EXPECT_EQ(library.pair(), pair);
        EXPECT_TRUE(QFileInfo::exists(swap.workFolderOf(0)));
        EXPECT_TRUE(QFileInfo::exists(library.journal()));

        KXLawHoreUpdateController::Hooks hooks;
        hooks.libraryFolder = library.dir.path();
        hooks.lawTarget = library.law();
        hooks.gazetteTarget = library.gazette();
        HandedOffThreads threads;
        KXLawHoreUpdateController::recoverLeftovers(hooks, threads);
        EXPECT_EQ(library.pair(), pair);
        EXPECT_EQ(threads.joinAll(), 0u);
        EXPECT_EQ(library.pair(), pair);
        EXPECT_EQ(entriesOf(library.dir.path()), QStringList({ "HoreDB", "KanpouDB" }));
    }
}

TEST(LawDataSwapRecoveryTest, AJournalThatCannotBeReadWholeChangesNothing)
{
    const auto validText = [](const SwapLibrary &library) { return contents(library.journal()); };
    const struct
    {
        const char *name;
        std::function<QByteArray(const QByteArray &valid)> text;
    } journals[] = {
        { "empty", [](const QByteArray &) { return QByteArray(); } },
        { "cut mid-line", [](const QByteArray &valid) { return valid.left(valid.size() / 2); } },
        { "without its last line break", [](const QByteArray &valid) { return valid.chopped(1); } },
        { "other text", [](const QByteArray &) { return QByteArray("my notes\nabout laws\n"); } },
        { "the old one-line form",
          [](const QByteArray &) { return QByteArray("law-data swap: begun\n"); } },
        { "an unknown version",
          [](const QByteArray &valid) {
              return QByteArray(valid).replace("law-data swap 2", "law-data swap 3");
          } },
        { "a changed target",
          [](const QByteArray &valid) {
              return QByteArray(valid).replace("/KanpouDB", "/Other");
          } },
        { "binary", [](const QByteArray &) { return QByteArray("\0\xff\x01\n", 4); } },
    };
    // Without staged folders (the old library alone), and half-way through a swap (the old law
    // data aside in its work folder, the new one not yet in).
    for (const int swapSteps : { -1, 2 }) {
        for (const auto &journal : journals) {
            SCOPED_TRACE(QStringLiteral("%1, %2")
                             .arg(QString::fromLatin1(journal.name),
                                  swapSteps < 0 ? "no staged folders" : "half-way")
                             .toStdString());
            SwapLibrary library;
            QByteArray valid;
            if (swapSteps < 0) {
                LawDataSwap swap = library.prepare(false);
                valid = validText(library);
                ASSERT_TRUE(swap.finish()); // the work folders go; the text stays for the case
            } else {
                LawDataSwap swap = library.prepare();
                for (int step = 0; step < swapSteps; ++step)
                    ASSERT_TRUE(swap.runStep(step, nullptr));
                valid = validText(library);
            }
            const QByteArray damaged = journal.text(valid);
            writeFile(library.journal(), damaged);
            QMap<QString, QByteArray> before = snapshot(library.dir.path());
            before.remove("lawUpdate.journal");
            EXPECT_TRUE(LawDataSwap::recover(library.journal()));
            EXPECT_TRUE(LawDataSwap::recover(library.journal())); // and again: still nothing
            QMap<QString, QByteArray> after = snapshot(library.dir.path());
            QStringList kept;
            for (auto it = after.begin(); it != after.end();) {
                if (it.key().startsWith("lawUpdate.journal.unreadable-")) {
                    EXPECT_EQ(it.value(), damaged);
                    kept.append(it.key());
                    it = after.erase(it);
                } else {
                    ++it;
                }
            }
            EXPECT_EQ(kept.size(), 1);
            EXPECT_EQ(after, before);
        }
    }
}

TEST(LawDataSwapRecoveryTest, AJournalOfEachStepWithoutStagedFoldersKeepsTheOldPair)
{
    // The update was cut before anything was unpacked (its work folders hold a download only, or
    // are gone), whatever step its journal names.
    for (const auto step : { LawSwapJournal::Step::Staging, LawSwapJournal::Step::Swapping,
                             LawSwapJournal::Step::Committed, LawSwapJournal::Step::Undone }) {
        for (const bool workFolders : { true, false }) {
            SCOPED_TRACE(QStringLiteral("%1, %2")
                             .arg(LawSwapJournal::stepName(step),
                                  workFolders ? "work folders" : "no work folders")
                             .toStdString());
            SwapLibrary library;
            LawDataSwap swap = library.prepare(false);
            std::optional<LawSwapJournal::Record> record
                = LawSwapJournal::read(library.journal()).record;
            ASSERT_TRUE(record);
            record->step = step;
            for (LawSwapJournal::Target &target : record->targets)
                target.hadOld = true;
            ASSERT_TRUE(LawSwapJournal::write(library.journal(), *record));
            if (!workFolders) {
                QDir(swap.workFolderOf(0)).removeRecursively();
                QDir(swap.workFolderOf(1)).removeRecursively();
            }
            EXPECT_TRUE(LawDataSwap::recover(library.journal()));
            EXPECT_EQ(library.pair(), "old/old");
            EXPECT_EQ(entriesOf(library.dir.path()), QStringList({ "HoreDB", "KanpouDB" }));
        }
    }
}

TEST(LawDataSwapRecoveryTest, AWorkFolderWhoseMarkWasCutShortStillGoes)
{
    // Cut while the work folder's mark was written: the folder holds that file alone, empty or
    // part-written. It is the update's; a recorded folder holding more without a whole mark is
    // left as it is.
    for (const QByteArray &mark : { QByteArray(), QByteArray("work folder") }) {
        for (const bool more : { false, true }) {
            SCOPED_TRACE(QStringLiteral("mark of %1 bytes%2")
                             .arg(mark.size())
                             .arg(more ? ", with a file beside it" : "")
                             .toStdString());
            SwapLibrary library;
            LawDataSwap swap = library.prepare(false);
            QDir(swap.workFolderOf(1)).removeRecursively();
            ASSERT_TRUE(QDir().mkdir(swap.workFolderOf(1)));
            writeFile(swap.workFolderOf(1) + "/.jurnith-update", mark);
            if (more)
                writeFile(swap.workFolderOf(1) + "/notes.txt", "mine");
            EXPECT_EQ(LawDataSwap::recover(library.journal()), !more);
            EXPECT_EQ(library.pair(), "old/old");
            EXPECT_FALSE(QFileInfo::exists(swap.workFolderOf(0)));
            EXPECT_EQ(QFileInfo::exists(swap.workFolderOf(1)), more);
            EXPECT_EQ(QFileInfo::exists(library.journal()), more);
        }
    }
}

TEST(LawDataSwapRecoveryTest, ALiveFolderIsNeverMovedIntoAWorkFolderThatIsNotThere)
{
    // A journal that says a first installation was half swapped, while the folders it names hold
    // data and its work folders are gone: nothing is moved or removed.
    SwapLibrary library;
    LawDataSwap swap = library.prepare(false);
    std::optional<LawSwapJournal::Record> record = LawSwapJournal::read(library.journal()).record;
    ASSERT_TRUE(record);
    record->step = LawSwapJournal::Step::Swapping;
    ASSERT_TRUE(LawSwapJournal::write(library.journal(), *record));
    QDir(swap.workFolderOf(0)).removeRecursively();
    QDir(swap.workFolderOf(1)).removeRecursively();
    EXPECT_FALSE(LawDataSwap::recover(library.journal()));
    EXPECT_EQ(library.pair(), "old/old");
    EXPECT_EQ(entriesOf(library.dir.path()),
              QStringList({ "HoreDB", "KanpouDB", "lawUpdate.journal" }));
}

// Sets or clears the immutable flag of a folder; false where the file system or the user's
// rights do not allow it.
bool setImmutable(const QString &path, bool on)
{
    const int descriptor = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_DIRECTORY);
    if (descriptor < 0)
        return false;
    int flags = 0;
    bool done = ::ioctl(descriptor, FS_IOC_GETFLAGS, &flags) == 0;
    flags = on ? (flags | FS_IMMUTABLE_FL) : (flags & ~FS_IMMUTABLE_FL);
    done = done && ::ioctl(descriptor, FS_IOC_SETFLAGS, &flags) == 0;
    ::close(descriptor);
    return done;
}

TEST(LawDataSwapRecoveryTest, AFailedCommitPutsEveryOldFolderBack)
{
    SwapLibrary library;
    LawDataSwap swap = library.prepare();
    // The old gazette cannot go aside: its work folder cannot change. The old law data already
    // went aside.
    if (!setImmutable(swap.workFolderOf(1), true))
        GTEST_SKIP() << "folders cannot be made immutable here";
    QString error;
    EXPECT_FALSE(swap.commit(&error));
    EXPECT_EQ(error, localized("LawUpdateNoFolder"));
    EXPECT_EQ(library.pair(), "old/old");
    const std::optional<LawSwapJournal::Record> record
        = LawSwapJournal::read(library.journal()).record;
    EXPECT_TRUE(record && record->step == LawSwapJournal::Step::Undone);
    EXPECT_FALSE(swap.finish()); // the gazette's work folder stays for the next start
    EXPECT_TRUE(setImmutable(swap.workFolderOf(1), false));
    EXPECT_TRUE(LawDataSwap::recover(library.journal()));
    EXPECT_EQ(library.pair(), "old/old");
    EXPECT_EQ(entriesOf(library.dir.path()), QStringList({ "HoreDB", "KanpouDB" }));
}

TEST(LawDataSwapRecoveryTest, StartUpRemovesOnlyWhatTheUpdateRecorded)
{
    // The setting puts the law data outside the library folder.
    QTemporaryDir library;
    const QString law = library.filePath("ext/Laws");
    UserDefaults defaults;
    defaults.setString(QStringLiteral("HoreDB"), law);
    defaults.synchronize();
    const KXLawHoreUpdateController::Hooks hooks
        = KXLawHoreUpdateController::defaultTargets(library.path());
    defaults.remove(QStringLiteral("HoreDB"));
    defaults.synchronize();
    ASSERT_EQ(hooks.lawTarget, law);
    writeFile(law + "/hore_base.db", "old law");
    writeFile(hooks.gazetteTarget + "/hore_kanpou.db", "old gazette");
    const char *users[] = {
        "HoreDB.old/hore_base.db", "KanpouDB.new/hore_kanpou.db", "HoreDB.unpacking/part",
        "download-photos/p.jpg", "download-Ab12Cd/hore.zip", "lawUpdater.plist",
        "lawUpdater.plist.backup", "lawServer.plist.bak001", "lawUpdate.journal.aB3dE5",
        "ext/Laws.old/2023/notes.txt", "ext/Laws.new/readme.txt", "ext/Laws.unpacking/x",
        // Named like a work folder, but no update recorded it.
        ".jurnith-update-Zz9Zz9/mine.txt", "ext/.jurnith-update-Zz9Zz9/mine.txt",
    };
    for (const char *user : users)
        writeFile(library.filePath(QString::fromLatin1(user)), user);
    // An update cut short while it unpacked: its work folders beside each target.
    std::optional<LawDataSwap> swap = LawDataSwap::prepare(
        { hooks.lawTarget, hooks.gazetteTarget }, KXLawHoreUpdateController::journalPath(hooks),
        nullptr);
    ASSERT_TRUE(swap);
    EXPECT_EQ(QFileInfo(swap->workFolderOf(0)).path(), library.filePath("ext"));
    EXPECT_EQ(QFileInfo(swap->workFolderOf(1)).path(), library.path());
    writeFile(swap->downloadFolder() + "/hore.zip", "download");
    writeFile(swap->stagingOf(0) + "/hore_base.db", "new law");
    writeFile(LawDataInstaller::unpackingOf(swap->stagingOf(1)) + "/part", "unpacking");

    KXLawHoreUpdateController::recoverLeftovers(hooks);
    EXPECT_FALSE(QFileInfo::exists(swap->workFolderOf(0)));
    EXPECT_FALSE(QFileInfo::exists(swap->workFolderOf(1)));
    EXPECT_FALSE(QFileInfo::exists(KXLawHoreUpdateController::journalPath(hooks)));
    for (const char *user : users)
        EXPECT_EQ(contents(library.filePath(QString::fromLatin1(user))), user) << user;
    EXPECT_EQ(contents(law + "/hore_base.db"), "old law");
    EXPECT_EQ(contents(hooks.gazetteTarget + "/hore_kanpou.db"), "old gazette");
}

TEST(LawDataSwapRecoveryTest, AnUpdateIsNotPreparedOverTheJournalOfAnother)
{
    SwapLibrary library;
    LawDataSwap first = library.prepare();
    QString error;
    EXPECT_FALSE(LawDataSwap::prepare({ library.law(), library.gazette() }, library.journal(),
                                      &error));
    EXPECT_EQ(error, localized("LawUpdatePending"));
    EXPECT_TRUE(QFileInfo::exists(first.stagingOf(0)));
    EXPECT_TRUE(first.finish());
    EXPECT_EQ(entriesOf(library.dir.path()), QStringList({ "HoreDB", "KanpouDB" }));
}

} // namespace
} // namespace jurnith
