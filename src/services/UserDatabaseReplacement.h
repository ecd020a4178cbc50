// UserDatabaseReplacement: puts a checked file in place of the closed user database, keeping a
// copy of the replaced file beside it until the new one has opened; the copy is then removed.
#pragma once

#include "UserDataArchive.h"

#include <QString>

namespace jurnith {

class UserDatabaseReplacement
{
public:
    explicit UserDatabaseReplacement(QString databasePath);

    // What follows the database's file name in the name of a kept copy, before its unique ending.
    static constexpr const char *KeptInfix = ".kept-";

    // The copy of the replaced file, "<database>.kept-" and a unique ending, made by replace;
    // empty before.
    QString keptPath() const { return keptPath_; }

    // Keeps a copy of the current file, removes journals that would be played into the new one
    // and writes the candidate over the database atomically. On failure the database file is as
    // it was and no copy is left.
    UserDataArchive::Outcome replace(const QString &candidate);
    // A kept copy a run cut short left, which putBack is to put back.
    void adoptKept(QString keptPath) { keptPath_ = std::move(keptPath); }
    // The kept copy goes back over the database (the new one did not open).
    UserDataArchive::Outcome putBack();
    // The new database opened: the kept copy is not needed any more.
    void dropKept();

private:
    void removeJournals() const;

    QString databasePath_;
    QString keptPath_;
};

} // namespace jurnith
