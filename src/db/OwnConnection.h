// openOwnConnection: a query object of a worker's own on the file a shared object reads, so that
// the worker never waits for another thread's statements and nobody waits for its.
#pragma once

#include <atomic>
#include <memory>
#include <string>

namespace jurnith {

// Opens a new object of the type on the path (read-only, as initSQL does); nullptr for an empty
// path or a file that cannot be opened. The object closes its connection when it goes. With a
// flag, every statement on it stops once the flag is cleared, even one that only starts after
// the clear.
template<class Sql>
std::unique_ptr<Sql> openOwnConnection(const std::string &path,
                                       const std::atomic<bool> *keepRunning = nullptr)
{
    if (path.empty())
        return nullptr;
    auto sql = std::make_unique<Sql>();
    if (!sql->initSQL(path))
        return nullptr;
    if (keepRunning)
        sql->stopWhenCleared(keepRunning);
    return sql;
}

} // namespace jurnith
