// PaneWorker: the one search thread of a pane, with the job the pane and the thread share.
#include "panes/common/PaneWorker.h"

#include "services/AppServices.h"
#include "services/HandedOffThreads.h"

#include <QMetaObject>
#include <QObject>

namespace jurnith {

PaneJob::PaneJob(QObject *context)
    : context_(context)
    , end_(std::make_shared<ThreadEnd>())
{
}

void PaneJob::post(std::function<void()> fn) const
{
    const std::lock_guard lock(contextMutex_);
    if (context_)
        QMetaObject::invokeMethod(context_, std::move(fn), Qt::QueuedConnection);
}

PaneWorker::PaneWorker(QObject *context)
    : context_(context)
{
}

PaneWorker::~PaneWorker()
{
    cancelAndHandOff();
}

void PaneWorker::clearFlagThread()
{
    if (!job_)
        return;
    const bool wasRunning = job_->flag_.exchange(false);
    if (wasRunning && job_->running_.load()) {
        job_->interrupt_.interrupt();
        if (interruptHook_)
            interruptHook_();
    }
}

void PaneWorker::joinIfEnded()
{
    // A thread whose job has marked its end is at its very last step.
    if (thread_.joinable() && job_ && job_->end_->ended())
        thread_.join();
}

bool PaneWorker::start(Body body, Body atEnd)
{
    if (!isIdle())
        return false;
    // The previous thread has cleared its flags; it is at its very end or gone.
    if (thread_.joinable())
        thread_.join();
    job_ = std::make_shared<PaneJob>(context_);
    thread_ = std::thread([job = job_, body = std::move(body), atEnd = std::move(atEnd)] {
        body(*job);
        job->flag_.store(false);
        job->running_.store(false);
        if (atEnd)
            atEnd(*job);
        job->end_->markEnded();
    });
    return true;
}

void PaneWorker::joinEnded()
{
    if (isIdle() && thread_.joinable())
        thread_.join();
}

void PaneWorker::cancelAndJoin()
{
    clearFlagThread();
    if (thread_.joinable())
        thread_.join();
}

void PaneWorker::cancelAndHandOff()
{
    clearFlagThread();
    if (!job_)
        return;
    {
        const std::lock_guard lock(job_->contextMutex_);
        job_->context_ = nullptr;
    }
    joinIfEnded();
    if (thread_.joinable()) {
        if (AppServices *services = AppServices::current())
            services->handedOffThreads().adopt(std::move(thread_), job_->end_);
        else
            thread_.join();
    }
    job_.reset();
}

} // namespace jurnith
