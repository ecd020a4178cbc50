// KXLawAppController: the application object's controller, holder of the app-wide objects.
#pragma once

#include "services/AppServices.h"
#include "services/UserDatabaseFile.h"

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

class KXLawAppController;
// The controller of this run (non-owning; cleared when it goes). Only the application layer uses
// it: everything below reaches the app-wide objects through AppServices::current().
extern KXLawAppController *gAppController;

// The app-wide objects themselves are its AppServices base, so the layers below the windows reach
// them without this header.
class KXLawAppController : public QObject, public AppServices
{
    Q_OBJECT

public:
    // Records itself in gAppController and makes the colours of the process.
    explicit KXLawAppController(QObject *parent = nullptr);
    ~KXLawAppController() override;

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

    // ---- range defaults (main thread; the stylesheets are AppServices') ----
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
    UserDatabaseFile::Problem userDatabaseProblem() const { return userDatabaseProblem_; }
    // The receiver of the requests other applications send (text to search, link to open).
    DistributedNotificationCenter *distributedCenter() const { return distributedCenter_.get(); }
    KXLawPreferences *preferences() const { return preferences_.get(); }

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

    std::unique_ptr<KXLawGlobal> global_;
    KXLawMyCategoryObject *myCategory_ = nullptr;
    KXLawRangeCategoryController *rangeCategoryController_ = nullptr;

    bool flagStartup_ = false;

    bool terminated_ = false;

    UserDatabaseFile::Problem userDatabaseProblem_ = UserDatabaseFile::Problem::None;
    std::unique_ptr<QTemporaryDir> temporaryFolder_;
    std::unique_ptr<KXLawPreferences> preferences_;
    std::unique_ptr<DistributedNotificationCenter> distributedCenter_;
    QPointer<QMainWindow> lastWindow_;
    AlertPresenter alertPresenter_;
};

} // namespace jurnith
