// ResultSortRunner: the one header-sort job of a pane; a new request cancels the running job
// and takes its place once it has ended.
#pragma once

#include "panes/common/PaneWorker.h"
#include "panes/common/ResultSortKeys.h"

#include <QtGlobal>

#include <atomic>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

class QObject;

namespace jurnith {

class ResultSortRunner
{
public:
    // What one job orders: the keys, how many of them are in order already, and what takes the
    // order (the row index of each place) on the pane's thread.
    struct Task
    {
        ResultSortKeys keys;
        qsizetype sortedHead = 0;
        std::function<void(std::vector<qsizetype> order)> done;
    };
    using MakeTask = std::function<std::optional<Task>()>;

    // The jobs' ends run on the context's thread with it as their context.
    explicit ResultSortRunner(QObject *context);
    ~ResultSortRunner();
    ResultSortRunner(const ResultSortRunner &) = delete;
    ResultSortRunner &operator=(const ResultSortRunner &) = delete;

    // Asks for an order: makeTask takes the keys on the pane's thread as soon as no job runs (at
    // once, or when the running one has ended), so there is never more than one job nor more
    // than one key array. cancelRunning: the running job is for an order no longer wanted and
    // stops at its next pass; otherwise it ends and hands over its order first. A request that
    // is still waiting is replaced.
    void request(MakeTask makeTask, bool cancelRunning);
    // Drops the waiting request and the running job's order; the job stops at its next pass.
    void cancel();
    // A job runs, or has ended and its end has not been taken yet.
    bool busy() const { return worker_.hasThread(); }
    // The key arrays alive now (the running job's, and one being made).
    int liveKeyArrays() const { return live_->load(); }
    // The counter a task's keys count themselves on (ResultSortKeys::of).
    std::shared_ptr<std::atomic<int>> liveCounter() const { return live_; }

private:
    void startWaiting();
    void jobEnded(quint64 generation, std::vector<qsizetype> order, bool ordered,
                  const std::function<void(std::vector<qsizetype>)> &done);

    PaneWorker worker_;
    MakeTask waiting_;
    // Moves on with each job and each cancel: the end of an older job hands over nothing.
    quint64 generation_ = 0;
    std::shared_ptr<std::atomic<int>> live_ = std::make_shared<std::atomic<int>>(0);
};

} // namespace jurnith
