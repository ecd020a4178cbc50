// The app-wide database objects: made, opened and closed here, handed to the controller.
#pragma once

#include "LawDatabasePaths.h"

#include <QString>

#include <memory>

namespace jurnith {

class KXLawAppController;
class LawKanpouSql;
class LawOutlineSql;
class LawSql;
class LawSqlRenovate;
class LawUserDBSql;

// Owns the objects the controller's accessors point at, for the whole process.
class AppDatabases
{
public:
    AppDatabases();
    ~AppDatabases();
    AppDatabases(const AppDatabases &) = delete;
    AppDatabases &operator=(const AppDatabases &) = delete;

    // Makes every law-data object the controller does not hold yet and opens those whose file
    // was found; objects already held stay as they are, so a second run opens nothing again.
    void openHoreDB(KXLawAppController &controller, const LawDatabasePaths &paths);
    // Makes and opens the user-database object when the controller holds none; answers whether
    // the controller holds an open one afterwards.
    bool openUserDB(KXLawAppController &controller, const QString &path);
    // Closes and deletes the user-database object and clears the controller's pointer.
    void closeUserDB(KXLawAppController &controller);

private:
    std::unique_ptr<LawSql> lawSql_;
    std::unique_ptr<LawSqlRenovate> searchSql_;
    std::unique_ptr<LawSqlRenovate> horejyoSql_;
    std::unique_ptr<LawOutlineSql> outlineSql_;
    std::unique_ptr<LawKanpouSql> kanpouSql_;
    std::unique_ptr<LawUserDBSql> userSql_;
};

} // namespace jurnith
