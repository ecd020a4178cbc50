// The menu and toolbar validation of a document window: what is enabled, which item has Ctrl+W.
#include "KXLawDocument.h"

#include "services/AppGlobals.h"
#include "services/AppServices.h"
#include "services/KXLawHistoryBookmarkController.h"
#include "services/UserListStore.h"

#include <QAction>
#include <QTabWidget>

namespace jurnith {

KXLawDocument::MenuState KXLawDocument::validateMenuItem(int tag) const
{
    MenuState state;
    const bool lawTab = isLawTabSelected();
    switch (tag) {
    case 1001:
        state.enabled = lawTab;
        break;
    case 1011: {
        // The history as the lists last read it: the menu's validation reads nothing again.
        UserListStore *lists
            = AppServices::current() ? AppServices::current()->userLists() : nullptr;
        if (lists) {
            // A history that could not be read has nothing the item could clear.
            const UserListStore::Snapshot history = lists->rows(LawUserDBSql::UserList::History);
            state.enabled = history && !history->empty();
        } else {
            state.enabled = gHistoryBookmarkController && gHistoryBookmarkController->isHistory();
        }
        break;
    }
    case 1021:
        state.changesShortcut = true;
        state.shortcut = lawTab ? QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_W)
                                : QKeySequence(Qt::CTRL | Qt::Key_W);
        break;
    case 1022:
        state.enabled = lawTab;
        state.changesShortcut = true;
        state.shortcut = lawTab ? QKeySequence(Qt::CTRL | Qt::Key_W) : QKeySequence();
        break;
    default:
        break;
    }
    return state;
}

void KXLawDocument::applyMenuState(QAction *action, int tag) const
{
    const MenuState state = validateMenuItem(tag);
    action->setEnabled(state.enabled);
    if (state.changesShortcut)
        action->setShortcut(state.shortcut);
}

void KXLawDocument::updateFileMenu()
{
    QAction *closeWindow = nullptr;
    QAction *closeTab = nullptr;
    const QList<QAction *> actions = findChildren<QAction *>();
    for (QAction *action : actions) {
        bool ok = false;
        // An action without a tag property yields an invalid QVariant, so ok becomes false and the
        // action keeps its state.
        const int tag = action->property("tag").toInt(&ok);
        if (!ok)
            continue;
        if (tag == 1021)
            closeWindow = action;
        else if (tag == 1022)
            closeTab = action;
        else
            applyMenuState(action, tag);
    }
    // The item that gives Command-W up changes first, so the two never share it.
    if (isLawTabSelected()) {
        if (closeWindow)
            applyMenuState(closeWindow, 1021);
        if (closeTab)
            applyMenuState(closeTab, 1022);
    } else {
        if (closeTab)
            applyMenuState(closeTab, 1022);
        if (closeWindow)
            applyMenuState(closeWindow, 1021);
    }
}

bool KXLawDocument::validateToolbarItem(const QString &identifier) const
{
    if (identifier == u"PrintTool")
        return isLawTabSelected();
    return true;
}

} // namespace jurnith
