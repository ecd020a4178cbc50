// Puts the empty user database in place and checks that it can be used.
#pragma once

#include <QString>
#include <QStringList>

namespace jurnith {

class UserDatabaseFile
{
public:
    enum class Problem {
        None,
        NotCopied, // no file was there and the empty one could not be put in place writable
        NotOpened, // the file cannot be opened for reading and writing
        LacksTables, // a table the application stores into is missing
    };

    static constexpr const char *EmptyDatabaseResource = ":/USER.db";

    // The tables the application reads and writes.
    static const QStringList &requiredTables();

    // When no file is at path, copies the empty database there and makes the copy writable.
    static Problem install(const QString &path);
    // Whether the file opens read-write and holds every required table.
    static Problem check(const QString &path);

    // The localized key of the alert message for a problem ("%@" is the path); null for None.
    static const char *messageKey(Problem problem);
};

} // namespace jurnith
