// LawPageContextMenu: the context menu of a law page, with the dictionary item for a selection.
#pragma once

#include <QString>

#include <functional>

class QAction;
class QMenu;
class QWebEngineView;

namespace jurnith {

class LawPageContextMenu
{
public:
    LawPageContextMenu() = delete;

    using LookUp = std::function<void(const QString &selected)>;

    // The view's default menu at the place of its last context-menu request, with the
    // dictionary item, deleted when it closes (a caller that never shows it deletes it);
    // nullptr before the view was asked for a menu.
    static QMenu *make(QWebEngineView *view, const LookUp &lookUp);
    // Puts the item "MenuGlossenReference" and a separator above every item, when the menu
    // offers copy (there is a selection); answers the item, or nullptr.
    static QAction *addDictionaryItem(QMenu *menu, QAction *copy, const QString &selected,
                                      const LookUp &lookUp);
};

} // namespace jurnith
