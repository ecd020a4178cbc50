// The lock file that keeps one running browser per user, also where no session bus coordinates.
#pragma once

#include <QLockFile>
#include <QString>

namespace jurnith {

// Held for the life of the process. It lies beside the cache folder, not in it: the cache folder
// is emptied at every start. A lock left by a process that is gone counts as free.
class InstanceLock
{
public:
    enum class Result {
        Acquired, // this process holds the lock
        HeldElsewhere, // a running browser holds it
        Failed, // the lock file cannot be made: nothing to coordinate with
    };

    explicit InstanceLock(const QString &path);
    InstanceLock(const InstanceLock &) = delete;
    InstanceLock &operator=(const InstanceLock &) = delete;

    // "<the cache folder>.lock": one lock per user and application.
    static QString defaultPath();

    Result acquire();
    const QString &path() const { return path_; }

private:
    QString path_;
    QLockFile lock_;
};

} // namespace jurnith
