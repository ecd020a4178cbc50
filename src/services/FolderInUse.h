// A mark inside a folder naming the process that works in it, so that the start-up emptying of
// the cache leaves the folder alone while that process runs (the installer of an application
// update reads its package from the folder after the browser has ended).
#pragma once

#include <QString>

namespace jurnith::FolderInUse {

// The mark's file name inside the folder.
QString markName();
// Marks folder as used by the running process pid (replacing an earlier mark); answers whether
// the mark was written. The mark names the process by its id, its start time and the boot, so a
// later process that reuses the id does not hold the folder.
bool mark(const QString &folder, qint64 pid);
// Whether folder carries a mark of a process that still runs. A missing, unreadable or malformed
// mark holds nothing.
bool isInUse(const QString &folder);

} // namespace jurnith::FolderInUse
