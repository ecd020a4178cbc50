// UserDataLeftovers: what a backup or restore cut short left behind, cleared at start-up: its
// staging folders in the library folder, and the copy a restore keeps of the replaced database.
#pragma once

#include <QString>
#include <QStringList>
#include <QStringView>

namespace jurnith {

class UserDataLeftovers
{
public:
    struct Result
    {
        QStringList removed; // the staging folders and kept copies removed
        QString putBack; // the kept copy that went back over an unusable database
        QString keptLeft; // a kept copy left for the user: the database is unusable and it
                          // could not go back (or is unusable too)
    };

    // Runs once the instance lock is held and before the user database opens, so no other run's
    // staging or copy is touched. Removes staging folders and empty kept copies (a restore cut
    // short before it copied into the name it took); removes kept copies when the database
    // passes its check; when the database is missing or unusable as a restore could leave it,
    // puts the newest usable kept copy back first. Only files of the exact names and kinds the
    // backup and restore make are touched, so a user's own files stay; each step is safe to
    // repeat after a crash.
    static Result recover(const QString &libraryFolder, const QString &databasePath);

    // A staging folder's name: the prefix and the six letters or digits of its unique ending.
    static bool isStagingName(QStringView name);
    // A kept copy's name beside the database databaseName: "<name>.kept-" and six letters or
    // digits.
    static bool isKeptName(QStringView name, QStringView databaseName);

private:
    static void removeStaging(const QString &libraryFolder, Result &result);
    static void settleKeptCopies(const QString &databasePath, Result &result);
};

} // namespace jurnith
