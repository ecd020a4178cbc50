// KXLawAppController: the application object's controller, holder of the app-wide objects.
#pragma once

#include "CircledNumbers.h"
#include "LawDatabasePaths.h"
#include "UserDatabaseFile.h"
#include "db/KXLawGlobal.h"

#include <QObject>
#include <QPointer>
#include <QString>

#include <functional>
#include <memory>

class QMainWindow;
class QTemporaryDir;

namespace jurnith {

class DistributedNotificationCenter;
class KXLawHistoryBookmarkController;
class KXLawMyCategoryObject;
class KXLawPreferences;
class KXLawRangeCategoryController;
class LawAbbrSql;

class KXLawAppController : public QObject
{
    Q_OBJECT

public:
    // Records itself in gAppController and makes the colours of the process.
    explicit KXLawAppController(QObject *parent = nullptr);
    ~KXLawAppController() override;

    // ---- the app-wide database objects (main thread and search workers; no locking here) ----
    // Made, opened and closed by gAppGlobal; absent until opened.
    LawSql *lawSql() const { return databases_.lawSql.get(); }
    LawSqlRenovate *searchSql() const { return databases_.searchSql.get(); }
    LawSqlRenovate *horejyoSql() const { return databases_.horejyoSql.get(); }
    LawOutlineSql *outlineSql() const { return databases_.outlineSql.get(); }
    LawKanpouSql *kanpouSql() const { return databases_.kanpouSql.get(); }
    // Absent between closeUserDB and openUserDB.
    LawUserDBSql *userSql() const { return databases_.userSql.get(); }
    // The store of the abbreviation chosen per law, "abbr.db" in the user folder; absent when it
    // could not be made or opened.
    LawAbbrSql *abbrSql() const { return abbrSql_.get(); }
    KXLawMyCategoryObject *myCategory() const { return myCategory_; }
    void setMyCategory(KXLawMyCategoryObject *category) { myCategory_ = category; }
    KXLawRangeCategoryController *rangeCategoryController() const
    {
        return rangeCategoryController_;
    }
    void setRangeCategoryController(KXLawRangeCategoryController *controller)
    {
        rangeCategoryController_ = controller;
    }

    bool flagStartup() const { return flagStartup_; }
    void setFlagStartup(bool flag) { flagStartup_ = flag; }

    // ---- circled numbers (any thread: the tables are made with the controller) ----
    QString convertMaru(const QString &text) const { return circledNumbers().convertMaru(text); }
    QString convertMaruToZen(const QString &text) const
    {
        return circledNumbers().convertMaruToZen(text);
    }
    const CircledNumbers &circledNumbers() const;

    // ---- stylesheets and range defaults (main thread) ----
    // Writes KXLawBrowser.css for the theme, direction and font of the defaults, then the
    // vertical stylesheet; answers whether both were written.
    bool copyCSS();
    bool copyCSSForTate();
    void loadRange();
    static QString versionFromCredits(const QString &credits);

    // A private folder (owner-only, unique name) for temporary files of this run, removed at
    // quit; empty when it cannot be made.
    QString temporaryFolder();

    // ---- launching and quitting (main thread) ----
    // Before the first window: folders, database paths, the user database file, the emptied
    // cache, the tables and images, the preferences, "MaxHistory", the history service, the law
    // data (when present), the user database and the range defaults.
    void applicationWillFinishLaunching();
    // After the first window: the observers, the law data (when it was missing before), the
    // stylesheets and the bookmark image; the alert for an unusable user database.
    void applicationDidFinishLaunching();
    // Closes every window (they stop their workers and save their state), then the user
    // database. Runs once; later calls do nothing.
    void applicationShouldTerminate();
    // applicationShouldTerminate, then the end of the event loop: the menu's quit.
    void terminate();

    // Makes a new main window, shows it and answers it. The one place windows are made.
    QMainWindow *newDocument();
    // Brings the current main window (a new one when none is open) to the front.
    void showMainWindow();
    QMainWindow *currentWindow() const;

    // Makes gLawPreferences when missing and shows the window.
    void preferencesAction();
    // The stylesheets follow the theme, direction and font; every law tab re-fonts.
    void changeThema();
    void changeFont();

    // Opens the app-wide law-data objects once per run (early with the law data, late without),
    // then has the current window reopen its own connections.
    void openHoreDB();
    // The current window reopens its own law connections.
    void recoverHore();
    // Opens the user database when none is open; answers whether it is open.
    bool openUserDB();
    // Closes the user database (at quit, and around a restore of its file).
    void closeUserDB();
    // The user database file, "USER.db" in the user folder.
    const QString &userSqlPath() const { return userSqlPath_; }

    const LawDatabasePaths &lawDatabasePaths() const { return lawDatabasePaths_; }
    UserDatabaseFile::Problem userDatabaseProblem() const { return userDatabaseProblem_; }
    // The receiver of the requests other applications send (text to search, link to open).
    DistributedNotificationCenter *distributedCenter() const { return distributedCenter_.get(); }
    KXLawPreferences *preferences() const { return preferences_.get(); }
    KXLawHistoryBookmarkController *historyBookmark() const { return historyBookmark_.get(); }

    // How alerts are shown (a window-modal message box by default); tests record them instead.
    using AlertPresenter = std::function<void(const QString &title, const QString &message)>;
    void setAlertPresenter(AlertPresenter presenter) { alertPresenter_ = std::move(presenter); }

private:
    void makeFolders();
    void installUserDatabase();
    void emptyCache();
    void openUserDatabase();
    void openAbbreviationStore();
    void showUserDatabaseAlert();
    void connectNotifications();

    LawAppDatabases databases_;
    std::unique_ptr<KXLawGlobal> global_;
    std::unique_ptr<LawAbbrSql> abbrSql_;
    KXLawMyCategoryObject *myCategory_ = nullptr;
    std::unique_ptr<KXLawMyCategoryObject> myCategoryObject_;
    KXLawRangeCategoryController *rangeCategoryController_ = nullptr;

    bool flagStartup_ = false;

    bool terminated_ = false;

    LawDatabasePaths lawDatabasePaths_;
    QString userSqlPath_;
    UserDatabaseFile::Problem userDatabaseProblem_ = UserDatabaseFile::Problem::None;
    std::unique_ptr<CircledNumbers> circledNumbers_;
    std::unique_ptr<QTemporaryDir> temporaryFolder_;
    std::unique_ptr<KXLawPreferences> preferences_;
    std::unique_ptr<KXLawHistoryBookmarkController> historyBookmark_;
    std::unique_ptr<DistributedNotificationCenter> distributedCenter_;
    QPointer<QMainWindow> lastWindow_;
    AlertPresenter alertPresenter_;
};

} // namespace jurnith
