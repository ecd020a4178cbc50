// The application menu every main window carries, with its History and Bookmark menus.
#include "KXLawMainMenu.h"

#include "KXLawAppController.h"
#include "document/KXLawDocument.h"
#include "document/SearchModes.h"
#include "panes/common/ColumnStatus.h"
#include "platform/Localized.h"
#include "platform/NotificationBus.h"
#include "services/KXLawHistoryBookmarkController.h"

#include <QAction>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>

namespace jurnith {

namespace {

// Builds a window's menu bar once, then keeps it current as menus open. Check marks and the state
// of Clear History are refreshed whenever one of the menus is about to show, while law items are
// remade only if a change in LawMenuSource has set their stale flag. Both law menus are filled by
// fillLawItems, which leaves the fixed items at the end alone. Actions that call the controller
// use it as the connection's receiver, so Qt drops those connections when it is destroyed.
// ColumnItem ties a column's menu item to the shared state its check mark shows.
struct ColumnItem
{
    // Serves as localization key and as object name in buildColumnMenu; validateMenus finds the
    // item by it.
    const char *title;
    // A reference to the shared atomic, so the load in validateMenus sees the present state.
    const std::atomic<int> &status;
};

} // namespace

KXLawMainMenu::KXLawMainMenu(QMainWindow &window, KXLawAppController &controller,
                             LawMenuSource &source)
    : QObject(&window)
    , window_(window)
    , controller_(&controller)
    , source_(&source)
{
    // of() searches by this name, so the two strings must stay equal.
    setObjectName(QStringLiteral("KXLawMainMenu"));
    buildAppMenu();
    buildSearchMenu();
    buildColumnMenu();
    buildHistoryMenu();
    bookmarkMenu_ = window_.menuBar()->addMenu(localized("Bookmark"));
    bookmarkMenu_->setObjectName(QStringLiteral("bookmarkMenu"));
    // All five menus must exist by now, as their pointers are connected here. Whichever menu
    // opens, validateMenus refreshes the items of the whole bar.
    for (QMenu *menu : { appMenu_, searchMenu_, columnMenu_, historyMenu_, bookmarkMenu_ })
        connect(menu, &QMenu::aboutToShow, this, &KXLawMainMenu::validateMenus);
    // A change marks the items; they are made when the menu is about to show, so a change costs
    // nothing in the windows whose menus stay closed.
    connect(&source, &LawMenuSource::itemsChanged, this, [this](LawMenuSource::Kind kind) {
        (kind == LawMenuSource::Kind::History ? historyStale_ : bookmarkStale_) = true;
    });
    // Both stale flags start out true, so the first showing fills the menu. The signal comes
    // before the menu appears, so the new items are already in that showing.
    connect(historyMenu_, &QMenu::aboutToShow, this, [this] {
        if (historyStale_)
            reloadHistory();
    });
    connect(bookmarkMenu_, &QMenu::aboutToShow, this, [this] {
        if (bookmarkStale_)
            reloadBookmark();
    });
}

// Can be called again for the same window: the existing object is returned and the controller and
// source passed then are ignored. A new one is owned by the window, its QObject parent.
KXLawMainMenu *KXLawMainMenu::install(QMainWindow &window, KXLawAppController &controller,
                                      LawMenuSource &source)
{
    if (KXLawMainMenu *existing = of(window))
        return existing;
    return new KXLawMainMenu(window, controller, source);
}

KXLawMainMenu *KXLawMainMenu::of(QMainWindow &window)
{
    // The menu object is a direct child of the window, so the search need not descend into the
    // widget tree.
    return window.findChild<KXLawMainMenu *>(QStringLiteral("KXLawMainMenu"),
                                             Qt::FindDirectChildrenOnly);
}

// Only the title is localized; the object name stays fixed, so action() finds the item in any
// language.
QAction *KXLawMainMenu::addAction(QMenu *menu, const char *titleKey, const char *objectName)
{
    QAction *action = menu->addAction(localized(titleKey));
    action->setObjectName(QLatin1String(objectName));
    return action;
}

QAction *KXLawMainMenu::action(const char *objectName) const
{
    // The search is recursive because the actions are children of the menus, not of the menu bar
    // itself. An unknown name gives nullptr.
    return window_.menuBar()->findChild<QAction *>(QLatin1String(objectName));
}

void KXLawMainMenu::buildAppMenu()
{
    appMenu_ = window_.menuBar()->addMenu(localized("AppMenu"));
    appMenu_->setObjectName(QStringLiteral("appMenu"));
    KXLawAppController *controller = controller_;
    QAction *about = addAction(appMenu_, "AboutMenuItem", "aboutAction");
    // Menu roles let Qt move About, Preferences and Quit to the system's application menu on
    // macOS.
    about->setMenuRole(QAction::AboutRole);
    connect(about, &QAction::triggered, controller, &KXLawAppController::aboutAction);
    appMenu_->addSeparator();
    QAction *preferences = addAction(appMenu_, "PreferencesMenuItem", "preferencesAction");
    preferences->setMenuRole(QAction::PreferencesRole);
    preferences->setShortcut(QKeySequence::Preferences);
    connect(preferences, &QAction::triggered, controller, &KXLawAppController::preferencesAction);
    appMenu_->addSeparator();
    QAction *guide = addAction(appMenu_, "QuickGuideMenuItem", "showQuickGuide");
    connect(guide, &QAction::triggered, controller, &KXLawAppController::showQuickGuide);
    QAction *feedback = addAction(appMenu_, "FeedbackMenuItem", "feedbackAction");
    connect(feedback, &QAction::triggered, controller,
            [controller, feedback] { controller->feedbackAction(feedback); });
    appMenu_->addSeparator();
    QAction *lawData = addAction(appMenu_, "HoreDBCheckMenuItem", "horeDBCheckAction");
    connect(lawData, &QAction::triggered, controller, &KXLawAppController::horeDBCheckAction);
    QAction *update = addAction(appMenu_, "UpdateCheckMenuItem", "updateCheckAction");
    connect(update, &QAction::triggered, controller, &KXLawAppController::updateCheckAction);
    appMenu_->addSeparator();
    QAction *backup = addAction(appMenu_, "BackupUserDataMenuItem", "backupUserDataAction");
    // The raw pointer stays valid for both lambdas, since their actions belong to this window's
    // menu bar and go with it.
    QWidget *window = &window_;
    connect(backup, &QAction::triggered, controller,
            [controller, window] { controller->backupUserData(window); });
    QAction *restore = addAction(appMenu_, "RestoreUserDataMenuItem", "restoreUserDataAction");
    connect(restore, &QAction::triggered, controller,
            [controller, window] { controller->restoreUserData(window); });
    appMenu_->addSeparator();
    QAction *quit = addAction(appMenu_, "QuitMenuItem", "quitAction");
    quit->setMenuRole(QAction::QuitRole);
    quit->setShortcut(QKeySequence::Quit);
    // Queued, so the menu has finished handling the click before the application begins to quit.
    connect(quit, &QAction::triggered, controller, &KXLawAppController::terminate,
            Qt::QueuedConnection);
}

void KXLawMainMenu::buildSearchMenu()
{
    searchMenu_ = window_.menuBar()->addMenu(localized("SearchMenu"));
    searchMenu_->setObjectName(QStringLiteral("searchMenu"));
    for (int tag = 0; tag < kModeCount; ++tag) {
        // Modes without a pane get no item, so the menu may hold fewer than kModeCount entries.
        if (!isModeTagWithPane(tag))
            continue;
        if (tag == kFirstListModeTag)
            searchMenu_->addSeparator();
        QAction *item = searchMenu_->addAction(localized(segmentTitle[tag]));
        // The tag goes into the name, the data and the lambda: tag 3, if it has a pane, becomes
        // changeSearch3 and calls changeSearch(3).
        item->setObjectName(QStringLiteral("changeSearch%1").arg(tag));
        item->setData(tag);
        KXLawAppController *controller = controller_;
        connect(item, &QAction::triggered, controller,
                [controller, tag] { controller->changeSearch(tag); });
    }
}

void KXLawMainMenu::buildColumnMenu()
{
    columnMenu_ = window_.menuBar()->addMenu(localized("ColumnMenu"));
    columnMenu_->setObjectName(QStringLiteral("columnMenu"));
    for (const char *title : { "HoreType", "PubDesc", "LastDesc" }) {
        QAction *item = columnMenu_->addAction(localized(title));
        item->setObjectName(QLatin1String(title));
        item->setCheckable(true);
        // The check mark follows the column state, never the click.
        KXLawAppController *controller = controller_;
        // Qt toggles a checkable action before it emits triggered. validateMenus therefore has to
        // run after displayColumn, to replace that toggle with the column's actual state.
        connect(item, &QAction::triggered, controller, [this, controller, item] {
            controller->displayColumn(item->text());
            validateMenus();
        });
    }
}

void KXLawMainMenu::buildHistoryMenu()
{
    historyMenu_ = window_.menuBar()->addMenu(localized("History"));
    historyMenu_->setObjectName(QStringLiteral("historyMenu"));
    // This separator and Clear History are the two actions FixedHistoryItems counts. Another fixed
    // item needs a higher count, or fillLawItems would remove the separator as if it were a law
    // item.
    historyMenu_->addSeparator();
    QAction *clear = addAction(historyMenu_, "ClearHistoryMenuItem", "selectClearHistory");
    clear->setProperty("tag", ClearHistoryTag);
    connect(clear, &QAction::triggered, this, [this] {
        // The document is looked up at the click, and without one nothing happens.
        if (KXLawDocument *document = KXLawDocument::documentForWindow(&window_))
            document->selectClearHistory();
    });
}

// Replaces everything but the last keep actions. With five law items and keep = 2, old.size() is
// 7, so indexes 0 to 4 go and the separator becomes the insertion point.
void KXLawMainMenu::fillLawItems(QMenu *menu, const QList<LawMenuItem> &items, int keep,
                                 void (KXLawAppController::*select)(const QVariantMap &))
{
    if (!controller_)
        return;
    const QList<QAction *> old = menu->actions();
    for (qsizetype i = 0; i < old.size() - keep; ++i) {
        menu->removeAction(old[i]);
        // removeAction only detaches the action. Its deletion is deferred because it may still be
        // emitting the signal that led here.
        old[i]->deleteLater();
    }
    // With nothing kept this is nullptr, and insertAction then appends. Inserting before the same
    // action each time keeps the items in list order.
    QAction *before = menu->actions().value(0, nullptr);
    for (qsizetype i = 0; i < items.size(); ++i) {
        auto *action = new QAction(items[i].title, menu);
        // The entry rides on the item: a list that changed since leaves the item's law alone.
        action->setData(items[i].entry);
        action->setEnabled(items[i].enabled);
        if (items[i].enabled) {
            KXLawAppController *controller = controller_;
            // The captured action is also the sender, so it exists whenever the lambda runs, and
            // the entry is read from it at the click.
            connect(action, &QAction::triggered, controller, [controller, select, action] {
                (controller->*select)(action->data().toMap());
            });
        }
        menu->insertAction(before, action);
    }
}

void KXLawMainMenu::reloadHistory()
{
    if (!source_)
        return;
    fillLawItems(historyMenu_, source_->items(LawMenuSource::Kind::History), FixedHistoryItems,
                 &KXLawAppController::selectHistoryMenu);
    // A history that could not be read is read again when the menu shows next.
    historyStale_ = source_->isStale(LawMenuSource::Kind::History);
}

void KXLawMainMenu::reloadBookmark()
{
    if (!source_)
        return;
    // Bookmark has no fixed items, so 0 are kept and the whole menu is replaced.
    fillLawItems(bookmarkMenu_, source_->items(LawMenuSource::Kind::Bookmark), 0,
                 &KXLawAppController::selectBookmarkMenu);
    // Copied from the source instead of simply cleared: after a failed read the menu holds one
    // disabled message item and must try again at the next showing.
    bookmarkStale_ = source_->isStale(LawMenuSource::Kind::Bookmark);
}

void KXLawMainMenu::validateMenus()
{
    const ColumnItem columns[] = {
        { "HoreType", columnStatusHoreType },
        { "PubDesc", columnStatusPubDate },
        { "LastDesc", columnStatusLastDate },
    };
    for (const ColumnItem &column : columns) {
        // Any state other than Hidden counts as shown and is checked.
        if (QAction *item = columnMenu_->findChild<QAction *>(QLatin1String(column.title)))
            item->setChecked(column.status.load() != ColumnState::Hidden);
    }
    if (QAction *clear = action("selectClearHistory")) {
        const KXLawDocument *document = KXLawDocument::documentForWindow(&window_);
        // A window without a document gets Clear History disabled; otherwise the document decides.
        clear->setEnabled(document && document->validateMenuItem(ClearHistoryTag).enabled);
    }
}

} // namespace jurnith
