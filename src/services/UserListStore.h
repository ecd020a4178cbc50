// UserListStore: the rows of the user's four lists, read once per change and shared by every
// window's list pane and the History and Bookmark menus.
#pragma once

#include "db/LawUserDBSql.h"

#include <QObject>
#include <QString>

#include <array>
#include <functional>
#include <memory>
#include <vector>

namespace jurnith {

// A list read once stays as it was read until the notification of a change to it arrives; then
// the next request reads it again, however many panes and menus ask. Markers are read in every
// colour; a pane filters them by its window's colour. Main thread only.
class UserListStore : public QObject
{
    Q_OBJECT

public:
    using UserList = LawUserDBSql::UserList;
    using Rows = std::vector<LawUserDBSql::ListRow>;
    // A read of one list; null when the list could not be read (a busy or closed user
    // database), which is no empty list: the caller says so.
    using Snapshot = std::shared_ptr<const Rows>;
    using UserDatabase = std::function<LawUserDBSql *()>;

    // The reload notifications of the four lists mark them changed.
    explicit UserListStore(UserDatabase userDatabase, QObject *parent = nullptr);

    // The rows as last read; read now when the list changed since the last read or the last
    // read failed.
    Snapshot rows(UserList list);
    // Reads the list now, whether it changed or not; null when it could not be read.
    Snapshot reread(UserList list);
    // The localized text that says the list could not be read.
    static QString notReadText(UserList list);
    // The next request reads the list again.
    void invalidate(UserList list);
    void invalidateAll();

private:
    struct Cache
    {
        Snapshot rows;
        bool stale = true;
    };
    Cache &cache(UserList list) { return caches_[static_cast<std::size_t>(list)]; }

    UserDatabase userDatabase_;
    std::array<Cache, 4> caches_;
};

} // namespace jurnith
