// HandedOffThreads: worker threads whose owner went before they ended; they end on their own, are
// joined as soon as they have, and the rest is joined with a bound at quit.
#pragma once

#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <functional>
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
    // Runs fn on the ending thread when it marks its end (at once when it has already); fn must
    // not wait. A later call replaces an earlier fn that has not run.
    void onEnded(std::function<void()> fn);

private:
    mutable std::mutex mutex_;
    mutable std::condition_variable changed_;
    bool ended_ = false;
    std::function<void()> onEnded_;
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

    // Takes a thread that has been told to stop; it is joined as soon as it has marked its end,
    // on a thread of the collection's own.
    void adopt(std::thread thread, std::shared_ptr<ThreadEnd> end);
    // Joins every thread that ends within the bound; the others are detached and counted (the
    // process is quitting). Answers how many were left.
    std::size_t joinAll(std::chrono::milliseconds bound = QuitBound);
    // Threads adopted and not joined yet.
    std::size_t size() const;

private:
    struct Entry
    {
        std::thread thread;
        std::shared_ptr<ThreadEnd> end;
    };
    // What the joining thread and the ending threads share; an ending thread reaches it only
    // while it is there.
    struct Shared
    {
        std::mutex mutex;
        std::condition_variable changed;
        std::vector<Entry> entries;
        bool someEnded = false;
        bool stopping = false;
    };
    static void joinEnded(const std::shared_ptr<Shared> &shared);

    std::shared_ptr<Shared> shared_ = std::make_shared<Shared>();
    // Guards joiner_ alone.
    std::mutex joinerMutex_;
    std::thread joiner_;
};

} // namespace jurnith
