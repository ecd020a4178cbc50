// Backup of the user database to a zip archive and its restore, in a temporary home.
#include "EmptyHome.h"
#include "UserDbProblemFiles.h"
#include "app/KXLawAppController.h"
#include "app/UserDataBackupFlow.h"
#include "db/LawUserDBSql.h"
#include "document/KXLawDocument.h"
#include "panes/search/KXLawDocumentTitle.h"
#include "platform/Localized.h"
#include "platform/NotificationBus.h"
#include "platform/UnzipArchive.h"
#include "platform/UserDefaults.h"
#include "services/AppGlobals.h"
#include "services/KXLawMyCategoryObject.h"
#include "services/UserDatabaseFile.h"
#include "services/UserDatabaseReplacement.h"
#include "support/qt/ClosedWindows.h"
#include "support/qt/RawZip.h"

#include <QAction>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QMainWindow>
#include <QProcess>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <sqlite3.h>
#include <sys/resource.h>
#include <zip.h>

#include <atomic>
#include <chrono>
#include <csignal>
#include <functional>
#include <thread>

namespace jurnith {
namespace {

using test::entriesOf;
using test::fileBytes;
using test::writeFile;

// Qt messages caught since the last clear. It sits at file level because a Qt message handler is a
// plain function and cannot carry a fixture pointer. Tests that count log lines case by case clear
// it before each case.
QStringList gLog;

// Stands in for Qt's own handler from SetUp to TearDown and passes nothing on, so messages of a
// running test end up in gLog and not on the console. The type is dropped, so callers can select
// by text only.
void collectLog(QtMsgType, const QMessageLogContext &, const QString &message)
{
    gLog.append(message);
}

// Runs the tool to its end and hands back what it printed. A timeout or a non-zero exit is
// recorded with EXPECT, not ASSERT, since a function that returns a value cannot use ASSERT; the
// caller then goes on with whatever output there was.
QString runTool(const QString &program, const QStringList &arguments, const QString &folder = {})
{
    QProcess process;
    // zip stores entry names as they are passed on its command line, so the working folder decides
    // what relative names such as "sub/USER.db" refer to.
    if (!folder.isEmpty())
        process.setWorkingDirectory(folder);
    process.start(program, arguments);
    EXPECT_TRUE(process.waitForFinished(30000));
    EXPECT_EQ(process.exitCode(), 0) << program.toStdString();
    return QString::fromUtf8(process.readAllStandardOutput());
}

// The names of an archive's entries, in their order.
QStringList zipEntries(const QString &archive)
{
    // With -Z1 unzip prints bare names, one per line. The newline after the last name would yield
    // an empty string, which SkipEmptyParts drops, so an archive with one entry compares equal to
    // a list of one name.
    return runTool(QStringLiteral("/usr/bin/unzip"), { QStringLiteral("-Z1"), archive })
        .split(u'\n', Qt::SkipEmptyParts);
}

// An archive of the files under folder, by their paths there.
void makeZip(const QString &archive, const QString &folder, const QStringList &entries)
{
    // The entries must be relative to folder: they are both the paths zip reads and the names it
    // stores.
    runTool(QStringLiteral("/usr/bin/zip"), QStringList { QStringLiteral("-q"), archive } + entries,
            folder);
}

// The text of a message up to its first argument, for messages that carry a system's reason.
QString messageStart(const char *key)
{
    // A control character takes the place of each argument, and the text is cut at the first one.
    // A format "A %@ B %@ C" gives "A ". Two marks are passed, so keys with one argument and keys
    // with two both work.
    const QString mark = QStringLiteral("\u0001");
    return localizedFormat(key, { mark, mark }).section(mark, 0, 0);
}

// The text of a message after its last argument.
QString messageEnd(const char *key)
{
    // Field -1 is the piece after the last mark: "A %@ B %@ C" gives " C". Together with
    // messageStart this checks the fixed text around a reason that differs between systems.
    const QString mark = QStringLiteral("\u0001");
    return localizedFormat(key, { mark, mark }).section(mark, -1);
}

// An archive whose one entry "USER.db" states a size far below what it inflates to.
void writeUnderstatedZip(const QString &archive, const QByteArray &bytes, uLong statedSize)
{
    // Zeroed members select zlib's own allocation functions and must be set before deflateInit2
    // reads them.
    z_stream stream {};
    // Negative window bits ask for a raw deflate stream without zlib's header and trailer, which
    // is the form a zip entry holds.
    ASSERT_EQ(
        deflateInit2(&stream, Z_DEFAULT_COMPRESSION, Z_DEFLATED, -MAX_WBITS, 8, Z_DEFAULT_STRATEGY),
        Z_OK);
    // deflateBound is the largest result these settings can give, so the single deflate call with
    // Z_FINISH reaches Z_STREAM_END. With a smaller buffer it would stop early and the assertion
    // below would fail.
    QByteArray deflated(int(deflateBound(&stream, uLong(bytes.size()))), '\0');
    // The cast is needed where zlib declares next_in without const; deflate only reads through it.
    stream.next_in = reinterpret_cast<Bytef *>(const_cast<char *>(bytes.constData()));
    stream.avail_in = uInt(bytes.size());
    stream.next_out = reinterpret_cast<Bytef *>(deflated.data());
    stream.avail_out = uInt(deflated.size());
    ASSERT_EQ(deflate(&stream, Z_FINISH), Z_STREAM_END);
    // The buffer is cut from its upper bound to the bytes produced, because all of it is written
    // as the entry's data.
    deflated.resize(int(stream.total_out));
    deflateEnd(&stream);
    // The checksum covers the whole content, not the stated part. The stated size is thus the only
    // wrong figure in the entry, and a reader cannot turn it down for its checksum instead.
    const uLong crc
        = crc32(0, reinterpret_cast<const Bytef *>(bytes.constData()), uInt(bytes.size()));
    ASSERT_TRUE(
        test::writeRawEntryZip(archive, Z_DEFAULT_COMPRESSION, { deflated }, statedSize, crc));
}

// A database's bytes whose header states pages of pageSize bytes, count of them.
QByteArray withStatedPages(QByteArray bytes, int pageSize, quint32 count)
{
    // Writes value big-endian, as SQLite's header keeps its numbers: the loop starts at the last
    // byte and shifts down. put(28, 2, 4) leaves 00 00 00 02, and put(16, 512, 2) leaves 02 00.
    // The bytes changed are the function's own copy, so the caller's array keeps its header.
    const auto put = [&bytes](int at, quint32 value, int length) {
        for (int i = length - 1; i >= 0; --i, value >>= 8)
            bytes[at + i] = char(value & 0xff);
    };
    // The page size field has two bytes, too few for 65536, and SQLite's format writes that size
    // as 1.
    put(16, quint32(pageSize == 65536 ? 1 : pageSize), 2);
    put(28, count, 4);
    // The count holds while the stamp at 92 repeats the change counter at 24.
    for (int i = 0; i < 4; ++i)
        bytes[92 + i] = bytes[24 + i];
    return bytes;
}

// The columns of t_note as the browser writes them, for tables declared otherwise.
constexpr const char *NoteColumns
    = "f_hore_id INTEGER, f_name_full TEXT, f_note_text TEXT, f_sequence_no INTEGER,"
      " f_note_no INTEGER, f_anchor TEXT, f_abbr_user TEXT, f_title_no TEXT, f_update INTEGER";

// A copy of from at to that can be written, as a database the user picks would be.
bool copyWritable(const QString &from, const QString &to)
{
    // A file copied out of the Qt resources comes without write permission, and the tests go on to
    // run SQL on it. QFile::copy does not overwrite, so a target that exists makes this return
    // false before any permission is changed.
    return QFile::copy(from, to)
        && QFile::setPermissions(to, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
}

// An archive written entry by entry in process, so one name may come twice.
void writeZip(const QString &archive, const QList<std::pair<QString, QByteArray>> &entries)
{
    // APPEND_STATUS_CREATE starts a new archive in place of adding to one that is there.
    zipFile zip = zipOpen(QFile::encodeName(archive).constData(), APPEND_STATUS_CREATE);
    ASSERT_NE(zip, nullptr);
    // Names are written as given and not compared with earlier ones, which is how a second
    // "USER.db" can get into the archive.
    for (const auto &[name, bytes] : entries) {
        zip_fileinfo info {};
        ASSERT_EQ(zipOpenNewFileInZip(zip, name.toUtf8().constData(), &info, nullptr, 0, nullptr, 0,
                                      nullptr, Z_DEFLATED, Z_DEFAULT_COMPRESSION),
                  ZIP_OK);
        ASSERT_EQ(zipWriteInFileInZip(zip, bytes.constData(), unsigned(bytes.size())), ZIP_OK);
        ASSERT_EQ(zipCloseFileInZip(zip), ZIP_OK);
    }
    // Closing writes the central directory, the list by which a reader finds the entries. Until
    // then the file is no complete archive.
    ASSERT_EQ(zipClose(zip, nullptr), ZIP_OK);
}

// Writes beyond size fail while the object lives, as on a disk that is full (also for root).
class FileSizeLimit
{
public:
    explicit FileSizeLimit(rlim_t bytes)
    {
        // Kept so the destructor can put back the limit that was in force, whatever it was.
        getrlimit(RLIMIT_FSIZE, &previous_);
        // Crossing the limit raises SIGXFSZ, which by default ends the process. Once it is ignored
        // the write itself fails with an error that the code under test can handle. The signal is
        // ignored before the limit drops, so no write falls between the two.
        previousHandler_ = std::signal(SIGXFSZ, SIG_IGN);
        rlimit limit = previous_;
        // Only the soft limit is lowered. The hard limit stays where it was, so the destructor can
        // raise the soft one again without special rights.
        limit.rlim_cur = bytes;
        setrlimit(RLIMIT_FSIZE, &limit);
    }
    ~FileSizeLimit()
    {
        // The reverse order of the constructor: the limit goes up first, and only then does the
        // signal get its old handler back.
        setrlimit(RLIMIT_FSIZE, &previous_);
        std::signal(SIGXFSZ, previousHandler_);
    }
    // A copy would restore the limit at its own end, while the first object is still meant to hold
    // it down.
    FileSizeLimit(const FileSizeLimit &) = delete;
    FileSizeLimit &operator=(const FileSizeLimit &) = delete;

private:
    rlimit previous_ {};
    void (*previousHandler_)(int) = nullptr;
};

// One entry of each list and a folder, so a round trip shows whichever part it lost.
void fillUserData(LawUserDBSql &user, const std::string &tag)
{
    // The ids 11 to 14 tell the lists apart, and the tag goes into the texts, so calls with
    // different tags leave data that differs in each list. The function returns void because
    // ASSERT leaves it at the first failure.
    ASSERT_TRUE(user.appendToHistory(11, "history " + tag, 1000, "1:1"));
    ASSERT_TRUE(user.appendToNote(12, "law", "art", "2:1", "note " + tag));
    ASSERT_TRUE(user.appendToMarker(13, "law", "art", "3:1", 2, "marker " + tag, 1, 2000));
    ASSERT_TRUE(user.appendToBookmark(14, "law", "art", "4:1", "bookmark " + tag));
    // The folder's key is built from the root key and the title. The round trip test builds the
    // same key to look the folder up in the model.
    const QString root = KXLawMyCategoryObject::rootKey();
    const QString title = QString::fromStdString("folder " + tag);
    ASSERT_TRUE(user.addMyCategory(KXLawMyCategoryObject::childPath(root, title).toStdString(),
                                   root.toStdString(), title.toStdString(), 1));
}

// Flattens the lists and folders into strings, so two states of a database can be compared with
// one ==, and a failed comparison prints the rows that differ.
QStringList userData(LawUserDBSql &user)
{
    QStringList data;
    using List = LawUserDBSql::UserList;
    // The fixed order of the lists keeps the result comparable between calls. The list's number
    // opens each line, so a row that came back in the wrong list counts as a difference.
    for (const List list : { List::History, List::Note, List::Marker, List::Bookmark }) {
        std::vector<LawUserDBSql::ListRow> rows;
        EXPECT_TRUE(user.listRows(list, LawUserDBSql::AllColours, rows));
        for (const LawUserDBSql::ListRow &row : rows)
            data << QStringLiteral("%1 %2 %3 %4 %5")
                        .arg(int(list))
                        .arg(row.horeId)
                        .arg(QString::fromStdString(row.anchor),
                             QString::fromStdString(row.nameFull + row.text))
                        .arg(row.markerNo);
    }
    // The folders are read as a cursor: makeMyCategory opens it, procMyCategory yields one folder
    // per call until it returns false, and clearMyCategory ends it. Only a cursor that was opened
    // is cleared.
    if (user.makeMyCategory()) {
        std::string hierarchy, belong, title;
        int order = 0, searchf = 0, searchs = 0, searchn = 0;
        // Each call fills all seven variables, but only the folder's key and its parent's key are
        // compared. A changed order or search flag would not show here.
        while (user.procMyCategory(hierarchy, belong, title, order, searchf, searchs, searchn))
            data << QString::fromStdString("folder " + hierarchy + " in " + belong);
        user.clearMyCategory();
    }
    return data;
}

// Gives each test an emptied home, a launched controller with its user database open, and a
// temporary work folder. Alerts and log messages are collected instead of shown, so a test can
// check what the user would read and what was logged.
class UserDataBackupTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The home is emptied before defaults are written and before the controller exists, so
        // nothing of an earlier test reaches the launch below.
        emptyTheHome();
        UserDefaults defaults;
        defaults.setString(QStringLiteral("HoreDB"), QStringLiteral(JB_SAMPLE_DIR "/HoreDB"));
        // Written out before the controller is made, so its launch already finds the sample
        // library's path.
        defaults.synchronize();
        gLog.clear();
        previousHandler_ = qInstallMessageHandler(collectLog);
        controller = std::make_unique<KXLawAppController>();
        // Set before the launch, so an alert raised while launching is collected as well. One
        // alert adds two strings, title and message: a list of size 2 therefore means one alert,
        // and an empty list none.
        controller->setAlertPresenter(
            [this](const QString &title, const QString &message) { alerts << title << message; });
        controller->applicationWillFinishLaunching();
        // These are ASSERTs because the tests dereference userSql() without asking again.
        ASSERT_NE(controller->userSql(), nullptr);
        ASSERT_TRUE(controller->userSql()->isOpen());
        ASSERT_TRUE(work.isValid());
    }
    void TearDown() override
    {
        // Termination comes first, while the windows and the controller still exist. The message
        // handler is put back last, so that messages from the teardown are collected too.
        controller->applicationShouldTerminate();
        // The closed windows and their menus go before the controller they call.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        controller.reset();
        test::deleteClosedWindows();
        qInstallMessageHandler(previousHandler_);
    }

