// Puts the empty user database in place and checks that it can be used.
#pragma once

#include <QString>

namespace jurnith {

class UserDatabaseFile
{
public:
    enum class Problem {
        None,
        NotCopied, // no file was there and the empty one could not be put in place writable
        NotOpened, // no file, not a file, or not a database
        NotWritable, // the file or its folder cannot be written (SQLite keeps its journal there)
        LacksTables, // a table the application stores into is missing
        OlderLayout, // the tables are there, but a column the application uses is not
        Damaged, // SQLite finds the file corrupt
        HasCode, // a file to restore carries triggers or views, which the user database never has
        UnfitLayout, // a file to restore declares a list or folder table the lists cannot use
    };

    // The answer of a check: the problem found first and, for the log, what exactly was wrong.
    struct Check
    {
        Problem problem = Problem::None;
        QString reason;
        bool usable() const { return problem == Problem::None; }
    };

    static constexpr const char *EmptyDatabaseResource = ":/USER.db";

    // When no file is at path, copies the empty database there and makes the copy writable.
    static Problem install(const QString &path);
    // Whether the file at path can serve as the user database: a writable database file in a
    // writable folder, every table and column the access class names, an intact file by SQLite's
    // quick check, and a write that succeeds (it is rolled back). The file is left as it was.
    // Runs before the user database is opened, so a file that fails is never written.
    static Check check(const QString &path);
    // The check of a file that is to replace the user database: also no trigger and no view,
    // which would run in the browser, and list and folder tables the access class can use as the
    // empty database declares them: ordinary tables with row ids, each column it names of the
    // same kind (a number column holds numbers, a text column keeps texts as written), no added
    // column that would need a value its
    // inserts do not give, and no column it names that must be unique (a primary key or a unique
    // index), as a shift of the orders passes through repeated values, and no check of the
    // values written. Other tables, columns and indexes are left alone.
    static Check checkCandidate(const QString &path);

    // The localized key of the alert message for a problem ("%@" is the path); null for None.
    static const char *messageKey(Problem problem);
};

} // namespace jurnith
