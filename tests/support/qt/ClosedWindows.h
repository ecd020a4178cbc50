// The windows a test closed: a closed main window deletes itself from the event loop, which a
// test does not turn again before the next test of the program starts.
#pragma once

#include <QCoreApplication>
#include <QEvent>

namespace jurnith::test {

// Deletes now every object whose deletion waits for the event loop (the closed windows with
// their menus and panes), so none of them sees the next test's notifications.
inline void deleteClosedWindows()
{
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

} // namespace jurnith::test
