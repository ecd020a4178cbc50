// The search range of a first run: every domestic and every treaty category.
#include "RangeDefaults.h"

#include "db/LawSql.h"
#include "platform/UserDefaults.h"

#include <string_view>

namespace jurnith {

// Collects the category ids of the law database and stores them as the search range, once per set
// of defaults. "rangeFlag" marks that this has happened, so a second load returns before it reads
// the database.
QList<qint64> RangeDefaults::domesticCategories(LawSql &lawSql)
{
    // Held until the return, so the whole walk over the categories runs under one guard.
    const auto lock = lawSql.guard();
    QList<qint64> ids;
    int id = 0;
    std::string_view name;
    while (lawSql.getCategoryDomesticTableIdName(id, name))
        ids.append(id);
    return ids;
}

QList<qint64> RangeDefaults::treatyCategories(LawSql &lawSql)
{
    const auto lock = lawSql.guard();
    QList<qint64> ids;
    int id = 0;
    std::string_view name;
    while (lawSql.getCategoryInternationalTableIdName(id, name))
        ids.append(id);
    return ids;
}

bool RangeDefaults::load(LawSql &lawSql, UserDefaults &defaults)
{
    if (defaults.contains(QStringLiteral("rangeFlag")))
        return false;
    defaults.setBoolean(QStringLiteral("rangeFlag"), true);
    const QList<qint64> domestic = domesticCategories(lawSql);
    // The key's presence counts, not its value: a stored false also keeps the existing choice and
    // its list untouched.
    if (!defaults.contains(QStringLiteral("bunruiAll"))) {
        defaults.setBoolean(QStringLiteral("bunruiAll"), true);
        defaults.setIntegerList(QStringLiteral("bunruiList"), domestic);
    }
    const QList<qint64> treaties = treatyCategories(lawSql);
    if (!defaults.contains(QStringLiteral("jyouyakuAll"))) {
        defaults.setBoolean(QStringLiteral("jyouyakuAll"), true);
        defaults.setIntegerList(QStringLiteral("jyouyakuList"), treaties);
    }
    defaults.synchronize();
    return true;
}

} // namespace jurnith
