// Where the law databases of this run are, found at start-up.
#pragma once

#include <QString>

namespace jurnith {

// Each path is set only when its file (or, for the law-data folder, its folder) exists; every
// missing one is logged as "Error <name>", in the order of the members.
struct LawDatabasePaths
{
    QString horeSql; // hore_base.db
    QString horeSearchSql; // hore_search_a.db
    QString horeJoSql; // horejo_base.db
    QString outlineSql; // hore_aramashi.db, in the gazette folder
    QString kanpouSql; // hore_kanpou.db, in the gazette folder
    QString horeDb; // the law-data folder itself

    static LawDatabasePaths locate(const QString &lawDataFolder, const QString &gazetteFolder);
};

} // namespace jurnith
