// LawNaming: the name a law is shown by, its chosen abbreviation or its stored name.
#include "LawNaming.h"

#include "AppGlobals.h"
#include "AppServices.h"
#include "db/LawAbbrSql.h"
#include "db/LawSql.h"

namespace jurnith {

QString LawNaming::chosenName(LawSql *baseSql, LawAbbrSql *abbrSql, bool abbrMode,
                              std::int64_t horeID, const QString &storedName)
{
    if (!abbrMode || !baseSql)
        return storedName;
    // The choice is looked up at each call, so a changed one shows the next time a name is asked
    // for. Numbers outside 1 to LastAbbreviation mean the stored name and never reach the law
    // database.
    const int n = abbrSql ? abbrSql->abbrSelect(horeID) : LawAbbrSql::DefaultChoice;
    if (n < 1 || n > LawAbbrSql::LastAbbreviation)
        return storedName;
    auto lock = baseSql->guard();
    const char *abbreviation = baseSql->horeIDtoAbbrevName(horeID, n);
    if (!abbreviation || !*abbreviation)
        return storedName;
    // fromUtf8 copies the text while the guard is still held, so the result no longer depends on
    // the database's pointer.
    return QString::fromUtf8(abbreviation);
}

QString LawNaming::chosenName(std::int64_t horeID, const QString &storedName)
{
    AppServices *services = AppServices::current();
    if (!services)
        return storedName;
    return chosenName(services->lawSql(), services->abbrSql(), gAbbrName, horeID, storedName);
}

} // namespace jurnith
