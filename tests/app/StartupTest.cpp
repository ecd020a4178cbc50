// Start-up and quit of the application in a temporary home, with and without law data.
#include "app/KXLawAppController.h"
#include "app/KXLawPreferences.h"
#include "db/LawAbbrSql.h"
#include "db/LawGlobals.h"
#include "db/LawKanpouSql.h"
#include "db/LawOutlineSql.h"
#include "db/LawSql.h"
#include "db/LawSqlRenovate.h"
#include "db/LawUserDBSql.h"
#include "platform/NotificationBus.h"
#include "platform/UserDefaults.h"
#include "services/AppGlobals.h"
#include "support/LawFixture.h"

#include <QAction>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QDir>
#include <QEvent>
#include <QFile>
#include <QFileInfo>
#include <QMainWindow>
#include <QPointer>
#include <QStandardPaths>
#include <QTimer>

#include <gtest/gtest.h>

#include <sqlite3.h>

#include <functional>

namespace jurnith {
namespace {

QStringList gMessages;

void collectMessages(QtMsgType, const QMessageLogContext &, const QString &message)
{
    gMessages.append(message);
}

void writeFile(const QString &path, const QByteArray &content)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(content);
}

class StartupTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Each test is a first start in an empty home.
        for (auto location : { QStandardPaths::AppDataLocation, QStandardPaths::CacheLocation })
            QDir(QStandardPaths::writableLocation(location)).removeRecursively();
        QDir(QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation)
             + QStringLiteral("/Kestrion"))
            .removeRecursively();
        UserDefaults defaults;
        defaults.settings().clear();
        defaults.synchronize();
        gMessages.clear();
        previousHandler = qInstallMessageHandler(collectMessages);
    }
    void TearDown() override { qInstallMessageHandler(previousHandler); }

    // A law-data folder and a gazette folder with every database, categories on both sides of 52.
    void makeLawData(bool withKanpou = true)
    {
        const std::string base = law.createDatabase(LawSchema::Kind::HoreBase);
        law.createDatabase(LawSchema::Kind::HoreSearch);
        law.createDatabase(LawSchema::Kind::HorejoBase);
        for (int id : { 51, 2, 1, 60, 52 })
            ASSERT_TRUE(law.insert(base, "t_category",
                                   { { "f_category_id", std::int64_t { id } },
                                     { "f_category_name", std::string("c") } }));
        gazette.createDatabase(LawSchema::Kind::Aramashi);
        if (withKanpou)
            gazette.createDatabase(LawSchema::Kind::Kanpou);
        useFolders(QString::fromStdString(law.folder().string()),
                   QString::fromStdString(gazette.folder().string()));
    }
    void useFolders(const QString &lawFolder, const QString &gazetteFolder)
    {
        UserDefaults defaults;
        defaults.setString(QStringLiteral("HoreDB"), lawFolder);
        defaults.setString(QStringLiteral("KanpouDB"), gazetteFolder);
        defaults.synchronize();
    }
    QStringList errorLines() const
    {
        QStringList lines;
        for (const QString &message : gMessages) {
            if (message.startsWith(u"Error "))
                lines.append(message);
        }
        return lines;
    }
    QString userDatabasePath() const
    {
        return QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation)
            + QStringLiteral("/Kestrion/LAW/USER.db");
    }

    LawFixture law;
    LawFixture gazette;
    QtMessageHandler previousHandler = nullptr;
};

