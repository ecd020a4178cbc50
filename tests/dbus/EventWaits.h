// Running the event loop while bus messages travel: until a condition holds, or for a while.
#pragma once

#include <QCoreApplication>
#include <QDeadlineTimer>

#include <functional>

namespace jurnith {

// Runs the event loop until the condition holds or the time is up.
inline bool waitFor(const std::function<bool()> &condition, int milliseconds = 10000)
{
    QDeadlineTimer deadline(milliseconds);
    while (!condition()) {
        if (deadline.hasExpired())
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    }
    return true;
}

// Runs the event loop for the whole time.
inline void spin(int milliseconds)
{
    waitFor([] { return false; }, milliseconds);
}

} // namespace jurnith
