// The one place update requests are made: secure addresses only, checked certificates, a transfer
// timeout, and no redirect followed but through UpdateTransfer's checks.
#pragma once

#include <QNetworkRequest>
#include <QString>
#include <QUrl>

#include <optional>

namespace jurnith {

namespace UpdateNetwork {

// Whether an address may be fetched: https, or plain http to this machine's loopback only.
bool isAllowed(const QUrl &url);
// The request for an address, or nothing (and a log line) when it is not allowed.
std::optional<QNetworkRequest> request(const QUrl &url);
// The maker's server: the setting "BaseURL" (unset by default, and then no check is made).
QString baseURL();
// The setting's address joined with a path, "%@%@".
QUrl address(const QString &base, const QString &path);

// A transfer that stalls longer than this is ended (the setting "UpdateTimeout", seconds).
int transferTimeoutMilliseconds();
// A list must have arrived whole within this (the setting "UpdateListDeadline", seconds; 60).
int listDeadlineMilliseconds();
// The largest archive downloaded (the setting "UpdateArchiveMaxBytes"; 4 GiB).
qint64 archiveMaxBytes();
// An archive that arrives slower than this is ended (the setting "UpdateMinimumRate", bytes per
// second; 1024), measured over windows of "UpdateMinimumRateSeconds" (60).
qint64 minimumRate();
int minimumRateWindowMilliseconds();

} // namespace UpdateNetwork

} // namespace jurnith
