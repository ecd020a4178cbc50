// Records the bus signals it is connected to, as "<interface>.<member>=<first argument>".
#pragma once

#include <QDBusMessage>
#include <QObject>
#include <QStringList>

namespace jurnith {

class SignalRecorder : public QObject
{
    Q_OBJECT

public:
    QStringList heard;

public slots:
    void record(const QDBusMessage &message)
    {
        heard.append(message.interface() + u'.' + message.member() + u'='
                     + message.arguments().value(0).toString());
    }
};

} // namespace jurnith
