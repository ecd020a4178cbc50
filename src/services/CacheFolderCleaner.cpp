// Empties the application's cache folder at start-up.
#include "CacheFolderCleaner.h"

#include "FolderInUse.h"

#include <QDebug>
#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace jurnith {

CacheFolderCleaner::Result CacheFolderCleaner::empty(const QString &folder,
                                                     const QString &ownCacheFolder)
{
    if (folder.isEmpty() || ownCacheFolder.isEmpty())
        return Result::Refused;
    const QFileInfo info(folder);
    if (info.isSymLink() || !info.isDir())
        return Result::Refused;
    // Compared by their resolved paths, so "..", doubled slashes or a parent reached through a
    // link cannot stand in for the cache folder.
    const QString resolved = info.canonicalFilePath();
    const QString own = QFileInfo(ownCacheFolder).canonicalFilePath();
    if (resolved.isEmpty() || resolved != own || resolved == QDir::rootPath()
        || resolved == QDir::homePath())
        return Result::Refused;
    return removeContents(resolved, true) ? Result::Emptied : Result::Incomplete;
}

bool CacheFolderCleaner::removeContents(const QString &folder, bool keepFoldersInUse)
{
    bool complete = true;
    const QDir dir(folder);
    const QFileInfoList entries
        = dir.entryInfoList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    for (const QFileInfo &entry : entries) {
        const QString path = entry.absoluteFilePath();
        if (entry.isSymLink() || !entry.isDir()) {
            // A link is removed itself; what it points at is left alone.
            complete = QFile::remove(path) && complete;
            continue;
        }
        if (keepFoldersInUse && FolderInUse::isInUse(path)) {
            qInfo().noquote() << "Kept" << path << "while the process that uses it runs";
            continue;
        }
        complete = removeContents(path, false) && complete;
        complete = dir.rmdir(entry.fileName()) && complete;
    }
    return complete;
}

} // namespace jurnith
