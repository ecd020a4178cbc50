// KXLawAppController: the application object's controller, holder of the app-wide objects.
#include "KXLawAppController.h"

#include "ExternalRequestQueue.h"
#include "KXFeedback.h"
#include "KXLawAboutWindow.h"
#include "KXLawMainMenu.h"
#include "KXLawPreferences.h"
#include "KXLawQuickGuide.h"
#include "LawMenuSource.h"
#include "db/LawAbbrSql.h"
#include "db/LawGlobals.h"
#include "db/LawSql.h"
#include "document/KXLawDocument.h"
#include "panes/mycategory/KXLawRangeCategoryController.h"
#include "platform/AppFolders.h"
#include "platform/DistributedNotificationCenter.h"
#include "platform/Localized.h"
#include "platform/NotificationBus.h"
#include "platform/UserDefaults.h"
#include "services/AppGlobals.h"
#include "services/AppImages.h"
#include "services/CacheFolderCleaner.h"
#include "services/KXLawHistoryBookmarkController.h"
#include "services/KXLawMyCategoryObject.h"
#include "services/RangeDefaults.h"
#include "update/KXLawHoreUpdateController.h"
#include "update/KXLawUpdate.h"
#include "update/KXLawUpdateCheck.h"

#include <QApplication>
#include <QDBusConnection>
#include <QDir>
#include <QFileInfo>
#include <QMainWindow>
#include <QMessageBox>
#include <QStandardPaths>
#include <QTemporaryDir>

