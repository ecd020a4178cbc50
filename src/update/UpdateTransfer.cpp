// Bounded update downloads.
#include "UpdateTransfer.h"

#include "UpdateNetwork.h"
#include "platform/Localized.h"
#include "platform/UserDefaults.h"

#include <QDebug>
#include <QFileDevice>
#include <QIODevice>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>

#include <array>

namespace jurnith {

namespace {

// Bytes held between the socket and this object: the reply reads no further ahead.
constexpr qint64 ReadBufferSize = 256 * 1024;
constexpr qint64 ListMaxBytes = 8 * 1024 * 1024;
// The most bytes of a redirect's own body read (and dropped) before its hop is refused.
constexpr qint64 MaxRedirectBodyBytes = 64 * 1024;

} // namespace

// A list is small, so one deadline for the whole transfer bounds it and no minimum rate is set
// here.
UpdateTransfer::Bounds UpdateTransfer::listBounds()
{
    Bounds bounds;
    bounds.maxBytes = ListMaxBytes;
    bounds.deadlineMilliseconds = UpdateNetwork::listDeadlineMilliseconds();
    return bounds;
}

// An archive may rightly take long, so no total deadline is set here; the minimum rate ends one
// that merely trickles.
UpdateTransfer::Bounds UpdateTransfer::archiveBounds()
{
    Bounds bounds;
    bounds.maxBytes = UpdateNetwork::archiveMaxBytes();
    bounds.minimumRate = UpdateNetwork::minimumRate();
    bounds.rateWindowMilliseconds = UpdateNetwork::minimumRateWindowMilliseconds();
    return bounds;
}

UpdateTransfer::UpdateTransfer(QNetworkAccessManager &network, const QNetworkRequest &request,
                               Bounds bounds, QIODevice *sink, QObject *parent)
    : QObject(parent)
    , bounds_(bounds)
    , sink_(sink)
    , network_(&network)
    , request_(request)
    , firstUrl_(request.url())
    , url_(request.url())
{
    // Hops are followed here, each checked before it is asked for.
    request_.setAttribute(QNetworkRequest::RedirectPolicyAttribute,
                          QNetworkRequest::ManualRedirectPolicy);
    // The bytes counted are the bytes sent: no encoding the reply would undo behind the count.
    request_.setRawHeader("Accept-Encoding", "identity");
    if (bounds_.deadlineMilliseconds > 0) {
        deadline_.setSingleShot(true);
        connect(&deadline_, &QTimer::timeout, this, [this] {
            fail(localizedFormat("UpdateDeadlinePassed", { bounds_.deadlineMilliseconds / 1000 }));
        });
        // Started once and not restarted by startHop(), so all redirects share the one deadline.
        deadline_.start(bounds_.deadlineMilliseconds);
    }
    if (bounds_.minimumRate > 0 && bounds_.rateWindowMilliseconds > 0) {
        connect(&rate_, &QTimer::timeout, this, &UpdateTransfer::checkRate);
        rate_.start(bounds_.rateWindowMilliseconds);
    }
    // Comes last so that a failure in it finds both timers running and stops them. Its finished()
    // signal is queued by end(), so a caller that connects right after construction still receives
    // it.
    startHop(url_);
}

UpdateTransfer::~UpdateTransfer()
{
    abort();
}

void UpdateTransfer::startHop(const QUrl &url)
{
    url_ = url;
    // Path segments are normalized so that followRedirect() recognizes "/a/../b" and "/b" as the
    // same address.
    visited_.append(url.adjusted(QUrl::NormalizePathSegments).toString());
    // These three belong to a single answer and start afresh with each hop. received_ is left
    // alone, as redirect bodies are never added to it.
    status_ = 0;
    expected_ = -1;
    dropped_ = 0;
    if (!network_) {
        fail(localized("UpdateNetworkFailed"));
        return;
    }
    QNetworkRequest hop(request_);
    hop.setUrl(url);
    QNetworkReply *reply = network_->get(hop);
    reply_ = reply;
    reply->setReadBufferSize(ReadBufferSize);
    connect(reply, &QNetworkReply::metaDataChanged, this, &UpdateTransfer::onMetaData);
    connect(reply, &QNetworkReply::readyRead, this, &UpdateTransfer::onReadyRead);
    connect(reply, &QNetworkReply::finished, this, &UpdateTransfer::onFinished);
}

void UpdateTransfer::abort()
{
    deadline_.stop();
    rate_.stop();
    if (QNetworkReply *reply = reply_.data()) {
        // The reply is forgotten and disconnected before it is aborted, because
        // QNetworkReply::abort() emits finished() at once and would re-enter onFinished(). It is
        // deleted later because this may run inside one of its own signals. A second call finds no
        // reply and does nothing more.
        reply_.clear();
        reply->disconnect(this);
        reply->abort();
        reply->deleteLater();
    }
}

namespace {

bool isSuccess(int status)
{
    return status >= 200 && status < 300;
}

bool isRedirect(int status)
{
    return status >= 300 && status < 400;
}

} // namespace

// Only the body of a 2xx answer is kept: a redirect's or an error page's never reaches the sink.
bool UpdateTransfer::keepsBody() const
{
    return isSuccess(status_);
}

void UpdateTransfer::onMetaData()
{
    if (!reply_ || finished_)
        return;
    // The status reads as 0 while no answer has arrived; 0 is neither a failure nor a success
    // here, so the transfer goes on waiting.
    status_ = reply_->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    if (status_ != 0 && !isSuccess(status_) && !isRedirect(status_)) {
        // An error answer: its page is not waited for.
        failWithStatus();
        return;
    }
    if (!keepsBody())
        return;
    const QVariant length = reply_->header(QNetworkRequest::ContentLengthHeader);
    bool known = false;
    const qint64 value = length.toLongLong(&known);
    // -1 means the length is unknown; the body is then bounded by maxBytes alone, and progressed()
    // passes the -1 on.
    expected_ = known && value >= 0 ? value : -1;
    if (expected_ > bounds_.maxBytes)
        fail(localizedFormat("UpdateTooLarge", { bounds_.maxBytes }));
}

void UpdateTransfer::onReadyRead()
{
    std::array<char, 64 * 1024> chunk {};
    // Makes sure the status is known before any byte is judged, since keepsBody() would treat a
    // status of 0 as a body to drop. The call may fail the transfer, which the loop condition then
    // notices.
    if (reply_ && status_ == 0)
        onMetaData();
    while (reply_ && !finished_) {
        const qint64 count = reply_->read(chunk.data(), qint64(chunk.size()));
        if (count <= 0)
            break;
        if (!keepsBody()) {
            // A redirect's body: read and dropped, a page of a few lines at most.
            dropped_ += count;
            if (dropped_ > MaxRedirectBodyBytes) {
                fail(localizedFormat("UpdateTooLarge", { MaxRedirectBodyBytes }));
                return;
            }
            continue;
        }
        // Tested before the write, so the sink never gets more than maxBytes. With a limit of
        // 8,388,608 and 8,380,000 bytes received, a chunk of 10,000 ends the transfer and none of
        // it is stored.
        if (received_ + count > bounds_.maxBytes) {
            fail(localizedFormat("UpdateTooLarge", { bounds_.maxBytes }));
            return;
        }
        if (expected_ >= 0 && received_ + count > expected_) {
            fail(localizedFormat("UpdateBodyLonger", { expected_ }));
            return;
        }
        if (sink_) {
            // A short write counts as a failure, as going on would leave a gap in the saved data.
            // Only a file sink can report a full disk; for any other device its own error text is
            // shown.
            if (sink_->write(chunk.data(), count) != count) {
                const auto *file = qobject_cast<QFileDevice *>(sink_);
                fail(file && file->error() == QFileDevice::ResourceError
                         ? localized("UnzipDiskFull")
                         : localizedFormat("UpdateCannotSave", { sink_->errorString() }));
                return;
            }
        } else {
            body_.append(chunk.data(), count);
        }
        // Counted only once stored. checkRate() measures this number, so the bytes of a redirect's
        // body do not count as progress.
        received_ += count;
    }
    if (!finished_ && keepsBody())
        emit progressed(received_, expected_);
}

void UpdateTransfer::onFinished()
{
    if (!reply_ || finished_)
        return;
    // Bytes may still wait in the reply's buffer; they must be taken before received_ is compared
    // with the expected length, or a complete body would look short. Storing them can fail the
    // transfer, hence the second test of finished_.
    onReadyRead();
    if (finished_)
        return;
    const QUrl location = reply_->attribute(QNetworkRequest::RedirectionTargetAttribute).toUrl();
    if (isRedirect(status_) && location.isValid() && !location.isEmpty()) {
        followRedirect(location);
        return;
    }
    // Comes before the reply's own error so that a broken connection is reported with its numbers,
    // such as 700 of 1000 bytes.
    if (keepsBody() && expected_ >= 0 && received_ < expected_) {
        fail(localizedFormat("UpdateBodyShorter", { received_, expected_ }));
        return;
    }
    if (reply_->error() != QNetworkReply::NoError) {
        fail(reply_->errorString());
        return;
    }
    // Reached without a network error by a 3xx answer that names no usable target, or when no HTTP
    // status was seen.
    if (!keepsBody()) {
        failWithStatus();
        return;
    }
    end();
}

void UpdateTransfer::failWithStatus()
{
    // The phrase is read before fail() runs, since that lets go of the reply. The text comes out
    // as "404 Not Found", or just "404" without a phrase.
    const QString phrase
        = reply_ ? reply_->attribute(QNetworkRequest::HttpReasonPhraseAttribute).toString()
                 : QString();
    fail(localizedFormat("UpdateServerAnswered",
                         { QString::number(status_)
                           + (phrase.isEmpty() ? QString() : QStringLiteral(" ") + phrase) }));
}

void UpdateTransfer::followRedirect(const QUrl &location)
{
    // A relative location is resolved against the current hop, not the first address: from
    // "/x/list", "new" leads to "/x/new".
    const QUrl target = url_.resolved(location);
    // Judged by the first address, so a transfer that began on loopback http may move to https and
    // back again.
    const bool fromSecure
        = firstUrl_.scheme().compare(QLatin1String("https"), Qt::CaseInsensitive) == 0;
    const bool toSecure = target.scheme().compare(QLatin1String("https"), Qt::CaseInsensitive) == 0;
    // The first address's rule holds for every hop: an https transfer stays https throughout.
    if (!UpdateNetwork::isAllowed(target) || (fromSecure && !toSecure)) {
        qWarning().noquote() << "Refused the update redirect to"
                             << target.toString(QUrl::RemoveUserInfo);
        fail(localized("UpdateAddressRefused"));
        return;
    }
    if (visited_.contains(target.adjusted(QUrl::NormalizePathSegments).toString())) {
        fail(localized("UpdateRedirectLoop"));
        return;
    }
    // visited_ also holds the first address, so its size is one more than the redirects followed.
    // Were the limit 5, six entries would mean five redirects done, and the next is refused.
    if (visited_.size() > MaxRedirects) {
        fail(localizedFormat("UpdateTooManyRedirects", { MaxRedirects }));
        return;
    }
    // Released before startHop() overwrites reply_. Deletion is deferred because this runs inside
    // that reply's finished() signal; it needs no abort, as it has ended.
    if (QNetworkReply *done = reply_.data()) {
        reply_.clear();
        done->disconnect(this);
        done->deleteLater();
    }
    startHop(target);
}

void UpdateTransfer::checkRate()
{
    const qint64 inWindow = received_ - receivedAtWindowStart_;
    receivedAtWindowStart_ = received_;
    // Both sides are scaled by 1000 instead of dividing, so nothing is rounded away. At 1024 bytes
    // per second over 60,000 ms a window needs at least 61,440 bytes; exactly that many passes.
    // Time spent connecting or following redirects counts as well.
    if (inWindow * 1000 < bounds_.minimumRate * bounds_.rateWindowMilliseconds)
        fail(localizedFormat("UpdateTooSlow", { bounds_.minimumRate }));
}

void UpdateTransfer::fail(const QString &reason)
{
    // The first failure wins; a later one neither replaces the reason nor announces the end again.
    if (finished_)
        return;
    error_ = reason.isEmpty() ? localized("UpdateNetworkFailed") : reason;
    qInfo().noquote() << "The update download" << url_.toString(QUrl::RemoveUserInfo)
                      << "ended:" << error_;
    end();
}

void UpdateTransfer::end()
{
    // Set before anything is torn down, as the reply's handlers and fail() test it to stay out of
    // a transfer that has ended.
    finished_ = true;
    abort();
    // Announced from the event loop, so a receiver may delete this object in its slot.
    QMetaObject::invokeMethod(
        this,
        [this] {
            announcing_ = true;
            emit finished();
            announcing_ = false; // still here: a deleter inside the signal deletes later
        },
        Qt::QueuedConnection);
}

void UpdateTransferDeleter::operator()(UpdateTransfer *transfer) const
{
    // Expects a transfer that exists. Disconnecting keeps receivers from hearing of it again.
    // Inside finished() the object must outlive the signal, because the announcing code still
    // writes announcing_ afterwards, so deletion then waits for the event loop. Otherwise it is
    // immediate, and an announcement still queued is dropped with the object.
    transfer->abort();
    transfer->disconnect();
    if (transfer->announcing_)
        transfer->deleteLater();
    else
        delete transfer;
}

} // namespace jurnith
