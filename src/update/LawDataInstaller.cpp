// Staging and swapping of law data.
#include "LawDataInstaller.h"

#include "UnzipArchive.h"
#include "platform/Localized.h"

#include <QDebug>
#include <QDir>
#include <QFileInfo>

namespace jurnith {

namespace {

// Replaces a law-data folder by way of sibling folders named after it, so that unpacking never
// touches the data in use. stage unpacks into ".unpacking" and renames the usable folder to
// ".new"; swapIn, which needs that result, moves the target to ".old" and ".new" into its place.
// recover learns from the names that exist how far an interrupted run came. The methods share no
// state in memory: the folder names are all that connects them.
QString stagingOf(const QString &target)
{
    return target + QStringLiteral(".new");
}

QString unpackingOf(const QString &target)
{
    return target + QStringLiteral(".unpacking");
}

QString asideOf(const QString &target)
{
    return target + QStringLiteral(".old");
}

bool removeFolder(const QString &path)
{
    const QFileInfo info(path);
    // A link is removed by itself and what it points to is left alone. This test comes first
    // because exists() follows links and is false for a broken one. A missing folder counts as
    // removed.
    if (info.isSymLink())
        return QFile::remove(path);
    return !info.exists() || QDir(path).removeRecursively();
}

// The folder that holds the marker: the unpacked folder itself, or its one top folder.
QString dataRoot(const QString &unpacked, const QString &marker)
{
    if (QFileInfo(unpacked + u'/' + marker).isFile())
        return unpacked;
    // Hidden entries count too: one folder beside one hidden file makes two entries, and then no
    // data root is found.
    const QFileInfoList entries
        = QDir(unpacked).entryInfoList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden);
    if (entries.size() == 1 && entries.first().isDir() && !entries.first().isSymLink()
        && QFileInfo(entries.first().filePath() + u'/' + marker).isFile())
        return entries.first().filePath();
    return {};
}

bool fail(QString *error, const QString &reason)
{
    if (error)
        *error = reason;
    qWarning().noquote() << reason;
    return false;
}

} // namespace

bool LawDataInstaller::stage(const Archive &archive, const QByteArray &password, QString *error)
{
    const QString unpacking = unpackingOf(archive.target);
    const QString staging = stagingOf(archive.target);
    if (!removeFolder(unpacking) || !removeFolder(staging) || !QDir().mkpath(unpacking))
        return fail(error, localized("LawUpdateNoFolder"));
    UnzipArchive unzip;
    unzip.setPassword(password);
    const bool unpacked
        = unzip.openZipFile(archive.archive) && unzip.unzipFileTo(unpacking, QString(), true);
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
    if (!QDir().rename(root, staging)) {
        removeFolder(unpacking);
        return fail(error, localized("LawUpdateNoFolder"));
    }
    // When the marker lay in a top folder, this removes the emptied shell around it. When the
    // unpacked folder was itself renamed, nothing is left here and the call does nothing.
    removeFolder(unpacking);
    return true;
}

bool LawDataInstaller::swapIn(const QString &target, QString *error)
{
    const QString staging = stagingOf(target);
    const QString aside = asideOf(target);
    if (!QFileInfo(staging).isDir())
        return fail(error, localized("LawUpdateNoFolder"));
    // A folder left over under this name would stand in the way of the rename below.
    if (!removeFolder(aside))
        return fail(error, localized("LawUpdateNoFolder"));
    const bool hadTarget = QFileInfo::exists(target);
    if (hadTarget && !QDir().rename(target, aside))
        return fail(error, localized("LawUpdateNoFolder"));
    if (!QDir().rename(staging, target)) {
        if (hadTarget)
            QDir().rename(aside, target); // the old data stays in use
        return fail(error, localized("LawUpdateNoFolder"));
    }
    // The new data is already in place, so a failure here does not fail the swap; recover removes
    // the remains later.
    removeFolder(aside);
    return true;
}

void LawDataInstaller::recover(const QString &target)
{
    const QString staging = stagingOf(target);
    const QString aside = asideOf(target);
    removeFolder(unpackingOf(target));
    if (!QFileInfo::exists(target)) {
        // Cut short between the two renames: the new folder, if it is there, was complete.
        if (QFileInfo(staging).isDir())
            QDir().rename(staging, target);
        else if (QFileInfo(aside).isDir())
            QDir().rename(aside, target);
    }
    // Only with a target in place are the siblings dropped. If no rename above worked, they stay
    // for the next attempt.
    if (QFileInfo::exists(target)) {
        removeFolder(aside);
        removeFolder(staging);
    }
}

} // namespace jurnith
