// The rule of one running browser per user session, kept through a name on the session bus.
#pragma once

#include <QDBusConnection>
#include <QDBusVirtualObject>
#include <QString>

namespace jurnith {

// The first instance owns "<prefix>.JurnithBrowser" and answers the method ShowWindow of the
// interface of that name on "/"; a later one finds the name owned, asks the owner to show its
// window and gives way. Two instances would share one cache folder and one user database.
class SingleInstance : public QDBusVirtualObject
{
    Q_OBJECT

public:
    enum class Claim {
        Primary, // this process owns the name
        HandedOver, // another instance owns it and was asked to show its window
        NoBus, // no session bus: nothing to coordinate with
        Failed, // the name is owned but its owner did not answer
    };

    static constexpr int CallTimeoutMilliseconds = 5000;

    SingleInstance(const QString &makerPrefix, QDBusConnection connection,
                   QObject *parent = nullptr);
    ~SingleInstance() override;

    static QString serviceName(const QString &makerPrefix);

    Claim claim();
    // Asks the owner of the name to show its window; answers whether it replied.
    bool askOwnerToShowWindow();

    QString introspect(const QString &path) const override;
    bool handleMessage(const QDBusMessage &message, const QDBusConnection &connection) override;

signals:
    void showWindowRequested();

private:
    QString service_;
    QDBusConnection connection_;
    bool registered_ = false;
};

} // namespace jurnith
