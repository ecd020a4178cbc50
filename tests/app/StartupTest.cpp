// Start-up and quit of the application in a temporary home, with and without law data.
#include "EmptyHome.h"
#include "UserDbProblemFiles.h"
#include "app/KXLawAppController.h"
#include "app/KXLawPreferences.h"
#include "db/LawAbbrSql.h"
#include "db/LawGlobals.h"
#include "db/LawKanpouSql.h"
#include "db/LawOutlineSql.h"
#include "db/LawSql.h"
#include "db/LawSqlRenovate.h"
#include "db/LawUserDBSql.h"
#include "platform/AppFolders.h"
#include "platform/Localized.h"
#include "platform/NotificationBus.h"
#include "platform/UserDefaults.h"
#include "services/AppGlobals.h"
#include "services/KXLawMyCategoryObject.h"
#include "support/LawFixture.h"
#include "support/qt/ClosedWindows.h"

#include <QAction>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QEvent>
#include <QFile>
#include <QFileInfo>
#include <QMainWindow>
#include <QPointer>
#include <QStandardPaths>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>

namespace jurnith {
namespace {

// A Qt message handler is a plain function pointer and can carry no state of its own, so the
// messages go to this file-level list. It outlives the single test, which is why SetUp clears it.
QStringList gMessages;

// Keeps messages of all severities and drops type and context, so errorLines can select by text
// alone. While installed it takes the place of the default output, and the messages of a running
// test are not printed.
void collectMessages(QtMsgType, const QMessageLogContext &, const QString &message)
{
    gMessages.append(message);
}

using test::entriesOf;
using test::fileBytes;
using test::writeFile;

// GoogleTest makes a new fixture object for each test, so the two data folders are new each time.
// The home, the stored defaults and the message list belong to the process or the disk and have to
// be reset in SetUp.
class StartupTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Each test is a first start in an empty home.
        emptyTheHome();
        gMessages.clear();
        // The home is emptied and the list cleared before the handler goes in, so errorLines sees
        // what the test itself causes. The returned handler is kept because it has to be put back
        // in TearDown.
        previousHandler = qInstallMessageHandler(collectMessages);
    }
    // The controllers of the test body are already destroyed here. Windows still waiting for
    // deletion go first, while the collecting handler is in place, so their last messages do not
    // reach the handler of other tests.
    void TearDown() override
    {
        test::deleteClosedWindows();
        qInstallMessageHandler(previousHandler);
    }

    // A law-data folder and a gazette folder with every database, categories on both sides of 52.
    void makeLawData(bool withKanpou = true)
    {
        // Kept because the categories are inserted into this database below; the other databases
        // of the folder stay as createDatabase makes them.
        const std::string base = law.createDatabase(LawSchema::Kind::HoreBase);
        law.createDatabase(LawSchema::Kind::HoreSearch);
        law.createDatabase(LawSchema::Kind::HorejoBase);
        // The ids go in unsorted, so a test that expects 1, 2, 51 and 52, 60 also shows that the
        // start puts them in order. A failed assertion here leaves this helper, not the test that
        // called it.
        for (int id : { 51, 2, 1, 60, 52 })
            ASSERT_TRUE(law.insert(base, "t_category",
                                   { { "f_category_id", std::int64_t { id } },
                                     { "f_category_name", std::string("c") } }));
        gazette.createDatabase(LawSchema::Kind::Aramashi);
        // Without it the gazette folder exists but lacks one of its two databases, which tells a
        // missing file from a missing folder.
        if (withKanpou)
            gazette.createDatabase(LawSchema::Kind::Kanpou);
        useFolders(QString::fromStdString(law.folder().string()),
                   QString::fromStdString(gazette.folder().string()));
    }
    // The start finds its data through these two settings, so this has to run before
    // applicationWillFinishLaunching. The paths are not checked here: some tests pass folders that
    // do not exist on purpose.
    void useFolders(const QString &lawFolder, const QString &gazetteFolder)
    {
        UserDefaults defaults;
        defaults.setString(QStringLiteral("HoreDB"), lawFolder);
        defaults.setString(QStringLiteral("KanpouDB"), gazetteFolder);
        defaults.synchronize();
    }
    // Keeps the order of logging, so a test can compare the whole list and notice a line too many
    // as well as one missing. The prefix is matched with its capital and its trailing space.
    QStringList errorLines() const
    {
        QStringList lines;
        for (const QString &message : gMessages) {
            if (message.startsWith(u"Error "))
                lines.append(message);
        }
        return lines;
    }
    // Built from the standard location and not from the application's globals, so it can serve as
    // the independent expectation for gUserSqlPath and gDocuPathString. It makes neither the
    // folder nor the file.
    QString userDatabasePath() const
    {
        return QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation)
            + QStringLiteral("/Kestrion/LAW/USER.db");
    }

    // Two fixtures give two separate folders, so a database looked up in the wrong one is noticed.
    // As members they outlive the controllers made in a test body.
    LawFixture law;
    LawFixture gazette;
    QtMessageHandler previousHandler = nullptr;
};

