// HandedOffThreads: worker threads whose owner went before they ended; they end on their own and
// are joined with a bound at quit.
#pragma once

#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

namespace jurnith {

// Set by a thread as its very last step, so that another thread can wait for its end with a bound
// (a std::thread has no timed join).
class ThreadEnd
{
public:
    void markEnded();
    bool ended() const;
    // True when the thread ended before the deadline.
    bool waitUntil(std::chrono::steady_clock::time_point deadline) const;

private:
    mutable std::mutex mutex_;
    mutable std::condition_variable changed_;
    bool ended_ = false;
};

class HandedOffThreads
{
public:
    // The bound of the join at quit (and on destruction).
    static constexpr std::chrono::milliseconds QuitBound { 3000 };

    HandedOffThreads() = default;
    ~HandedOffThreads();
    HandedOffThreads(const HandedOffThreads &) = delete;
    HandedOffThreads &operator=(const HandedOffThreads &) = delete;

    // Takes a thread that has been told to stop; threads adopted earlier that have ended are
    // joined now (they are at their last step, so this never waits).
    void adopt(std::thread thread, std::shared_ptr<const ThreadEnd> end);
    // Joins every thread that ends within the bound; the others are detached and counted (the
    // process is quitting). Answers how many were left.
    std::size_t joinAll(std::chrono::milliseconds bound = QuitBound);
    // Threads adopted and not joined yet.
    std::size_t size() const;

private:
    struct Entry
    {
        std::thread thread;
        std::shared_ptr<const ThreadEnd> end;
    };
    mutable std::mutex mutex_;
    std::vector<Entry> entries_;
};

} // namespace jurnith
