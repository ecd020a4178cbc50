// LawMenuSource: the items of the History and Bookmark menus, made once per change of their list
// and shared by the menus of every window.
#pragma once

#include "LawMenuItems.h"

#include <QHash>
#include <QList>
#include <QObject>

#include <array>
#include <cstdint>
#include <memory>
#include <optional>

namespace jurnith {

class LawSql;

// Made from the shared read of the list (UserListStore) when a menu asks for them after the list
// changed; a law's title is looked up once and kept until the law data is reloaded, on a law
// connection of the source's own, so that a menu never waits for a search worker. Main thread.
class LawMenuSource : public QObject
{
    Q_OBJECT

public:
    enum class Kind { History, Bookmark };

    explicit LawMenuSource(QObject *parent = nullptr);
    ~LawMenuSource() override;

    // The items of the list, made now when it changed since they were last made. A list that
    // could not be read gives one disabled item that says so, and stays stale.
    QList<LawMenuItem> items(Kind kind);
    // Whether the items are to be made again before a menu shows them.
    bool isStale(Kind kind) const { return items_[static_cast<std::size_t>(kind)].stale; }
    // Lets go of the law data until it is reloaded (the law-data update swaps its files).
    void closeLawData();

signals:
    // The list changed: a menu makes its items again before it shows next.
    void itemsChanged(LawMenuSource::Kind kind);

private:
    void listChanged(Kind kind);
    // The title of a law, looked up on first use.
    std::optional<LawMenuName> name(std::int64_t horeID);
    // The source's law connection, opened on first use; none while the law data is closed.
    LawSql *namingSql();

    struct Items
    {
        QList<LawMenuItem> items;
        bool stale = true;
    };
    std::array<Items, 2> items_;
    QHash<std::int64_t, std::optional<LawMenuName>> names_;
    std::unique_ptr<LawSql> namingSql_;
    bool lawDataClosed_ = false;
};

} // namespace jurnith
