// UserDataArchiveEntry: the entry "USER.db" of a backup archive, read in process.
#include "UserDataArchiveEntry.h"

#include "platform/UnzipArchive.h"

#include <QFile>
#include <QFileInfo>

#include <algorithm>

namespace jurnith {

namespace {

using Fault = UserDataArchive::Fault;
using Outcome = UserDataArchive::Outcome;

} // namespace

// Gets one named entry out of a zip archive in steps of rising cost: the entry list first, then
// the stated size, the inflated header, the free space, and last the whole entry. Each step
// returns its own failure, so a later one can rely on what the earlier ones found. The limits
// object judges sizes, header and space, while the staging object says where the file goes.
Outcome UserDataArchiveEntry::extract(const QString &archivePath, const UserDataArchive &limits,
                                      const UserDataArchive::Staging &staging)
{
    UnzipArchive archive;
    if (!archive.openZipFile(archivePath))
        return UserDataArchive::failure(archive.lastError());
    const std::optional<QList<UnzipArchive::Entry>> entries = archive.entries();
    if (!entries)
        return UserDataArchive::failure(
            QStringLiteral("the list of entries of %1 cannot be read").arg(archivePath));
    const QString name = QLatin1String(UserDataArchive::EntryName);
    const auto isDatabase
        = [&name](const UnzipArchive::Entry &entry) { return entry.name == name; };
    // The comparison is exact, so "user.db" or "data/USER.db" does not count. A zip can hold two
    // entries of one name, and the calls below pick the entry by name, so exactly one must match.
    const qsizetype count = std::count_if(entries->begin(), entries->end(), isDatabase);
    if (count == 0)
        return UserDataArchive::failure(QStringLiteral("Filename is not \"USER.db\""),
                                        Fault::NoEntry);
    if (count > 1)
        return UserDataArchive::failure(QStringLiteral("%1 entries \"USER.db\"").arg(count),
                                        Fault::ManyEntries);
    const UnzipArchive::Entry &entry = *std::find_if(entries->begin(), entries->end(), isDatabase);
    if (entry.encrypted)
        return UserDataArchive::failure(QStringLiteral("\"USER.db\" is password-protected"),
                                        Fault::Encrypted);
    if (entry.link)
        return UserDataArchive::failure(QStringLiteral("\"USER.db\" is stored as a link"));
    if (Outcome size = limits.checkSize(entry.size); !size.ok)
        return size;
    // Only the header is inflated before the entry is known for a database of the size it states.
    const std::optional<QByteArray> header = archive.entryStart(name, UserDataArchive::HeaderBytes);
    if (!header)
        return UserDataArchive::failure(archive.lastError());
    if (Outcome database = limits.checkHeader(*header, entry.size); !database.ok)
        return database;
    if (Outcome room = limits.ensureSpace({ { staging.path(), entry.size } }); !room.ok)
        return room;
    // The stated size bounds what is written: an entry that inflates further fails at it.
    archive.setMaxEntrySize(std::max<qint64>(entry.size, 1));
    if (!archive.unzipFileTo(staging.path(), name, true)) {
        // A failed extraction can leave part of a file under the database name, so that is
        // removed.
        QFile::remove(staging.databasePath());
        return limits.namingFullDisk(UserDataArchive::failure(archive.lastError()),
                                     { { staging.path(), entry.size } });
    }
    const QString staged = staging.databasePath();
    // This sets the whole permission set: the owner reads and writes, group and others get
    // nothing, whatever the extraction gave the file.
    if (!QFile::setPermissions(staged, QFileDevice::ReadOwner | QFileDevice::WriteOwner))
        return UserDataArchive::failure(QStringLiteral("%1 cannot be made writable").arg(staged));
    return {};
}

} // namespace jurnith