// Walks one run through its three calls: applicationWillFinishLaunching sets the paths, empties
// the cache and opens the databases, applicationDidFinishLaunching writes the page files,
// applicationShouldTerminate closes the user database.
TEST_F(StartupTest, FirstStartWithLawData)
{
    makeLawData();
    // Left by an earlier run: pages, stylesheets, a folder, and a link out of the cache.
    const QString cache = QStandardPaths::writableLocation(QStandardPaths::CacheLocation);
    // Lies beside the cache and not in it, so a clean-up can reach it only by following the link
    // made below.
    const QString sibling = QFileInfo(cache).absolutePath() + QStringLiteral("/sibling");
    writeFile(cache + QStringLiteral("/00001.html"), "page");
    writeFile(cache + QStringLiteral("/KXLawBrowser.css"), "old");
    writeFile(cache + QStringLiteral("/sub/deeper/00002.html"), "page");
    writeFile(sibling + QStringLiteral("/keep.txt"), "keep");
    // Asserted because without the link the later check on keep.txt would pass whatever the
    // clean-up does.
    ASSERT_TRUE(QFile::link(sibling, cache + QStringLiteral("/link")));

    KXLawAppController controller;
    QStringList alerts;
    // Set before the launch so that an alert raised at any point of the start is recorded. The
    // message alone is enough, since this test expects no alert.
    controller.setAlertPresenter([&](const QString &, const QString &m) { alerts.append(m); });
    controller.applicationWillFinishLaunching();

    EXPECT_EQ(gLibraryPathString,
              QStandardPaths::writableLocation(QStandardPaths::AppDataLocation));
    EXPECT_EQ(gCachePathString, cache);
    EXPECT_EQ(gDocuPathString, QFileInfo(userDatabasePath()).absolutePath());
    EXPECT_TRUE(QFileInfo(gLibraryPathString).isDir());
    EXPECT_TRUE(errorLines().isEmpty()) << errorLines().join(u'|').toStdString();
    const QString lawFolder = QString::fromStdString(law.folder().string());
    const QString gazetteFolder = QString::fromStdString(gazette.folder().string());
    EXPECT_EQ(QString::fromStdString(gHoreSqlPath), lawFolder + QStringLiteral("/hore_base.db"));
    EXPECT_EQ(QString::fromStdString(gHoreSearchSqlPath),
              lawFolder + QStringLiteral("/hore_search_a.db"));
    EXPECT_EQ(QString::fromStdString(gHoreJoSqlPath),
              lawFolder + QStringLiteral("/horejo_base.db"));
    EXPECT_EQ(QString::fromStdString(gOutlileSqlPath),
              gazetteFolder + QStringLiteral("/hore_aramashi.db"));
    EXPECT_EQ(QString::fromStdString(gKanpouSqlPath),
              gazetteFolder + QStringLiteral("/hore_kanpou.db"));
    // Unlike the paths before it, this one is the folder itself, without a file name.
    EXPECT_EQ(QString::fromStdString(gHoreDbPath), lawFolder);
    EXPECT_EQ(QString::fromStdString(gUserSqlPath), userDatabasePath());

    // The empty user database, copied writable and opened.
    EXPECT_TRUE(QFileInfo(userDatabasePath()).isWritable());
    // An assertion and not an expectation, because the next line dereferences the pointer; the
    // same holds for the other objects below.
    ASSERT_NE(controller.userSql(), nullptr);
    EXPECT_TRUE(controller.userSql()->isOpen());
    EXPECT_EQ(controller.userDatabaseProblem(), UserDatabaseFile::Problem::None);
    // The folder model is made with it and holds the root of the empty file.
    ASSERT_NE(controller.myCategory(), nullptr);
    EXPECT_EQ(controller.myCategory()->outlineDictionary().hierarchy,
              KXLawMyCategoryObject::rootKey());
    // The store of chosen abbreviations is made beside it.
    ASSERT_NE(controller.abbrSql(), nullptr);
    EXPECT_TRUE(controller.abbrSql()->isOpen());
    EXPECT_TRUE(QFileInfo::exists(gDocuPathString + QStringLiteral("/abbr.db")));

    // The cache is empty, the folder and what the link pointed at are still there.
    EXPECT_TRUE(QFileInfo(cache).isDir());
    // Hidden and System are asked for because a plain listing leaves out dot files and dangling
    // links, and a leftover of that kind would go unnoticed.
    EXPECT_TRUE(
        QDir(cache)
            .entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot)
            .isEmpty());
    EXPECT_TRUE(QFileInfo::exists(sibling + QStringLiteral("/keep.txt")));

    // The law data opened early, the defaults of a first run written.
    ASSERT_NE(controller.lawSql(), nullptr);
    EXPECT_TRUE(controller.lawSql()->isOpen());
    ASSERT_NE(controller.kanpouSql(), nullptr);
    EXPECT_TRUE(controller.kanpouSql()->isOpen());
    const UserDefaults defaults;
    EXPECT_EQ(defaults.integer(QStringLiteral("MaxHistory")), 200);
    EXPECT_TRUE(defaults.boolean(QStringLiteral("rangeFlag")));
    EXPECT_TRUE(defaults.boolean(QStringLiteral("bunruiAll")));
    EXPECT_TRUE(defaults.boolean(QStringLiteral("jyouyakuAll")));
    // The categories are split at 52: of 51, 2, 1, 60 and 52 the first three are below it and land
    // here sorted. 52 itself belongs to the second list, with 60.
    EXPECT_EQ(defaults.integerList(QStringLiteral("bunruiList")), (QList<qint64> { 1, 2, 51 }));
    EXPECT_EQ(defaults.integerList(QStringLiteral("jyouyakuList")), (QList<qint64> { 52, 60 }));
    // The globals have to point at this controller's own objects, because code that uses them
    // would otherwise work on a second set.
    EXPECT_EQ(gLawPreferences, controller.preferences());
    EXPECT_EQ(gHistoryBookmarkController, controller.historyBookmark());
    EXPECT_FALSE(imageColumnStatusUp.isNull());
    // Still false after the first call and true after the second, so the flag marks the end of the
    // whole start.
    EXPECT_FALSE(controller.flagStartup());

    // Remembered to show that the second call keeps a database that is already open. It makes the
    // object itself only when the first call left none, as in the test without law data.
    LawSql *early = controller.lawSql();
    controller.applicationDidFinishLaunching();
    EXPECT_TRUE(controller.flagStartup());
    EXPECT_EQ(controller.lawSql(), early);
    // The cache was empty a moment ago, so these files come from the second call. Were the
    // clean-up to run after the writing, they would be gone.
    for (const char *name : { "KXLawBrowser.css", "KXLawBrowserTate.css", "bookmark.png" })
        EXPECT_TRUE(QFileInfo::exists(cache + u'/' + QLatin1String(name))) << name;
    EXPECT_TRUE(alerts.isEmpty());

    // A theme change rewrites the page stylesheet.
    {
        UserDefaults defaults;
        defaults.setReal(QStringLiteral("Thema"), 1.0);
        defaults.synchronize();
    }
    // The sheet is read right after this without running the event loop, so the controller has to
    // rewrite it within the call to post.
    NotificationBus::instance().post(KXLawChangeThemaNotification);
    QFile sheet(cache + QStringLiteral("/KXLawBrowser.css"));
    ASSERT_TRUE(sheet.open(QIODevice::ReadOnly));
    EXPECT_TRUE(sheet.readAll().startsWith("/* Law page stylesheet: theme 1, horizontal"));

    controller.applicationShouldTerminate();
    EXPECT_EQ(controller.userSql(), nullptr);
}

