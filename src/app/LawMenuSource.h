// LawMenuSource: the items of the History and Bookmark menus, made once per change of their list
// and shared by the menus of every window.
#pragma once

#include "LawMenuItems.h"

#include <QHash>
#include <QList>
#include <QObject>

#include <array>
#include <cstdint>
#include <optional>

namespace jurnith {

// Made from the shared read of the list (UserListStore) when a menu asks for them after the list
// changed; a law's title is looked up once and kept until the law data is reloaded. Main thread.
class LawMenuSource : public QObject
{
    Q_OBJECT

public:
    enum class Kind { History, Bookmark };

    explicit LawMenuSource(QObject *parent = nullptr);

    // The items of the list, made now when it changed since they were last made.
    QList<LawMenuItem> items(Kind kind);

signals:
    // The list changed: a menu makes its items again before it shows next.
    void itemsChanged(LawMenuSource::Kind kind);

private:
    void listChanged(Kind kind);
    // The title of a law, looked up on first use.
    std::optional<LawMenuName> name(std::int64_t horeID);

    struct Items
    {
        QList<LawMenuItem> items;
        bool stale = true;
    };
    std::array<Items, 2> items_;
    QHash<std::int64_t, std::optional<LawMenuName>> names_;
};

} // namespace jurnith