namespace jurnith {

// Set by the constructor and cleared by the destructor, so it is null outside the controller's
// lifetime.
KXLawAppController *gAppController = nullptr;

// Construction only publishes the global pointers and colours; folders, files and databases wait
// for applicationWillFinishLaunching. The callback given to KXLawGlobal leads back to recoverHore.
KXLawAppController::KXLawAppController(QObject *parent)
    : QObject(parent)
    , global_(std::make_unique<KXLawGlobal>(databases_, [this] { recoverHore(); }))
    , menuSource_(std::make_unique<LawMenuSource>())
{
    gAppGlobal = global_.get();
    gAppController = this;
    gDarkRed = QColor::fromRgbF(0.8f, 0.0f, 0.0f, 1.0f);
    gDarkYellow = QColor::fromRgbF(0.25f, 0.25f, 0.0f, 1.0f);
}

KXLawAppController::~KXLawAppController()
{
    // Does nothing when terminate() has already run it, because terminated_ guards the whole
    // sequence.
    applicationShouldTerminate();
    // Each global is cleared only while it still points at this controller's object, so one that
    // was since set to another object is left alone.
    if (gLawPreferences == preferences_.get())
        gLawPreferences = nullptr;
    if (gHistoryBookmarkController == historyBookmark_.get())
        gHistoryBookmarkController = nullptr;
    if (gAppGlobal == global_.get())
        gAppGlobal = nullptr;
    if (gAppController == this)
        gAppController = nullptr;
}

// ---- launching ----

void KXLawAppController::makeFolders()
{
    // The later launch steps build their paths from these globals, so this has to run first.
    gLibraryPathString = AppFolders::filePathAppLibrary();
    gCachePathString = AppFolders::filePathAppLibraryCaches();
    gDocuPathString = AppFolders::filePathDocumentLAW();
    // Getting the home folder itself back counts as the fallback. The flag is kept because the
    // user is told only in showStartupAlerts.
    userFolderFallback_ = gDocuPathString == QDir::homePath();
    if (userFolderFallback_)
        qWarning().noquote() << "The user folder cannot be made; using" << gDocuPathString;
}

void KXLawAppController::recoverUserDataLeftovers()
{
    // This works on the same USER.db path as installUserDatabase and must come before it, so that
    // it finds the files as the previous run left them. The result is kept for the alerts at the
    // end of launching.
    userDataLeftovers_ = UserDataLeftovers::recover(gLibraryPathString,
                                                    gDocuPathString + QStringLiteral("/USER.db"));
    for (const QString &path : std::as_const(userDataLeftovers_.removed))
        qInfo().noquote() << "Removed" << path << "that a backup or restore cut short left";
}

void KXLawAppController::installUserDatabase()
{
    const QString path = gDocuPathString + QStringLiteral("/USER.db");
    // A problem found here outranks later ones: openUserDatabase leaves userDatabaseProblem_ alone
    // once it is set.
    userDatabaseProblem_ = UserDatabaseFile::install(path);
    userSqlPath_ = path;
    // The same path is held twice: as a QString for the Qt side and as a std::string global for
    // code that does not use Qt strings.
    gUserSqlPath = path.toStdString();
}

void KXLawAppController::emptyCache()
{
    // Only the cache folder the platform names for this application is ever emptied.
    const QString own = QStandardPaths::writableLocation(QStandardPaths::CacheLocation);
    if (CacheFolderCleaner::empty(gCachePathString, own) == CacheFolderCleaner::Result::Refused)
        qWarning().noquote() << "Refused to empty" << gCachePathString;
}

void KXLawAppController::resolveLawDataPaths()
{
    // The located paths are copied into globals, so both must change together; running this method
    // again renews them all.
    lawDatabasePaths_
        = LawDatabasePaths::locate(AppFolders::lawDataFolder(), AppFolders::gazetteFolder());
    gHoreSqlPath = lawDatabasePaths_.horeSql.toStdString();
    gHoreSearchSqlPath = lawDatabasePaths_.horeSearchSql.toStdString();
    gHoreJoSqlPath = lawDatabasePaths_.horeJoSql.toStdString();
    gOutlileSqlPath = lawDatabasePaths_.outlineSql.toStdString();
    gKanpouSqlPath = lawDatabasePaths_.kanpouSql.toStdString();
    gHoreDbPath = lawDatabasePaths_.horeDb.toStdString();
    gImageFolder.clear(); // made again from the law-data folder when the objects open
    // The verdict does not stop the launch or the opening of the databases. It keeps loadRange
    // from storing defaults and brings up the law-data alert.
    lawLibrary_ = LawLibraryCheck::check(lawDatabasePaths_.horeSql, lawDatabasePaths_.horeDb);
    if (!lawLibrary_.usable)
        qWarning().noquote() << "No usable law library in" << AppFolders::lawDataFolder() << ":"
                             << lawLibrary_.reason;
}

// The order matters: folders give the paths, interrupted swaps and leftovers are settled before
// the files they concern are located or installed, and the databases open before the range
// controller and loadRange use them.
void KXLawAppController::applicationWillFinishLaunching()
{
    makeFolders();
    recoverLawDataSwaps();
    resolveLawDataPaths();
    recoverUserDataLeftovers();
    installUserDatabase();
    emptyCache();
    imageColumnStatusDown = AppImages::columnStatusImage(false);
    imageColumnStatusUp = AppImages::columnStatusImage(true);
    // preferencesAction makes the same object under the same test, so whichever runs first creates
    // the only one and connects its signal once.
    if (!preferences_) {
        preferences_ = std::make_unique<KXLawPreferences>();
        gLawPreferences = preferences_.get();
        connect(preferences_.get(), &KXLawPreferences::fontChanged, this,
                &KXLawAppController::changeFont);
    }
    {
        UserDefaults defaults;
        // Written only when no value is stored, so a number already chosen is kept.
        if (!defaults.contains(QStringLiteral("MaxHistory"))) {
            defaults.setInteger(QStringLiteral("MaxHistory"),
                                KXLawHistoryBookmarkController::DefaultMaxHistory);
            defaults.synchronize();
        }
    }
    if (!historyBookmark_) {
        historyBookmark_ = std::make_unique<KXLawHistoryBookmarkController>();
        gHistoryBookmarkController = historyBookmark_.get();
    }
    // An empty path is left to applicationDidFinishLaunching, which tests the opposite condition.
    // One launch therefore calls openHoreDB in one of the two phases, as long as the paths are not
    // resolved again in between.
    if (!lawDatabasePaths_.horeSql.isEmpty())
        openHoreDB();
    openUserDatabase();
    if (!rangeCategoryController_) {
        // myCategory() is made inside openUserDB, so this has to follow openUserDatabase. The two
        // databases are handed over as functions, not pointers, so the controller reaches the
        // current object even after one was closed and made again.
        setRangeCategoryController(new KXLawRangeCategoryController(
            MyCategorySources { myCategory(), [this] { return lawSql(); },
                                [this] { return userSql(); } },
            this));
    }
    openAbbreviationStore();
    loadRange();
}

void KXLawAppController::openUserDatabase()
{
    const bool open = openUserDB();
    // A problem found while copying stands; otherwise the check made before the open tells.
    if (userDatabaseProblem_ != UserDatabaseFile::Problem::None)
        return;
    // Three cases: a failed check stands with its own reason; a passed check with an open database
    // stays usable; a passed check whose database still did not open becomes NotOpened.
    const UserDatabaseFile::Check check = !userDatabaseCheck_.usable() || open
        ? userDatabaseCheck_
        : UserDatabaseFile::Check { UserDatabaseFile::Problem::NotOpened,
                                    QStringLiteral("not opened") };
    userDatabaseProblem_ = check.problem;
    if (!check.usable())
        qWarning().noquote() << "The user database" << userSqlPath_
                             << "cannot be used:" << check.reason;
}

void KXLawAppController::addUserDatabaseIndexes()
{
    // Called only for a file that passed the check, which alone is written to.
    if (databases_.userSql && databases_.userSql->isOpen() && !databases_.userSql->addIndexes())
        qWarning().noquote() << "The folder index could not be added to" << userSqlPath_;
}

void KXLawAppController::openAbbreviationStore()
{
    // A store already held is kept, so a repeated call opens nothing.
    if (abbrSql_)
        return;
    const std::string path
        = (gDocuPathString + u'/' + QLatin1String(LawAbbrSql::FileName)).toStdString();
    std::string error;
    auto store = std::make_unique<LawAbbrSql>();
    // initSQL runs only when ensureStore succeeded. If initSQL is the one that fails, error gets
    // no text from it, and the warning may name the path alone.
    if (!LawAbbrSql::ensureStore(path, &error) || !store->initSQL(path)) {
        // Laws are then named by their first abbreviation, as for a law without a choice.
        qWarning().noquote() << "The abbreviation store" << QString::fromStdString(path)
                             << "cannot be used" << QString::fromStdString(error);
        return;
    }
    // The member is set only after both steps succeeded, so a non-null abbrSql_ means a store that
    // was opened.
    abbrSql_ = std::move(store);
}

void KXLawAppController::openHoreDB()
{
    global_->openHoreDB();
}

void KXLawAppController::recoverHore()
{
    // Only the document of the current window reopens its databases; without one, nothing happens.
    if (KXLawDocument *document = KXLawDocument::documentForWindow(currentWindow()))
        document->openDB();
}

// While a user-database object is held the file is not checked again, and the last verdict
// decides. The answer tells whether an open database is held at the end, not whether this call
// opened it.
bool KXLawAppController::openUserDB()
{
    // The file is checked before anything may write to it: opening repairs the list orders and
    // commits, which only a file that passed may see. One that failed is not opened at all.
    if (!databases_.userSql)
        userDatabaseCheck_ = UserDatabaseFile::check(userSqlPath_);
    global_->openUserDB(userDatabaseCheck_.usable());
    if (userDatabaseCheck_.usable())
        addUserDatabaseIndexes();
    // The folder model follows the user database: made with it, rebuilt whenever it reopens.
    if (!myCategory_)
        myCategory_
            = std::make_unique<KXLawMyCategoryObject>([this] { return databases_.userSql.get(); });
    // Runs even when the open failed, so the folder model never keeps folders of a database that
    // is no longer there.
    myCategory_->createOutlineFromDB();
    return databases_.userSql && databases_.userSql->isOpen();
}

void KXLawAppController::closeUserDB()
{
    global_->closeUserDB();
}

void KXLawAppController::connectNotifications()
{
    NotificationBus &bus = NotificationBus::instance();
    connect(&bus, &NotificationBus::lawChangeThema, this, [this] { changeThema(); });
    connect(&bus, &NotificationBus::lawUpdateWindowClose, this,
            [this] { updateWindowCloseAction(); });
    distributedCenter_ = std::make_unique<DistributedNotificationCenter>(
        AppFolders::makerPrefix(), QDBusConnection::sessionBus());
    // A failure is only logged: the application works on without the requests of others.
    if (!distributedCenter_->observe())
        qWarning().noquote() << "The requests of other applications cannot be received";
    connect(distributedCenter_.get(), &DistributedNotificationCenter::textFindDistributed, this,
            &KXLawAppController::textFindDistributed);
    connect(distributedCenter_.get(), &DistributedNotificationCenter::linkFindDistributed, this,
            &KXLawAppController::linkFindDistributed);
}

void KXLawAppController::applicationDidFinishLaunching()
{
    connectNotifications();
    // The counterpart of the test in applicationWillFinishLaunching: only a launch that located no
    // law database opens here.
    if (lawDatabasePaths_.horeSql.isEmpty())
        openHoreDB();
    flagStartup_ = true;
    checkUpdate();
    copyCSS();
    if (!AppImages::writeBookmarkImage(gCachePathString))
        qWarning().noquote() << "bookmark.png was not written into" << gCachePathString;
    // The problems found in both launch phases were kept in members and are told together, as the
    // last step.
    showStartupAlerts();
}

// The tests are independent of each other, so one start can show several alerts, in this order.
void KXLawAppController::showStartupAlerts()
{
    if (userFolderFallback_) {
        showAlert(localized("UserFolderAlertTitle"),
                  localizedFormat("UserFolderFallback %@", { gDocuPathString }));
    }
    if (!userDataLeftovers_.putBack.isEmpty()) {
        showAlert(localized("UserDBAlertTitle"),
                  localizedFormat("UserDBKeptCopyPutBack %@",
                                  { gDocuPathString + QStringLiteral("/USER.db") }));
    }
    // A null key means there is nothing to tell about the user database.
    if (const char *key = UserDatabaseFile::messageKey(userDatabaseProblem_)) {
        showAlert(localized("UserDBAlertTitle"),
                  localizedFormat(key, { gDocuPathString + QStringLiteral("/USER.db") }));
    }
    if (!userDataLeftovers_.keptLeft.isEmpty()) {
        showAlert(localized("UserDBAlertTitle"),
                  localizedFormat("UserDBKeptCopyLeft %@", { userDataLeftovers_.keptLeft }));
    }
    if (!lawLibrary_.usable) {
        const UserDefaults defaults;
        showAlert(localized("LawDataAlertTitle"),
                  localizedFormat("LawDataUnusable %@ %@",
                                  { AppFolders::lawDataFolder(), defaults.settings().fileName() }));
    }
}

void KXLawAppController::showAlert(const QString &title, const QString &message)
{
    // A presenter, when set, takes the place of the message box entirely.
    if (alertPresenter_) {
        alertPresenter_(title, message);
        return;
    }
    auto *box
        = new QMessageBox(QMessageBox::Warning, title, message, QMessageBox::Ok, currentWindow());
    // No pointer to the box is kept, so it has to delete itself on closing. open() returns at
    // once, which lets further alerts and the rest of the launch go on while it is shown.
    box->setAttribute(Qt::WA_DeleteOnClose);
    box->open();
}

// ---- quitting ----

void KXLawAppController::applicationShouldTerminate()
{
    if (terminated_)
        return;
    // Set before the work starts, so a call that arrives while the windows are closing returns at
    // once and does not start a second shutdown.
    terminated_ = true;
    // The windows go first: each stops and joins its workers and saves its state.
    if (qobject_cast<QApplication *>(QCoreApplication::instance()))
        QApplication::closeAllWindows();
    // Workers of closed panes end on their own connections; the user database they may read
    // closes below.
    handedOffThreads().joinAll();
    // The preferences are closed but not destroyed here; gLawPreferences stays valid until the
    // destructor clears it.
    if (preferences_)
        preferences_->close();
    feedback_.reset();
    quickGuide_.reset();
    aboutWindow_.reset();
    // Comes after the windows and workers, which may still read the user database until they have
    // ended.
    closeUserDB();
    releaseUpdateWindows();
    // Destroying the object deletes the folder and its contents, so it goes last, when no window
    // can still show a file from it.
    temporaryFolder_.reset();
}

void KXLawAppController::terminate()
{
    // The cleanup runs before quit(), which only asks the event loop to end; the destructor's
    // later call then finds it done.
    applicationShouldTerminate();
    QCoreApplication::quit();
}

// ---- windows ----

QMainWindow *KXLawAppController::newDocument()
{
    auto *window = new KXLawDocument;
    KXLawMainMenu::install(*window, *this, *menuSource_);
    connect(window, &KXLawDocument::preferencesRequested, this,
            &KXLawAppController::preferencesAction);
    // The range buttons of the panes (1 classification, 2 my category) and the add-to-folder
    // requests reach the one range controller.
    connect(window, &KXLawDocument::rangeSettingRequested, this, [this](int tag) {
        // Tested when the signal arrives, not when it is connected, so a window made before the
        // range controller exists works once there is one.
        if (!rangeCategoryController_)
            return;
        if (tag == 1)
            rangeCategoryController_->showRangeCategory();
        else if (tag == 2)
            rangeCategoryController_->showRangeMyCategory();
    });
    connect(window, &KXLawDocument::editMyCategoryRequested, this, [this](qint64 horeId) {
        if (rangeCategoryController_)
            rangeCategoryController_->showEditMyCategory(horeId);
    });
    // Shown before it becomes current, because currentWindow() passes over a window that is not
    // visible.
    window->show();
    lastWindow_ = window;
    // Current at once: the activation may never come (no window manager, focus-stealing
    // prevention), and the action that asked for the window goes on in it.
    window->becomeCurrentDocument();
    return window;
}

QMainWindow *KXLawAppController::currentWindow() const
{
    // One notion of the current window for the whole application: the active document window,
    // else the one that was current last (made or activated), else any shown.
    const auto usable = [](KXLawDocument *document) {
        // Qt counts a minimized window as visible, so it can be the current one; bringToFront then
        // restores it.
        return document && document->isVisible() && !document->isClosed();
    };
    // The active window may be a dialog or may have no usable document; the search then goes on
    // with the next candidate. Null comes back only when no usable document window is left.
    if (QWidget *active = QApplication::activeWindow()) {
        if (KXLawDocument *document = KXLawDocument::documentForWindow(active->window());
            usable(document))
            return document;
    }
    if (KXLawDocument *document = KXLawDocument::currentDocument(); usable(document))
        return document;
    if (KXLawDocument *document = KXLawDocument::documentForWindow(lastWindow_.data());
        usable(document))
        return document;
    for (QWidget *widget : QApplication::topLevelWidgets()) {
        if (KXLawDocument *document = KXLawDocument::documentForWindow(widget); usable(document))
            return document;
    }
    return nullptr;
}

void KXLawAppController::showMainWindow()
{
    QMainWindow *window = currentWindow();
    bringToFront(window ? window : newDocument());
}

void KXLawAppController::bringToFront(QMainWindow *window)
{
    window->show();
    // Only the minimized bit is cleared: a window both minimized and maximized comes back
    // maximized.
    window->setWindowState((window->windowState() & ~Qt::WindowMinimized) | Qt::WindowActive);
    window->raise();
    window->activateWindow();
}

void KXLawAppController::preferencesAction()
{
    if (!preferences_) {
        preferences_ = std::make_unique<KXLawPreferences>();
        gLawPreferences = preferences_.get();
        connect(preferences_.get(), &KXLawPreferences::fontChanged, this,
                &KXLawAppController::changeFont);
    }
    preferences_->orderFront();
}

void KXLawAppController::changeThema()
{
    // The style files are copied before the notification goes out, so whoever reloads on it finds
    // the new ones. A theme change uses the font notification, so one reaction serves both.
    copyCSS();
    NotificationBus::instance().post(KXLawChangeFontNotification);
}

void KXLawAppController::changeFont()
{
    // Copied first for the same reason as in changeThema.
    copyCSS();
    NotificationBus::instance().post(KXLawChangeFontNotification);
}

void KXLawAppController::loadRange()
{
    // Without a readable law library the defaults stay unset, so a later start with one fills
    // them: a failing category statement must not store empty lists for good.
    if (!databases_.lawSql || !databases_.lawSql->isOpen() || !lawLibrary_.usable)
        return;
    UserDefaults defaults;
    RangeDefaults::load(*databases_.lawSql, defaults);
}

// Takes the text between the first '<' and the next '>'. For "Jurnith <2.1>" open is 8 and close
// is 12, so 3 characters from 9 give "2.1". A missing bracket, or "<>", gives an empty string.
QString KXLawAppController::versionFromCredits(const QString &credits)
{
    const qsizetype open = credits.indexOf(u'<');
    if (open < 0)
        return {};
    // The search starts after the '<', so a '>' earlier in the text cannot make the length
    // negative.
    const qsizetype close = credits.indexOf(u'>', open + 1);
    if (close < 0)
        return {};
    return credits.mid(open + 1, close - open - 1);
}

QString KXLawAppController::temporaryFolder()
{
    // Made on first use and shared by later calls, which get the same path until the shutdown
    // deletes it.
    if (!temporaryFolder_) {
        temporaryFolder_
            = std::make_unique<QTemporaryDir>(QDir::tempPath() + u'/' + AppFolders::makerPrefix()
                                              + QStringLiteral(".Glossen-XXXXXX"));
    }
    // When the folder could not be made the answer is an empty string, which callers must test.
    // The failed object is kept, so later calls answer the same without trying again.
    return temporaryFolder_->isValid() ? temporaryFolder_->path() : QString();
}

} // namespace jurnith
