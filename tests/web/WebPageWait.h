// Waiting on a web engine page in tests: scripts run to their result, conditions polled.
#pragma once

#include <QDeadlineTimer>
#include <QTest>
#include <QVariant>
#include <QWebEnginePage>
#include <QWebEngineScript>

namespace jurnith {

// Runs a script in the page and answers its result (invalid after 20 s without one). A page
// whose own scripts are off runs the test's in the application's world.
inline QVariant runScript(QWebEnginePage *page, const QString &script,
                          quint32 world = QWebEngineScript::MainWorld)
{
    QVariant result;
    bool done = false;
    page->runJavaScript(script, world, [&](const QVariant &value) {
        result = value;
        done = true;
    });
    QDeadlineTimer deadline(20000);
    while (!done && !deadline.hasExpired())
        QTest::qWait(5);
    return result;
}

// Turns the event loop until the predicate holds; false when it did not in time.
template<typename Predicate> bool waitUntil(Predicate predicate, int milliseconds = 20000)
{
    QDeadlineTimer deadline(milliseconds);
    while (!predicate()) {
        if (deadline.hasExpired())
            return false;
        QTest::qWait(10);
    }
    return true;
}

} // namespace jurnith
