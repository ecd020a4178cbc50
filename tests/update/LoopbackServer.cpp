// The loopback web server of the update tests.
#include "LoopbackServer.h"

#include <QFile>
#include <QHostAddress>
#include <QPointer>
#include <QTcpSocket>
#include <QTimer>

#include <memory>

namespace jurnith::test {

namespace {

// The most taken from the body in one step when the answer sets no trickle size.
constexpr qint64 ChunkSize = 64 * 1024;
constexpr qint64 QueuedLimit = 64 * 1024; // bytes held in the socket's buffer at most

} // namespace

// One answer on its way: the body goes out as the client takes it, so that the server notices
// a client that closes early.
struct LoopbackServer::Connection
{
    QString path;
    Answer answer;
    std::unique_ptr<QFile> file;
    qint64 total = 0; // body bytes to send
    qint64 sent = 0;
    bool closeAfter = true; // the connection ends with this answer
    bool done = false;
    std::unique_ptr<QTimer> trickle;
    QMetaObject::Connection pumping;

    // Gives the next piece of the body, at most size bytes, and an empty array once total is
    // reached. It does not move sent itself; the caller adds the length after writing.
    QByteArray next(qint64 size)
    {
        size = qMin(size, total - sent);
        if (size <= 0)
            return {};
        if (file)
            return file->read(size);
        QByteArray chunk;
        // Repeats are cut from the one stored body by wrapping the offset. With body "abc", total
        // 9 and sent 4, five bytes remain: offset 1 gives "bc", then offset 0 gives "abc". An
        // empty body never gets here, as its total of 0 returned above, so the modulo has a
        // divisor.
        while (chunk.size() < size) {
            const qint64 at = (sent + chunk.size()) % answer.body.size();
            chunk += answer.body.mid(at, size - chunk.size());
        }
        return chunk;
    }
};

LoopbackServer::LoopbackServer()
{
    server_.listen(QHostAddress::LocalHost);
    connect(&server_, &QTcpServer::newConnection, this, [this] {
        while (QTcpSocket *socket = server_.nextPendingConnection()) {
            socket->setParent(this);
            ++connections_;
            // A small send buffer: what the server counts as sent is close to what the client
            // took.
            socket->setSocketOption(QAbstractSocket::SendBufferSizeSocketOption, 64 * 1024);
            // Shared by successive readyRead calls, so a request head that arrives in pieces is
            // gathered until its blank line.
            auto buffer = std::make_shared<QByteArray>();
            connect(socket, &QTcpSocket::readyRead, this, [this, socket, buffer] {
                buffer->append(socket->readAll());
                if (!buffer->contains("\r\n\r\n"))
                    return;
                // "GET /a HTTP/1.1" splits into three parts, and part 1 is the path. A line
                // without a space yields an empty path.
                const QList<QByteArray> requestLine
                    = buffer->left(buffer->indexOf("\r\n")).split(' ');
                buffer->clear();
                const QString path = QString::fromLatin1(requestLine.value(1));
                requests_.append(path);
                // Emitted before the answer is looked up, so a directly connected slot can still
                // set the answer for this very request.
                emit requested(path);
                respond(socket, path);
            });
            connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
        }
    });
}

LoopbackServer::~LoopbackServer()
{
    // The sockets are children and are deleted by the QObject base, after this class's members are
    // gone. Without this cut, their disconnected signal could run a handler that touches those
    // members.
    for (QTcpSocket *socket : findChildren<QTcpSocket *>())
        socket->disconnect(this);
}

void LoopbackServer::respond(QTcpSocket *socket, const QString &path)
{
    // The answer is copied into the connection, so a later answer() for the same path does not
    // change a transfer under way.
    const auto found = answers_.constFind(path);
    auto connection = std::make_shared<Connection>();
    connection->path = path;
    connection->answer = found != answers_.cend() ? *found : Answer { "not found", 404 };
    const Answer &answer = connection->answer;
    if (!answer.file.isEmpty()) {
        connection->file = std::make_unique<QFile>(answer.file);
        if (!connection->file->open(QIODevice::ReadOnly))
            connection->answer = Answer { "no file", 500 };
        else
            connection->total = connection->file->size();
    } else {
        connection->total = answer.body.isEmpty() ? 0 : answer.body.size() * answer.repeat;
    }
    // Forgets the count of an earlier answer, so that sentBeforeClose() gives -1 until this one's
    // connection ends.
    sentBeforeClose_.remove(path);
    const qint64 stated = answer.statedLength >= 0 ? answer.statedLength : connection->total;
    // A body that ends with the connection, or falls short of its length, ends it.
    connection->closeAfter = !keepAlive_ || !answer.withLength
        || (!answer.chunked && stated > connection->total);
    QByteArray head = "HTTP/1.1 " + QByteArray::number(answer.status) + " X\r\n"
        + "Content-Type: " + answer.contentType + "\r\n"
        + (connection->closeAfter ? "Connection: close\r\n" : "Connection: keep-alive\r\n")
        + answer.headers;
    if (answer.withLength)
        head += "Content-Length: " + QByteArray::number(stated) + "\r\n";
    if (answer.chunked)
        head += "Transfer-Encoding: chunked\r\n";
    socket->write(head + "\r\n");

    QPointer<QTcpSocket> guarded(socket);
    // Queues body bytes while the socket has room. It is run again by bytesWritten, or by the
    // timer for a trickled answer, and shares its progress through connection.
    const auto pump = [guarded, connection] {
        QTcpSocket *socket = guarded.data();
        if (!socket || socket->state() != QAbstractSocket::ConnectedState || connection->done)
            return;
        const qint64 step = connection->answer.trickleBytes > 0 ? connection->answer.trickleBytes
                                                                : ChunkSize;
        do {
            // Checked before each write, so one more step is still queued when exactly the limit
            // is waiting.
            if (socket->bytesToWrite() > QueuedLimit)
                return;
            const QByteArray chunk = connection->next(step);
            if (chunk.isEmpty()) {
                if (connection->answer.chunked)
                    socket->write("0\r\n\r\n");
                // Set before the signals are cut, so that a late call returns at the top and the
                // ending is written once.
                connection->done = true;
                if (connection->trickle)
                    connection->trickle->stop();
                QObject::disconnect(connection->pumping);
                if (connection->closeAfter)
                    socket->disconnectFromHost();
                return;
            }
            // The chunk size is written in hexadecimal: 65536 bytes are announced as "10000".
            if (connection->answer.chunked)
                socket->write(QByteArray::number(chunk.size(), 16) + "\r\n" + chunk + "\r\n");
            else
                socket->write(chunk);
            connection->sent += chunk.size();
        } while (connection->answer.trickleBytes == 0);
    };
    // On a kept-alive connection each answer adds its own handler, so the end of the connection
    // reports every answer it carried. For a path asked twice, the later count replaces the
    // earlier.
    connect(socket, &QTcpSocket::disconnected, this, [this, connection] {
        if (connection->trickle)
            connection->trickle->stop();
        sentBeforeClose_.insert(connection->path, connection->sent);
        emit connectionEnded(connection->path);
    });
    if (answer.trickleBytes > 0) {
        connection->trickle = std::make_unique<QTimer>();
        connect(connection->trickle.get(), &QTimer::timeout, socket, pump);
        connection->trickle->start(answer.trickleMilliseconds);
    } else {
        connection->pumping = connect(socket, &QTcpSocket::bytesWritten, this, pump);
        // The first call is needed to start the flow when the head's bytesWritten is still to
        // come; later calls follow as the buffer drains.
        pump();
    }
}

QString LoopbackServer::base() const
{
    return QStringLiteral("http://127.0.0.1:%1").arg(server_.serverPort());
}

void LoopbackServer::answer(const QString &path, const Answer &answer)
{
    answers_.insert(path, answer);
}

void LoopbackServer::redirect(const QString &path, const QByteArray &location)
{
    Answer moved { "moved", 302 };
    moved.headers = "Location: " + location + "\r\n";
    answers_.insert(path, moved);
}

} // namespace jurnith::test
