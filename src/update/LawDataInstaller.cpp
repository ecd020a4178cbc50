// Staging and checking of law data.
#include "LawDataInstaller.h"

#include "platform/Localized.h"
#include "services/LawLibraryCheck.h"

#include <QDebug>
#include <QDir>
#include <QFileInfo>
#include <QStorageInfo>

#include <fcntl.h>
#include <unistd.h>

namespace jurnith {

namespace {

// Room kept free beside the unpacked data, for the databases' journals and the rest of the system.
constexpr qint64 SpaceMargin = qint64(64) * 1024 * 1024;

// The folder that holds the marker: the unpacked folder itself, or its one top folder.
QString dataRoot(const QString &unpacked, const QString &marker)
{
    // The marker directly in the unpacked folder wins over a single top folder; only when it is
    // missing there are the entries looked at.
    if (QFileInfo(unpacked + u'/' + marker).isFile())
        return unpacked;
    // Hidden entries count too, so an archive with one data folder and a hidden file beside it has
    // two entries and is not accepted as a single top folder.
    const QFileInfoList entries
        = QDir(unpacked).entryInfoList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden);
    // A link is refused because renaming it into the staging place would move the link and not the
    // data.
    if (entries.size() == 1 && entries.first().isDir() && !entries.first().isSymLink()
        && QFileInfo(entries.first().filePath() + u'/' + marker).isFile())
        return entries.first().filePath();
    return {};
}

// Answers false every time, so a caller can clean up and then report and leave in one statement;
// error may be null, and the reason is still logged.
bool fail(QString *error, const QString &reason)
{
    if (error)
        *error = reason;
    qWarning().noquote() << reason;
    return false;
}

// Whether a staged folder can be used: its marker database readable with its tables, and every
// database at its top whole.
LawLibraryCheck::Check checkStaged(const QString &folder, const LawDataInstaller::Archive &archive)
{
    const QString marker = folder + u'/' + archive.marker;
    LawLibraryCheck::Check check = archive.content == LawDataInstaller::Content::Law
        ? LawLibraryCheck::check(marker, folder)
        : LawLibraryCheck::checkGazette(marker);
    if (!check.usable)
        return check;
    // Sorted by name, so with several damaged databases the same one is reported on every run.
    for (const QFileInfo &database :
         QDir(folder).entryInfoList({ QStringLiteral("*.db") }, QDir::Files, QDir::Name)) {
        check = LawLibraryCheck::quickCheck(database.filePath());
        if (!check.usable)
            return check;
    }
    return {};
}

} // namespace

// A sibling of the staging folder: ".../staged" gives ".../staged.unpacking", so the later rename
// stays within one parent folder.
QString LawDataInstaller::unpackingOf(const QString &staging)
{
    return staging + QStringLiteral(".unpacking");
}

bool LawDataInstaller::syncFolder(const QString &path)
{
    const int descriptor
        = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (descriptor < 0)
        return false;
    const bool synced = ::fsync(descriptor) == 0;
    ::close(descriptor);
    return synced;
}

bool LawDataInstaller::removeFolder(const QString &path)
{
    const QFileInfo info(path);
    // Tested before exists(), which follows links: a link to a missing folder would count as
    // absent and stay in place.
    if (info.isSymLink())
        return QFile::remove(path);
    return !info.exists() || QDir(path).removeRecursively();
}

bool LawDataInstaller::stage(const Archive &archive, const QByteArray &password,
                             const UnzipArchive::Limits &limits, QString *error)
{
    const QString staging = archive.staging;
    const QString unpacking = unpackingOf(staging);
    // The staging folder must be gone as well, since the rename further down does not replace an
    // existing folder.
    if (!removeFolder(unpacking) || !removeFolder(staging) || !QDir().mkpath(unpacking))
        return fail(error, localized("LawUpdateNoFolder"));
    UnzipArchive unzip;
    unzip.setPassword(password);
    unzip.setLimits(limits);
    if (!unzip.openZipFile(archive.archive)) {
        removeFolder(unpacking);
        return fail(error, unzip.lastError());
    }
    const qint64 needed = unzip.statedTotalSize();
    const QStorageInfo storage(unpacking);
    // With 250 MiB free and 200 MiB stated, 250 - 64 = 186 is less than 200, so the archive is
    // refused and the message asks for 264. When the storage cannot be queried, the space test is
    // skipped.
    if (needed < 0 || (storage.isValid() && storage.bytesAvailable() >= 0
                       && needed > storage.bytesAvailable() - SpaceMargin)) {
        removeFolder(unpacking);
        return fail(error,
                    needed < 0 ? localized("UnzipDamaged")
                               : localizedFormat("LawUpdateNoSpace",
                                                 { (needed + SpaceMargin) / (1024 * 1024) }));
    }
    const bool unpacked = unzip.unzipFileTo(unpacking, QString(), true);
    // Copied before the archive is closed, so the message does not depend on what closing does to
    // it.
    const QString reason = unzip.lastError();
    unzip.unzipCloseFile();
    if (!unpacked) {
        removeFolder(unpacking);
        return fail(error, reason);
    }
    const QString root = dataRoot(unpacking, archive.marker);
    if (root.isEmpty()) {
        removeFolder(unpacking);
        return fail(error, localized("LawUpdateNoData"));
    }
    // For "hore_base.db" inside a top folder "data", "data" itself becomes the staging folder, so
    // the marker ends up directly in it.
    if (!QDir().rename(root, staging)) {
        removeFolder(unpacking);
        return fail(error, localized("LawUpdateNoFolder"));
    }
    // Clears the emptied outer folder; when the unpacked folder itself was renamed, nothing is
    // left and this does nothing.
    removeFolder(unpacking);
    const LawLibraryCheck::Check check = checkStaged(staging, archive);
    // A rejected folder must not stay: the swap's first step only tests that the staged folder
    // exists, not what it holds.
    if (!check.usable) {
        removeFolder(staging);
        return fail(error, localizedFormat("LawUpdateBadData", { check.reason }));
    }
    // The unpacked data reaches the disk here, on the worker, so that the swap's own syncs on
    // the window's thread have little left to wait for.
    const int folder = ::open(QFile::encodeName(staging).constData(),
                              O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    // Failing to open the folder does not fail the staging; only the early write to disk is
    // skipped.
    if (folder >= 0) {
        ::syncfs(folder);
        ::close(folder);
    }
    return true;
}

} // namespace jurnith
