// Notifications between applications as broadcast signals on the session bus.
#include "DistributedNotificationCenter.h"

#include <QDBusMessage>

namespace jurnith {

namespace {

const QString RootPath = QStringLiteral("/");
const QString Browser = QStringLiteral("JurnithBrowser");

} // namespace

DistributedNotificationCenter::DistributedNotificationCenter(const QString &makerPrefix,
                                                             QDBusConnection connection,
                                                             QObject *parent)
    : QObject(parent)
    , makerPrefix_(makerPrefix)
    , connection_(std::move(connection))
{
}

QString DistributedNotificationCenter::interfaceName(const QString &makerPrefix,
                                                     const QString &application)
{
    return makerPrefix + u'.' + application;
}

bool DistributedNotificationCenter::observe()
{
    if (!connection_.isConnected())
        return false;
    const QString interface = interfaceName(makerPrefix_, Browser);
    // An empty service name takes the signal from every sender.
    const bool text = connection_.connect(QString(), RootPath, interface, QStringLiteral("text"),
                                          this, SLOT(receiveText(QString)));
    const bool link = connection_.connect(QString(), RootPath, interface, QStringLiteral("link"),
                                          this, SLOT(receiveLink(QString)));
    // The subscriptions are sent without waiting for the bus; one call answered by the bus comes
    // back only after it took them, so nothing sent after observe() returns is missed.
    const QDBusMessage ping = QDBusMessage::createMethodCall(
        QStringLiteral("org.freedesktop.DBus"), QStringLiteral("/org/freedesktop/DBus"),
        QStringLiteral("org.freedesktop.DBus.Peer"), QStringLiteral("Ping"));
    const bool answered = connection_.call(ping).type() == QDBusMessage::ReplyMessage;
    return text && link && answered;
}

bool DistributedNotificationCenter::post(const QString &application, const QString &member,
                                         const QString &text)
{
    if (!connection_.isConnected())
        return false;
    QDBusMessage message
        = QDBusMessage::createSignal(RootPath, interfaceName(makerPrefix_, application), member);
    message << text;
    return connection_.send(message);
}

void DistributedNotificationCenter::receiveText(const QString &text)
{
    emit textFindDistributed(text);
}

void DistributedNotificationCenter::receiveLink(const QString &link)
{
    emit linkFindDistributed(link);
}

} // namespace jurnith
