// Update requests.
#include "UpdateNetwork.h"

#include "platform/UserDefaults.h"

#include <QDebug>
#include <QHostAddress>

namespace jurnith::UpdateNetwork {

namespace {
constexpr int DefaultTimeoutSeconds = 60;
}

bool isAllowed(const QUrl &url)
{
    // A bare path has no host, so an unset BaseURL joined with "/list" is refused here.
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
        // The user info is cut so that a password in the address stays out of the log.
        qWarning().noquote() << "Refused the update address" << url.toString(QUrl::RemoveUserInfo);
        return std::nullopt;
    }
    QNetworkRequest request(url);
    // https stays https: a redirect to plain http is refused.
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute,
                         QNetworkRequest::NoLessSafeRedirectPolicy);
    request.setTransferTimeout(transferTimeoutMilliseconds());
    return request;
}

QString baseURL()
{
    return UserDefaults().string(QStringLiteral("BaseURL"));
}

QUrl address(const QString &base, const QString &path)
{
    // No slash is added between the two parts. Strict mode makes an address with an illegal
    // character, such as a space, invalid, and isAllowed then refuses it.
    return QUrl(base + path, QUrl::StrictMode);
}

int transferTimeoutMilliseconds()
{
    const int seconds = UserDefaults().integer(QStringLiteral("UpdateTimeout"));
    // Zero or a negative setting becomes 60 seconds, and 7200 is cut to 3600, giving 3600000 ms,
    // which fits an int.
    return int(qBound(1, seconds > 0 ? seconds : DefaultTimeoutSeconds, 3600) * 1000);
}

} // namespace jurnith::UpdateNetwork
