// UserDatabaseReplacement: puts a checked file in place of the closed user database.
#include "UserDatabaseReplacement.h"

#include <QFile>
#include <QFileInfo>
#include <QTemporaryFile>

#include <utility>

namespace jurnith {

UserDatabaseReplacement::UserDatabaseReplacement(QString databasePath)
    : databasePath_(std::move(databasePath))
{
}

void UserDatabaseReplacement::removeJournals() const
{
    for (const char *suffix : { "-journal", "-wal", "-shm" })
        QFile::remove(databasePath_ + QLatin1String(suffix));
}

UserDataArchive::Outcome UserDatabaseReplacement::replace(const QString &candidate)
{
    // A copy, not a rename: the database file is there at every moment, so a run cut short never
    // leaves the start-up to put an empty database in its place. The copy's name is new, so no
    // file of anyone else's is ever replaced or removed.
    dropKept();
    if (QFileInfo::exists(databasePath_)) {
        QTemporaryFile kept(databasePath_ + QLatin1String(KeptInfix) + QStringLiteral("XXXXXX"));
        kept.setAutoRemove(false);
        if (!kept.open())
            return UserDataArchive::failure(
                QStringLiteral("%1: %2").arg(kept.fileTemplate(), kept.errorString()));
        keptPath_ = kept.fileName();
        kept.close();
        const UserDataArchive::Outcome copied
            = UserDataArchive::writeAtomically(databasePath_, keptPath_);
        if (!copied.ok) {
            dropKept();
            return copied;
        }
    }
    removeJournals();
    const UserDataArchive::Outcome written
        = UserDataArchive::writeAtomically(candidate, databasePath_);
    if (!written.ok)
        dropKept();
    return written;
}

UserDataArchive::Outcome UserDatabaseReplacement::putBack()
{
    if (keptPath_.isEmpty() || !QFileInfo::exists(keptPath_))
        return UserDataArchive::failure(
            QStringLiteral("the copy of %1 is missing").arg(databasePath_));
    removeJournals();
    const UserDataArchive::Outcome outcome
        = UserDataArchive::writeAtomically(keptPath_, databasePath_);
    if (outcome.ok)
        dropKept();
    return outcome;
}

void UserDatabaseReplacement::dropKept()
{
    if (!keptPath_.isEmpty())
        QFile::remove(std::exchange(keptPath_, QString()));
}

} // namespace jurnith