TEST_F(StartupTest, FirstStartWithLawData)
{
    makeLawData();
    // Left by an earlier run: pages, stylesheets, a folder, and a link out of the cache.
    const QString cache = QStandardPaths::writableLocation(QStandardPaths::CacheLocation);
    const QString sibling = QFileInfo(cache).absolutePath() + QStringLiteral("/sibling");
    writeFile(cache + QStringLiteral("/00001.html"), "page");
    writeFile(cache + QStringLiteral("/KXLawBrowser.css"), "old");
    writeFile(cache + QStringLiteral("/sub/deeper/00002.html"), "page");
    writeFile(sibling + QStringLiteral("/keep.txt"), "keep");
    ASSERT_TRUE(QFile::link(sibling, cache + QStringLiteral("/link")));

    KXLawAppController controller;
    QStringList alerts;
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
    EXPECT_EQ(QString::fromStdString(gHoreDbPath), lawFolder);
    EXPECT_EQ(QString::fromStdString(gUserSqlPath), userDatabasePath());

    // The empty user database, copied writable and opened.
    EXPECT_TRUE(QFileInfo(userDatabasePath()).isWritable());
    ASSERT_NE(controller.userSql(), nullptr);
    EXPECT_TRUE(controller.userSql()->isOpen());
    EXPECT_EQ(controller.userDatabaseProblem(), UserDatabaseFile::Problem::None);
    // The store of chosen abbreviations is made beside it.
    ASSERT_NE(controller.abbrSql(), nullptr);
    EXPECT_TRUE(controller.abbrSql()->isOpen());
    EXPECT_TRUE(QFileInfo::exists(gDocuPathString + QStringLiteral("/abbr.db")));

    // The cache is empty, the folder and what the link pointed at are still there.
    EXPECT_TRUE(QFileInfo(cache).isDir());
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
    EXPECT_EQ(defaults.integerList(QStringLiteral("bunruiList")), (QList<qint64> { 1, 2, 51 }));
    EXPECT_EQ(defaults.integerList(QStringLiteral("jyouyakuList")), (QList<qint64> { 52, 60 }));
    EXPECT_EQ(gLawPreferences, controller.preferences());
    EXPECT_EQ(gHistoryBookmarkController, controller.historyBookmark());
    EXPECT_FALSE(imageColumnStatusUp.isNull());
    EXPECT_FALSE(controller.flagStartup());

    LawSql *early = controller.lawSql();
    controller.applicationDidFinishLaunching();
    EXPECT_TRUE(controller.flagStartup());
    EXPECT_EQ(controller.lawSql(), early);
    for (const char *name : { "KXLawBrowser.css", "KXLawBrowserTate.css", "bookmark.png" })
        EXPECT_TRUE(QFileInfo::exists(cache + u'/' + QLatin1String(name))) << name;
    EXPECT_TRUE(alerts.isEmpty());

    // A theme change rewrites the page stylesheet.
    {
        UserDefaults defaults;
        defaults.setReal(QStringLiteral("Thema"), 1.0);
        defaults.synchronize();
    }
    NotificationBus::instance().post(KXLawChangeThemaNotification);
    QFile sheet(cache + QStringLiteral("/KXLawBrowser.css"));
    ASSERT_TRUE(sheet.open(QIODevice::ReadOnly));
    EXPECT_TRUE(sheet.readAll().startsWith("/* Law page stylesheet: theme 1, horizontal"));

    controller.applicationShouldTerminate();
    EXPECT_EQ(controller.userSql(), nullptr);
}

