// UserDataArchiveEntry: the entry "USER.db" of a backup archive, read in process into a staging
// folder: one named entry, plain, within the size limit and the free space of the disk.
#pragma once

#include "services/UserDataArchive.h"

#include <QString>

namespace jurnith {

class UserDataArchiveEntry
{
public:
    // Extracts the archive's one entry "USER.db" to the staged database. Refused before anything
    // is written: no such entry or more than one, a password-protected or linked entry, a stated
    // size over the limit or past the free space, an entry whose first bytes are no SQLite header
    // or whose header states another size or one over the limit (only the header is inflated for
    // that); an entry that inflates past its stated size stops there. Nothing is left behind on
    // failure.
    static UserDataArchive::Outcome extract(const QString &archivePath,
                                            const UserDataArchive &limits,
                                            const UserDataArchive::Staging &staging);
};

} // namespace jurnith
