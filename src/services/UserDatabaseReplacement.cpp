// UserDatabaseReplacement: puts a checked file in place of the closed user database.
#include "UserDatabaseReplacement.h"

#include <QFile>
#include <QFileInfo>

#include <utility>

namespace jurnith {

UserDatabaseReplacement::UserDatabaseReplacement(QString databasePath)
    : databasePath_(std::move(databasePath))
{
}

QString UserDatabaseReplacement::keptPath() const
{
    return databasePath_ + QStringLiteral(".kept");
}

void UserDatabaseReplacement::removeJournals() const
{
    for (const char *suffix : { "-journal", "-wal", "-shm" })
        QFile::remove(databasePath_ + QLatin1String(suffix));
}

UserDataArchive::Outcome UserDatabaseReplacement::replace(const QString &candidate)
{
    // A copy, not a rename: the database file is there at every moment, so a run cut short never
    // leaves the start-up to put an empty database in its place.
    QFile::remove(keptPath());
    if (QFileInfo::exists(databasePath_)) {
        const UserDataArchive::Outcome kept
            = UserDataArchive::writeAtomically(databasePath_, keptPath());
        if (!kept.ok)
            return kept;
    }
    removeJournals();
    const UserDataArchive::Outcome written
        = UserDataArchive::writeAtomically(candidate, databasePath_);
    if (!written.ok)
        QFile::remove(keptPath());
    return written;
}

UserDataArchive::Outcome UserDatabaseReplacement::putBack()
{
    if (!QFileInfo::exists(keptPath()))
        return { false, QStringLiteral("%1 is missing").arg(keptPath()) };
    removeJournals();
    const UserDataArchive::Outcome outcome
        = UserDataArchive::writeAtomically(keptPath(), databasePath_);
    if (outcome.ok)
        QFile::remove(keptPath());
    return outcome;
}

void UserDatabaseReplacement::dropKept()
{
    QFile::remove(keptPath());
}

} // namespace jurnith
