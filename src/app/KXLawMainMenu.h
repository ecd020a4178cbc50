// The application menu every main window carries, with its History and Bookmark menus.
#pragma once

#include "LawMenuItems.h"
#include "LawMenuSource.h"

#include <QObject>
#include <QPointer>

class QAction;
class QMainWindow;
class QMenu;

namespace jurnith {

class KXLawAppController;

// One per window (menus live per window): it makes the window's History and Bookmark items from
// the items the source shares, before the menu shows after the list changed, and validates its
// items when a menu is about to show. A window may outlive the controller (a closed window waits
// for its deferred delete): then its items do nothing.
class KXLawMainMenu : public QObject
{
    Q_OBJECT

public:
    // Fixed items at the end of the History menu: a separator and Clear History.
    static constexpr int FixedHistoryItems = 2;
    static constexpr int ClearHistoryTag = 1011;

    // Adds the menus to the window's menu bar; the menu object lives as long as the window.
    static KXLawMainMenu *install(QMainWindow &window, KXLawAppController &controller,
                                  LawMenuSource &source);
    // The menu object of a window, nullptr for a window without one.
    static KXLawMainMenu *of(QMainWindow &window);

    QMenu *appMenu() const { return appMenu_; }
    QMenu *searchMenu() const { return searchMenu_; }
    QMenu *columnMenu() const { return columnMenu_; }
    QMenu *historyMenu() const { return historyMenu_; }
    QMenu *bookmarkMenu() const { return bookmarkMenu_; }
    QAction *action(const char *objectName) const;

    // reloadHistory and reloadBookmark: the generated items again from the source, now.
    void reloadHistory();
    void reloadBookmark();
    // Whether the list changed since the items were made (they are made before the menu shows).
    bool isHistoryStale() const { return historyStale_; }
    bool isBookmarkStale() const { return bookmarkStale_; }
    // Check marks of the column items and the enabled state of Clear History.
    void validateMenus();

private:
    KXLawMainMenu(QMainWindow &window, KXLawAppController &controller, LawMenuSource &source);
    void buildAppMenu();
    void buildSearchMenu();
    void buildColumnMenu();
    void buildHistoryMenu();
    void fillLawItems(QMenu *menu, const QList<LawMenuItem> &items, int keep,
                      void (KXLawAppController::*select)(const QVariantMap &));
    QAction *addAction(QMenu *menu, const char *titleKey, const char *objectName);

    QMainWindow &window_;
    QPointer<KXLawAppController> controller_;
    // The source may go first (the controller at quit): the menu then keeps what it has.
    QPointer<LawMenuSource> source_;
    bool historyStale_ = true;
    bool bookmarkStale_ = true;
    QMenu *appMenu_ = nullptr;
    QMenu *searchMenu_ = nullptr;
    QMenu *columnMenu_ = nullptr;
    QMenu *historyMenu_ = nullptr;
    QMenu *bookmarkMenu_ = nullptr;
};

} // namespace jurnith
