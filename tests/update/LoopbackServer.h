// A small web server on 127.0.0.1 for the update tests: it answers paths with canned bodies and
// records what was asked.
#pragma once

#include <QByteArray>
#include <QHash>
#include <QObject>
#include <QStringList>
#include <QTcpServer>

class QTcpSocket;

namespace jurnith::test {

class LoopbackServer : public QObject
{
    Q_OBJECT
public:
    struct Answer
    {
        QByteArray body;
        int status = 200;
        bool withLength = true; // without: the body ends with the connection
        QByteArray contentType = "application/octet-stream";
    };

    LoopbackServer();
    // The server's base address, "http://127.0.0.1:<port>".
    QString base() const;
    void answer(const QString &path, const Answer &answer);
    void answer(const QString &path, const QByteArray &body) { answer(path, Answer { body }); }
    // Paths asked so far, in order.
    QStringList requests() const { return requests_; }
    void clearRequests() { requests_.clear(); }

signals:
    void requested(const QString &path);

private:
    QTcpServer server_;
    QHash<QString, Answer> answers_;
    QStringList requests_;
};

} // namespace jurnith::test
