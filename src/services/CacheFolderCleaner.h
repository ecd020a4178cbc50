// Empties the application's cache folder at start-up.
#pragma once

#include <QString>

namespace jurnith {

class CacheFolderCleaner
{
public:
    enum class Result {
        Emptied, // every item is gone
        Incomplete, // some items could not be removed
        Refused, // the path is not the application's own cache folder
    };

    // Removes everything inside folder, which must be the application's cache folder itself
    // (ownCacheFolder) and no symbolic link; the folder stays. Links inside are removed as links,
    // never followed, so nothing outside the folder is touched. A folder directly inside that is
    // marked as in use by a running process (FolderInUse) stays until that process has ended.
    static Result empty(const QString &folder, const QString &ownCacheFolder);

private:
    static bool removeContents(const QString &folder, bool keepFoldersInUse);
};

} // namespace jurnith
