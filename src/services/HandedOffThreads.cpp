// HandedOffThreads: worker threads whose owner went before they ended; they end on their own, are
// joined as soon as they have, and the rest is joined with a bound at quit.
#include "HandedOffThreads.h"

#include <QtGlobal>

#include <algorithm>
#include <iterator>
#include <utility>

namespace jurnith {

void ThreadEnd::markEnded()
{
    // The function is taken out under the lock but run after it. The one adopt registers locks the
    // shared mutex, while joinEnded holds that mutex when it calls ended(); running it under
    // mutex_ would lock the two in opposite orders and could deadlock.
    std::function<void()> fn;
    {
        const std::lock_guard lock(mutex_);
        ended_ = true;
        fn = std::move(onEnded_);
        onEnded_ = {};
    }
    changed_.notify_all();
    if (fn)
        fn();
}

bool ThreadEnd::ended() const
{
    const std::lock_guard lock(mutex_);
    return ended_;
}

bool ThreadEnd::waitUntil(std::chrono::steady_clock::time_point deadline) const
{
    std::unique_lock lock(mutex_);
    // The flag is tested before the deadline, so a thread that has already ended gives true even
    // when the deadline has passed.
    return changed_.wait_until(lock, deadline, [this] { return ended_; });
}

void ThreadEnd::onEnded(std::function<void()> fn)
{
    {
        const std::lock_guard lock(mutex_);
        // Test and store share one lock, so an end cannot slip between them: either markEnded
        // finds fn, or fn runs below.
        if (!ended_) {
            onEnded_ = std::move(fn);
            return;
        }
    }
    if (fn)
        fn();
}

HandedOffThreads::~HandedOffThreads()
{
    joinAll();
}

void HandedOffThreads::joinEnded(const std::shared_ptr<Shared> &shared)
{
    std::unique_lock lock(shared->mutex);
    for (;;) {
        // The flag keeps an end that was signalled while this thread was busy joining and not
        // waiting.
        shared->changed.wait(lock, [&shared] { return shared->stopping || shared->someEnded; });
        if (shared->stopping)
            return;
        shared->someEnded = false;
        // Running threads move to the front: with A running, B ended and C running the order
        // becomes A, C, B, and ended points at B.
        auto ended = std::stable_partition(shared->entries.begin(), shared->entries.end(),
                                           [](const Entry &entry) { return !entry.end->ended(); });
        std::vector<Entry> finished;
        std::move(ended, shared->entries.end(), std::back_inserter(finished));
        shared->entries.erase(ended, shared->entries.end());
        // Released so that adopt, size and ending threads need not wait for the joins.
        lock.unlock();
        // Each has marked its end, its last step: the joins are immediate.
        for (Entry &entry : finished)
            entry.thread.join();
        lock.lock();
    }
}

void HandedOffThreads::adopt(std::thread thread, std::shared_ptr<ThreadEnd> end)
{
    if (!thread.joinable() || !end)
        return;
    {
        const std::lock_guard lock(joinerMutex_);
        // Started by the first adopt, and again by the first one after joinAll has stopped it.
        if (!joiner_.joinable())
            joiner_ = std::thread([shared = shared_] { joinEnded(shared); });
    }
    {
        const std::lock_guard lock(shared_->mutex);
        // Stored before the callback is registered, so the scan that callback triggers finds the
        // entry.
        shared_->entries.push_back(Entry { std::move(thread), end });
    }
    // Outside the lock: a thread that has ended already runs this at once.
    end->onEnded([weak = std::weak_ptr<Shared>(shared_)] {
        // A detached thread can end after the collection is gone; the weak pointer then yields
        // nothing and the end is ignored.
        if (const std::shared_ptr<Shared> shared = weak.lock()) {
            {
                const std::lock_guard lock(shared->mutex);
                shared->someEnded = true;
            }
            shared->changed.notify_all();
        }
    });
}

std::size_t HandedOffThreads::joinAll(std::chrono::milliseconds bound)
{
    {
        // Held until the joiner has stopped, so adopt cannot start another one while stopping is
        // set.
        const std::lock_guard joinerLock(joinerMutex_);
        if (joiner_.joinable()) {
            {
                const std::lock_guard lock(shared_->mutex);
                shared_->stopping = true;
            }
            shared_->changed.notify_all();
            joiner_.join();
            const std::lock_guard lock(shared_->mutex);
            shared_->stopping = false;
        }
    }
    std::vector<Entry> entries;
    {
        const std::lock_guard lock(shared_->mutex);
        entries.swap(shared_->entries);
        shared_->someEnded = false;
    }
    // One deadline serves all threads: with a bound of 3000 ms, if the first takes 2900, the
    // second has 100 left.
    const auto deadline = std::chrono::steady_clock::now() + bound;
    std::size_t left = 0;
    for (Entry &entry : entries) {
        if (entry.end->waitUntil(deadline)) {
            entry.thread.join();
        } else {
            // Destroying a std::thread that is still joinable would terminate the process.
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
    // Threads the joiner has already taken out are not counted, even while their join is under
    // way.
    const std::lock_guard lock(shared_->mutex);
    return shared_->entries.size();
}

} // namespace jurnith
