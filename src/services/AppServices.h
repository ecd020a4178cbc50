// AppServices: the app-wide objects below the windows, as panes, viewers and windows reach them.
#pragma once

#include "CircledNumbers.h"
#include "HandedOffThreads.h"
#include "LawDatabasePaths.h"
#include "db/KXLawGlobal.h"

#include <QString>

#include <memory>

namespace jurnith {

class KXLawHistoryBookmarkController;
class KXLawMyCategoryObject;
class LawAbbrSql;
class UserListStore;

// The law and user databases, the abbreviation store, the circled-number tables, the database
// paths, the history service and the stylesheets of this run. The application controller is the one
// instance: it derives from this class, fills it at launch and empties it at quit. Everything below
// the controller reaches these through current(), never through the controller's header, so panes,
// viewers and the document window build and test without it. Every pointer may be null (no law
// data, user database closed, no controller in a test).
class AppServices
{
public:
    AppServices(const AppServices &) = delete;
    AppServices &operator=(const AppServices &) = delete;

    // The services of this run; nullptr before the controller is made and after it is gone.
    static AppServices *current();

    // ---- the app-wide database objects (main thread and search workers; no locking here) ----
    LawSql *lawSql() const { return databases_.lawSql.get(); }
    LawSqlRenovate *searchSql() const { return databases_.searchSql.get(); }
    LawSqlRenovate *horejyoSql() const { return databases_.horejyoSql.get(); }
    LawOutlineSql *outlineSql() const { return databases_.outlineSql.get(); }
    LawKanpouSql *kanpouSql() const { return databases_.kanpouSql.get(); }
    // Absent between closeUserDB and openUserDB.
    LawUserDBSql *userSql() const { return databases_.userSql.get(); }
    // The store of the abbreviation chosen per law, "abbr.db" in the user folder; absent when it
    // could not be made or opened.
    LawAbbrSql *abbrSql() const { return abbrSql_.get(); }

    // ---- circled numbers (any thread: the tables are made with the services) ----
    QString convertMaru(const QString &text) const { return circledNumbers_->convertMaru(text); }
    QString convertMaruToZen(const QString &text) const
    {
        return circledNumbers_->convertMaruToZen(text);
    }
    const CircledNumbers &circledNumbers() const { return *circledNumbers_; }

    // ---- paths ----
    const LawDatabasePaths &lawDatabasePaths() const { return lawDatabasePaths_; }
    // The path of hore_base.db of this run (empty when the law data has none; in the law-data
    // folder without services).
    static QString horeBaseDatabasePath();
    // The user database file, "USER.db" in the user folder.
    const QString &userSqlPath() const { return userSqlPath_; }

    // ---- stylesheets (main thread) ----
    // Writes KXLawBrowser.css into the cache folder for the theme, direction and font of the
    // defaults, then the vertical stylesheet; answers whether both were written.
    static bool copyCSS();
    static bool copyCSSForTate();

    // The history and bookmark service; absent before launch.
    KXLawHistoryBookmarkController *historyBookmark() const { return historyBookmark_.get(); }
    // The user's folder tree, made with the user database; absent before it opened.
    KXLawMyCategoryObject *myCategory() const { return myCategory_.get(); }
    // The rows of the user's lists as the list panes and menus show them (main thread).
    UserListStore *userLists() const { return userLists_.get(); }

    // Worker threads whose pane went before they ended (any thread); joined with a bound at quit,
    // before the app-wide objects close.
    HandedOffThreads &handedOffThreads() const { return handedOffThreads_; }

protected:
    // Registers this instance as current(); the destructor unregisters it.
    AppServices();
    ~AppServices();

    LawAppDatabases databases_;
    std::unique_ptr<LawAbbrSql> abbrSql_;
    std::unique_ptr<CircledNumbers> circledNumbers_;
    LawDatabasePaths lawDatabasePaths_;
    QString userSqlPath_;
    std::unique_ptr<KXLawHistoryBookmarkController> historyBookmark_;
    std::unique_ptr<KXLawMyCategoryObject> myCategory_;
    std::unique_ptr<UserListStore> userLists_;
    // Last: its destructor joins what is left before anything above it goes.
    mutable HandedOffThreads handedOffThreads_;
};

} // namespace jurnith