TEST_F(StartupTest, WithoutLawDataTheObjectsOpenLateAndEmpty)
{
    useFolders(QDir::tempPath() + QStringLiteral("/no-such-law-data"),
               QDir::tempPath() + QStringLiteral("/no-such-gazette"));
    KXLawAppController controller;
    controller.applicationWillFinishLaunching();
    EXPECT_EQ(errorLines(),
              (QStringList {
                  QStringLiteral("Error hore_base.db"), QStringLiteral("Error hore_search_a.db"),
                  QStringLiteral("Error horejo_base.db"), QStringLiteral("Error hore_aramashi.db"),
                  QStringLiteral("Error hore_kanpou.db"), QStringLiteral("Error HoreDB.zip") }));
    EXPECT_TRUE(gHoreSqlPath.empty());
    EXPECT_TRUE(gHoreDbPath.empty());
    EXPECT_EQ(controller.lawSql(), nullptr);
    // Without law data the range defaults stay unset, for a later start with it.
    const UserDefaults defaults;
    EXPECT_FALSE(defaults.contains(QStringLiteral("rangeFlag")));
    EXPECT_FALSE(defaults.contains(QStringLiteral("bunruiList")));
    EXPECT_EQ(defaults.integer(QStringLiteral("MaxHistory")), 200);
    ASSERT_NE(controller.userSql(), nullptr);

    controller.applicationDidFinishLaunching();
    ASSERT_NE(controller.lawSql(), nullptr);
    EXPECT_FALSE(controller.lawSql()->isOpen());
    for (const bool open : { controller.searchSql()->isOpen(), controller.horejyoSql()->isOpen(),
                             controller.outlineSql()->isOpen(), controller.kanpouSql()->isOpen() })
        EXPECT_FALSE(open);
    EXPECT_EQ(errorLines().size(), 6);
}

TEST_F(StartupTest, OnlyTheMissingGazetteDatabaseIsLogged)
{
    makeLawData(false);
    KXLawAppController controller;
    controller.applicationWillFinishLaunching();
    EXPECT_EQ(errorLines(), QStringList { QStringLiteral("Error hore_kanpou.db") });
    EXPECT_TRUE(gKanpouSqlPath.empty());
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
        KXLawAppController controller;
        controller.applicationWillFinishLaunching();
        ASSERT_TRUE(controller.userSql()->appendToHistory(7, "", 1000, "1:1"));
        controller.applicationShouldTerminate();
    }
    {
        UserDefaults defaults;
        defaults.setIntegerList(QStringLiteral("bunruiList"), {});
        defaults.setInteger(QStringLiteral("MaxHistory"), 50);
        defaults.synchronize();
    }
    KXLawAppController controller;
    controller.applicationWillFinishLaunching();
    const UserDefaults defaults;
    EXPECT_TRUE(defaults.integerList(QStringLiteral("bunruiList"), { 9 }).isEmpty());
    EXPECT_EQ(defaults.integer(QStringLiteral("MaxHistory")), 50);
    // The user database was not replaced by the empty one.
    EXPECT_EQ(controller.userSql()->countOfHistory(), 1);
}

TEST_F(StartupTest, AnUnusableUserDatabaseIsReported)
{
    makeLawData();
    struct Case
    {
        const char *content; // nullptr: a database with one of its tables only
        UserDatabaseFile::Problem problem;
        const char *words;
    };
    for (const Case &c : { Case { nullptr, UserDatabaseFile::Problem::LacksTables, "必要な表" },
                           Case { "not a database at all, just text to fill a page............",
                                  UserDatabaseFile::Problem::NotOpened, "開けません" } }) {
        QFile::remove(userDatabasePath());
        QDir().mkpath(QFileInfo(userDatabasePath()).absolutePath());
        if (c.content) {
            writeFile(userDatabasePath(), c.content);
        } else {
            sqlite3 *db = nullptr;
            ASSERT_EQ(sqlite3_open(userDatabasePath().toUtf8().constData(), &db), SQLITE_OK);
            sqlite3_exec(db, "CREATE TABLE t_history (f_hore_id INTEGER);", nullptr, nullptr,
                         nullptr);
            sqlite3_close(db);
        }
        KXLawAppController controller;
        QStringList alerts;
        controller.setAlertPresenter(
            [&](const QString &title, const QString &message) { alerts << title << message; });
        controller.applicationWillFinishLaunching();
        EXPECT_EQ(controller.userDatabaseProblem(), c.problem);
        // The alert comes once the window is there.
        EXPECT_TRUE(alerts.isEmpty());
        controller.applicationDidFinishLaunching();
        ASSERT_EQ(alerts.size(), 2);
        EXPECT_EQ(alerts.at(0), QStringLiteral("ユーザーデータベースを使えません"));
        EXPECT_TRUE(alerts.at(1).contains(userDatabasePath())) << alerts.at(1).toStdString();
        EXPECT_TRUE(alerts.at(1).contains(QString::fromUtf8(c.words)))
            << alerts.at(1).toStdString();
    }
}

