// The notification bus: every name reaches its own signal, posts from workers arrive queued.
#include "platform/NotificationBus.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QThread>

#include <gtest/gtest.h>

#include <thread>

namespace jurnith {
namespace {

using Signal = void (NotificationBus::*)(const QVariant &, const QVariantMap &);

// Drives the one shared NotificationBus through post() and listens on its signals. A route ties a
// notification name to its literal text and to the signal expected to carry it, so one table
// serves both for posting and for listening. Posts from the main thread are checked as soon as
// they return, while a post from a worker has to wait for the event loop. Since the bus outlives
// each test, connections that refer to local variables are cut before those variables go away.
struct Route
{
    const QString &name;
    const char *value;
    Signal signal;
};

TEST(NotificationBus, EachNotificationHasItsOwnSignal)
{
    const Route routes[] = {
        { KXLawSearchNotification, "lawSearch", &NotificationBus::lawSearch },
        { KXLawNewDocumentNotification, "lawNewDocument", &NotificationBus::lawNewDocument },
        { KXLawChangeFontNotification, "lawChangeFont", &NotificationBus::lawChangeFont },
        { KXLawChangeThemaNotification, "lawChangeThema", &NotificationBus::lawChangeThema },
        { KXLawChangeHoreDirectionNotification, "lawHoreDir", &NotificationBus::lawHoreDir },
        { KXLawDisplayColumnNotification, "lawDisplayColumn", &NotificationBus::lawDisplayColumn },
        { KXLawReloadHistoryNotification, "lawReloadHistory", &NotificationBus::lawReloadHistory },
        { KXLawReloadBookmarkNotification, "lawReloadBookmark",
          &NotificationBus::lawReloadBookmark },
        { KXLawReloadMemoNotification, "lawReloadMemo", &NotificationBus::lawReloadMemo },
        { KXLawReloadMarkerNotification, "lawReloadMarker", &NotificationBus::lawReloadMarker },
        { KXLawReloadDocumentNotification, "lawReloadDocument",
          &NotificationBus::lawReloadDocument },
        { KXLawUpdateWindowCloseNotification, "lawUpdateWindowClose",
          &NotificationBus::lawUpdateWindowClose },
    };
    NotificationBus &bus = NotificationBus::instance();
    for (const Route &route : routes) {
        EXPECT_EQ(route.name, QString::fromLatin1(route.value));
        // Every signal fires only for its own name.
        QStringList heard;
        QList<QMetaObject::Connection> connections;
        // Listening on the whole table, not just the expected signal, also catches a name that
        // fires a second or a wrong signal.
        for (const Route &other : routes) {
            connections.append(
                QObject::connect(&bus, other.signal,
                                 [&heard, &other](const QVariant &object, const QVariantMap &info) {
                                     // Each entry records signal, object and info together:
                                     // posting lawSearch with "o" and k = 7 must leave exactly
                                     // "lawSearch=o/7".
                                     heard.append(other.name + u'=' + object.toString() + u'/'
                                                  + info.value(QStringLiteral("k")).toString());
                                 }));
        }
        // No events are processed before heard is compared, so a post from the main thread has to
        // deliver before it returns.
        EXPECT_TRUE(bus.post(route.name, QStringLiteral("o"), { { QStringLiteral("k"), 7 } }));
        // The lambdas hold a reference to heard, which ends with this turn of the loop.
        for (const auto &connection : connections)
            QObject::disconnect(connection);
        EXPECT_EQ(heard, QStringList { route.name + QStringLiteral("=o/7") });
    }
}

TEST(NotificationBus, AnUnknownNameIsRefused)
{
    EXPECT_FALSE(NotificationBus::instance().post(QStringLiteral("lawNoSuch")));
}

TEST(NotificationBus, AWorkerPostArrivesLaterOnTheMainThread)
{
    NotificationBus &bus = NotificationBus::instance();
    QThread *deliveredOn = nullptr;
    QVariant delivered;
    // This connection has no receiver object, so the lambda runs in whichever thread emits the
    // signal. That is what makes deliveredOn tell where the bus emitted.
    const auto connection = QObject::connect(&bus, &NotificationBus::lawReloadHistory,
                                             [&](const QVariant &object, const QVariantMap &) {
                                                 deliveredOn = QThread::currentThread();
                                                 delivered = object;
                                             });
    std::thread worker([&bus] { bus.post(KXLawReloadHistoryNotification, 5); });
    // Joining first means the worker has finished posting, so the null check below is neither too
    // early nor a race on deliveredOn.
    worker.join();
    // Nothing ran in the worker: the delivery waits for the main thread's event loop.
    EXPECT_EQ(deliveredOn, nullptr);
    QElapsedTimer timer;
    timer.start();
    // Ends at delivery or after five seconds; on a timeout deliveredOn stays null and the thread
    // check below fails instead of the test hanging.
    while (!deliveredOn && timer.elapsed() < 5000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
    QObject::disconnect(connection);
    EXPECT_EQ(deliveredOn, QCoreApplication::instance()->thread());
    EXPECT_EQ(delivered.toInt(), 5);
}

} // namespace
} // namespace jurnith
