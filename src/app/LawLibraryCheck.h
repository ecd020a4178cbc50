// Whether the law library of this run can be read: the law-data folder and a readable
// hore_base.db with the tables the first window lists from.
#pragma once

#include <QString>

namespace jurnith {

class LawLibraryCheck
{
public:
    struct Check
    {
        bool usable = true;
        QString reason; // for the log, empty when usable
    };

    // horeSql and horeDb as LawDatabasePaths found them (empty when missing). Opens the file
    // read-only by a connection of its own and reads from it; changes nothing.
    static Check check(const QString &horeSql, const QString &horeDb);
};

} // namespace jurnith
