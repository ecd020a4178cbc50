// Whether a law library can be read: the law-data folder and a readable hore_base.db with the
// tables the first window lists from; and, for law data about to be installed, the gazette's
// hore_kanpou.db and the files' own integrity.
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

    // A gazette database: readable, with the tables the gazette search reads.
    static Check checkGazette(const QString &kanpouSql);

    // SQLite's quick integrity check of one database file (reads it whole: for staged files, not
    // for the library in use at start-up).
    static Check quickCheck(const QString &path);
};

} // namespace jurnith
