// PaneWorker: the one search thread of a pane, with the two flags the pane and the thread share.
#pragma once

#include <atomic>
#include <functional>
#include <thread>

namespace jurnith {

// Idle: both flags clear. Running: both set. Cancelling: flagThread clear, runningThread set
// until the thread notices and ends. A new thread starts only from the idle state, so a pane
// never runs two, and the end of a cancelled thread cannot stop a new one.
class PaneWorker
{
public:
    PaneWorker() = default;
    ~PaneWorker();
    PaneWorker(const PaneWorker &) = delete;
    PaneWorker &operator=(const PaneWorker &) = delete;

    bool flagThread() const { return flagThread_.load(); }
    bool runningThread() const { return runningThread_.load(); }
    bool isIdle() const { return !flagThread() && !runningThread(); }
    // The flag the thread checks between its statements and rows.
    const std::atomic<bool> &flag() const { return flagThread_; }
    // Asks a running thread to stop at its next check; also runs the interrupt hook.
    void clearFlagThread();

    // Starts the body on a new thread when idle; answers false otherwise. The body runs with
    // runningThread set; when it returns both flags are cleared and then atEnd runs, still on the
    // worker thread: a handover it queues to the main thread finds the pane idle.
    bool start(std::function<void()> body, std::function<void()> atEnd = {});
    // Cancels a running thread and waits for it to end.
    void cancelAndJoin();

    // Runs (on the caller's thread) when a search is cancelled, e.g. to interrupt a statement.
    void setInterruptHook(std::function<void()> hook) { interruptHook_ = std::move(hook); }

private:
    std::atomic<bool> flagThread_ { false };
    std::atomic<bool> runningThread_ { false };
    std::function<void()> interruptHook_;
    std::thread thread_;
};

} // namespace jurnith
