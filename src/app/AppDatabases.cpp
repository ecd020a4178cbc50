// The app-wide database objects: made, opened and closed here, handed to the controller.
#include "AppDatabases.h"

#include "KXLawAppController.h"
#include "db/LawKanpouSql.h"
#include "db/LawOutlineSql.h"
#include "db/LawSql.h"
#include "db/LawSqlRenovate.h"
#include "db/LawUserDBSql.h"

namespace jurnith {

namespace {

// An object whose file is missing stays closed: its lookups find nothing, its searches no rows.
template<typename Sql> Sql *makeAndOpen(std::unique_ptr<Sql> &owner, const QString &path)
{
    // Assigning to the owner deletes an object it held before. The raw pointer returned is valid
    // only as long as the owner keeps this one.
    owner = std::make_unique<Sql>();
    if (!path.isEmpty())
        owner->initSQL(path.toStdString());
    return owner.get();
}

} // namespace

// Defined here and not in the header, which only forward-declares the database classes: unique_ptr
// needs the complete types to delete them.
AppDatabases::AppDatabases() = default;

AppDatabases::~AppDatabases()
{
    if (userSql_)
        userSql_->terminateSQL();
}

void AppDatabases::openHoreDB(KXLawAppController &controller, const LawDatabasePaths &paths)
{
    // The test asks the controller, not the member, so an object set from elsewhere is neither
    // replaced nor opened again.
    if (!controller.lawSql())
        controller.setLawSql(makeAndOpen(lawSql_, paths.horeSql));
    if (!controller.searchSql())
        controller.setSearchSql(makeAndOpen(searchSql_, paths.horeSearchSql));
    if (!controller.horejyoSql())
        controller.setHorejyoSql(makeAndOpen(horejyoSql_, paths.horeJoSql));
    if (!controller.outlineSql())
        controller.setOutlineSql(makeAndOpen(outlineSql_, paths.outlineSql));
    if (!controller.kanpouSql())
        controller.setKanpouSql(makeAndOpen(kanpouSql_, paths.kanpouSql));
}

bool AppDatabases::openUserDB(KXLawAppController &controller, const QString &path)
{
    if (!controller.userSql()) {
        userSql_ = std::make_unique<LawUserDBSql>();
        // The controller gets the object before it is opened and keeps it if opening fails. Later
        // calls then only report its state, until closeUserDB clears the pointer.
        controller.setUserSql(userSql_.get());
        userSql_->initSQL(path.toStdString());
    }
    return controller.userSql()->isOpen();
}

void AppDatabases::closeUserDB(KXLawAppController &controller)
{
    if (!controller.userSql())
        return;
    controller.userSql()->terminateSQL();
    // The pointer is cleared before the object is deleted, so the controller does not hold a
    // dangling one.
    controller.setUserSql(nullptr);
    userSql_.reset();
}

} // namespace jurnith