    UserDataBackupFlow &flow() { return controller->userDataBackup(); }
    QString databasePath() const { return controller->userSqlPath(); }
    // Picks the log lines that contain this text, from everything logged since gLog was last
    // cleared. Its size is thus the number of failed restores reported since then.
    QStringList restoreErrors() const { return gLog.filter(QStringLiteral("Restore error(")); }
    // The alert of a restore (title and message), as the user reads it.
    static QStringList restoreAlert(const char *key, const QString &argument)
    {
        // Title and message in the order the alert presenter appends them. Comparing the whole
        // alerts list with this also shows that there was no second alert.
        return { localized("RestoreAlertTitle"), localizedFormat(key, { argument }) };
    }
    // A backup of the current user database, made through the controller.
    QString backup()
    {
        // Each call writes to the same path in the work folder. A failed backup is recorded and
        // the path still returned, so later steps of the test may fail as a consequence.
        const QString archive = work.filePath(QStringLiteral("USER.db.zip"));
        EXPECT_TRUE(flow().backupTo(archive));
        return archive;
    }
    // The user database is the same object, open, holding the data it held, and usable.
    void expectUntouched(LawUserDBSql *before, const QStringList &data)
    {
        // The same pointer means that the database was never closed and replaced by a new object,
        // so this suits refusals that come before the swap.
        EXPECT_EQ(controller->userSql(), before);
        ASSERT_NE(controller->userSql(), nullptr);
        EXPECT_EQ(userData(*controller->userSql()), data);
        // The row is appended last and stays. Data or file bytes read before this call are out of
        // date after it, so callers that loop must read them again.
        EXPECT_TRUE(controller->userSql()->appendToHistory(99, "after", 3000, "9:9"));
    }

