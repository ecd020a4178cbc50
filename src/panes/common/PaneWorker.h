// PaneWorker: the one search thread of a pane, with the job the pane and the thread share.
#pragma once

#include "db/QueryInterruptTarget.h"

#include <atomic>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>

class QObject;

namespace jurnith {

class ThreadEnd;

// What one worker thread and its pane share. The thread holds it, so it outlives a pane that
// handed the thread off; the thread reaches the pane only through post(), which stops reaching it
// once the pane has let go.
class PaneJob
{
public:
    explicit PaneJob(QObject *context);
    PaneJob(const PaneJob &) = delete;
    PaneJob &operator=(const PaneJob &) = delete;

    // Set while the search is wanted; the thread checks it between its statements and rows.
    const std::atomic<bool> &flag() const { return flag_; }
    bool wanted() const { return flag_.load(); }
    // Aimed by the thread at the statement sequence it runs, so a cancel interrupts exactly it.
    QueryInterruptTarget &interrupt() { return interrupt_; }
    // Queues fn to the pane's thread with the pane as its context; nothing once the pane has let
    // go. Never waits for the pane's thread: the lock it takes is held for the queueing alone.
    void post(std::function<void()> fn) const;

private:
    friend class PaneWorker;

    std::atomic<bool> flag_ { true };
    std::atomic<bool> running_ { true };
    QueryInterruptTarget interrupt_;
    mutable std::mutex contextMutex_;
    QObject *context_ = nullptr;
    std::shared_ptr<ThreadEnd> end_;
};

// Idle: no job, or one whose thread has cleared both flags. Running: both set. Cancelling: the
// flag clear, running set until the thread notices and ends. A new thread starts only from the
// idle state, so a pane never runs two, and the end of a cancelled thread cannot stop a new one.
class PaneWorker
{
public:
    // Posts of the jobs go to the context's thread with it as their context.
    explicit PaneWorker(QObject *context = nullptr);
    // Cancels and hands off a thread that still runs (see cancelAndHandOff).
    ~PaneWorker();
    PaneWorker(const PaneWorker &) = delete;
    PaneWorker &operator=(const PaneWorker &) = delete;

    bool flagThread() const { return job_ && job_->flag_.load(); }
    bool runningThread() const { return job_ && job_->running_.load(); }
    bool isIdle() const { return !flagThread() && !runningThread(); }
    // Asks a running thread to stop at its next check and interrupts the statement it runs; also
    // runs the interrupt hook.
    void clearFlagThread();

    using Body = std::function<void(PaneJob &job)>;
    // Starts the body on a new thread when idle; answers false otherwise. The body runs with both
    // flags set; when it returns both are cleared and then atEnd runs, still on the worker
    // thread: a hand-over it posts finds the pane idle.
    bool start(Body body, Body atEnd = {});
    // Joins the thread of a job whose body has returned (the worker is idle): it is at its last
    // steps, which never wait. Does nothing while a body still runs.
    void joinEnded();
    // A thread was started and has not been joined or let go yet.
    bool hasThread() const { return thread_.joinable(); }
    // Cancels a running thread and waits for it to end. Only for a thread that waits on nothing
    // but its own statements (which the cancel interrupts).
    void cancelAndJoin();
    // Cancels a running thread and lets go of it without waiting: the job stops reaching the
    // pane, and a thread that has not ended yet goes to the application's handed-off threads,
    // which join it at quit (without them, it is joined here: its waits end with the cancel).
    void cancelAndHandOff();

    // Runs (on the caller's thread) when a search is cancelled, besides the job's interrupt.
    void setInterruptHook(std::function<void()> hook) { interruptHook_ = std::move(hook); }

private:
    void joinIfEnded();

    QObject *context_ = nullptr;
    std::shared_ptr<PaneJob> job_;
    std::function<void()> interruptHook_;
    std::thread thread_;
};

} // namespace jurnith
