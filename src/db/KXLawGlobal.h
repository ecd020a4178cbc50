// KXLawGlobal: makes, opens and closes the app-wide query objects; the per-law database path.
#pragma once

#include "LawKanpouSql.h"
#include "LawOutlineSql.h"
#include "LawSql.h"
#include "LawSqlRenovate.h"
#include "LawUserDBSql.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace jurnith {

// The app-wide query objects, owned by the application controller. An object whose file is
// missing is held closed: its searches give no rows and its lookups find nothing.
struct LawAppDatabases
{
    std::unique_ptr<LawSql> lawSql; // hore_base.db
    std::unique_ptr<LawSqlRenovate> searchSql; // hore_search_a.db
    std::unique_ptr<LawSqlRenovate> horejyoSql; // horejo_base.db
    std::unique_ptr<LawOutlineSql> outlineSql; // hore_aramashi.db
    std::unique_ptr<LawKanpouSql> kanpouSql; // hore_kanpou.db
    std::unique_ptr<LawUserDBSql> userSql; // USER.db
};

// Runs on the main thread (start-up, quit, restore of the user database). The my-category folder
// model belongs to the interface side: the controller makes it after openUserDB.
class KXLawGlobal
{
public:
    // recoverHore is called at the end of every openHoreDB, so that the current document window
    // reopens its own connections.
    explicit KXLawGlobal(LawAppDatabases &databases, std::function<void()> recoverHore = {});

    // Makes every law-data object not held yet (lawSql, searchSql, horejyoSql, outlineSql,
    // kanpouSql, in that order) and opens it read-only when its path is set. Objects already
    // held stay as they are, so a second run opens nothing again. Open failures are not
    // reported: the object stays closed.
    void openHoreDB();
    // Closes and deletes the law-data object lawSql alone.
    void closeHoreDB();
    // Closes and deletes every law-data object (the five of openHoreDB), so their files can be
    // replaced; openHoreDB makes them again.
    void closeLawData();
    // Makes the user-database object when none is held and, unless openFile is false (a file
    // that failed its check, which nothing may write), opens it read-write on gUserSqlPath.
    // The caller tells a failed open from the object's isOpen().
    void openUserDB(bool openFile = true);
    // Closes and deletes the user-database object; nothing when none is held.
    void closeUserDB();

    // The path of a law's own database, "<law-data folder>/<era letter><yy>/<id>.db", whether or
    // not the file exists; none for an id below 100 or an unset law-data folder. Reads only
    // gHoreDbPath, so search workers may call it.
    static std::optional<std::string> createExtractHoreDB(std::int64_t horeId);
    // The same path in a given law-data folder.
    static std::optional<std::string> lawDatabasePathIn(std::string_view lawDataFolder,
                                                        std::int64_t horeId);

private:
    LawAppDatabases &databases_;
    std::function<void()> recoverHore_;
};

} // namespace jurnith