// With both folders missing the first call makes no law object, and the second makes one that is
// not open. Users of lawSql therefore have to check isOpen and not just the pointer.
TEST_F(StartupTest, WithoutLawDataTheObjectsOpenLateAndEmpty)
{
    useFolders(QDir::tempPath() + QStringLiteral("/no-such-law-data"),
               QDir::tempPath() + QStringLiteral("/no-such-gazette"));
    KXLawAppController controller;
    controller.applicationWillFinishLaunching();
    // The whole list is compared, so the order counts too: the three databases of the law folder,
    // the two of the gazette folder, then the archive, one line each.
    EXPECT_EQ(errorLines(),
              (QStringList {
                  QStringLiteral("Error hore_base.db"), QStringLiteral("Error hore_search_a.db"),
                  QStringLiteral("Error horejo_base.db"), QStringLiteral("Error hore_aramashi.db"),
                  QStringLiteral("Error hore_kanpou.db"), QStringLiteral("Error HoreDB.zip") }));
    // A database that is not found leaves its path empty, so the globals never name a file that
    // was missing at the start.
    EXPECT_TRUE(gHoreSqlPath.empty());
    EXPECT_TRUE(gHoreDbPath.empty());
    EXPECT_EQ(controller.lawSql(), nullptr);
    // Without law data the range defaults stay unset, for a later start with it.
    const UserDefaults defaults;
    // Asks whether the key exists, since reading it would give the same answer for an unset flag
    // and for one stored as false.
    EXPECT_FALSE(defaults.contains(QStringLiteral("rangeFlag")));
    EXPECT_FALSE(defaults.contains(QStringLiteral("bunruiList")));
    EXPECT_EQ(defaults.integer(QStringLiteral("MaxHistory")), 200);
    ASSERT_NE(controller.userSql(), nullptr);

    controller.applicationDidFinishLaunching();
    ASSERT_NE(controller.lawSql(), nullptr);
    EXPECT_FALSE(controller.lawSql()->isOpen());
    // By now the late opening has made all four objects, and with no file behind them each has to
    // report itself closed.
    for (const bool open : { controller.searchSql()->isOpen(), controller.horejyoSql()->isOpen(),
                             controller.outlineSql()->isOpen(), controller.kanpouSql()->isOpen() })
        EXPECT_FALSE(open);
    // The same six lines as before: opening the objects late logs no file a second time.
    EXPECT_EQ(errorLines().size(), 6);
}

