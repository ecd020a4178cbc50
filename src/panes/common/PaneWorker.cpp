// PaneWorker: the one search thread of a pane, with the two flags the pane and the thread share.
#include "panes/common/PaneWorker.h"

namespace jurnith {

PaneWorker::~PaneWorker()
{
    cancelAndJoin();
}

void PaneWorker::clearFlagThread()
{
    const bool wasRunning = flagThread_.exchange(false);
    if (wasRunning && runningThread_.load() && interruptHook_)
        interruptHook_();
}

bool PaneWorker::start(std::function<void()> body, std::function<void()> atEnd)
{
    if (!isIdle())
        return false;
    // The previous thread has cleared its flags; it is at its very end or gone.
    if (thread_.joinable())
        thread_.join();
    flagThread_.store(true);
    runningThread_.store(true);
    thread_ = std::thread([this, body = std::move(body), atEnd = std::move(atEnd)] {
        body();
        flagThread_.store(false);
        runningThread_.store(false);
        if (atEnd)
            atEnd();
    });
    return true;
}

void PaneWorker::cancelAndJoin()
{
    clearFlagThread();
    if (thread_.joinable())
        thread_.join();
}

} // namespace jurnith
