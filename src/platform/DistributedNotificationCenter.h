// Notifications between applications as broadcast signals on the session bus.
#pragma once

#include <QDBusConnection>
#include <QObject>
#include <QString>

namespace jurnith {

// A notification named "<prefix>.<Application>.<member>" is the signal member(s) of the interface
// "<prefix>.<Application>" on the path "/", sent by any sender.
class DistributedNotificationCenter : public QObject
{
    Q_OBJECT

public:
    DistributedNotificationCenter(const QString &makerPrefix, QDBusConnection connection,
                                  QObject *parent = nullptr);

    // The interface that carries an application's notifications.
    static QString interfaceName(const QString &makerPrefix, const QString &application);

    // Starts receiving "<prefix>.JurnithBrowser.text" and ".link"; answers whether the bus took
    // both subscriptions.
    bool observe();
    // Broadcasts "<prefix>.<application>.<member>" with the text as its object.
    bool post(const QString &application, const QString &member, const QString &text);

    const QString &makerPrefix() const { return makerPrefix_; }

signals:
    // A keyword another application asks to search.
    void textFindDistributed(const QString &text);
    // A law link another application asks to open.
    void linkFindDistributed(const QString &link);

private slots:
    void receiveText(const QString &text);
    void receiveLink(const QString &link);

private:
    QString makerPrefix_;
    QDBusConnection connection_;
};

} // namespace jurnith
