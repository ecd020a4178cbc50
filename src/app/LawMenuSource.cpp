// LawMenuSource: the items of the History and Bookmark menus, made once per change of their list
// and shared by the menus of every window.
#include "LawMenuSource.h"

#include "db/LawSql.h"
#include "platform/NotificationBus.h"
#include "services/AppServices.h"
#include "services/KXLawHistoryBookmarkController.h"
#include "services/UserListStore.h"

namespace jurnith {

LawMenuSource::LawMenuSource(QObject *parent)
    : QObject(parent)
{
    NotificationBus &bus = NotificationBus::instance();
    connect(&bus, &NotificationBus::lawReloadHistory, this, [this] { listChanged(Kind::History); });
    connect(&bus, &NotificationBus::lawReloadBookmark, this,
            [this] { listChanged(Kind::Bookmark); });
    // New law data may name the laws otherwise.
    connect(&bus, &NotificationBus::lawReloadDocument, this, [this] {
        closeLawData();
        lawDataClosed_ = false;
    });
}

LawMenuSource::~LawMenuSource()
{
    if (namingSql_)
        namingSql_->terminateSQL();
}

void LawMenuSource::closeLawData()
{
    if (namingSql_)
        namingSql_->terminateSQL();
    namingSql_.reset();
    names_.clear();
    lawDataClosed_ = true;
    listChanged(Kind::History);
    listChanged(Kind::Bookmark);
}

LawSql *LawMenuSource::namingSql()
{
    if (lawDataClosed_)
        return nullptr;
    if (!namingSql_) {
        const QString path = AppServices::horeBaseDatabasePath();
        auto sql = std::make_unique<LawSql>();
        if (path.isEmpty() || !sql->initSQL(path.toStdString()))
            return nullptr;
        namingSql_ = std::move(sql);
    }
    return namingSql_.get();
}

void LawMenuSource::listChanged(Kind kind)
{
    items_[static_cast<std::size_t>(kind)].stale = true;
    emit itemsChanged(kind);
}

std::optional<LawMenuName> LawMenuSource::name(std::int64_t horeID)
{
    auto known = names_.constFind(horeID);
    if (known != names_.constEnd())
        return *known;
    const LawMenuNameLookup lookup = LawMenuItems::lookupOf(namingSql());
    // Without a law connection nothing is kept: the names come once it is there.
    if (!lookup)
        return std::nullopt;
    std::optional<LawMenuName> found = lookup(horeID);
    names_.insert(horeID, found);
    return found;
}

QList<LawMenuItem> LawMenuSource::items(Kind kind)
{
    Items &entry = items_[static_cast<std::size_t>(kind)];
    if (!entry.stale)
        return entry.items;
    AppServices *services = AppServices::current();
    UserListStore *lists = services ? services->userLists() : nullptr;
    const bool history = kind == Kind::History;
    const LawUserDBSql::UserList list
        = history ? LawUserDBSql::UserList::History : LawUserDBSql::UserList::Bookmark;
    QList<QVariantMap> entries;
    if (lists) {
        const UserListStore::Snapshot rows = lists->rows(list);
        // A list that could not be read is no empty menu: one item, which cannot be chosen, says
        // so, and the items are made again the next time a menu asks.
        if (!rows) {
            entry.items = { LawMenuItem { UserListStore::notReadText(list), false, {} } };
            return entry.items;
        }
        entries.reserve(qsizetype(rows->size()));
        for (const LawUserDBSql::ListRow &row : *rows)
            entries.append(history ? KXLawHistoryBookmarkController::historyEntry(row)
                                   : KXLawHistoryBookmarkController::bookmarkEntry(row));
    }
    const bool named = services && services->lawSql();
    entry.items
        = LawMenuItems::make(entries,
                             named ? LawMenuNameLookup([this](std::int64_t id) { return name(id); })
                                   : LawMenuNameLookup());
    entry.stale = false;
    return entry.items;
}

} // namespace jurnith
