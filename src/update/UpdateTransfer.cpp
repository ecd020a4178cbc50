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

} // namespace

UpdateTransfer::Bounds UpdateTransfer::listBounds()
{
    Bounds bounds;
    bounds.maxBytes = ListMaxBytes;
    bounds.deadlineMilliseconds = UpdateNetwork::listDeadlineMilliseconds();
    return bounds;
}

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
    , url_(request.url())
{
    QNetworkRequest bounded(request);
    // Every redirect is checked here before it is followed.
    bounded.setAttribute(QNetworkRequest::RedirectPolicyAttribute,
                         QNetworkRequest::UserVerifiedRedirectPolicy);
    QNetworkReply *reply = network.get(bounded);
    reply_ = reply;
    reply->setReadBufferSize(ReadBufferSize);
    connect(reply, &QNetworkReply::metaDataChanged, this, &UpdateTransfer::onMetaData);
    connect(reply, &QNetworkReply::readyRead, this, &UpdateTransfer::onReadyRead);
    connect(reply, &QNetworkReply::redirected, this, &UpdateTransfer::onRedirected);
    connect(reply, &QNetworkReply::finished, this, &UpdateTransfer::onFinished);
    if (bounds_.deadlineMilliseconds > 0) {
        deadline_.setSingleShot(true);
        connect(&deadline_, &QTimer::timeout, this, [this] {
            fail(localizedFormat("UpdateDeadlinePassed", { bounds_.deadlineMilliseconds / 1000 }));
        });
        deadline_.start(bounds_.deadlineMilliseconds);
    }
    if (bounds_.minimumRate > 0 && bounds_.rateWindowMilliseconds > 0) {
        connect(&rate_, &QTimer::timeout, this, &UpdateTransfer::checkRate);
        rate_.start(bounds_.rateWindowMilliseconds);
    }
}

UpdateTransfer::~UpdateTransfer()
{
    abort();
}

void UpdateTransfer::abort()
{
    deadline_.stop();
    rate_.stop();
    if (QNetworkReply *reply = reply_.data()) {
        reply_.clear();
        reply->disconnect(this);
        reply->abort();
        reply->deleteLater();
    }
}

void UpdateTransfer::onMetaData()
{
    if (!reply_)
        return;
    const QVariant length = reply_->header(QNetworkRequest::ContentLengthHeader);
    bool known = false;
    const qint64 value = length.toLongLong(&known);
    expected_ = known && value >= 0 ? value : -1;
    if (expected_ > bounds_.maxBytes)
        fail(localizedFormat("UpdateTooLarge", { bounds_.maxBytes }));
}

void UpdateTransfer::onReadyRead()
{
    std::array<char, 64 * 1024> chunk {};
    while (reply_ && !finished_) {
        const qint64 count = reply_->read(chunk.data(), qint64(chunk.size()));
        if (count <= 0)
            break;
        if (received_ + count > bounds_.maxBytes) {
            fail(localizedFormat("UpdateTooLarge", { bounds_.maxBytes }));
            return;
        }
        if (sink_) {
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
        received_ += count;
    }
    if (!finished_)
        emit progressed(received_, expected_);
}

void UpdateTransfer::onRedirected(const QUrl &target)
{
    if (!reply_)
        return;
    const bool fromSecure = url_.scheme().compare(QLatin1String("https"), Qt::CaseInsensitive) == 0;
    const bool toSecure = target.scheme().compare(QLatin1String("https"), Qt::CaseInsensitive) == 0;
    if (!UpdateNetwork::isAllowed(target) || (fromSecure && !toSecure)) {
        qWarning().noquote() << "Refused the update redirect to"
                             << target.toString(QUrl::RemoveUserInfo);
        fail(localized("UpdateAddressRefused"));
        return;
    }
    url_ = target;
    emit reply_->redirectAllowed();
}

void UpdateTransfer::onFinished()
{
    if (!reply_ || finished_)
        return;
    onReadyRead();
    if (finished_)
        return;
    if (reply_->error() != QNetworkReply::NoError) {
        fail(reply_->errorString());
        return;
    }
    const int status = reply_->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    if (status >= 300) {
        fail(reply_->errorString().isEmpty() ? QString::number(status) : reply_->errorString());
        return;
    }
    end();
}

void UpdateTransfer::checkRate()
{
    const qint64 inWindow = received_ - receivedAtWindowStart_;
    receivedAtWindowStart_ = received_;
    if (inWindow * 1000 < bounds_.minimumRate * bounds_.rateWindowMilliseconds)
        fail(localizedFormat("UpdateTooSlow", { bounds_.minimumRate }));
}

void UpdateTransfer::fail(const QString &reason)
{
    if (finished_)
        return;
    error_ = reason.isEmpty() ? localized("UpdateNetworkFailed") : reason;
    qInfo().noquote() << "The update download" << url_.toString(QUrl::RemoveUserInfo)
                      << "ended:" << error_;
    end();
}

void UpdateTransfer::end()
{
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
    transfer->abort();
    transfer->disconnect();
    if (transfer->announcing_)
        transfer->deleteLater();
    else
        delete transfer;
}

} // namespace jurnith