    std::unique_ptr<KXLawAppController> controller;
    QStringList alerts;
    // Removed with its contents when the fixture goes. Archives and candidates live here, apart
    // from the home, so that checks of the library folder see only what the flow itself leaves.
    QTemporaryDir work;

private:
    // The handler that was installed before SetUp, put back by TearDown.
    QtMessageHandler previousHandler_ = nullptr;
};

TEST_F(UserDataBackupTest, TheArchiveHoldsOneEntryUSERdbWhereverTheDatabaseLies)
{
    // Files an earlier run left in the library folder under the old staging names stay out of
    // the archive, and stay where they are.
    writeFile(work.filePath(QStringLiteral("stale.txt")), "stale");
    makeZip(gLibraryPathString + QStringLiteral("/U.zip"), work.path(),
            { QStringLiteral("stale.txt") });
    // Listed after U.zip was put there, so the comparison below covers both directions: the old
    // file stays, and the backup adds nothing.
    const QStringList library = entriesOf(gLibraryPathString);
    EXPECT_EQ(zipEntries(backup()), QStringList { QStringLiteral("USER.db") });
    EXPECT_EQ(entriesOf(gLibraryPathString), library);

    const QString deep = work.filePath(QStringLiteral("a/b/c/d/USER.db"));
    QDir().mkpath(QFileInfo(deep).absolutePath());
    ASSERT_TRUE(QFile::copy(databasePath(), deep));
    // A flow of its own, without the controller, can work on a database at any depth. Only two
    // hooks are set, which is enough for a backup. As its alert hook is empty, the check of alerts
    // at the end speaks only for the controller's backup.
    UserDataBackupFlow::Hooks hooks;
    hooks.databasePath = deep;
    hooks.stagingFolder = work.filePath(QStringLiteral("library"));
    UserDataBackupFlow deepFlow(hooks);
    const QString archive = work.filePath(QStringLiteral("deep.zip"));
    ASSERT_TRUE(deepFlow.backupTo(archive));
    // The folders a/b/c/d must not show in the entry's name, since a restore looks for the bare
    // "USER.db".
    EXPECT_EQ(zipEntries(archive), QStringList { QStringLiteral("USER.db") });
    EXPECT_TRUE(alerts.isEmpty());
}

TEST_F(UserDataBackupTest, ARoundTripBringsBackEveryListAndFolderAndTellsEveryWindow)
{
    fillUserData(*controller->userSql(), "kept");
    const QStringList saved = userData(*controller->userSql());
    // One row from each of the four lists and at least one folder. Without this guard an empty
    // reading before and after would count as a successful round trip.
    ASSERT_GE(saved.size(), 5); // the empty database holds the root folder
    const QString archive = backup();
    // Changes the live data after the backup. If the two states were equal, a restore that did
    // nothing would pass.
    fillUserData(*controller->userSql(), "later");
    ASSERT_NE(userData(*controller->userSql()), saved);

    // Declared before observer and therefore destroyed after it: the connections end with
    // observer, so no signal can reach a list that is gone.
    QStringList posted;
    QObject observer;
    NotificationBus &bus = NotificationBus::instance();
    // The signals differ, so the lambda is generic. A true object is noted as "(YES)", which lets
    // the comparison below check both the order of the notifications and the value each one
    // carried.
    const auto record = [&](auto signal, const char *name) {
        QObject::connect(&bus, signal, &observer, [&posted, name](const QVariant &object) {
            posted << QString::fromLatin1(name) + (object.toBool() ? "(YES)" : "");
        });
    };
    record(&NotificationBus::lawReloadBookmark, "bookmark");
    record(&NotificationBus::lawReloadHistory, "history");
    record(&NotificationBus::lawReloadMarker, "marker");
    record(&NotificationBus::lawReloadMemo, "memo");
    record(&NotificationBus::lawChangeFont, "font");

    bool offered = false;
    // Takes the place of the file panel and answers at once. restoreUserData has therefore run to
    // its end when it returns, and the checks can follow directly.
    flow().setPathChooser([&](QWidget *, UserDataBackupFlow::Panel panel, auto done) {
        offered = panel == UserDataBackupFlow::Panel::Restore;
        done(archive);
    });
    KXLawMyCategoryObject *folders = controller->myCategory();
    ASSERT_NE(folders, nullptr);
    // Loads the folder model from the live database, so it knows "folder later" before the
    // restore. Its absence afterwards then shows that the model was read anew.
    folders->createOutlineFromDB();
    // Looks the folder up afresh on each call. An entry found before the restore must not be used
    // after it, because the model is rebuilt.
    const auto folder = [&](const char *title) {
        return folders->findOutlineDictionary(
            nullptr,
            KXLawMyCategoryObject::childPath(KXLawMyCategoryObject::rootKey(),
                                             QString::fromLatin1(title)));
    };
    ASSERT_NE(folder("folder later"), nullptr);
    controller->restoreUserData(nullptr);
    EXPECT_TRUE(offered);
    ASSERT_NE(controller->userSql(), nullptr);
    EXPECT_EQ(userData(*controller->userSql()), saved);
    // The folder model, which every window's folder pane shows, reads the restored folders.
    EXPECT_NE(folder("folder kept"), nullptr);
    EXPECT_EQ(folder("folder later"), nullptr);
    // The order is part of the check: the four lists first, then the font change, the only one
    // that carries true.
    EXPECT_EQ(posted, (QStringList { "bookmark", "history", "marker", "memo", "font(YES)" }));
    EXPECT_TRUE(alerts.isEmpty()) << alerts.join(u'|').toStdString();
    EXPECT_TRUE(restoreErrors().isEmpty());
    // Nothing of the restore is left beside the database or in the library folder.
    EXPECT_EQ(entriesOf(QFileInfo(databasePath()).absolutePath()).filter(QStringLiteral(".kept")),
              QStringList());
    EXPECT_EQ(entriesOf(gLibraryPathString), QStringList());
    EXPECT_TRUE(UserDatabaseFile::check(databasePath()).usable());
}

TEST_F(UserDataBackupTest, ADatabaseFileIsCopiedInAsItIs)
{
    fillUserData(*controller->userSql(), "file");
    const QStringList saved = userData(*controller->userSql());
    const QString copy = work.filePath(QStringLiteral("mine.db"));
    ASSERT_TRUE(QFile::copy(databasePath(), copy));
    // The copy above was made with the note still in it, so the live database and the file now
    // differ and the restore has something to bring back.
    ASSERT_TRUE(controller->userSql()->removeAllFromNote());
    // A read-only source still serves: the check runs on the staged copy.
    QFile::setPermissions(copy, QFileDevice::ReadOwner);
    EXPECT_TRUE(flow().restoreFrom(copy));
    EXPECT_EQ(userData(*controller->userSql()), saved);
    EXPECT_TRUE(alerts.isEmpty()) << alerts.join(u'|').toStdString();
}

TEST_F(UserDataBackupTest, AnArchiveWithOtherEntriesWritesOnlyTheDatabase)
{
    fillUserData(*controller->userSql(), "zip");
    const QStringList saved = userData(*controller->userSql());
    const QString folder = work.filePath(QStringLiteral("content"));
    QDir().mkpath(folder + QStringLiteral("/sub"));
    ASSERT_TRUE(QFile::copy(databasePath(), folder + QStringLiteral("/USER.db")));
    writeFile(folder + QStringLiteral("/readme.txt"), "other");
    // An entry whose last path part matches but which lies in a folder. Its content is no
    // database, so a restore that took it by file name alone would fail.
    writeFile(folder + QStringLiteral("/sub/USER.db"), "not this one");
    const QString archive = work.filePath(QStringLiteral("many.zip"));
    // The right entry comes last, behind the one in the folder, so a search that stopped at the
    // first "USER.db" in any folder would pick the wrong one.
    makeZip(archive, folder, { "readme.txt", "sub/USER.db", "USER.db" });
    ASSERT_TRUE(controller->userSql()->removeAllFromBookmark());
    // The listing is compared as a whole after the restore, so neither the staging folder nor any
    // unpacked neighbour may stay there.
    const QStringList libraryBefore
        = QDir(gLibraryPathString).entryList(QDir::NoDotAndDotDot | QDir::AllEntries);

    EXPECT_TRUE(flow().restoreFrom(archive));
    EXPECT_EQ(userData(*controller->userSql()), saved);
    EXPECT_EQ(QDir(gLibraryPathString).entryList(QDir::NoDotAndDotDot | QDir::AllEntries),
              libraryBefore);
    EXPECT_FALSE(QFileInfo::exists(QFileInfo(databasePath()).absolutePath() + "/readme.txt"));
}

TEST_F(UserDataBackupTest, AnArchiveWithoutTheDatabaseOrNoArchiveLeavesTheOldOneOpen)
{
    fillUserData(*controller->userSql(), "old");
    const QStringList saved = userData(*controller->userSql());
    LawUserDBSql *before = controller->userSql();
    writeFile(work.filePath(QStringLiteral("other.db")), "x");
    const QString archive = work.filePath(QStringLiteral("other.zip"));
    // A well-formed archive whose only entry has another name. This separates "no such entry" from
    // "cannot be read", which the second half of the test covers with its own message.
    makeZip(archive, work.path(), { QStringLiteral("other.db") });

    EXPECT_FALSE(flow().restoreFrom(archive));
    EXPECT_EQ(restoreErrors(),
              QStringList { QStringLiteral("Restore error(Filename is not \"USER.db\").") });
    EXPECT_EQ(alerts, restoreAlert("RestoreNoEntry %@", archive));
    // This also appends a history row, so the second half compares only the object and no longer
    // the data in saved.
    expectUntouched(before, saved);

    // A file named like an archive that is none: the reader fails, and says why.
    const QString notArchive = work.filePath(QStringLiteral("text.zip"));
    writeFile(notArchive, "not an archive");
    alerts.clear();
    gLog.clear();
    EXPECT_FALSE(flow().restoreFrom(notArchive));
    // An ASSERT, because first() on an empty list is not allowed.
    ASSERT_EQ(restoreErrors().size(), 1);
    EXPECT_EQ(restoreErrors().first(),
              QStringLiteral("Restore error(%1).").arg(localized("UnzipDamaged")));
    EXPECT_EQ(alerts, restoreAlert("RestoreUnreadable %@", notArchive));
    EXPECT_EQ(controller->userSql(), before);
}

TEST_F(UserDataBackupTest, AFileThatCannotServeIsRefusedAndTheDatabaseIsUntouched)
{
    fillUserData(*controller->userSql(), "old");
    const QStringList saved = userData(*controller->userSql());
    LawUserDBSql *before = controller->userSql();
    // The file is compared byte by byte later on, which is stricter than comparing the listed
    // data: even a write that changed no row would show.
    const QByteArray bytes = fileBytes(databasePath());
    const QString candidate = work.filePath(QStringLiteral("candidate.db"));
    struct Case
    {
        const char *name;
        // Writes the case's candidate file. It is a function and not a ready file because the
        // cases share one path and are made in turn.
        std::function<void()> make;
    };
    // The cases fail at different depths: a file of 600 letters has no SQLite header, the older
    // layout is a readable database with other tables or columns, and the last one has a good
    // header but a damaged last page.
    const Case cases[] = {
        { "text file", [&] { writeFile(candidate, QByteArray(600, 'x')); } },
        { "older layout", [&] { test::writeOlderLayout(candidate); } },
        { "corrupt page",
          [&] {
              ASSERT_TRUE(copyWritable(QStringLiteral(":/USER.db"), candidate));
              test::corruptLastPage(candidate);
          } },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // copyWritable does not overwrite, so the file of the previous case has to go first.
        QFile::remove(candidate);
        c.make();
        alerts.clear();
        gLog.clear();
        EXPECT_FALSE(flow().restoreFrom(candidate));
        EXPECT_EQ(alerts, restoreAlert("RestoreRefused %@", candidate));
        EXPECT_EQ(restoreErrors().size(), 1);
        EXPECT_EQ(fileBytes(databasePath()), bytes);
        EXPECT_EQ(controller->userSql(), before);
        EXPECT_EQ(userData(*controller->userSql()), saved);
    }
    // Called once after the loop and not within it, because it adds a row and the next case's
    // comparison with bytes would then fail.
    expectUntouched(before, saved);
}

TEST_F(UserDataBackupTest, ATargetInUseIsRefusedBeforeAnythingIsWritten)
{
    fillUserData(*controller->userSql(), "kept");
    LawUserDBSql *before = controller->userSql();
    const QString database = databasePath();
    // A staging folder an earlier run left, with its archive.
    const QString leftover = gLibraryPathString + QStringLiteral("/.userdata-Ab12Cd");
    const QString stagingFile = leftover + QStringLiteral("/USER.db.zip");
    writeFile(stagingFile, "left by an earlier run");
    const QString link = work.filePath(QStringLiteral("link.zip"));
    ASSERT_TRUE(QFile::link(database, link));
    const QString walLink = work.filePath(QStringLiteral("wal-link.zip"));
    // The link may point at a file that does not exist yet. Writing through it would create the
    // -wal file, which SQLite would then take for the database's log, so the target must be
    // resolved even when nothing is there.
    ASSERT_TRUE(QFile::link(database + QStringLiteral("-wal"), walLink));
    // The one target that must be accepted. It shows that the refusals do not come from comparing
    // paths too broadly, and that spaces and Japanese characters survive the way to the zip tool.
    const QString good = work.filePath(QStringLiteral("バック アップ/ユーザー データ.zip"));
    QDir().mkpath(QFileInfo(good).absolutePath());
    struct Case
    {
        const char *name;
        QString target;
        bool refused;
    };
    // Each refused target reaches one of the database's files or a staging file, by name, by link
    // or by a detour. The path with "/../LAW/" relies on the database's folder having that name.
    const Case cases[] = {
        { "the live USER.db", database, true },
        { "its -wal file", database + QStringLiteral("-wal"), true },
        { "its -shm file", database + QStringLiteral("-shm"), true },
        { "its journal", database + QStringLiteral("-journal"), true },
        { "a link to USER.db", link, true },
        { "a link to where its -wal would be", walLink, true },
        { "the same file by another path",
          QFileInfo(database).absolutePath() + QStringLiteral("/../LAW/USER.db"), true },
        { "a staging file", stagingFile, true },
        { "a path with spaces and Japanese", good, false },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        alerts.clear();
        // Read anew in each round, because expectUntouched at the end of the previous round
        // appended a row.
        const QStringList saved = userData(*controller->userSql());
        const QByteArray bytes = fileBytes(database);
        const QByteArray targetBefore = fileBytes(c.target);
        const QStringList library = entriesOf(gLibraryPathString);
        EXPECT_EQ(flow().backupTo(c.target), !c.refused);
        // Holds for accepted and refused targets alike: the flow's own staging is gone, and the
        // folder left by an earlier run is still there.
        EXPECT_EQ(entriesOf(gLibraryPathString), library);
        if (c.refused) {
            EXPECT_EQ(alerts,
                      (QStringList { localized("BackupAlertTitle"),
                                     localizedFormat("BackupTargetInUse %@", { c.target }) }));
            EXPECT_EQ(fileBytes(c.target), targetBefore);
        } else {
            EXPECT_TRUE(alerts.isEmpty()) << alerts.join(u'|').toStdString();
            EXPECT_EQ(zipEntries(c.target), QStringList { QStringLiteral("USER.db") });
        }
        EXPECT_EQ(fileBytes(database), bytes);
        // A backup written through the link to the -wal path would have created this file.
        EXPECT_FALSE(QFileInfo::exists(database + QStringLiteral("-wal")));
        expectUntouched(before, saved);
    }
    // Through the panel, which takes archives only, "USER.db" becomes "USER.db.zip" beside it.
    const QByteArray bytes = fileBytes(database);
    // The panel answers with the live database's own path, which backupTo refuses in the cases
    // above. Here it succeeds, since the path has ".zip" added before the backup starts.
    flow().setPathChooser([&](QWidget *, UserDataBackupFlow::Panel, auto done) { done(database); });
    alerts.clear();
    controller->backupUserData(nullptr);
    EXPECT_TRUE(alerts.isEmpty()) << alerts.join(u'|').toStdString();
    EXPECT_EQ(fileBytes(database), bytes);
    EXPECT_EQ(zipEntries(database + QStringLiteral(".zip")), QStringList { "USER.db" });
}

TEST_F(UserDataBackupTest, AWriteAheadLogIsInTheNextBackup)
{
    // A user database in write-ahead-log mode is restored; a row written afterwards sits in its
    // log until the connection closes, and the next backup still holds it.
    const QString walFile = work.filePath(QStringLiteral("wal.db"));
    ASSERT_TRUE(copyWritable(databasePath(), walFile));
    // The query counts i from 1 to 300 and writes one history row for each. The mode is stored in
    // the file itself, so the candidate is still in write-ahead-log mode when it is restored.
    test::runSql(walFile,
                 "PRAGMA journal_mode = WAL;"
                 "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 300)"
                 " INSERT INTO t_history (f_hore_id, f_time_int) SELECT i, i FROM n;");
    ASSERT_TRUE(flow().restoreFrom(walFile));
    ASSERT_EQ(controller->userSql()->countOfHistory(), 300);
    // A restore writes one self-contained file; the open database goes back to its log.
    test::runSql(databasePath(), "PRAGMA journal_mode = WAL;");
    ASSERT_TRUE(controller->userSql()->appendToHistory(777, "later", 5000, "1:1"));
    // Makes sure that the log holds something. With an empty log the new row would be in the main
    // file, and the test would pass even if backups ignored the log.
    ASSERT_GT(QFileInfo(databasePath() + QStringLiteral("-wal")).size(), 0);
    const QString archive = backup();
    EXPECT_TRUE(flow().restoreFrom(archive));
    // The 300 restored rows and the one appended while the log was in use.
    EXPECT_EQ(controller->userSql()->countOfHistory(), 301);
    EXPECT_TRUE(alerts.isEmpty()) << alerts.join(u'|').toStdString();
}

TEST_F(UserDataBackupTest, EachHostileOrUnfitArchiveEndsWithItsAlertAndTheDatabaseUntouched)
{
    fillUserData(*controller->userSql(), "open");
    LawUserDBSql *before = controller->userSql();
    const QByteArray bytes = fileBytes(databasePath());
    // A good database of other contents, as a file and in archives of several kinds.
    const QString content = work.filePath(QStringLiteral("content"));
    QDir().mkpath(content);
    const QString good = content + QStringLiteral("/USER.db");
    ASSERT_TRUE(QFile::copy(databasePath(), good));
    // Makes the good database differ from the live one in its notes and its history, so a restore
    // that went through by mistake would change the live file's bytes.
    test::runSql(good, "DELETE FROM t_note; INSERT INTO t_history (f_hore_id) VALUES (4242);");
    const QByteArray goodBytes = fileBytes(good);
    // Builds an archive from the good database after running sql on it. Each name gets a folder of
    // its own, since the file inside must be called "USER.db" for the entry to be found.
    const auto archiveOf = [&](const char *name, const char *sql) {
        const QString folder
            = work.filePath(QString::fromLatin1(name) + QStringLiteral("-content"));
        QDir().mkpath(folder);
        QFile::copy(good, folder + QStringLiteral("/USER.db"));
        test::runSql(folder + QStringLiteral("/USER.db"), sql);
        const QString archive = work.filePath(QString::fromLatin1(name) + QStringLiteral(".zip"));
        makeZip(archive, folder, { QStringLiteral("USER.db") });
        return archive;
    };
    const QString plain = work.filePath(QStringLiteral("plain.zip"));
    makeZip(plain, content, { QStringLiteral("USER.db") });
    const QString upper = work.filePath(QStringLiteral("UPPER.ZIP"));
    ASSERT_TRUE(QFile::copy(plain, upper));
    const QString locked = work.filePath(QStringLiteral("locked.zip"));
    // With -P zip encrypts the entry's data but leaves its name readable, so the entry is found
    // and only its content cannot be had.
    runTool(QStringLiteral("/usr/bin/zip"),
            { QStringLiteral("-q"), QStringLiteral("-P"), QStringLiteral("secret"), locked,
              QStringLiteral("USER.db") },
            content);
    const QString twice = work.filePath(QStringLiteral("twice.zip"));
    // The second entry of the same name is a single letter. Which of the two is meant cannot be
    // told, so the archive is refused and neither is picked.
    writeZip(twice,
             { { QStringLiteral("USER.db"), goodBytes }, { QStringLiteral("USER.db"), "x" } });
    const QString trigger = archiveOf(
        "trigger", "CREATE TRIGGER wipe AFTER INSERT ON t_history BEGIN DELETE FROM t_note; END;");
    const QString view = archiveOf("view", "CREATE VIEW v AS SELECT * FROM t_note;");
    // 64 MB of the good file's bytes over and over, stated as 1 kB, as its header says too.
    const QString understated = work.filePath(QStringLiteral("understated.zip"));
    // Two pages of 512 bytes are 1024, the same as the stated size. Header and archive agree with
    // each other, so the excess can show only while the entry is being inflated.
    writeUnderstatedZip(
        understated,
        withStatedPages(goodBytes, 512, 2).repeated(64 * 1024 * 1024 / goodBytes.size()), 1024);
    // The same stated as 1 kB, while its header states the good file's size.
    const QString disagreeing = work.filePath(QStringLiteral("disagreeing.zip"));
    // Here the header keeps the real page count, so it contradicts the 1024 stated by the archive
    // at the very start. That is why this case ends with another message than the one before.
    writeUnderstatedZip(disagreeing, goodBytes.repeated(64 * 1024 * 1024 / goodBytes.size()), 1024);

    struct Case
    {
        const char *name;
        QString source;
        const char *message; // null: restored
        // The default cap is 1 GiB, which these files stay below. Cases that test the cap set it
        // one byte under the good file's size, so an exact comparison is what they check.
        qint64 maxBytes = qint64(1) << 30;
        // A value of zero or more replaces the free space query; -1 leaves the one in Tools as it
        // is.
        qint64 freeBytes = -1; // the figure of the file system
    };
    // The case that succeeds has to stay last. It replaces the live database, and the refused
    // cases compare with the bytes and the object from before the loop.
    const Case cases[] = {
        { "password-protected", locked, "RestoreEncrypted %@" },
        { "inflates past the cap", plain, "RestoreTooLarge %@", goodBytes.size() - 1 },
        { "file past the cap", good, "RestoreTooLarge %@", goodBytes.size() - 1 },
        { "would not fit", plain, "RestoreNoSpace %@", qint64(1) << 30, 1000 },
        { "inflates past its stated size", understated, "RestoreUnreadable %@" },
        { "its header disagrees with its stated size", disagreeing, "RestoreRefused %@" },
        { "two USER.db entries", twice, "RestoreManyEntries %@" },
        { "a trigger", trigger, "RestoreHasCode %@" },
        { "a view", view, "RestoreHasCode %@" },
        { "named .ZIP", upper, nullptr },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // Fresh tools for each case, so a cap or a free space figure from the case before does not
        // carry over.
        UserDataArchive::Tools tools;
        tools.maxDatabaseBytes = c.maxBytes;
        if (c.freeBytes >= 0)
            tools.freeSpace = [free = c.freeBytes](const QString &) { return free; };
        flow().setTools(tools);
        alerts.clear();
        gLog.clear();
        const QByteArray source = fileBytes(c.source);
        QElapsedTimer timer;
        timer.start();
        const bool restored = flow().restoreFrom(c.source);
        // A generous bound that only tells an early end from work on the full 64 MB going wrong or
        // a tool that waits for input.
        EXPECT_LT(timer.elapsed(), 10000);
        EXPECT_EQ(fileBytes(c.source), source);
        EXPECT_EQ(entriesOf(gLibraryPathString), QStringList());
        if (!c.message) {
            EXPECT_TRUE(restored);
            EXPECT_TRUE(alerts.isEmpty()) << alerts.join(u'|').toStdString();
            // Equal to the byte, so the restore brought the file over as it was. The row appended
            // just below changes the file, which is why this check comes first.
            EXPECT_EQ(fileBytes(databasePath()), goodBytes);
            ASSERT_NE(controller->userSql(), nullptr);
            EXPECT_TRUE(controller->userSql()->appendToHistory(98, "after", 3000, "9:8"));
            continue;
        }
        EXPECT_FALSE(restored);
        // An ASSERT, since at(0) and at(1) below need both strings.
        ASSERT_EQ(alerts.size(), 2) << alerts.join(u'|').toStdString();
        EXPECT_EQ(alerts.at(0), localized("RestoreAlertTitle"));
        // This message holds figures besides the path, so it is checked by its parts: the reason,
        // and the 1000 free bytes shown as "1.0 kB".
        if (c.freeBytes >= 0) {
            EXPECT_TRUE(alerts.at(1).contains(QStringLiteral("disk is full")))
                << alerts.at(1).toStdString();
            // Small figures read as what they are, not as "0.0 MB".
            EXPECT_TRUE(alerts.at(1).contains(QStringLiteral("1.0 kB are free")))
                << alerts.at(1).toStdString();
        } else {
            EXPECT_EQ(alerts.at(1), localizedFormat(c.message, { c.source }));
        }
        EXPECT_EQ(restoreErrors().size(), 1);
        EXPECT_EQ(fileBytes(databasePath()), bytes);
        EXPECT_EQ(controller->userSql(), before);
        ASSERT_NE(controller->userSql(), nullptr);
        EXPECT_TRUE(controller->userSql()->isOpen());
    }
    // The open database was writable all along; the trigger's file never ran in it.
    EXPECT_TRUE(controller->userSql()->appendToHistory(97, "last", 3000, "9:7"));
}

TEST_F(UserDataBackupTest, EachRestoreSourceBringsEveryCommittedRowOrItsAlertAtOnce)
{
    fillUserData(*controller->userSql(), "open");
    const QString good = work.filePath(QStringLiteral("good.db"));
    ASSERT_TRUE(copyWritable(databasePath(), good));
    // Leaves 50 history rows with sequence numbers 1 to 50. The count alone then tells which
    // source was restored and whether its log was read.
    test::runSql(good,
                 "DELETE FROM t_history;"
                 "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 50)"
                 " INSERT INTO t_history (f_sequence_no, f_hore_id, f_time_int)"
                 " SELECT i, i, i FROM n;");
    const QByteArray goodBytes = fileBytes(good);
    const QString goodZip = work.filePath(QStringLiteral("good.zip"));
    {
        const QString folder = work.filePath(QStringLiteral("good-content"));
        QDir().mkpath(folder);
        ASSERT_TRUE(QFile::copy(good, folder + QStringLiteral("/USER.db")));
        makeZip(goodZip, folder, { QStringLiteral("USER.db") });
    }

    // 200 more rows committed while a writer keeps them in its log: the main file and the log
    // are copied as they lie, without the writer's -shm.
    const QString walFolder = work.filePath(QStringLiteral("wal"));
    QDir().mkpath(walFolder);
    const QString wal = walFolder + QStringLiteral("/source.db");
    {
        const QString writerFile = work.filePath(QStringLiteral("writer.db"));
        ASSERT_TRUE(copyWritable(good, writerFile));
        sqlite3 *writer = nullptr;
        ASSERT_EQ(sqlite3_open(QFile::encodeName(writerFile).constData(), &writer), SQLITE_OK);
        // Automatic checkpoints are off, so the 200 rows stay in the log and the main file still
        // shows 50. Their sequence numbers run from 101 to 300 and do not meet the existing 1 to
        // 50.
        ASSERT_EQ(sqlite3_exec(writer,
                               "PRAGMA journal_mode = WAL; PRAGMA wal_autocheckpoint = 0;"
                               "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n"
                               " WHERE i < 200) INSERT INTO t_history"
                               " (f_sequence_no, f_hore_id, f_time_int)"
                               " SELECT 100 + i, 100 + i, 100 + i FROM n;",
                               nullptr, nullptr, nullptr),
                  SQLITE_OK);
        // Both copies must be made while the writer is open. Closing the last connection moves the
        // log's rows into the main file and removes the log, and nothing would be left to test.
        ASSERT_TRUE(QFile::copy(writerFile, wal));
        ASSERT_TRUE(QFile::copy(writerFile + QStringLiteral("-wal"), wal + QStringLiteral("-wal")));
        sqlite3_close(writer);
    }
    ASSERT_GT(QFileInfo(wal + QStringLiteral("-wal")).size(), 0);
    const QString walLink = work.filePath(QStringLiteral("link/source.db"));
    QDir().mkpath(QFileInfo(walLink).absolutePath());
    // The link lies in a folder without a log. The rows are found only if the link is resolved
    // first and the log is looked for beside the real file: 50 + 200 = 250.
    ASSERT_TRUE(QFile::link(wal, walLink));

    // Makes a variant of the good database by running sql on a writable copy. Errors are recorded
    // with EXPECT because the lambda returns the path.
    const auto layout = [&](const char *name, const char *sql) {
        const QString path = work.filePath(QString::fromLatin1(name) + QStringLiteral(".db"));
        EXPECT_TRUE(copyWritable(good, path));
        test::runSql(path, sql);
        return path;
    };
    // The table has the expected column names, and only the type of f_order differs. A check of
    // names alone would let it through. The temporary bytes behind constData() live until the call
    // to layout has returned.
    const QString textOrder
        = layout("text-order",
                 QStringLiteral("DROP TABLE t_note; CREATE TABLE t_note (f_order TEXT, %1);")
                     .arg(QLatin1String(NoteColumns))
                     .toUtf8()
                     .constData());
    // f_visits must have a value and has no default, so an insert that does not name the column
    // would fail once the database was in use.
    const QString needsValue
        = layout("needs-value",
                 "DROP TABLE t_history; CREATE TABLE t_history (f_sequence_no INTEGER,"
                 " f_hore_id INTEGER, f_name_full TEXT, f_anchor TEXT, f_time_int INTEGER,"
                 " f_visits INTEGER NOT NULL);");
    // All columns are there and f_order is an integer, but a table declared WITHOUT ROWID has no
    // rowid column for statements to refer to.
    const QString withoutRowid
        = layout("without-rowid",
                 QStringLiteral("DROP TABLE t_note; CREATE TABLE t_note (f_order INTEGER, %1,"
                                " PRIMARY KEY (f_order, f_hore_id)) WITHOUT ROWID;")
                     .arg(QLatin1String(NoteColumns))
                     .toUtf8()
                     .constData());
    // 1 GiB of zeros in an archive of about 1 MB: no header, so nothing of it is written.
    const QString zeros = work.filePath(QStringLiteral("zeros.zip"));
    ASSERT_TRUE(test::writeZerosZip(zeros, qint64(1) << 30));
    // Confirms that the archive is tiny next to its content, so its size on disk gives no hint of
    // what it inflates to.
    ASSERT_LT(QFileInfo(zeros).size(), 2 * 1000 * 1000);
    // A small entry whose header states a database past the cap.
    const QString overCap = work.filePath(QStringLiteral("over-cap.zip"));
    // 2^18 pages of 4096 bytes are exactly 1 GiB; one page more states 1073745920 bytes. The
    // entry's real content is only the small good database, so the refusal must come from the
    // header's figure.
    writeZip(overCap,
             { { QStringLiteral("USER.db"),
                 withStatedPages(goodBytes, 4096, (quint32(1) << 18) + 1) } });

    struct Case
    {
        const char *name;
        QString source;
        const char *message; // null: restored
        int history = 0; // the rows of the history once restored
    };
    const Case cases[] = {
        { "a database file", good, nullptr, 50 },
        { "an archive", goodZip, nullptr, 50 },
        { "rows in the file's log", wal, nullptr, 250 },
        { "a link to a file with rows in its log", walLink, nullptr, 250 },
        { "orders declared as text", textOrder, "RestoreUnfitLayout %@" },
        { "a column that needs a value", needsValue, "RestoreUnfitLayout %@" },
        { "notes without row ids", withoutRowid, "RestoreUnfitLayout %@" },
        { "1 GiB of zeros", zeros, "RestoreRefused %@" },
        { "a header past the cap", overCap, "RestoreTooLarge %@" },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // Every case runs with the default tools, so the default cap applies.
        flow().setTools({});
        // Lists the source's folder and also the folder of the real file with the log, since for
        // the link the two differ and a new -shm or -wal file would appear beside the real one.
        const auto besideSources
            = [&] { return entriesOf(QFileInfo(c.source).absolutePath()) + entriesOf(walFolder); };
        const QStringList sidecars = besideSources();
        const QByteArray source = fileBytes(c.source);
        // Taken anew for each case: the successful ones replace the database, and the row appended
        // at the end of each round changes it.
        const QByteArray before = fileBytes(databasePath());
        LawUserDBSql *open = controller->userSql();
        alerts.clear();
        QElapsedTimer timer;
        timer.start();
        const bool restored = flow().restoreFrom(c.source);
        const qint64 elapsed = timer.elapsed();
        // The source is only read, and gains no -shm or -wal file beside it.
        EXPECT_EQ(fileBytes(c.source), source);
        EXPECT_EQ(besideSources(), sidecars);
        EXPECT_EQ(entriesOf(gLibraryPathString), QStringList());
        ASSERT_NE(controller->userSql(), nullptr);
        if (!c.message) {
            EXPECT_TRUE(restored);
            EXPECT_TRUE(alerts.isEmpty()) << alerts.join(u'|').toStdString();
            EXPECT_EQ(controller->userSql()->countOfHistory(), c.history);
        } else {
            EXPECT_FALSE(restored);
            EXPECT_EQ(alerts, restoreAlert(c.message, c.source));
            // A tight bound, because a refusal should need only the start of the source. Inflating
            // the whole 1 GiB of zeros, for one, is what it is meant to catch.
            EXPECT_LT(elapsed, 1000);
            EXPECT_EQ(fileBytes(databasePath()), before);
            EXPECT_EQ(controller->userSql(), open);
        }
        // Shows that the database can be written after success and refusal alike.
        EXPECT_TRUE(controller->userSql()->appendToHistory(96, "after", 3000, "9:6"));
    }
}

TEST_F(UserDataBackupTest, ASourceInAStagingPlaceIsKept)
{
    fillUserData(*controller->userSql(), "staged");
    const QStringList saved = userData(*controller->userSql());
    // Where an older run staged its database, and a staging folder a run cut short left.
    const QString older = gLibraryPathString + QStringLiteral("/USER.db");
    const QString leftover = gLibraryPathString + QStringLiteral("/.userdata-Zz9Yy8/USER.db");
    for (const QString &source : { older, leftover }) {
        SCOPED_TRACE(source.toStdString());
        // QFile::copy neither creates folders nor overwrites a file. When it runs, the folder has
        // to exist and the path has to be free.
        writeFile(source, QByteArray());
        QFile::remove(source);
        ASSERT_TRUE(QFile::copy(databasePath(), source));
        const QByteArray bytes = fileBytes(source);
        // Takes the note out of the live database in each round, so that the restore has to bring
        // it back for the comparison to hold.
        ASSERT_TRUE(controller->userSql()->removeAllFromNote());
        EXPECT_TRUE(flow().restoreFrom(source));
        EXPECT_EQ(userData(*controller->userSql()), saved);
        // The source lies where the flow does its own staging, so it could be overwritten or
        // cleaned away with it. It must still be there with the same bytes.
        EXPECT_EQ(fileBytes(source), bytes);
    }
    EXPECT_TRUE(alerts.isEmpty()) << alerts.join(u'|').toStdString();
}

TEST_F(UserDataBackupTest, AZipToolThatWouldAskReturnsAtOnce)
{
    const QString target = work.filePath(QStringLiteral("USER.db.zip"));
    struct Case
    {
        const char *name;
        QByteArray script;
    };
    // The first script waits on its standard input, the second on the terminal, which a process
    // can open even when its input is closed. Both exit with an error once the read ends, so the
    // backup fails either way and only the waiting is at stake.
    const Case cases[] = {
        { "reads its input", "#!/bin/sh\nread answer\nexit 3\n" },
        { "asks on the terminal", "#!/bin/sh\nread answer < /dev/tty\nexit 3\n" },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const QString tool = work.filePath(QStringLiteral("asking-zip"));
        QFile::remove(tool);
        writeFile(tool, c.script);
        // The script needs the execute permission to be started in place of zip.
        QFile::setPermissions(tool, QFileDevice::ReadOwner | QFileDevice::ExeOwner);
        UserDataArchive::Tools tools;
        tools.zip = tool;
        flow().setTools(tools);
        alerts.clear();
        QElapsedTimer timer;
        timer.start();
        EXPECT_FALSE(flow().backupTo(target));
        // A tool left waiting for an answer would never end by itself; the bound turns that into a
        // failure of the test.
        EXPECT_LT(timer.elapsed(), 10000);
        ASSERT_EQ(alerts.size(), 2);
        EXPECT_EQ(alerts.at(0), localized("BackupAlertTitle"));
        EXPECT_FALSE(QFileInfo::exists(target));
        EXPECT_EQ(entriesOf(gLibraryPathString), QStringList());
    }
}

TEST_F(UserDataBackupTest, ABackupThatCannotBeMadeSaysSo)
{
    const QString zip = QStringLiteral("/usr/bin/zip");
    const QString target = work.filePath(QStringLiteral("USER.db.zip"));
    const QString targetFolder = work.path();
    struct Case
    {
        const char *name;
        QString target;
        QString zip;
        std::function<qint64(const QString &)> freeSpace;
        // Cases that name no message expect the general one; the two with a full disk override it.
        const char *message = "BackupError %@";
    };
    // The first three fail through the target or the tool, the last two through the reported free
    // space. The order of the fields is name, target, zip, free space and message.
    const Case cases[] = {
        { "target folder missing", work.filePath(QStringLiteral("gone/USER.db.zip")), zip, {} },
        { "target is a folder", work.path(), zip, {} },
        { "zip missing", target, work.filePath(QStringLiteral("no-such-zip")), {} },
        { "the staging disk is full", target, zip, [](const QString &) { return qint64(0); },
          "BackupNoSpace %@" },
        { "the target's disk is full", target, zip,
          [targetFolder](const QString &folder) {
              // Answers by folder: 100 bytes where the target lies, and 2^40 bytes elsewhere. The
              // staging step thus has room, and the failure can come only from the check of the
              // target's disk.
              return folder == targetFolder ? qint64(100) : qint64(1) << 40;
          },
          "BackupNoSpace %@" },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        UserDataArchive::Tools tools;
        tools.zip = c.zip;
        tools.freeSpace = c.freeSpace;
        flow().setTools(tools);
        alerts.clear();
        gLog.clear();
        EXPECT_FALSE(flow().backupTo(c.target));
        ASSERT_EQ(alerts.size(), 2);
        EXPECT_EQ(alerts.at(0), localized("BackupAlertTitle"));
        // Only the beginning is compared, because the rest carries a reason that depends on the
        // system.
        EXPECT_TRUE(alerts.at(1).startsWith(messageStart(c.message))) << alerts.at(1).toStdString();
        // string_view compares the characters; comparing the two const char pointers would only
        // compare addresses.
        if (std::string_view(c.message) == "BackupNoSpace %@") {
            EXPECT_TRUE(alerts.at(1).contains(QStringLiteral("disk is full")));
        }
        EXPECT_EQ(gLog.filter(QStringLiteral("Backup error(")).size(), 1);
        // This is the usual target path, also in the two cases that aim elsewhere: nothing
        // half-written may be left there.
        EXPECT_FALSE(QFileInfo::exists(target));
        EXPECT_EQ(entriesOf(gLibraryPathString), QStringList());
    }
}

TEST_F(UserDataBackupTest, TheMenuItemsOpenTheirPanelsOnTheirWindowAndACancelDoesNothing)
{
    LawUserDBSql *before = controller->userSql();
    QMainWindow *window = controller->newDocument();
    QList<UserDataBackupFlow::Panel> panels;
    QList<QWidget *> windows;
    // An empty path is how the chooser reports a cancel. The window and the kind of panel are
    // noted first, to be compared in the order of the menu actions.
    flow().setPathChooser([&](QWidget *on, UserDataBackupFlow::Panel panel, auto done) {
        panels << panel;
        windows << on;
        done(QString());
    });
    // Set up before the actions run, so a reload sent by mistake during a cancelled restore would
    // be counted.
    QSignalSpy reloads(&NotificationBus::instance(), &NotificationBus::lawReloadHistory);
    for (const char *name : { "backupUserDataAction", "restoreUserDataAction" }) {
        auto *action = window->findChild<QAction *>(QLatin1String(name));
        ASSERT_NE(action, nullptr) << name;
        action->trigger();
    }
    EXPECT_EQ(panels,
              (QList { UserDataBackupFlow::Panel::Backup, UserDataBackupFlow::Panel::Restore }));
    EXPECT_EQ(windows, (QList<QWidget *> { window, window }));
    EXPECT_EQ(controller->userSql(), before);
    EXPECT_EQ(reloads.count(), 0);
    EXPECT_TRUE(alerts.isEmpty());
    EXPECT_EQ(entriesOf(gLibraryPathString), QStringList());
    window->close();
}

TEST_F(UserDataBackupTest, ThePanelsStartOnTheDesktopWhenThereIsOneAndTheSaveAddsTheSuffix)
{
    const QString desktop = QStandardPaths::writableLocation(QStandardPaths::DesktopLocation);
    QMainWindow *window = controller->newDocument();
    // Calls the given controller method on the window and returns the panel it opened, or null,
    // which the callers check. Taking the method as a parameter lets the save and the open panel
    // share these checks.
    const auto openPanel = [&](void (KXLawAppController::*action)(QWidget *)) {
        // A closed panel is deleted only when its deferred delete event is handled. Sending these
        // events first keeps findChild from returning the panel of the step before.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        (controller.get()->*action)(window);
        auto *panel = window->findChild<QFileDialog *>();
        EXPECT_NE(panel, nullptr);
        if (panel) {
            EXPECT_EQ(panel->windowModality(), Qt::WindowModal);
        }
        return panel;
    };
    for (const bool withDesktop : { false, true }) {
        SCOPED_TRACE(withDesktop ? "desktop" : "no desktop");
        if (withDesktop)
            ASSERT_TRUE(QDir().mkpath(desktop));
        else
            QDir(desktop).removeRecursively();
        // Without a desktop folder the panels fall back to the home folder. The round without one
        // runs first and the next round creates it.
        const QString start = withDesktop ? desktop : QDir::homePath();

        QFileDialog *save = openPanel(&KXLawAppController::backupUserData);
        ASSERT_NE(save, nullptr);
        EXPECT_EQ(save->directory().absolutePath(), start);
        EXPECT_EQ(save->acceptMode(), QFileDialog::AcceptSave);
        // The name is chosen without a suffix, and the archive is then looked for with ".zip"
        // added. It differs per round, so the second save does not meet the first one's file and
        // ask about overwriting.
        const QString name = work.filePath(withDesktop ? "on-desktop" : "at-home");
        save->selectFile(name);
        // QFileDialog declares accept() protected, while it is public in QDialog. The call through
        // the base class is virtual and still runs the file dialog's own version.
        static_cast<QDialog *>(save)->accept();
        EXPECT_EQ(zipEntries(name + QStringLiteral(".zip")), QStringList { "USER.db" });

        LawUserDBSql *before = controller->userSql();
        QFileDialog *open = openPanel(&KXLawAppController::restoreUserData);
        ASSERT_NE(open, nullptr);
        EXPECT_EQ(open->directory().absolutePath(), start);
        EXPECT_EQ(open->acceptMode(), QFileDialog::AcceptOpen);
        open->reject();
        EXPECT_EQ(controller->userSql(), before);
    }
    EXPECT_TRUE(alerts.isEmpty()) << alerts.join(u'|').toStdString();
    window->close();
}

TEST_F(UserDataBackupTest, AFailedWriteLeavesTheOldDatabaseWorking)
{
    fillUserData(*controller->userSql(), "old");
    const QString copy = work.filePath(QStringLiteral("mine.db"));
    ASSERT_TRUE(QFile::copy(databasePath(), copy));
    ASSERT_TRUE(controller->userSql()->removeAllFromMarker());
    // 200 rows with texts of 200 characters add some 40 kB, so the live file grows well past the
    // copy made before. The size limit below depends on that difference.
    for (int i = 0; i < 200; ++i)
        ASSERT_TRUE(
            controller->userSql()->appendToHistory(1000 + i, std::string(200, 'h'), i, "1:1"));
    const QStringList current = userData(*controller->userSql());
    const QByteArray bytes = fileBytes(databasePath());
    ASSERT_GT(bytes.size(), QFileInfo(copy).size());
    {
        // The candidate can be staged, the copy of the larger replaced file not.
        const FileSizeLimit limit(rlim_t(QFileInfo(copy).size()));
        EXPECT_FALSE(flow().restoreFrom(copy));
    }
    ASSERT_EQ(restoreErrors().size(), 1);
    ASSERT_EQ(alerts.size(), 2);
    EXPECT_EQ(alerts.at(0), localized("RestoreAlertTitle"));
    EXPECT_TRUE(alerts.at(1).startsWith(messageStart("RestoreNotWritten %@")))
        << alerts.at(1).toStdString();
    // The live file is whole and unchanged, since the failure came while it was being set aside
    // and not while it was being overwritten.
    EXPECT_EQ(fileBytes(databasePath()), bytes);
    ASSERT_NE(controller->userSql(), nullptr);
    EXPECT_EQ(userData(*controller->userSql()), current);
    EXPECT_TRUE(controller->userSql()->appendToHistory(99, "after", 3000, "9:9"));
    EXPECT_TRUE(UserDatabaseFile::check(databasePath()).usable());
    EXPECT_EQ(entriesOf(QFileInfo(databasePath()).absolutePath()).filter(QStringLiteral(".kept")),
              QStringList());
}

TEST(UserDataFailedWriteTest, WhetherTheOldDatabaseOpensAgainIsSaid)
{
    QTemporaryDir work;
    const QString candidate = work.filePath(QStringLiteral("candidate.db"));
    ASSERT_TRUE(copyWritable(QStringLiteral(":/USER.db"), candidate));
    // No file can be made there, not even by root.
    const QString path = QStringLiteral("/proc/no-such-folder/USER.db");
    // The write fails in both rounds; only the answer of the open hook differs, and with it the
    // message the user gets.
    for (const bool reopens : { true, false }) {
        SCOPED_TRACE(reopens ? "reopens" : "does not reopen");
        QStringList alerts;
        UserDataBackupFlow::Hooks hooks;
        hooks.databasePath = path;
        hooks.stagingFolder = work.filePath(QStringLiteral("library"));
        // The database's folder does not exist and has no free space to measure. A large fixed
        // figure lets the restore get past that check to the write that is to fail.
        hooks.tools.freeSpace = [](const QString &) { return qint64(1) << 40; };
        hooks.closeUserDatabase = [] {};
        hooks.openUserDatabase = [reopens] { return reopens; };
        hooks.alert
            = [&](const QString &title, const QString &message) { alerts << title << message; };
        UserDataBackupFlow flow(hooks);
        EXPECT_FALSE(flow.restoreFrom(candidate));
        ASSERT_EQ(alerts.size(), 2);
        // The second key takes two arguments. Comparing the text before the first and after the
        // last argument tells the two messages apart without knowing the system's reason between
        // them.
        const char *key = reopens ? "RestoreNotWritten %@" : "RestoreNotWrittenNotReopened %@ %@";
        EXPECT_TRUE(alerts.at(1).startsWith(messageStart(key))) << alerts.at(1).toStdString();
        EXPECT_TRUE(alerts.at(1).endsWith(messageEnd(key))) << alerts.at(1).toStdString();
        EXPECT_TRUE(QFileInfo::exists(candidate));
    }
}

TEST_F(UserDataBackupTest, ARestoreWhileASearchRunsEndsTheWorkerFirst)
{
    fillUserData(*controller->userSql(), "kept");
    const QString archive = backup();
    auto *window = qobject_cast<KXLawDocument *>(controller->newDocument());
    ASSERT_NE(window, nullptr);
    KXLawDocumentTitle *pane = window->docTitleController();
    QSignalSpy finished(pane, &KXLawDocumentTitle::searchFinished);
    // Changing the tab starts a search. It is waited for, so that the pane is idle and its rows
    // are known before the search that the restore is to interrupt.
    window->changeSearchTab(2);
    ASSERT_TRUE(finished.wait(10000));
    if (pane->resultArray().isEmpty())
        GTEST_SKIP() << "no sample library";

    // The worker waits after its first row until it is cancelled, and reads the user database
    // as it ends: still the one of before the restore, with its later history entry.
    fillUserData(*controller->userSql(), "later");
    // Both values are written on the worker's thread and read on the test's, hence atomic. -1
    // means that the worker never got to its reading.
    std::atomic<bool> paused { false };
    std::atomic<int> historyAtEnd { -1 };
    pane->setRowKeptObserver([&](qsizetype count) {
        if (count != 1)
            return;
        paused = true;
        // Holds the worker until its run flag is cleared, for 1000 steps of 5 ms, about 5 seconds,
        // at most. Without that end a restore that never cancelled the search would hang the test.
        for (int i = 0; i < 1000 && pane->flagThread(); ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        historyAtEnd = controller->userSql() ? controller->userSql()->countOfHistory() : 0;
    });
    finished.clear();
    pane->searchHoreDB();
    // qWait handles events while it waits, which a plain sleep would not, so the search can make
    // progress on anything it posts to this thread.
    for (int i = 0; i < 1000 && !paused; ++i)
        QTest::qWait(5);
    ASSERT_TRUE(paused);
    EXPECT_TRUE(flow().restoreFrom(archive));
    EXPECT_FALSE(pane->runningThread());
    // Two rows mean that the worker ended while the old database was still open. With the restored
    // one it would have read 1, and with none open 0.
    EXPECT_EQ(historyAtEnd, 2);
    EXPECT_EQ(controller->userSql()->countOfHistory(), 1);
    // The observer refers to local variables of this test, so it is taken off the pane before they
    // go out of scope.
    pane->setRowKeptObserver({});
    // The handover of the cancelled search reaches a pane that still works.
    QTest::qWait(50);
    window->close();
}

TEST_F(UserDataBackupTest, ARestoredFileThatDoesNotOpenGivesWayToTheReplacedOne)
{
    const QString folder = work.filePath(QStringLiteral("user"));
    const QString path = folder + QStringLiteral("/USER.db");
    const QString candidate = work.filePath(QStringLiteral("candidate.db"));
    QDir().mkpath(folder);
    for (const QString &file : { path, candidate }) {
        ASSERT_TRUE(copyWritable(QStringLiteral(":/USER.db"), file));
    }
    // Makes the database in place differ from the candidate, so that the file found at path can be
    // told apart by its bytes.
    test::runSql(path, "INSERT INTO t_history (f_hore_id) VALUES (5);");
    const QByteArray before = fileBytes(path);
    QStringList opened;
    UserDataBackupFlow::Hooks hooks;
    hooks.databasePath = path;
    hooks.stagingFolder = work.filePath(QStringLiteral("library"));
    hooks.closeUserDatabase = [&] { opened << QStringLiteral("closed"); };
    // The first open (of the restored file) fails, the second (of the file put back) succeeds.
    hooks.openUserDatabase = [&] {
        // Notes which file lies at path at the moment of opening, not which one should. That makes
        // the order of swap and open visible in the list.
        opened << QString::fromLatin1(fileBytes(path) == before ? "old" : "new");
        // The list counts as the answer: at the first open it holds "closed" and "new", size 2, so
        // the open fails. At the second it holds four entries and the open succeeds.
        return opened.size() > 2;
    };
    hooks.alert
        = [this](const QString &title, const QString &message) { alerts << title << message; };
    UserDataBackupFlow flow(hooks);
    EXPECT_FALSE(flow.restoreFrom(candidate));
    // The database is closed again before the old file goes back, so a half-opened connection does
    // not stay on the file that is being replaced.
    EXPECT_EQ(opened, (QStringList { "closed", "new", "closed", "old" }));
    EXPECT_EQ(fileBytes(path), before);
    // The kept copy was moved or removed when it went back; only the database itself is left in
    // its folder.
    EXPECT_EQ(entriesOf(folder), QStringList { QStringLiteral("USER.db") });
    EXPECT_EQ(alerts, restoreAlert("RestoreNotOpened %@", path));
    EXPECT_EQ(restoreErrors().size(), 1);
}

TEST(UserDataArchiveTest, ASizeReadsWithAFigureThatIsNeverABareZero)
{
    // The units are decimal with one digit after the point: 65536 bytes are 65.5 kB, and 999949
    // still reads 999.9 kB. MB is the largest unit, so 2^30 bytes read 1073.7 MB. Sizes under 1000
    // are given in bytes, which avoids a "0.0 kB".
    const std::pair<qint64, const char *> sizes[] = {
        { 0, "0 bytes" },        { 999, "999 bytes" },
        { 1000, "1.0 kB" },      { 65536, "65.5 kB" },
        { 999949, "999.9 kB" },  { 1000000, "1.0 MB" },
        { 52000000, "52.0 MB" }, { qint64(1) << 30, "1073.7 MB" },
    };
    for (const auto &[bytes, text] : sizes)
        EXPECT_EQ(UserDataArchive::sizeText(bytes), QString::fromLatin1(text)) << bytes;
}

TEST(UserDataArchiveTest, TheStartOfAnEntryIsReadWithoutTheRest)
{
    QTemporaryDir folder;
    const QString archive = folder.filePath(QStringLiteral("a.zip"));
    QByteArray large(4 << 20, 'a');
    // Replaces five letters by five others, so the entry keeps its 4 MiB and only its start can be
    // recognised.
    large.replace(0, 5, "start");
    writeZip(archive, { { QStringLiteral("USER.db"), large }, { QStringLiteral("short"), "abc" } });
    UnzipArchive unzip;
    ASSERT_TRUE(unzip.openZipFile(archive));
    EXPECT_EQ(unzip.entryStart(QStringLiteral("USER.db"), 5), QByteArray("start"));
    // Asking for more than the entry holds gives what there is and is no error.
    EXPECT_EQ(unzip.entryStart(QStringLiteral("short"), 100), QByteArray("abc"));
    // A missing entry gives no value at all, which keeps it apart from an entry that is empty, and
    // leaves a reason in lastError().
    EXPECT_EQ(unzip.entryStart(QStringLiteral("missing"), 100), std::nullopt);
    EXPECT_FALSE(unzip.lastError().isEmpty());
    // The archive is still whole for what follows.
    EXPECT_TRUE(unzip.unzipFileTo(folder.path(), QStringLiteral("USER.db"), true));
    EXPECT_EQ(fileBytes(folder.filePath(QStringLiteral("USER.db"))), large);
}

TEST(UserDatabaseReplacementTest, TheKeptCopyGoesBackWhenAskedAndOtherwiseGoes)
{
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("USER.db"));
    const QString candidate = folder.filePath(QStringLiteral("new.db"));
    writeFile(path, "old");
    writeFile(path + QStringLiteral("-journal"), "stale");
    writeFile(candidate, "new");
    // A file of the old fixed name is somebody else's: it is neither used nor removed.
    writeFile(path + QStringLiteral(".kept"), "theirs");
    UserDatabaseReplacement replacement(path);
    // Replacing keeps the old file under keptPath(), puts the candidate in its place and removes
    // the old journal. The kept copy then waits for either putBack() or dropKept().
    ASSERT_TRUE(replacement.replace(candidate).ok);
    EXPECT_EQ(fileBytes(path), "new");
    EXPECT_EQ(fileBytes(path + QStringLiteral(".kept")), "theirs");
    EXPECT_FALSE(QFileInfo::exists(path + QStringLiteral("-journal")))
        << "a journal of the old file would be played into the new one";
    // The copy lies under a name of its own, since the fixed name with ".kept" is taken here by a
    // file that must stay as it is.
    EXPECT_EQ(fileBytes(replacement.keptPath()), "old");
    ASSERT_TRUE(replacement.putBack().ok);
    EXPECT_EQ(fileBytes(path), "old");
    EXPECT_FALSE(QFileInfo::exists(replacement.keptPath()));

    // The same object serves a second time after putBack(), and the candidate is still there, so
    // replacing copies it and does not move it away.
    ASSERT_TRUE(replacement.replace(candidate).ok);
    // The other way to end: the new file stays and the old one is given up. After this there is
    // nothing left to put back.
    replacement.dropKept();
    EXPECT_EQ(fileBytes(path), "new");
    EXPECT_FALSE(QFileInfo::exists(replacement.keptPath()));
}

} // namespace
} // namespace jurnith
