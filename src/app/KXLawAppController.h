// KXLawAppController: the application object's controller, holder of the app-wide objects.
#pragma once

#include "services/LawLibraryCheck.h"
#include "UserDataBackupFlow.h"
#include "services/AppServices.h"
#include "services/UserDataLeftovers.h"
#include "services/UserDatabaseFile.h"
#include "update/LawDataHost.h"

#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QVariantMap>

#include <functional>
#include <memory>

class QMainWindow;
class QTemporaryDir;

namespace jurnith {

class DistributedNotificationCenter;
class ExternalRequestQueue;
class KXFeedback;
class KXLawAboutWindow;
class KXLawDocument;
class KXLawHistoryBookmarkController;
class KXLawHoreUpdateController;
class KXLawQuickGuide;
class KXLawUpdate;
class KXLawUpdateCheck;
class KXLawPreferences;
class KXLawRangeCategoryController;
class LawAbbrSql;
class LawMenuSource;

class KXLawAppController;
// The controller of this run (non-owning; cleared when it goes). Only the application layer uses
// it: everything below reaches the app-wide objects through AppServices::current().
extern KXLawAppController *gAppController;
// The law-data update window's controller while it exists (non-owning; the controller holds it
// and releases it at quit).
extern KXLawHoreUpdateController *gLawHoreUpdate;

// The app-wide objects themselves are its AppServices base, so the layers below the windows reach
// them without this header.
class KXLawAppController : public QObject, public AppServices, public LawDataHost
{
    Q_OBJECT

public:
    // Records itself in gAppController and makes the colours of the process.
    explicit KXLawAppController(QObject *parent = nullptr);
    ~KXLawAppController() override;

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
    // stylesheets and the bookmark image; the alerts for the problems launching found.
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
    // Checks the user database file and opens it when none is open and the file passed;
    // answers whether it is open.
    bool openUserDB();
    // Closes the user database (at quit, and around a restore of its file).
    void closeUserDB();
    UserDatabaseFile::Problem userDatabaseProblem() const { return userDatabaseProblem_; }
    // Whether hore_base.db in the law-data folder could be read at start-up.
    bool lawLibraryUsable() const { return lawLibrary_.usable; }
    // The receiver of the requests other applications send (text to search, link to open).
    DistributedNotificationCenter *distributedCenter() const { return distributedCenter_.get(); }
    KXLawPreferences *preferences() const { return preferences_.get(); }

    // ---- menu actions (main thread; KXLawAppControllerMenu.cpp) ----
    // The window an action works in: the current one, or a new one when none is.
    KXLawDocument *documentForAction();
    // Open the entry a History or Bookmark item was built for.
    void selectHistoryMenu(const QVariantMap &entry);
    void selectBookmarkMenu(const QVariantMap &entry);
    // Switches the window to the search mode of a mode tag.
    void changeSearch(int tag);
    // Every window shows the column a column item names.
    void displayColumn(const QString &title);
    void aboutAction();
    void showQuickGuide();
    // At start-up, unless the user turned the guide off.
    void showQuickGuideAtStartup();
    void feedbackAction(QObject *sender);
    // The law-data page of the maker, in the browser.
    void horeDBCheckAction();
    KXLawAboutWindow *aboutWindow() const { return aboutWindow_.get(); }
    KXLawQuickGuide *quickGuide() const { return quickGuide_.get(); }
    KXFeedback *feedback() const { return feedback_.get(); }

    // ---- requests of other applications ----
    // A text other applications may ask for: not empty and at most MaxRequestLength characters.
    static constexpr int MaxRequestLength = 1000;
    static bool acceptsRequestText(const QString &text);
    // A keyword search: the window in keyword mode with the text, and the search posted.
    void textFindDistributed(const QString &text);
    // A law link: dropped unless the law data names a law by it; else the window opens it.
    void linkFindDistributed(const QString &link);
    // The requests gathered: a burst gives one search (the last text, once no keyword search
    // runs) and one opening per law, of at most ExternalRequestQueue::MaxLinksPerBurst laws.
    ExternalRequestQueue &requests();

    // How alerts are shown (a window-modal message box by default); tests record them instead.
    using AlertPresenter = std::function<void(const QString &title, const QString &message)>;
    void setAlertPresenter(AlertPresenter presenter) { alertPresenter_ = std::move(presenter); }

