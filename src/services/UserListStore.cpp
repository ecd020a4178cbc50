// UserListStore: the rows of the user's four lists, read once per change and shared by every
// window's list pane and the History and Bookmark menus.
#include "services/UserListStore.h"

#include "platform/Localized.h"
#include "platform/NotificationBus.h"

#include <QtDebug>

namespace jurnith {

UserListStore::UserListStore(UserDatabase userDatabase, QObject *parent)
    : QObject(parent)
    , userDatabase_(std::move(userDatabase))
{
    NotificationBus &bus = NotificationBus::instance();
    connect(&bus, &NotificationBus::lawReloadHistory, this,
            [this] { invalidate(UserList::History); });
    connect(&bus, &NotificationBus::lawReloadBookmark, this,
            [this] { invalidate(UserList::Bookmark); });
    connect(&bus, &NotificationBus::lawReloadMemo, this, [this] { invalidate(UserList::Note); });
    connect(&bus, &NotificationBus::lawReloadMarker, this,
            [this] { invalidate(UserList::Marker); });
}

UserListStore::Snapshot UserListStore::rows(UserList list)
{
    Cache &entry = cache(list);
    return entry.stale ? reread(list) : entry.rows;
}

UserListStore::Snapshot UserListStore::reread(UserList list)
{
    Cache &entry = cache(list);
    auto rows = std::make_shared<Rows>();
    LawUserDBSql *sql = userDatabase_ ? userDatabase_() : nullptr;
    // A closed user database (a restore under way), like a read that failed, gives no rows and
    // is read again at the next request.
    bool read = false;
    if (sql) {
        // One action of the user database: it waits for the file no longer than its deadline.
        const LawUserDBSql::Action action = sql->action();
        read = action && sql->listRows(list, LawUserDBSql::AllColours, *rows);
    }
    if (!read)
        qWarning() << "A list of the user database could not be read:" << static_cast<int>(list);
    entry.stale = !read;
    entry.rows = read ? Snapshot(std::move(rows)) : nullptr;
    return entry.rows;
}

QString UserListStore::notReadText(UserList list)
{
    switch (list) {
    case UserList::History:
        return localized("UserList HistoryNotRead");
    case UserList::Note:
        return localized("UserList NotesNotRead");
    case UserList::Marker:
        return localized("UserList MarkersNotRead");
    case UserList::Bookmark:
        break;
    }
    return localized("UserList BookmarksNotRead");
}

void UserListStore::invalidate(UserList list)
{
    cache(list).stale = true;
}

void UserListStore::invalidateAll()
{
    for (Cache &cache : caches_)
        cache.stale = true;
}

} // namespace jurnith
