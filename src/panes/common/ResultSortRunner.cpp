// ResultSortRunner: the one header-sort job of a pane; a new request cancels the running job
// and takes its place once it has ended.
#include "panes/common/ResultSortRunner.h"

#include <utility>

namespace jurnith {

ResultSortRunner::ResultSortRunner(QObject *context)
    : worker_(context)
{
}

ResultSortRunner::~ResultSortRunner()
{
    worker_.cancelAndHandOff();
}

void ResultSortRunner::request(MakeTask makeTask, bool cancelRunning)
{
    waiting_ = std::move(makeTask);
    if (busy()) {
        if (cancelRunning) {
            ++generation_;
            worker_.clearFlagThread();
        }
        return;
    }
    startWaiting();
}

void ResultSortRunner::cancel()
{
    waiting_ = {};
    ++generation_;
    worker_.clearFlagThread();
}

void ResultSortRunner::startWaiting()
{
    MakeTask make = std::exchange(waiting_, {});
    if (!make)
        return;
    std::optional<Task> made = make();
    if (!made)
        return;
    const quint64 generation = ++generation_;
    auto task = std::make_shared<Task>(std::move(*made));
    auto done = std::move(task->done);
    struct Outcome
    {
        std::vector<qsizetype> order;
        bool ordered = false;
    };
    auto outcome = std::make_shared<Outcome>();
    worker_.start(
        [task, outcome](PaneJob &job) mutable {
            // The keys go on this thread, before the job counts as ended.
            ResultSortKeys keys = std::move(task->keys);
            const qsizetype sortedHead = task->sortedHead;
            task.reset();
            outcome->ordered = keys.sort(sortedHead, job.flag());
            if (outcome->ordered)
                outcome->order = keys.order();
        },
        [this, generation, outcome, done = std::move(done)](PaneJob &job) {
            job.post([this, generation, outcome, done] {
                jobEnded(generation, std::move(outcome->order), outcome->ordered, done);
            });
        });
}

void ResultSortRunner::jobEnded(quint64 generation, std::vector<qsizetype> order, bool ordered,
                                const std::function<void(std::vector<qsizetype>)> &done)
{
    // The body has returned: the thread is at its last steps.
    worker_.joinEnded();
    if (ordered && generation == generation_ && done)
        done(std::move(order));
    startWaiting();
}

} // namespace jurnith
