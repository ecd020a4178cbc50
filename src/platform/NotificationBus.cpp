// The process-wide notification bus: one signal per notification of the application.
#include "NotificationBus.h"

#include <QCoreApplication>
#include <QThread>

namespace jurnith {

namespace {

using Signal = void (NotificationBus::*)(const QVariant &, const QVariantMap &);

// Ties a notification name to the signal that carries it. post() uses the lookup to accept or
// refuse a name, and deliver() uses it to pick the signal to emit, so a new notification needs a
// row in the table below as well as its name and signal.
struct Route
{
    // Held by address, so building the table does not read the strings; findRoute() reads them at
    // lookup.
    const QString *name;
    Signal signal;
};

const Route routes[] = {
    { &KXLawSearchNotification, &NotificationBus::lawSearch },
    { &KXLawNewDocumentNotification, &NotificationBus::lawNewDocument },
    { &KXLawChangeFontNotification, &NotificationBus::lawChangeFont },
    { &KXLawChangeThemaNotification, &NotificationBus::lawChangeThema },
    { &KXLawChangeHoreDirectionNotification, &NotificationBus::lawHoreDir },
    { &KXLawDisplayColumnNotification, &NotificationBus::lawDisplayColumn },
    { &KXLawReloadHistoryNotification, &NotificationBus::lawReloadHistory },
    { &KXLawReloadBookmarkNotification, &NotificationBus::lawReloadBookmark },
    { &KXLawReloadMemoNotification, &NotificationBus::lawReloadMemo },
    { &KXLawReloadMarkerNotification, &NotificationBus::lawReloadMarker },
    { &KXLawReloadDocumentNotification, &NotificationBus::lawReloadDocument },
    { &KXLawUpdateWindowCloseNotification, &NotificationBus::lawUpdateWindowClose },
};

const Route *findRoute(const QString &name)
{
    for (const Route &route : routes) {
        if (*route.name == name)
            return &route;
    }
    return nullptr;
}

} // namespace

NotificationBus::NotificationBus()
{
    // The first use may come from a worker thread; the move gives the bus the application's
    // thread, which post() compares with the caller's.
    if (QCoreApplication *app = QCoreApplication::instance())
        moveToThread(app->thread());
}

NotificationBus &NotificationBus::instance()
{
    static NotificationBus bus;
    return bus;
}

bool NotificationBus::post(const QString &name, const QVariant &object, const QVariantMap &userInfo)
{
    // Tested before any queueing, so an unknown name is refused at once from whichever thread it
    // comes.
    if (!findRoute(name))
        return false;
    if (QThread::currentThread() == thread()) {
        deliver(name, object, userInfo);
        return true;
    }
    // Here true means queued, not yet delivered. The lambda holds copies because the caller's
    // references may be gone when the event loop runs it.
    QMetaObject::invokeMethod(
        this, [this, name, object, userInfo] { deliver(name, object, userInfo); },
        Qt::QueuedConnection);
    return true;
}

void NotificationBus::deliver(const QString &name, const QVariant &object,
                              const QVariantMap &userInfo)
{
    if (const Route *route = findRoute(name))
        emit(this->*(route->signal))(object, userInfo);
}

} // namespace jurnith