TEST_F(StartupTest, WithoutAReadableLawLibraryTheRangeIsLeftAndTheWindowSaysSo)
{
    makeLawData();
    const QString lawFolder = QString::fromStdString(law.folder().string());
    const QString base = lawFolder + QStringLiteral("/hore_base.db");
    const QByteArray good = fileBytes(base);
    // One complete run from launch to quit. The controller dies when the lambda returns, so the
    // caller owns the list of alerts, and lawLibraryUsable still has to give the right answer
    // after the quit. Each alert adds two entries, title and message.
    const auto start = [&](QStringList &alerts) {
        KXLawAppController controller;
        controller.setAlertPresenter(
            [&](const QString &title, const QString &message) { alerts << title << message; });
        controller.applicationWillFinishLaunching();
        controller.applicationDidFinishLaunching();
        controller.applicationShouldTerminate();
        return controller.lawLibraryUsable();
    };
    struct Case
    {
        const char *name;
        QByteArray content; // of hore_base.db; empty: the law-data folder is missing
    };
    // The order matters: the first case overwrites hore_base.db in the folder set by makeLawData,
    // and the second then points the setting away from that folder.
    for (const Case &c : { Case { "text in place of the database", QByteArray(4096, 'x') },
                           Case { "no law-data folder", {} } }) {
        SCOPED_TRACE(c.name);
        {
            UserDefaults defaults;
            // Puts each case back to a range that was never filled, so that nothing left by the
            // case before can decide the result.
            defaults.settings().remove(QStringLiteral("rangeFlag"));
            defaults.synchronize();
        }
        if (c.content.isEmpty()) {
            useFolders(QDir::tempPath() + QStringLiteral("/no-such-law-data"),
                       QString::fromStdString(gazette.folder().string()));
        } else {
            writeFile(base, c.content);
        }
        QStringList alerts;
        EXPECT_FALSE(start(alerts));
        const UserDefaults defaults;
        for (const char *key :
             { "rangeFlag", "bunruiAll", "bunruiList", "jyouyakuAll", "jyouyakuList" })
            EXPECT_FALSE(defaults.contains(QString::fromLatin1(key))) << key;
        // Two entries are one alert, so a run that warns twice fails here.
        ASSERT_EQ(alerts.size(), 2);
        EXPECT_EQ(alerts.at(0), QStringLiteral("法令データがありません"));
        // The folder and the setting to change it.
        EXPECT_TRUE(alerts.at(1).contains(c.content.isEmpty() ? QDir::tempPath()
                                                  + QStringLiteral("/no-such-law-data")
                                                              : lawFolder));
        EXPECT_TRUE(alerts.at(1).contains(u"HoreDB"));
        // The message also has to name the settings file, so that the reader knows where the key
        // is to be changed.
        EXPECT_TRUE(alerts.at(1).contains(defaults.settings().fileName()));
    }

    // Pointed at a good library, the next start fills the range.
    writeFile(base, good);
    useFolders(lawFolder, QString::fromStdString(gazette.folder().string()));
    QStringList alerts;
    EXPECT_TRUE(start(alerts));
    EXPECT_TRUE(alerts.isEmpty()) << alerts.join(u'|').toStdString();
    const UserDefaults defaults;
    // The range is filled although two starts came before, because those failed starts left
    // rangeFlag unset. Had they set it, this list would stay missing.
    EXPECT_EQ(defaults.integerList(QStringLiteral("bunruiList")), (QList<qint64> { 1, 2, 51 }));
    EXPECT_EQ(defaults.integerList(QStringLiteral("jyouyakuList")), (QList<qint64> { 52, 60 }));
}

// A folder cannot be made where a file already has its name, so the start falls back to the home
// folder. The run then shows that a further document window does not bring the alert again.
TEST_F(StartupTest, TheFallBackToTheHomeFolderIsToldOnce)
{
    makeLawData();
    // A file where the maker's folder of the documents should be.
    const QString maker = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation)
        + QStringLiteral("/Kestrion");
    writeFile(maker, "in the way");
    KXLawAppController controller;
    QStringList alerts;
    controller.setAlertPresenter(
        [&](const QString &title, const QString &message) { alerts << title << message; });
    controller.applicationWillFinishLaunching();
    EXPECT_EQ(gDocuPathString, QDir::homePath());
    controller.applicationDidFinishLaunching();
    // A window opened after the start is another chance to repeat the alert; the count of two
    // entries below, one title and one message, shows that it is not used.
    controller.newDocument()->close();
    ASSERT_EQ(alerts.size(), 2) << alerts.join(u'|').toStdString();
    EXPECT_EQ(alerts.at(0), QStringLiteral("ユーザーフォルダを作れません"));
    EXPECT_TRUE(alerts.at(1).contains(QDir::homePath()));
    // Quitting comes before the removal so that the databases are closed by then. The files are
    // removed by name because the fallback put them straight into the home folder.
    controller.applicationShouldTerminate();
    QFile::remove(maker);
    QFile::remove(QDir::homePath() + QStringLiteral("/USER.db"));
    QFile::remove(QDir::homePath() + QStringLiteral("/") + QLatin1String(LawAbbrSql::FileName));
}

