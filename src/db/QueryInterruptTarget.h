// QueryInterruptTarget: where a worker names the statement sequence it runs, so that a cancel from
// another thread interrupts exactly that sequence.
#pragma once

#include "QueryGuard.h"

#include <functional>
#include <mutex>

namespace jurnith {

// The worker aims the target at its sequence right after taking the query object's guard and
// clears it before it lets the guard go; a cancelling thread calls interrupt(). A target that is
// stale (its sequence ended before the clear) reaches nothing, because the interrupt is checked
// against the sequence running on the object at that moment. Works for every query object that
// has interruptSQL(QuerySequence).
class QueryInterruptTarget
{
public:
    template<class Sql> void aim(const Sql &sql, const QueryGuard &guard)
    {
        const QuerySequence sequence = guard.sequence();
        const std::lock_guard lock(mutex_);
        interrupt_ = [&sql, sequence] { sql.interruptSQL(sequence); };
    }

    void clear()
    {
        const std::lock_guard lock(mutex_);
        interrupt_ = nullptr;
    }

    // Safe from any thread.
    void interrupt() const
    {
        const std::lock_guard lock(mutex_);
        if (interrupt_)
            interrupt_();
    }

private:
    mutable std::mutex mutex_;
    std::function<void()> interrupt_;
};

} // namespace jurnith