// Stands for a document window: it stops its workers and saves its state when it closes.
class ClosingWindow : public QMainWindow
{
public:
    std::function<void()> onClose;

protected:
    void closeEvent(QCloseEvent *event) override
    {
        onClose();
        QMainWindow::closeEvent(event);
    }
};

TEST_F(StartupTest, QuittingClosesTheWindowsThenTheUserDatabase)
{
    makeLawData();
    KXLawAppController controller;
    controller.applicationWillFinishLaunching();
    QPointer<ClosingWindow> window = new ClosingWindow;
    window->setAttribute(Qt::WA_DeleteOnClose);
    int closes = 0;
    bool userDatabaseOpenWhileClosing = false;
    window->onClose = [&] {
        ++closes;
        userDatabaseOpenWhileClosing = controller.userSql() && controller.userSql()->isOpen();
    };
    window->show();
    controller.applicationShouldTerminate();
    EXPECT_EQ(closes, 1);
    EXPECT_TRUE(userDatabaseOpenWhileClosing);
    EXPECT_EQ(controller.userSql(), nullptr);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(window.isNull());
    // A second call (the event loop's end after the menu's quit) does nothing more.
    controller.applicationShouldTerminate();
    EXPECT_EQ(closes, 1);
}

TEST_F(StartupTest, TheTemporaryFolderIsPrivateToTheRun)
{
    KXLawAppController controller;
    const QString folder = controller.temporaryFolder();
    ASSERT_FALSE(folder.isEmpty());
    EXPECT_EQ(controller.temporaryFolder(), folder);
    const QFileInfo info(folder);
    EXPECT_TRUE(info.isDir());
    EXPECT_TRUE(info.fileName().startsWith(u"jp.co.kestrion.Glossen-")) << folder.toStdString();
    EXPECT_NE(info.fileName(), QStringLiteral("jp.co.kestrion.Glossen"));
    EXPECT_EQ(info.permissions()
                  & ~(QFileDevice::ReadUser | QFileDevice::WriteUser | QFileDevice::ExeUser),
              QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    writeFile(folder + QStringLiteral("/installer.zip"), "zip");
    controller.applicationShouldTerminate();
    EXPECT_FALSE(QFileInfo::exists(folder));
}

TEST_F(StartupTest, TheMenuQuitEndsTheRunCleanly)
{
    makeLawData();
    KXLawAppController controller;
    controller.applicationWillFinishLaunching();
    QPointer<QMainWindow> window = controller.newDocument();
    controller.applicationDidFinishLaunching();
    ASSERT_FALSE(window.isNull());
    EXPECT_TRUE(window->isVisible());
    EXPECT_EQ(controller.currentWindow(), window.data());

    QAction *preferences = window->findChild<QAction *>(QStringLiteral("preferencesAction"));
    ASSERT_NE(preferences, nullptr);
    preferences->trigger();
    EXPECT_TRUE(controller.preferences()->isVisible());

    QAction *quit = window->findChild<QAction *>(QStringLiteral("quitAction"));
    ASSERT_NE(quit, nullptr);
    QTimer::singleShot(0, quit, &QAction::trigger);
    // A hung quit would leave the loop running: end it after a while and fail.
    bool timedOut = false;
    QTimer::singleShot(20000, [&timedOut] {
        timedOut = true;
        QCoreApplication::exit(1);
    });
    EXPECT_EQ(QCoreApplication::exec(), 0);
    EXPECT_FALSE(timedOut);
    EXPECT_EQ(controller.userSql(), nullptr);
    EXPECT_FALSE(controller.preferences()->isVisible());
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(window.isNull());
}

} // namespace
} // namespace jurnith
