// AimedInterrupt: aims a pane's interrupt target at the statement sequence its worker runs, for
// the life of the scope.
#pragma once

#include "db/QueryGuard.h"
#include "db/QueryInterruptTarget.h"

namespace jurnith {

// Made right after the worker took the query object's guard, gone before it lets the guard go,
// so that a cancel interrupts exactly that sequence.
class AimedInterrupt
{
public:
    template<class Sql>
    AimedInterrupt(QueryInterruptTarget &target, const Sql &sql, const QueryGuard &guard)
        : target_(target)
    {
        target_.aim(sql, guard);
    }
    ~AimedInterrupt() { target_.clear(); }
    AimedInterrupt(const AimedInterrupt &) = delete;
    AimedInterrupt &operator=(const AimedInterrupt &) = delete;

private:
    QueryInterruptTarget &target_;
};

} // namespace jurnith
