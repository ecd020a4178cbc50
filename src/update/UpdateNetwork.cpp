// Update requests.
#include "UpdateNetwork.h"

#include "platform/UserDefaults.h"

#include <QDebug>
#include <QHostAddress>

namespace jurnith::UpdateNetwork {

namespace {
constexpr int DefaultTimeoutSeconds = 60;
constexpr int DefaultListDeadlineSeconds = 60;
constexpr qint64 DefaultArchiveMaxBytes = qint64(4) * 1024 * 1024 * 1024;
constexpr qint64 DefaultMinimumRate = 1024;
constexpr int DefaultRateWindowSeconds = 60;

// A positive whole-second setting within [1, limit], else its default.
int seconds(const char *key, int fallback, int limit)
{
    // A value above the limit is cut down to it rather than replaced by the fallback: with a limit
    // of 3600, a setting of 5000 gives 3600, while 0 or -5 gives the fallback.
    const int value = UserDefaults().integer(QString::fromLatin1(key));
    return value > 0 ? qMin(value, limit) : fallback;
}
} // namespace

bool isAllowed(const QUrl &url)
{
    if (!url.isValid() || url.host().isEmpty())
        return false;
    const QString scheme = url.scheme().toLower();
    if (scheme == QLatin1String("https"))
        return true;
    if (scheme != QLatin1String("http"))
        return false;
    const QString host = url.host().toLower();
    if (host == QLatin1String("localhost"))
        return true;
    const QHostAddress address(host);
    return !address.isNull() && address.isLoopback();
}

std::optional<QNetworkRequest> request(const QUrl &url)
{
    if (!isAllowed(url)) {
        qWarning().noquote() << "Refused the update address" << url.toString(QUrl::RemoveUserInfo);
        return std::nullopt;
    }
    QNetworkRequest request(url);
    // No redirect is followed on its own: UpdateTransfer follows them hop by hop, each checked
    // against this address's rule.
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute,
                         QNetworkRequest::ManualRedirectPolicy);
    // This timeout runs while no bytes move, so it ends a stalled transfer but puts no bound on
    // the total time of a slow one.
    request.setTransferTimeout(transferTimeoutMilliseconds());
    return request;
}

QString baseURL()
{
    return UserDefaults().string(QStringLiteral("BaseURL"));
}

QUrl address(const QString &base, const QString &path)
{
    // The texts are simply joined, with no slash put between them, so one of the two must bring
    // it. Strict parsing turns a malformed result into an invalid address, which isAllowed() then
    // refuses.
    return QUrl(base + path, QUrl::StrictMode);
}

int transferTimeoutMilliseconds()
{
    const int seconds = UserDefaults().integer(QStringLiteral("UpdateTimeout"));
    // The clamp comes before the multiplication, so the result is at most 3,600,000 and fits an
    // int.
    return int(qBound(1, seconds > 0 ? seconds : DefaultTimeoutSeconds, 3600) * 1000);
}

} // namespace jurnith::UpdateNetwork

namespace jurnith::UpdateNetwork {

int listDeadlineMilliseconds()
{
    return seconds("UpdateListDeadline", DefaultListDeadlineSeconds, 3600) * 1000;
}

qint64 archiveMaxBytes()
{
    const qint64 value = UserDefaults().integer64(QStringLiteral("UpdateArchiveMaxBytes"));
    return value > 0 ? value : DefaultArchiveMaxBytes;
}

qint64 minimumRate()
{
    // Zero is a meaningful setting here, as UpdateTransfer then starts no rate timer; -1 therefore
    // stands for an unset value and selects the default.
    const qint64 value = UserDefaults().integer64(QStringLiteral("UpdateMinimumRate"), -1);
    return value >= 0 ? value : DefaultMinimumRate;
}

int minimumRateWindowMilliseconds()
{
    return seconds("UpdateMinimumRateSeconds", DefaultRateWindowSeconds, 3600) * 1000;
}

} // namespace jurnith::UpdateNetwork
