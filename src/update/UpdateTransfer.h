// One bounded download of the updates: the body goes to a file as it arrives (or, for a list,
// into memory), and the transfer is ended as soon as it passes its size cap, its overall
// deadline, or stays below its minimum rate. Redirects are followed here, one request per hop, up
// to a hop limit: every hop must pass the same address rule as the first address, and only the
// body of the last answer (a 2xx one) is kept. A transfer succeeds only with all the bytes its
// Content-Length announced, no fewer and no more.
#pragma once

#include <QByteArray>
#include <QElapsedTimer>
#include <QNetworkRequest>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QTimer>
#include <QUrl>

#include <memory>

class QIODevice;
class QNetworkAccessManager;
class QNetworkReply;

namespace jurnith {

class UpdateTransfer;

// Owns a transfer: ends it at once and deletes it, from the event loop when that happens inside
// its own finished() signal (a receiver may drop its transfer there).
struct UpdateTransferDeleter
{
    void operator()(UpdateTransfer *transfer) const;
};
using UpdateTransferPtr = std::unique_ptr<UpdateTransfer, UpdateTransferDeleter>;

class UpdateTransfer : public QObject
{
    Q_OBJECT
public:
    struct Bounds
    {
        qint64 maxBytes = 0; // the body's cap
        int deadlineMilliseconds = 0; // the whole transfer's; 0 for none
        qint64 minimumRate = 0; // bytes per second, averaged over each rate window; 0 for none
        int rateWindowMilliseconds = 0;
    };

    // A list: read into memory, up to its cap, within the list deadline.
    static Bounds listBounds();
    // An archive: streamed to a file, up to the archive cap, at the minimum rate.
    static Bounds archiveBounds();

    // The most redirects one transfer follows.
    static constexpr int MaxRedirects = 10;

    static UpdateTransferPtr start(QNetworkAccessManager &network, const QNetworkRequest &request,
                                   Bounds bounds, QIODevice *sink = nullptr)
    {
        return UpdateTransferPtr(new UpdateTransfer(network, request, bounds, sink));
    }

    // Starts a GET. With a sink (a device open for writing, which must outlive the transfer) the
    // body is written there as it arrives; without one it is kept in memory (body()).
    UpdateTransfer(QNetworkAccessManager &network, const QNetworkRequest &request, Bounds bounds,
                   QIODevice *sink = nullptr, QObject *parent = nullptr);
    ~UpdateTransfer() override;

    // Ends the transfer without a finished() signal.
    void abort();

    bool isFinished() const { return finished_; }
    bool succeeded() const { return finished_ && error_.isEmpty(); }
    // Why it failed, for the user; empty on success.
    QString errorString() const { return error_; }
    QByteArray body() const { return body_; }
    qint64 received() const { return received_; }
    qint64 expected() const { return expected_; }
    QUrl url() const { return url_; }

signals:
    void progressed(qint64 received, qint64 expected);
    // Once, when the body was received whole or the transfer failed.
    void finished();

private:
    void startHop(const QUrl &url);
    void onMetaData();
    void onReadyRead();
    void onFinished();
    void followRedirect(const QUrl &location);
    bool keepsBody() const;
    void failWithStatus();
    void checkRate();
    void fail(const QString &reason);
    void end();

    Bounds bounds_;
    QIODevice *sink_;
    QPointer<QNetworkAccessManager> network_;
    QNetworkRequest request_; // the first request, each hop's template
    QPointer<QNetworkReply> reply_;
    QUrl firstUrl_;
    QUrl url_; // the current hop's
    QStringList visited_; // every hop's address, to tell a loop
    int status_ = 0; // the current hop's HTTP status, once known
    qint64 dropped_ = 0; // the bytes of the current hop's redirect body read so far
    QByteArray body_;
    qint64 received_ = 0;
    qint64 expected_ = -1;
    qint64 receivedAtWindowStart_ = 0;
    QTimer deadline_;
    QTimer rate_;
    bool finished_ = false;
    bool announcing_ = false;
    QString error_;

    friend struct UpdateTransferDeleter;
};

} // namespace jurnith
