// Update transfers against a loopback server: redirect chains, loops and bodies whose size does not
// match their Content-Length, over connections kept alive and closed after each answer.
#include "update/UpdateTransfer.h"
#include "LoopbackServer.h"
#include "platform/Localized.h"
#include "update/UpdateNetwork.h"

#include <QBuffer>
#include <QFile>
#include <QNetworkAccessManager>
#include <QSignalSpy>
#include <QTemporaryDir>

#include <gmock/gmock.h>

namespace jurnith {
namespace {

// A body whose every byte depends on its place, so a doubled or shifted body never compares
// equal.
QByteArray patterned(int size)
{
    QByteArray body(size, Qt::Uninitialized);
    for (int at = 0; at < size; ++at)
        body[at] = char((at * 7 + at / 251) & 0xff);
    return body;
}

struct Outcome
{
    bool succeeded = false;
    QString error;
    QByteArray stored; // what reached the sink
    qint64 received = 0;
};

class UpdateTransferTest : public ::testing::TestWithParam<bool> // keep-alive or not
{
protected:
    void SetUp() override { server.setKeepAlive(GetParam()); }

    // A chain of `hops` redirects within the server, ending at /body.
    QString chain(const QString &name, int hops)
    {
        for (int hop = 0; hop < hops; ++hop) {
            const QString next = hop + 1 < hops ? QStringLiteral("/%1-%2").arg(name).arg(hop + 1)
                                                : QStringLiteral("/body");
            // Absolute and relative locations alike.
            server.redirect(QStringLiteral("/%1-%2").arg(name).arg(hop),
                            hop % 2 ? next.toLatin1() : (server.base() + next).toLatin1());
        }
        return hops > 0 ? QStringLiteral("/%1-0").arg(name) : QStringLiteral("/body");
    }

    // Fetches path into a file (or into memory) and waits for the end.
    Outcome fetch(const QString &path, bool toFile)
    {
        Outcome outcome;
        const std::optional<QNetworkRequest> request
            = UpdateNetwork::request(QUrl(server.base() + path));
        EXPECT_TRUE(request.has_value());
        if (!request)
            return outcome;
        QFile file(folder.filePath(QStringLiteral("download%1").arg(++count)));
        EXPECT_TRUE(file.open(QIODevice::ReadWrite | QIODevice::Truncate));
        UpdateTransferPtr transfer = UpdateTransfer::start(
            network, *request, UpdateTransfer::archiveBounds(), toFile ? &file : nullptr);
        QSignalSpy finished(transfer.get(), &UpdateTransfer::finished);
        EXPECT_TRUE(finished.wait(10000));
        outcome.succeeded = transfer->succeeded();
        outcome.error = transfer->errorString();
        outcome.received = transfer->received();
        file.flush();
        outcome.stored = toFile ? (file.seek(0), file.readAll()) : transfer->body();
        return outcome;
    }

