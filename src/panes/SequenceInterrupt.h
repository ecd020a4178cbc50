// SequenceInterrupt: a pane's cancel, aimed at the statement sequence its worker runs.
#pragma once

#include <functional>
#include <mutex>

namespace jurnith {

// The query objects a worker uses are shared with the main thread and other workers. A cancel
// interrupts the object only while the worker's own sequence holds it: the worker opens an Aim
// inside the object's guard, and the Aim ends before the guard does.
class SequenceInterrupt
{
public:
    class Aim
    {
    public:
        Aim(const Aim &) = delete;
        Aim &operator=(const Aim &) = delete;
        ~Aim() { owner_.setTarget({}); }

    private:
        friend class SequenceInterrupt;
        Aim(SequenceInterrupt &owner, std::function<void()> target)
            : owner_(owner)
        {
            owner_.setTarget(std::move(target));
        }
        SequenceInterrupt &owner_;
    };

    // Worker side, with the object's guard held: interrupt() reaches sql while the Aim lives.
    template<class Sql> [[nodiscard]] Aim aimAt(Sql &sql)
    {
        return Aim(*this, [&sql] { sql.interruptSQL(); });
    }

    // Main thread: interrupts the aimed sequence, when one runs.
    void interrupt()
    {
        const std::lock_guard lock(mutex_);
        if (target_)
            target_();
    }

private:
    void setTarget(std::function<void()> target)
    {
        const std::lock_guard lock(mutex_);
        target_ = std::move(target);
    }

    std::mutex mutex_;
    std::function<void()> target_;
};

} // namespace jurnith
