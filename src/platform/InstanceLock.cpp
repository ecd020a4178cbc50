// The lock file that keeps one running browser per user.
#include "InstanceLock.h"

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

namespace jurnith {

InstanceLock::InstanceLock(const QString &path)
    : path_(path)
    , lock_(path)
{
}

QString InstanceLock::defaultPath()
{
    const QString cache = QStandardPaths::writableLocation(QStandardPaths::CacheLocation);
    // Cleaning drops any trailing slash, so the suffix extends the folder's own name: "/a/b/"
    // gives "/a/b.lock", beside the folder.
    return QDir::cleanPath(cache) + QStringLiteral(".lock");
}

InstanceLock::Result InstanceLock::acquire()
{
    // QLockFile makes no folders, so the parent must exist first; if it cannot be made, tryLock
    // fails and the answer is Failed.
    QDir().mkpath(QFileInfo(path_).absolutePath());
    if (lock_.tryLock(0))
        return Result::Acquired;
    return lock_.error() == QLockFile::LockFailedError ? Result::HeldElsewhere : Result::Failed;
}

} // namespace jurnith