    test::LoopbackServer server;
    QNetworkAccessManager network;
    QTemporaryDir folder;
    int count = 0;
    const QByteArray body = patterned(513869);
};

TEST_P(UpdateTransferTest, RedirectChainsGiveTheLastBodyWholeOrFail)
{
    server.answer(QStringLiteral("/body"), body);
    struct Case
    {
        int hops;
        QString error; // empty: the body arrives whole
    };
    const Case cases[] = {
        { 0, {} },
        { 1, {} },
        { 2, {} },
        { 3, {} },
        { UpdateTransfer::MaxRedirects, {} },
        { UpdateTransfer::MaxRedirects + 1,
          localizedFormat("UpdateTooManyRedirects", { UpdateTransfer::MaxRedirects }) },
    };
    for (const Case &c : cases) {
        for (const bool toFile : { true, false }) {
            SCOPED_TRACE(testing::Message() << c.hops << " redirects, to a file: " << toFile);
            const Outcome outcome = fetch(chain(QStringLiteral("r%1").arg(c.hops), c.hops), toFile);
            EXPECT_EQ(outcome.succeeded, c.error.isEmpty());
            EXPECT_EQ(outcome.error, c.error);
            if (c.error.isEmpty()) {
                EXPECT_EQ(outcome.received, body.size());
                EXPECT_TRUE(outcome.stored == body) << outcome.stored.size() << " bytes";
            } else {
                EXPECT_TRUE(outcome.stored.isEmpty()) << outcome.stored.size() << " bytes";
            }
        }
    }
}

TEST_P(UpdateTransferTest, LoopsWrongLengthsAndErrorAnswersFailWithTheirReason)
{
    server.answer(QStringLiteral("/body"), body);
    server.redirect(QStringLiteral("/self"), "/self");
    server.redirect(QStringLiteral("/ping"), "/pong");
    server.redirect(QStringLiteral("/pong"), (server.base() + "/ping").toLatin1());
    server.redirect(QStringLiteral("/gone"), "/missing"); // a 404 with a body of its own
    test::LoopbackServer::Answer shorter { body };
    shorter.statedLength = body.size() + 1000; // the connection ends 1000 bytes early
    server.answer(QStringLiteral("/shorter"), shorter);
    test::LoopbackServer::Answer longer { body };
    longer.chunked = true; // the chunks carry more than the announced length
    longer.statedLength = body.size() - 1000;
    server.answer(QStringLiteral("/longer"), longer);
    test::LoopbackServer::Answer failed { "no such law", 500 };
    server.answer(QStringLiteral("/failed"), failed);
    server.redirect(QStringLiteral("/to-failed"), "/failed");
    // A redirect whose own page goes on and on: refused before /body is asked for.
    test::LoopbackServer::Answer endless { "moved ", 302 };
    endless.headers = "Location: /body\r\n";
    endless.repeat = 50000;
    server.answer(QStringLiteral("/endless-redirect"), endless);

    struct Case
    {
        QString path;
        QString error;
    };
    const Case cases[] = {
        { QStringLiteral("/self"), localized("UpdateRedirectLoop") },
        { QStringLiteral("/ping"), localized("UpdateRedirectLoop") },
        { QStringLiteral("/shorter"), {} }, // named with the bytes that arrived, below
        { QStringLiteral("/longer"), localizedFormat("UpdateBodyLonger", { body.size() - 1000 }) },
        // The test server's reason phrase is "X".
        { QStringLiteral("/gone"), localizedFormat("UpdateServerAnswered", { "404 X" }) },
        { QStringLiteral("/to-failed"), localizedFormat("UpdateServerAnswered", { "500 X" }) },
        { QStringLiteral("/endless-redirect"), localizedFormat("UpdateTooLarge", { 64 * 1024 }) },
    };
    for (const Case &c : cases) {
        for (const bool toFile : { true, false }) {
            SCOPED_TRACE(testing::Message() << c.path.toStdString() << ", to a file: " << toFile);
            const Outcome outcome = fetch(c.path, toFile);
            EXPECT_FALSE(outcome.succeeded);
            if (c.path == QStringLiteral("/shorter")) {
                // How much arrives before the closed connection is noticed may vary.
                EXPECT_LE(outcome.received, body.size());
                EXPECT_EQ(outcome.error,
                          localizedFormat("UpdateBodyShorter",
                                          { outcome.received, body.size() + 1000 }));
            } else {
                EXPECT_EQ(outcome.error, c.error);
            }
            // Neither a redirect's nor an error page's body is ever kept.
            EXPECT_FALSE(outcome.stored.contains("moved"));
            EXPECT_FALSE(outcome.stored.contains("not found"));
            EXPECT_FALSE(outcome.stored.contains("no such law"));
        }
    }
}

TEST_P(UpdateTransferTest, ARedirectChainMayNotLeaveTheLoopbackForPlainHttp)
{
    server.answer(QStringLiteral("/body"), body);
    server.redirect(QStringLiteral("/one"), "/two");
    server.redirect(QStringLiteral("/two"), "http://192.0.2.1/body");
    const Outcome outcome = fetch(QStringLiteral("/one"), true);
    EXPECT_FALSE(outcome.succeeded);
    EXPECT_EQ(outcome.error, localized("UpdateAddressRefused"));
    EXPECT_THAT(server.requests(), testing::ElementsAre("/one", "/two"));
}

INSTANTIATE_TEST_SUITE_P(Connections, UpdateTransferTest, testing::Bool(),
                         [](const testing::TestParamInfo<bool> &info) {
                             return info.param ? "KeptAlive" : "ClosedEachTime";
                         });

} // namespace
} // namespace jurnith
