// AppServices: the app-wide objects below the windows, as panes, viewers and windows reach them.
#include "AppServices.h"

#include "KXLawHistoryBookmarkController.h"
#include "db/LawAbbrSql.h"
#include "platform/AppFolders.h"

namespace jurnith {

namespace {

AppServices *currentServices = nullptr;

} // namespace

AppServices::AppServices()
    : circledNumbers_(std::make_unique<CircledNumbers>())
{
    currentServices = this;
}

AppServices::~AppServices()
{
    if (currentServices == this)
        currentServices = nullptr;
}

AppServices *AppServices::current()
{
    return currentServices;
}

QString AppServices::horeBaseDatabasePath()
{
    if (currentServices)
        return currentServices->lawDatabasePaths_.horeSql;
    return AppFolders::lawDataFolder() + QStringLiteral("/hore_base.db");
}

} // namespace jurnith
