// The app-wide objects a benchmark's panes and viewers reach, on its own user database and the
// synthetic law data, and the law ids it fills its lists with.
#pragma once

#include "services/AppServices.h"

#include "db/LawSql.h"
#include "db/LawUserDBSql.h"

#include "SetupSql.h"

#include <sqlite3.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace jurnith::bench {

class BenchServices : public AppServices
{
public:
    bool open(const std::string &userPath, const std::string &base)
    {
        lawDatabasePaths_.horeSql = QString::fromStdString(base);
        databases_.userSql = std::make_unique<LawUserDBSql>();
        databases_.lawSql = std::make_unique<LawSql>();
        return databases_.userSql->initSQL(userPath) && databases_.lawSql->initSQL(base);
    }
};

// The first count law ids of the library; the first failed statement goes into error.
inline std::vector<std::int64_t> lawIds(const std::string &base, int count, std::string &error)
{
    std::vector<std::int64_t> ids;
    SetupDb db(base, SQLITE_OPEN_READONLY);
    SetupStatement select(db, "SELECT DISTINCT f_hore_id FROM t_hore LIMIT ?1;");
    if (select.bind({ std::int64_t { count } })) {
        while (select.step())
            ids.push_back(sqlite3_column_int64(select.handle(), 0));
    }
    error = db.error();
    return ids;
}

} // namespace jurnith::bench
