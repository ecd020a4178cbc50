// HandedOffThreads: worker threads whose owner went before they ended; they end on their own and
// are joined with a bound at quit.
#include "HandedOffThreads.h"

#include <QtGlobal>

#include <algorithm>
#include <utility>

namespace jurnith {

void ThreadEnd::markEnded()
{
    {
        const std::lock_guard lock(mutex_);
        ended_ = true;
    }
    changed_.notify_all();
}

bool ThreadEnd::ended() const
{
    const std::lock_guard lock(mutex_);
    return ended_;
}

bool ThreadEnd::waitUntil(std::chrono::steady_clock::time_point deadline) const
{
    std::unique_lock lock(mutex_);
    return changed_.wait_until(lock, deadline, [this] { return ended_; });
}

HandedOffThreads::~HandedOffThreads()
{
    joinAll();
}

void HandedOffThreads::adopt(std::thread thread, std::shared_ptr<const ThreadEnd> end)
{
    std::vector<Entry> finished;
    {
        const std::lock_guard lock(mutex_);
        auto ended = std::stable_partition(entries_.begin(), entries_.end(),
                                           [](const Entry &entry) { return !entry.end->ended(); });
        std::move(ended, entries_.end(), std::back_inserter(finished));
        entries_.erase(ended, entries_.end());
        if (thread.joinable())
            entries_.push_back(Entry { std::move(thread), std::move(end) });
    }
    // Each has marked its end, its last step: the joins are immediate.
    for (Entry &entry : finished)
        entry.thread.join();
}

std::size_t HandedOffThreads::joinAll(std::chrono::milliseconds bound)
{
    std::vector<Entry> entries;
    {
        const std::lock_guard lock(mutex_);
        entries.swap(entries_);
    }
    const auto deadline = std::chrono::steady_clock::now() + bound;
    std::size_t left = 0;
    for (Entry &entry : entries) {
        if (entry.end->waitUntil(deadline)) {
            entry.thread.join();
        } else {
            entry.thread.detach();
            ++left;
        }
    }
    if (left > 0)
        qWarning("%zu worker threads did not end in time", left);
    return left;
}

std::size_t HandedOffThreads::size() const
{
    const std::lock_guard lock(mutex_);
    return entries_.size();
}

} // namespace jurnith
