// openOwnConnection: a query object of a worker's own on the file a shared object reads, so that
// the worker never waits for another thread's statements and nobody waits for its.
#pragma once

#include <memory>
#include <string>

namespace jurnith {

// Opens a new object of the type on the path (read-only, as initSQL does); nullptr for an empty
// path or a file that cannot be opened. The object closes its connection when it goes.
template<class Sql> std::unique_ptr<Sql> openOwnConnection(const std::string &path)
{
    if (path.empty())
        return nullptr;
    auto sql = std::make_unique<Sql>();
    if (!sql->initSQL(path))
        return nullptr;
    return sql;
}

} // namespace jurnith
