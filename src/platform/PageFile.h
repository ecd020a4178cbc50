// Page files of the cache folder and the file addresses that pages name their images by.
#pragma once

#include <QString>

namespace jurnith {

// Writes the text as UTF-8, atomically: a reader sees the old file or the whole new one.
// Answers whether the new file is in place.
bool writePageFile(const QString &path, const QString &text);

// The file address of a folder, ending with "/", percent-escaped so that a path with spaces,
// "#" or "%" still names the folder when a page puts it in front of a file name. Empty for an
// empty folder.
QString folderFileAddress(const QString &folder);

} // namespace jurnith
