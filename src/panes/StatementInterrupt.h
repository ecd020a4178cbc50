// StatementInterrupt: the query object a pane's worker runs a statement on, so that a cancel
// interrupts that statement only.
#pragma once

#include <atomic>

namespace jurnith {

// The worker marks the object for the time it holds its guard; the main thread's cancel
// interrupts whatever object is marked. This is the one place a pane's cancel reaches SQLite.
template<class Sql> class StatementInterrupt
{
public:
    // Marks the object for the life of the scope (the worker holds the object's guard meanwhile).
    class Scope
    {
    public:
        Scope(StatementInterrupt &owner, Sql &sql)
            : owner_(owner)
        {
            owner_.running_.store(&sql);
        }
        ~Scope() { owner_.running_.store(nullptr); }
        Scope(const Scope &) = delete;
        Scope &operator=(const Scope &) = delete;

    private:
        StatementInterrupt &owner_;
    };

    void interrupt()
    {
        if (Sql *sql = running_.load())
            sql->interruptSQL();
    }

private:
    std::atomic<Sql *> running_ { nullptr };
};

} // namespace jurnith
