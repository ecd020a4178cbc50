// The loopback web server of the update tests.
#include "LoopbackServer.h"

#include <QHostAddress>
#include <QTcpSocket>

#include <memory>

namespace jurnith::test {

// Serves registered answers by path on a free loopback port and closes the connection after each
// reply. Every socket gets its own buffer, which fills until the request header is complete; the
// path is then recorded, announced and looked up. All of this runs from signals, so the event loop
// must be turning.
LoopbackServer::LoopbackServer()
{
    server_.listen(QHostAddress::LocalHost);
    connect(&server_, &QTcpServer::newConnection, this, [this] {
        while (QTcpSocket *socket = server_.nextPendingConnection()) {
            socket->setParent(this);
            auto buffer = std::make_shared<QByteArray>();
            connect(socket, &QTcpSocket::readyRead, this, [this, socket, buffer] {
                buffer->append(socket->readAll());
                // A header may arrive in several pieces; nothing is answered before its closing
                // blank line.
                if (!buffer->contains("\r\n\r\n"))
                    return;
                const QList<QByteArray> requestLine
                    = buffer->left(buffer->indexOf("\r\n")).split(' ');
                buffer->clear();
                const QString path = QString::fromLatin1(requestLine.value(1));
                requests_.append(path);
                // Sent before the lookup, so a directly connected slot can still register the
                // answer to this request.
                emit requested(path);
                const auto found = answers_.constFind(path);
                const Answer answer
                    = found != answers_.cend() ? *found : Answer { "not found", 404 };
                QByteArray head = "HTTP/1.1 " + QByteArray::number(answer.status) + " X\r\n"
                    + "Content-Type: " + answer.contentType + "\r\nConnection: close\r\n";
                if (answer.withLength)
                    head += "Content-Length: " + QByteArray::number(answer.body.size()) + "\r\n";
                socket->write(head + "\r\n" + answer.body);
                // Qt closes the socket only after the pending bytes are written.
                socket->disconnectFromHost();
            });
            connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
        }
    });
}

QString LoopbackServer::base() const
{
    return QStringLiteral("http://127.0.0.1:%1").arg(server_.serverPort());
}

void LoopbackServer::answer(const QString &path, const Answer &answer)
{
    answers_.insert(path, answer);
}

} // namespace jurnith::test
