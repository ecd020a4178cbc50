// UpdateWorker: a worker thread of the law-data update window.
#include "UpdateWorker.h"

#include "services/AppServices.h"
#include "services/HandedOffThreads.h"

#include <QMetaObject>
#include <QObject>

#include <mutex>

namespace jurnith {

// Owned jointly by the worker and its thread, so a post after the destructor still finds a live
// mutex and a null context.
struct UpdateWorker::Shared
{
    std::mutex mutex;
    QObject *context = nullptr;
    std::shared_ptr<ThreadEnd> end;
};

UpdateWorker::UpdateWorker(QObject *context)
    : shared_(std::make_shared<Shared>())
{
    shared_->context = context;
}

UpdateWorker::~UpdateWorker()
{
    {
        // Waits out a post that is being queued; later ones see null and return false.
        const std::lock_guard lock(shared_->mutex);
        shared_->context = nullptr;
    }
    joinIfEnded();
    // Destroying a joinable std::thread calls std::terminate, so a running one must be adopted or
    // joined.
    if (!thread_.joinable())
        return;
    if (AppServices *services = AppServices::current())
        services->handedOffThreads().adopt(std::move(thread_), shared_->end);
    else
        thread_.join();
}

void UpdateWorker::joinIfEnded()
{
    // A thread that has marked its end is at its very last step.
    if (thread_.joinable() && shared_->end && shared_->end->ended())
        thread_.join();
}

void UpdateWorker::start(std::function<void(const Post &post)> body)
{
    // Assigning over a joinable std::thread would terminate the program too.
    if (thread_.joinable())
        thread_.join();
    shared_->end = std::make_shared<ThreadEnd>();
    thread_ = std::thread([shared = shared_, end = shared_->end, body = std::move(body)] {
        const Post post = [&shared](std::function<void()> fn) {
            // Held through the queueing, so the context cannot be let go between check and use; fn
            // itself runs later, outside the lock.
            const std::lock_guard lock(shared->mutex);
            if (!shared->context)
                return false;
            QMetaObject::invokeMethod(shared->context, std::move(fn), Qt::QueuedConnection);
            return true;
        };
        body(post);
        end->markEnded();
    });
}

} // namespace jurnith
