// The per-object lock of a query object and the guard that holds it for a statement sequence.
#pragma once

#include <mutex>

namespace jurnith {

// A query object is used by one thread at a time. Whoever runs a make/proc.../clear sequence
// holds the object's guard for the whole sequence; single operations take it themselves, so the
// mutex is recursive.
using QueryMutex = std::recursive_mutex;
using QueryGuard = std::unique_lock<QueryMutex>;

} // namespace jurnith
