// The rule of one running browser per user session, kept through a name on the session bus.
#include "SingleInstance.h"

#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusReply>

namespace jurnith {

namespace {

const QString RootPath = QStringLiteral("/");
const QString ShowWindow = QStringLiteral("ShowWindow");

} // namespace

SingleInstance::SingleInstance(const QString &makerPrefix, QDBusConnection connection,
                               QObject *parent)
    : QDBusVirtualObject(parent)
    , service_(serviceName(makerPrefix))
    , connection_(std::move(connection))
{
}

SingleInstance::~SingleInstance()
{
    if (registered_) {
        connection_.unregisterObject(RootPath);
        connection_.unregisterService(service_);
    }
}

QString SingleInstance::serviceName(const QString &makerPrefix)
{
    return makerPrefix + QStringLiteral(".JurnithBrowser");
}

SingleInstance::Claim SingleInstance::claim()
{
    if (!connection_.isConnected() || !connection_.interface())
        return Claim::NoBus;
    // The object is in place before the name is taken, so a caller that sees the name can call.
    if (!connection_.registerVirtualObject(RootPath, this, QDBusConnection::SingleNode))
        return Claim::Failed;
    const QDBusReply<QDBusConnectionInterface::RegisterServiceReply> reply
        = connection_.interface()->registerService(service_,
                                                   QDBusConnectionInterface::DontQueueService,
                                                   QDBusConnectionInterface::DontAllowReplacement);
    if (reply.isValid() && reply.value() == QDBusConnectionInterface::ServiceRegistered) {
        registered_ = true;
        return Claim::Primary;
    }
    connection_.unregisterObject(RootPath);
    return askOwnerToShowWindow() ? Claim::HandedOver : Claim::Failed;
}

bool SingleInstance::askOwnerToShowWindow()
{
    const QDBusMessage call
        = QDBusMessage::createMethodCall(service_, RootPath, service_, ShowWindow);
    const QDBusMessage reply = connection_.call(call, QDBus::BlockWithGui, CallTimeoutMilliseconds);
    return reply.type() == QDBusMessage::ReplyMessage;
}

QString SingleInstance::introspect(const QString &path) const
{
    Q_UNUSED(path);
    return QStringLiteral("  <interface name=\"%1\">\n    <method name=\"%2\"/>\n  </interface>\n")
        .arg(service_, ShowWindow);
}

bool SingleInstance::handleMessage(const QDBusMessage &message, const QDBusConnection &connection)
{
    if (message.type() != QDBusMessage::MethodCallMessage || message.interface() != service_
        || message.member() != ShowWindow)
        return false;
    // Replied before the window work, so the caller is never kept waiting on it.
    connection.send(message.createReply());
    emit showWindowRequested();
    return true;
}

} // namespace jurnith
