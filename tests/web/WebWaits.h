// Waiting on a real web page: a script's result, or a condition, within a time limit.
#pragma once

#include <QDeadlineTimer>
#include <QTest>
#include <QVariant>
#include <QWebEnginePage>

namespace jurnith {

inline QVariant runScript(QWebEnginePage *page, const QString &script)
{
    QVariant result;
    bool done = false;
    page->runJavaScript(script, [&](const QVariant &value) {
        result = value;
        done = true;
    });
    QDeadlineTimer deadline(20000);
    while (!done && !deadline.hasExpired())
        QTest::qWait(5);
    return result;
}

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