TEST_F(StartupTest, OnlyTheMissingGazetteDatabaseIsLogged)
{
    makeLawData(false);
    KXLawAppController controller;
    controller.applicationWillFinishLaunching();
    // Compares the complete list, so a needless complaint about one of the four databases that are
    // present fails as well.
    EXPECT_EQ(errorLines(), QStringList { QStringLiteral("Error hore_kanpou.db") });
    EXPECT_TRUE(gKanpouSqlPath.empty());
    // Here the first call already makes the object, though closed, because the law data is there.
    // With no law data at all lawSql stays null until the second call.
    ASSERT_NE(controller.kanpouSql(), nullptr);
    EXPECT_FALSE(controller.kanpouSql()->isOpen());
    EXPECT_TRUE(controller.lawSql()->isOpen());
    EXPECT_TRUE(controller.searchSql()->isOpen());
    EXPECT_TRUE(controller.outlineSql()->isOpen());
}

TEST_F(StartupTest, ALaterStartKeepsTheRangeAndTheUserData)
{
    makeLawData();
    {
        // The first run gets its own scope, so that its controller is gone and the user database
        // is closed before the second run opens it.
        KXLawAppController controller;
        controller.applicationWillFinishLaunching();
        // One row of user data serves as the mark: an empty database copied over the file would
        // bring the count back to 0.
        ASSERT_TRUE(controller.userSql()->appendToHistory(7, "", 1000, "1:1"));
        controller.applicationShouldTerminate();
    }
    {
        UserDefaults defaults;
        // An empty list is a choice of the user and differs from a missing one. A start that took
        // empty for unset would fill in 1, 2, 51 again.
        defaults.setIntegerList(QStringLiteral("bunruiList"), {});
        defaults.setInteger(QStringLiteral("MaxHistory"), 50);
        defaults.synchronize();
    }
    KXLawAppController controller;
    controller.applicationWillFinishLaunching();
    const UserDefaults defaults;
    // The 9 is the value handed back for a missing key, so an empty result proves that the key is
    // still stored and that its list is empty.
    EXPECT_TRUE(defaults.integerList(QStringLiteral("bunruiList"), { 9 }).isEmpty());
    EXPECT_EQ(defaults.integer(QStringLiteral("MaxHistory")), 50);
    // The user database was not replaced by the empty one.
    EXPECT_EQ(controller.userSql()->countOfHistory(), 1);
}

