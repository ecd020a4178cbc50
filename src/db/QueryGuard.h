// The per-object lock of a query object, the guard that holds it for a statement sequence, and
// the sequence number an interrupt is aimed at.
#pragma once

#include <chrono>
#include <cstdint>
#include <mutex>

namespace jurnith {

// Names one statement sequence of one query object; 0 names none.
using QuerySequence = std::uint64_t;

// A query object is used by one thread at a time. Whoever runs a make/proc.../clear sequence
// holds the object's guard for the whole sequence; single operations take it themselves, so the
// lock is recursive. Each outermost lock begins a new sequence, which ends with its unlock.
class QueryMutex
{
public:
    QueryMutex() = default;
    QueryMutex(const QueryMutex &) = delete;
    QueryMutex &operator=(const QueryMutex &) = delete;

    void lock()
    {
        mutex_.lock();
        if (depth_++ == 0) {
            const std::lock_guard state(stateMutex_);
            running_ = ++last_;
        }
    }

    // Takes the lock when it comes free within the wait; false when it did not.
    template<class Rep, class Period> bool try_lock_for(std::chrono::duration<Rep, Period> wait)
    {
        if (!mutex_.try_lock_for(wait))
            return false;
        if (depth_++ == 0) {
            const std::lock_guard state(stateMutex_);
            running_ = ++last_;
        }
        return true;
    }

    void unlock()
    {
        if (--depth_ == 0) {
            const std::lock_guard state(stateMutex_);
            running_ = 0;
        }
        mutex_.unlock();
    }

    // The sequence running now; meaningful only to the thread that holds the lock.
    QuerySequence runningSequence() const
    {
        const std::lock_guard state(stateMutex_);
        return running_;
    }

    // Calls stop() when target is the sequence running now, and marks it interrupted. A sequence
    // ends under the same lock, so stop() never reaches a sequence begun after target ended.
    template<class Stop> bool interruptIf(QuerySequence target, Stop &&stop)
    {
        const std::lock_guard state(stateMutex_);
        if (target == 0 || target != running_)
            return false;
        interrupted_ = target;
        stop();
        return true;
    }

    // Whether an interrupt was aimed at the sequence while it ran. An interrupt that came between
    // two statements stops none of them, so a sequence asks this as well as its statements.
    bool wasInterrupted(QuerySequence sequence) const
    {
        const std::lock_guard state(stateMutex_);
        return sequence != 0 && interrupted_ == sequence;
    }

private:
    std::recursive_timed_mutex mutex_;
    int depth_ = 0; // touched only by the thread that holds mutex_
    mutable std::mutex stateMutex_; // never held while mutex_ is waited for
    QuerySequence running_ = 0;
    QuerySequence last_ = 0;
    QuerySequence interrupted_ = 0;
};

// Holds a query object's lock; the guard of an outermost lock names the sequence it runs.
class QueryGuard : public std::unique_lock<QueryMutex>
{
public:
    using std::unique_lock<QueryMutex>::unique_lock;

    // The sequence this guard runs: what another thread passes to the object's interruptSQL so
    // that its interrupt stops this sequence and nothing after it.
    QuerySequence sequence() const { return owns_lock() ? mutex()->runningSequence() : 0; }
    bool wasInterrupted() const { return owns_lock() && mutex()->wasInterrupted(sequence()); }
};

// Waits for a query object's lock in short steps, giving up as soon as keepWaiting answers false
// (a cancelled search); the guard answers owns_lock() false then. A worker waits so for an object
// another thread may hold, so that a cancel never waits for that thread's statements.
template<class KeepWaiting>
QueryGuard cancellableGuard(QueryMutex &mutex, KeepWaiting &&keepWaiting)
{
    constexpr auto Step = std::chrono::milliseconds(20);
    QueryGuard guard(mutex, std::defer_lock);
    while (keepWaiting()) {
        if (guard.try_lock_for(Step))
            break;
    }
    return guard;
}

} // namespace jurnith
