// A small web server on 127.0.0.1 for the update tests: it answers paths with canned bodies (or
// files, or bodies sent a few bytes at a time, or in chunks, or under a wrong length), redirects,
// keeps connections alive when asked, and records what was asked and how
// much of each body went out before the client closed.
#pragma once

#include <QByteArray>
#include <QHash>
#include <QObject>
#include <QStringList>
#include <QTcpServer>

#include <utility>

class QTcpSocket;

namespace jurnith::test {

class LoopbackServer : public QObject
{
    Q_OBJECT
public:
    struct Answer
    {
        Answer() = default;
        Answer(QByteArray body, int status = 200)
            : body(std::move(body))
            , status(status)
        {
        }

        QByteArray body;
        int status = 200;
        bool withLength = true; // without: the body ends with the connection
        QByteArray contentType = "application/octet-stream";
        QByteArray headers; // further header lines, each ending in "\r\n"
        QString file; // when set, the body is this file's contents, sent as the client reads
        qint64 repeat = 1; // the body sent this many times over
        int trickleBytes = 0; // when set: this many bytes every trickleMilliseconds
        int trickleMilliseconds = 0;
        qint64 statedLength = -1; // when set: the Content-Length announced instead of the size
        bool chunked = false; // sent in chunks (with the Content-Length still announced)
    };

    LoopbackServer();
    ~LoopbackServer() override;
    // The server's base address, "http://127.0.0.1:<port>".
    QString base() const;
    void answer(const QString &path, const Answer &answer);
    void answer(const QString &path, const QByteArray &body) { answer(path, Answer { body }); }
    // A redirect to location.
    void redirect(const QString &path, const QByteArray &location);
    // Whether connections stay open for further requests after an answer (off: each answer
    // closes its connection). A body shorter than its announced length always closes it.
    void setKeepAlive(bool keepAlive) { keepAlive_ = keepAlive; }
    // Connections accepted so far.
    int connections() const { return connections_; }
    // Paths asked so far, in order.
    QStringList requests() const { return requests_; }
    void clearRequests() { requests_.clear(); }
    // How many body bytes of the last answer to path were handed to the connection before it
    // ended; -1 when the connection to it has not ended yet.
    qint64 sentBeforeClose(const QString &path) const { return sentBeforeClose_.value(path, -1); }

signals:
    void requested(const QString &path);
    void connectionEnded(const QString &path);

private:
    struct Connection;
    void respond(QTcpSocket *socket, const QString &path);

    QTcpServer server_;
    QHash<QString, Answer> answers_;
    QStringList requests_;
    QHash<QString, qint64> sentBeforeClose_;
    bool keepAlive_ = false;
    int connections_ = 0;
};

} // namespace jurnith::test