// Each case prepares one state of the file, starts the application and expects the matching
// problem, its alert and an unchanged file. The check therefore has to do its work without writing
// to a database it refuses.
TEST_F(StartupTest, TheUserDatabaseIsCheckedBeforeItIsTrusted)
{
    makeLawData();
    using Problem = UserDatabaseFile::Problem;
    const QString path = userDatabasePath();
    const QString folder = QFileInfo(path).absolutePath();
    // The cases call this later, inside the loop, when the folder has been made ready; before that
    // there may be no folder to install into.
    const auto installEmpty = [&] { ASSERT_EQ(UserDatabaseFile::install(path), Problem::None); };
    struct Case
    {
        const char *name;
        std::function<void()> make;
        Problem problem;
    };
    const Case cases[] = {
        { "good file", installEmpty, Problem::None },
        { "text file", [&] { writeFile(path, QByteArray(600, 'x')); }, Problem::NotOpened },
        { "read-only file",
          [&] {
              // Installed first and protected afterwards, since installing has to write the file.
              installEmpty();
              QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::ReadGroup);
          },
          Problem::NotWritable },
        { "dangling link",
          [&] { ASSERT_TRUE(QFile::link(folder + QStringLiteral("/gone/USER.db"), path)); },
          Problem::NotOpened },
        { "older layout", [&] { test::writeOlderLayout(path); }, Problem::OlderLayout },
        // Opening renumbers repeated orders; a file that fails its check is never opened.
        { "older layout, repeated orders",
          [&] {
              // The first columns hold repeats: 1, 1, 5 in t_note, 2, 2 in t_marker and 0, 0 in
              // t_bookmark. Renumbering them would change the file, and the comparison of bytes at
              // the end would show it.
              test::writeOlderLayout(path);
              test::runSql(path,
                           "INSERT INTO t_note VALUES (1, 10), (1, 11), (5, 12);"
                           "INSERT INTO t_marker VALUES (2, 10), (2, 11);"
                           "INSERT INTO t_bookmark VALUES (0, 10), (0, 11);");
          },
          Problem::OlderLayout },
        { "corrupt page",
          [&] {
              // Starts from a valid database and spoils one page, so the case differs from the
              // text file: the result is Damaged and not NotOpened.
              installEmpty();
              test::corruptLastPage(path);
          },
          Problem::Damaged },
        { "unwritable folder",
          [&] {
              installEmpty();
              // Root may write into any folder: a journal that cannot be made stands in.
              ASSERT_TRUE(QFile::link(folder + QStringLiteral("/gone/journal"),
                                      path + QStringLiteral("-journal")));
              // Comes last because it takes away the right to write: neither the database nor the
              // link could be made in the folder afterwards.
              QFile::setPermissions(folder, QFileDevice::ReadOwner | QFileDevice::ExeOwner);
          },
          Problem::NotWritable },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // A case may have left the folder without write permission, and then nothing in it could
        // be removed or made. The rights are given back before the clean-up; on a first pass
        // without a folder the call just fails.
        QFile::setPermissions(
            folder, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
        QFile::remove(path + QStringLiteral("-journal"));
        // Removes a link itself and not its target, so the dangling link does not stay for the
        // case that follows.
        QFile::remove(path);
        QDir().mkpath(folder);
        c.make();
        // Taken after the case is prepared and before a controller exists, so a difference at the
        // end can come only from the run.
        const QByteArray before = fileBytes(path);

        KXLawAppController controller;
        QStringList alerts;
        controller.setAlertPresenter(
            [&](const QString &title, const QString &message) { alerts << title << message; });
        controller.applicationWillFinishLaunching();
        EXPECT_EQ(controller.userDatabaseProblem(), c.problem);
        // The alert comes once the window is there.
        EXPECT_TRUE(alerts.isEmpty());
        controller.applicationDidFinishLaunching();
        if (c.problem == Problem::None) {
            EXPECT_TRUE(alerts.isEmpty()) << alerts.join(u'|').toStdString();
        } else {
            ASSERT_EQ(alerts.size(), 2);
            EXPECT_EQ(alerts.at(0), QStringLiteral("ユーザーデータベースを使えません"));
            // Built from the problem this case expects, so an alert with the text for another
            // problem fails, as does one without the path.
            EXPECT_EQ(alerts.at(1),
                      localizedFormat(UserDatabaseFile::messageKey(c.problem), { path }));
        }
        controller.applicationShouldTerminate();
        // Nothing was replaced or written: the bytes are the same, a link is still a link.
        EXPECT_EQ(fileBytes(path), before);
        EXPECT_EQ(QFileInfo(path).isSymLink(), std::string_view(c.name) == "dangling link");
    }
    // The last case leaves the folder closed to writing and a journal link inside. Both are undone
    // here, because the next test has to be able to empty the home.
    QFile::setPermissions(folder,
                          QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    QFile::remove(path + QStringLiteral("-journal"));
}

// Each case lays out what an interrupted run leaves, adds lookalikes that belong to the user, and
// starts the application. The start has to remove the leftovers, keep the lookalikes and end with
// the right database in use.
TEST_F(StartupTest, WhatACutShortBackupOrRestoreLeftGoesAndNothingElse)
{
    using Problem = UserDatabaseFile::Problem;
    const QString path = userDatabasePath();
    const QString folder = QFileInfo(path).absolutePath();
    const QString library = AppFolders::filePathAppLibrary();
    // Leftover staging folders carry exactly these owner rights. The rights are part of how they
    // are recognised: below, a folder with the right name and file but with group access has to
    // stay.
    static constexpr QFileDevice::Permissions Private
        = QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner;
    // A database that passes its check, with one history row of its own.
    const auto soundDatabase = [&](const QString &at, int horeId) {
        QFile::remove(at);
        ASSERT_EQ(UserDatabaseFile::install(at), Problem::None);
        test::runSql(at,
                     QStringLiteral("INSERT INTO t_history (f_hore_id) VALUES (%1);")
                         .arg(horeId)
                         .toUtf8()
                         .constData());
    };
    const auto stagingFolder
        = [&](const QString &name, const QStringList &files, QFileDevice::Permissions mode) {
              const QString at = library + u'/' + name;
              for (const QString &file : files)
                  writeFile(at + u'/' + file, "staged");
              // Set after the files are written, so that the folder has the same mode whatever the
              // process gives to new folders.
              QFile::setPermissions(at, mode);
              return at;
          };
    const QString kept = path + QStringLiteral(".kept-Qw34Er");
    const QString older = path + QStringLiteral(".kept-As56Df");

    struct Case
    {
        const char *name;
        std::function<void()> make;
        QStringList gone; // what the start removes
        int history; // the history row of the database in use afterwards; 0: none opens
        // Null means that the start has to stay silent altogether, not merely that no particular
        // text is looked for.
        const char *alert = nullptr; // shown besides an unusable database's
    };
    // These two paths have to match the names given to stagingFolder in the cases, or the check
    // for removal would look at folders that never existed.
    const QString backupStaging = library + QStringLiteral("/.userdata-Ab12Cd");
    const QString restoreStaging = library + QStringLiteral("/.userdata-Zx98Yw");
    const Case cases[] = {
        { "a backup cut while zipping",
          [&] {
              soundDatabase(path, 1);
              stagingFolder(QStringLiteral(".userdata-Ab12Cd"),
                            { QStringLiteral("USER.db"), QStringLiteral("zi3kQ9aB") }, Private);
          },
          { backupStaging },
          1 },
        { "a restore cut while staging",
          [&] {
              soundDatabase(path, 1);
              stagingFolder(QStringLiteral(".userdata-Zx98Yw"),
                            { QStringLiteral("USER.db"), QStringLiteral("USER.db-journal"),
                              QStringLiteral("USER.db.unzip-Fg45Hj") },
                            Private);
          },
          { restoreStaging },
          1 },
        { "a restore cut after the swap",
          [&] {
              // Both files are usable here. The database in place wins, so row 2 stays in use and
              // the kept copy with row 1 is dropped without an alert.
              soundDatabase(path, 2);
              soundDatabase(kept, 1);
          },
          { kept },
          2 },
        { "a restore cut with an unusable database in place",
          [&] {
              // The file in place cannot be opened, so a kept copy has to replace it. Of the two
              // copies the newer one counts: row 1 from now, not row 3 from yesterday.
              writeFile(path, QByteArray(600, 'x'));
              soundDatabase(older, 3);
              QFile file(older);
              ASSERT_TRUE(file.open(QIODevice::ReadWrite));
              // Without this both copies would carry almost the same time, and the case could not
              // show which one is chosen.
              file.setFileTime(QDateTime::currentDateTime().addDays(-1),
                               QFileDevice::FileModificationTime);
              soundDatabase(kept, 1);
          },
          { kept, older },
          1,
          "UserDBKeptCopyPutBack %@" },
        { "a restore cut before its copy was kept",
          [&] {
              soundDatabase(path, 1);
              // A kept copy of zero bytes holds no data. With a sound database in place it is
              // removed like any other leftover.
              writeFile(kept, QByteArray());
          },
          { kept },
          1 },
        { "a kept copy beside no database",
          [&] { soundDatabase(kept, 1); },
          { kept },
          1,
          "UserDBKeptCopyPutBack %@" },
        { "a kept copy as unusable as the database",
          [&] {
              // Neither file can be used, so nothing is removed or swapped: the list of removed
              // files is empty, no database opens, and the kept copy stays for the user.
              test::writeOlderLayout(path);
              test::writeOlderLayout(kept);
          },
          {},
          0,
          "UserDBKeptCopyLeft %@" },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // Every case starts from an empty home and a new library folder, so that leftovers and
        // lookalikes of the case before are not counted again.
        emptyTheHome();
        QDir(library).removeRecursively();
        QDir().mkpath(folder);
        QDir().mkpath(library);
        c.make();
        // The user's own files, some named much like the leftovers: none is touched.
        writeFile(path + QStringLiteral(".kept-notes.txt"), "mine");
        // Its name has the same form as a real kept copy, so the name alone must not decide: the
        // content shows that it is not a database.
        writeFile(path + QStringLiteral(".kept-Mine12"), "mine, not a database");
        writeFile(library + QStringLiteral("/.userdata-mine/USER.db"), "mine");
        // Right name and right mode, but the file inside is not one that a backup or restore would
        // stage.
        stagingFolder(QStringLiteral(".userdata-Mn34Op"), { QStringLiteral("notes.txt") }, Private);
        stagingFolder(QStringLiteral(".userdata-Kl56Mn"), { QStringLiteral("USER.db") },
                      Private | QFileDevice::ReadGroup | QFileDevice::ExeGroup);
        // Named like a staging folder, yet a plain file.
        writeFile(library + QStringLiteral("/.userdata-Rs78Tu"), "a file");
        // Taken after the lookalikes are in place. The names that are expected to go are then
        // struck out, and the rest has to be found again after the start.
        QStringList before = entriesOf(folder) + entriesOf(library);
        for (const QString &gone : c.gone)
            before.removeOne(QFileInfo(gone).fileName());

        KXLawAppController controller;
        QStringList alerts;
        controller.setAlertPresenter(
            [&](const QString &title, const QString &message) { alerts << title << message; });
        controller.applicationWillFinishLaunching();
        controller.applicationDidFinishLaunching();
        // Everything else is still there (the start adds files of its own beside them).
        const QStringList after = entriesOf(folder) + entriesOf(library);
        for (const QString &name : std::as_const(before))
            EXPECT_TRUE(after.contains(name)) << name.toStdString();
        for (const QString &gone : c.gone)
            EXPECT_FALSE(QFileInfo::exists(gone)) << gone.toStdString();
        // The names are checked above; these two also check the content, since a file could be
        // emptied or replaced under its own name.
        EXPECT_EQ(fileBytes(path + QStringLiteral(".kept-Mine12")), "mine, not a database");
        EXPECT_EQ(fileBytes(library + QStringLiteral("/.userdata-Mn34Op/notes.txt")), "staged");
        if (c.history != 0) {
            EXPECT_EQ(controller.userDatabaseProblem(), Problem::None);
            ASSERT_NE(controller.userSql(), nullptr);
            std::vector<LawUserDBSql::ListRow> rows;
            ASSERT_TRUE(controller.userSql()->listRows(LawUserDBSql::UserList::History, 0, rows));
            // Exactly one row: the histories of the database and its kept copy must not be merged.
            ASSERT_EQ(rows.size(), 1u);
            EXPECT_EQ(rows.front().horeId, c.history);
        } else {
            EXPECT_NE(controller.userDatabaseProblem(), Problem::None);
            EXPECT_TRUE(QFileInfo::exists(kept));
        }
        if (c.alert) {
            // When a copy was put back the message names the database now in use; when it was
            // left, it names the copy, so that the user can find it.
            const QString argument = c.history != 0 ? path : kept;
            // Looks for the text among the alerts instead of comparing them all, because the alert
            // about an unusable database may stand beside it.
            EXPECT_TRUE(alerts.contains(localizedFormat(c.alert, { argument })))
                << alerts.join(u'|').toStdString();
        } else {
            EXPECT_TRUE(alerts.isEmpty()) << alerts.join(u'|').toStdString();
        }
        controller.applicationShouldTerminate();
        // No event loop runs in this test, so objects waiting for deleteLater would live on into
        // the next case, which empties the home under them.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

// Stands for a document window: it stops its workers and saves its state when it closes.
class ClosingWindow : public QMainWindow
{
public:
    // Has to be set before the window closes, because calling an empty std::function throws.
    std::function<void()> onClose;

protected:
    void closeEvent(QCloseEvent *event) override
    {
        // Called before the base class handles the event, so the callback sees the application as
        // a document window would while saving.
        onClose();
        QMainWindow::closeEvent(event);
    }
};

TEST_F(StartupTest, QuittingClosesTheWindowsThenTheUserDatabase)
{
    makeLawData();
    KXLawAppController controller;
    controller.applicationWillFinishLaunching();
    // The window deletes itself on close, so the test holds a guarded pointer, which turns null at
    // that moment and does not dangle.
    QPointer<ClosingWindow> window = new ClosingWindow;
    window->setAttribute(Qt::WA_DeleteOnClose);
    int closes = 0;
    bool userDatabaseOpenWhileClosing = false;
    window->onClose = [&] {
        ++closes;
        // Recorded during the close, since the database is gone once the quit has returned. Were
        // it closed first, a window could not save its state any more.
        userDatabaseOpenWhileClosing = controller.userSql() && controller.userSql()->isOpen();
    };
    window->show();
    controller.applicationShouldTerminate();
    EXPECT_EQ(closes, 1);
    EXPECT_TRUE(userDatabaseOpenWhileClosing);
    EXPECT_EQ(controller.userSql(), nullptr);
    // Deleting on close is a deferred deletion, and without a running event loop it has to be
    // delivered by hand before the pointer can be null.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(window.isNull());
    // A second call (the event loop's end after the menu's quit) does nothing more.
    controller.applicationShouldTerminate();
    EXPECT_EQ(closes, 1);
}

// The folder is asked for without any launch call before it, so both making it and removing it at
// the quit have to work without a finished start.
TEST_F(StartupTest, TheTemporaryFolderIsPrivateToTheRun)
{
    KXLawAppController controller;
    const QString folder = controller.temporaryFolder();
    ASSERT_FALSE(folder.isEmpty());
    // Repeated calls have to give the same folder, or files put there earlier would be lost to the
    // caller.
    EXPECT_EQ(controller.temporaryFolder(), folder);
    const QFileInfo info(folder);
    EXPECT_TRUE(info.isDir());
    EXPECT_TRUE(info.fileName().startsWith(u"jp.co.kestrion.Glossen-")) << folder.toStdString();
    EXPECT_NE(info.fileName(), QStringLiteral("jp.co.kestrion.Glossen"));
    // Qt reports the rights of the current user in separate User bits beside those of the owner.
    // They are masked out, so that what remains has to be the owner's three rights, with none for
    // group or others.
    EXPECT_EQ(info.permissions()
                  & ~(QFileDevice::ReadUser | QFileDevice::WriteUser | QFileDevice::ExeUser),
              QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    // With a file inside, the quit has to remove the folder with its contents; removing an empty
    // folder would not be enough.
    writeFile(folder + QStringLiteral("/installer.zip"), "zip");
    controller.applicationShouldTerminate();
    EXPECT_FALSE(QFileInfo::exists(folder));
}

TEST_F(StartupTest, TheMenuQuitEndsTheRunCleanly)
{
    makeLawData();
    KXLawAppController controller;
    controller.applicationWillFinishLaunching();
    // Made between the two launch calls. The check on currentWindow below shows that the second
    // call leaves this window as the current one.
    QPointer<QMainWindow> window = controller.newDocument();
    controller.applicationDidFinishLaunching();
    ASSERT_FALSE(window.isNull());
    EXPECT_TRUE(window->isVisible());
    EXPECT_EQ(controller.currentWindow(), window.data());

    // Found by object name, which does not depend on the language of the menu text.
    QAction *preferences = window->findChild<QAction *>(QStringLiteral("preferencesAction"));
    ASSERT_NE(preferences, nullptr);
    // Leaves a second window open that is not a document, to show that the quit closes this one as
    // well.
    preferences->trigger();
    EXPECT_TRUE(controller.preferences()->isVisible());

    QAction *quit = window->findChild<QAction *>(QStringLiteral("quitAction"));
    ASSERT_NE(quit, nullptr);
    // A timer of zero fires once the event loop runs, so the quit is triggered inside exec as it
    // would be from the menu. Asking the loop to quit before it has started would have no effect.
    QTimer::singleShot(0, quit, &QAction::trigger);
    // A hung quit would leave the loop running: end it after a while and fail.
    bool timedOut = false;
    QTimer::singleShot(20000, [&timedOut] {
        timedOut = true;
        QCoreApplication::exit(1);
    });
    // The two ways out differ in their code: the menu's quit gives 0, the time limit of 20 seconds
    // gives 1.
    EXPECT_EQ(QCoreApplication::exec(), 0);
    EXPECT_FALSE(timedOut);
    EXPECT_EQ(controller.userSql(), nullptr);
    EXPECT_FALSE(controller.preferences()->isVisible());
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(window.isNull());
}

} // namespace
} // namespace jurnith
