// LawPageContextMenu: the context menu of a law page, with the dictionary item for a selection.
#include "LawPageContextMenu.h"

#include "platform/Localized.h"

#include <QMenu>
#include <QWebEngineContextMenuRequest>
#include <QWebEngineView>

namespace jurnith {

QMenu *LawPageContextMenu::make(QWebEngineView *view, const LookUp &lookUp)
{
    QMenu *menu = view->createStandardContextMenu();
    if (!menu)
        return nullptr;
    menu->setAttribute(Qt::WA_DeleteOnClose);
    // The selection is the one the menu was asked for, read when the request came.
    const QWebEngineContextMenuRequest *request = view->lastContextMenuRequest();
    addDictionaryItem(menu, view->pageAction(QWebEnginePage::Copy),
                      request ? request->selectedText() : QString(), lookUp);
    return menu;
}

QAction *LawPageContextMenu::addDictionaryItem(QMenu *menu, QAction *copy, const QString &selected,
                                               const LookUp &lookUp)
{
    if (!copy || !menu->actions().contains(copy))
        return nullptr;
    QAction *first = menu->actions().value(0);
    auto *item = new QAction(localized("MenuGlossenReference"), menu);
    QObject::connect(item, &QAction::triggered, menu, [lookUp, selected] {
        if (lookUp)
            lookUp(selected);
    });
    // The menu holds at least the copy action here, so first is not null; the order becomes item,
    // separator, old first entry.
    menu->insertAction(first, item);
    menu->insertSeparator(first);
    return item;
}

} // namespace jurnith