    // ---- online updates (KXLawAppControllerUpdates.cpp; main thread) ----
    // The update check: daily at start-up (flagStartup), always from the menu.
    void checkUpdate();
    // The menu's check: runs whatever the date and says when nothing is newer.
    void updateCheckAction();
    // Observer of KXLawUpdateWindowCloseNotification: lets the application-update window go.
    void updateWindowCloseAction();
    // The law-data update window, made on first use.
    void horeUpdateAction();
    KXLawUpdate *lawUpdate() const { return lawUpdate_.get(); }
    void closeLawData() override;
    void reopenLawData() override;
    // How questions are asked (an application-modal message box by default; answers the index
    // of the chosen button, 0 the default); tests answer them.
    using QuestionPresenter = std::function<int(const QString &title, const QString &message,
                                                const QStringList &buttons)>;
    void setQuestionPresenter(QuestionPresenter presenter)
    {
        questionPresenter_ = std::move(presenter);
    }

    // ---- backup and restore of the user database (KXLawAppControllerUserData.cpp) ----
    // The two menu items of a window: a panel as a sheet on it, then the backup or the restore.
    void backupUserData(QWidget *window);
    void restoreUserData(QWidget *window);
    // Made on first use; tests answer its panels through it.
    UserDataBackupFlow &userDataBackup();

private:
    // The window shown, unminimised, raised and active.
    static void bringToFront(QMainWindow *window);
    // The window of a request of another application, in front.
    KXLawDocument *documentForRequest();
    // Searches a requested text in the window of requests; answers false, and watches for the
    // end of what it waits for, when the window's keyword search or requested links still run.
    bool searchRequestedText(const QString &text);
    void watchForTextRetry(KXLawDocument &document);
    // The law-data folders and database paths, from the settings and the folders that exist.
    void resolveLawDataPaths();
    // At start-up: a swap of the law-data folders that was cut short is finished or undone.
    void recoverLawDataSwaps();
    void releaseUpdateWindows();
    int askQuestion(const QString &title, const QString &message, const QStringList &buttons);
    void makeFolders();
    // At start-up, before the user database opens: what a backup or restore cut short left.
    void recoverUserDataLeftovers();
    void installUserDatabase();
    void emptyCache();
    void openUserDatabase();
    // Adds the indexes older files lack to a file that passed the check and is open.
    void addUserDatabaseIndexes();
    void openAbbreviationStore();
    // The problems found while launching, each once: the user folder in the home folder, an
    // unusable user database (and the copy a restore cut short kept or put back), no usable law
    // library.
    void showStartupAlerts();
    void showAlert(const QString &title, const QString &message);
    void connectNotifications();

    std::unique_ptr<KXLawGlobal> global_;
    KXLawRangeCategoryController *rangeCategoryController_ = nullptr;

    bool flagStartup_ = false;

    bool terminated_ = false;

    UserDatabaseFile::Problem userDatabaseProblem_ = UserDatabaseFile::Problem::None;
    // What the last check before an open found.
    UserDatabaseFile::Check userDatabaseCheck_;
    UserDataLeftovers::Result userDataLeftovers_;
    LawLibraryCheck::Check lawLibrary_;
    bool userFolderFallback_ = false;
    std::unique_ptr<QTemporaryDir> temporaryFolder_;
    std::unique_ptr<KXLawPreferences> preferences_;
    std::unique_ptr<DistributedNotificationCenter> distributedCenter_;
    std::unique_ptr<KXLawAboutWindow> aboutWindow_;
    std::unique_ptr<KXLawQuickGuide> quickGuide_;
    std::unique_ptr<KXFeedback> feedback_;
    QPointer<QMainWindow> lastWindow_;
    AlertPresenter alertPresenter_;
    QuestionPresenter questionPresenter_;
    std::unique_ptr<KXLawUpdateCheck> updateCheck_;
    std::unique_ptr<KXLawUpdate> lawUpdate_;
    std::unique_ptr<KXLawHoreUpdateController> lawHoreUpdate_;
    std::unique_ptr<UserDataBackupFlow> userDataBackup_;
    // The History and Bookmark items every window's menu shows.
    std::unique_ptr<LawMenuSource> menuSource_;
    std::unique_ptr<ExternalRequestQueue> requests_;
    // What a held-back text waits for: the end of a window's keyword search or requested links.
    QList<QMetaObject::Connection> textRetryWatch_;
};

} // namespace jurnith
