// The daily update check.
#include "KXLawUpdateCheck.h"

#include "PropertyList.h"
#include "UpdateNetwork.h"
#include "UpdateTools.h"
#include "UpdateTransfer.h"
#include "platform/Localized.h"
#include "platform/UserDefaults.h"

#include <QDebug>

#include <utility>

namespace jurnith {

namespace {

// Asks the update server for two property lists at once and turns each answer into a question to
// the user. checkUpdate decides whether to run and sends the requests, finished parses each reply
// as it arrives, and the two evaluate methods compare a list with the stored date code or the
// running version. The replies may come in either order and are handled apart, so one can fail
// while the other still leads to a question. The user defaults carry the last checked day and the
// last date code asked about from one run to the next.
const QString CheckDateKey = QStringLiteral("CheckDate");
const QString HoreCheckDateKey = QStringLiteral("horeCheckDate");

// "CheckDate" is written with the offset from UTC it was taken in; it is read back as local
// time of the machine's current time zone, so "once a day" follows the calendar where the
// machine is now.
QString describe(const QDateTime &time)
{
    // In this format a plain local time is written without any offset, so the same moment is first
    // given a fixed one, which then ends the text, for example as +09:00.
    return time.toOffsetFromUtc(time.offsetFromUtc()).toString(Qt::ISODateWithMs);
}

} // namespace

KXLawUpdateCheck::KXLawUpdateCheck(Hooks hooks, QObject *parent)
    : QObject(parent)
    , hooks_(std::move(hooks))
{
}

KXLawUpdateCheck::~KXLawUpdateCheck() = default;

UpdateTransferPtr KXLawUpdateCheck::get(const QUrl &url)
{
    const std::optional<QNetworkRequest> request = UpdateNetwork::request(url);
    if (!request)
        return nullptr;
    // A list is read into memory only up to its cap, and must arrive within its deadline.
    return UpdateTransfer::start(network_, *request, UpdateTransfer::listBounds());
}

bool KXLawUpdateCheck::checkUpdate(bool flagStartup)
{
    const QString base = UpdateNetwork::baseURL();
    if (base.isEmpty()) {
        if (!std::exchange(toldNoBase_, true))
            qInfo().noquote() << "No update server is set (the setting BaseURL): no update check";
        // Asked from the menu, the check answers as it does when nothing is newer.
        if (!flagStartup)
            hooks_.alert(localized("Check Update Title"), localized("UpdateNoServer"),
                         { QStringLiteral("OK") });
        return false;
    }
    const QDateTime now = hooks_.now();
    UserDefaults defaults;
    const QDateTime last
        = QDateTime::fromString(defaults.string(CheckDateKey), Qt::ISODateWithMs).toLocalTime();
    if (flagStartup && last.isValid() && last.date() == now.toLocalTime().date())
        return false;

    // A newer check replaces the older one: answers still on their way are dropped.
    horeSession_ = get(UpdateNetwork::address(base, PathLawUpdater));
    browserSession_ = get(UpdateNetwork::address(base, PathLawBrowserUpdater));
    UpdateTransfer *hore = horeSession_.get();
    UpdateTransfer *browser = browserSession_.get();
    for (auto [transfer, list] :
         { std::pair { hore, List::LawData }, std::pair { browser, List::Browser } }) {
        if (transfer)
            connect(transfer, &UpdateTransfer::finished, this,
                    [this, transfer, list, flagStartup] { finished(transfer, list, flagStartup); });
    }
    // The day counts as checked from the start: a failed check is not repeated that day.
    defaults.setString(CheckDateKey, describe(now));
    defaults.synchronize();
    return hore || browser;
}

void KXLawUpdateCheck::finished(UpdateTransfer *transfer, List list, bool flagStartup)
{
    // Network failures stay silent: the log has them.
    if (!transfer->succeeded()) {
        qWarning().noquote() << "connection:didFailWithError:" << transfer->errorString();
        emit listEvaluated();
        return;
    }
    QString error;
    const std::optional<QVariant> value = PropertyList::parse(transfer->body(), &error);
    if (!value) {
        qInfo().noquote() << "The update list" << transfer->url().path()
                          << "was not read:" << error;
    } else if (list == List::LawData) {
        evaluateLawList(*value);
    } else {
        evaluateBrowserList(*value, flagStartup);
    }
    emit listEvaluated();
}

void KXLawUpdateCheck::evaluateLawList(const QVariant &list)
{
    // Anything but an array whose first entry is a dictionary with a text "date code" is no
    // law-data list: nothing is asked and nothing stored.
    if (list.typeId() != QMetaType::QVariantList)
        return;
    const QVariantList entries = list.toList();
    if (entries.isEmpty() || entries.first().typeId() != QMetaType::QVariantMap)
        return;
    const QVariant code = entries.first().toMap().value(QStringLiteral("date code"));
    if (code.typeId() != QMetaType::QString)
        return;
    const QString dateCode = code.toString();
    UserDefaults defaults;
    // Codes are compared as text: with "B2" stored, "B3" asks and "B2" or "B1" does not. With
    // nothing stored, the question is asked whatever the code.
    if (defaults.contains(HoreCheckDateKey)
        && !(QString::compare(dateCode, defaults.string(HoreCheckDateKey)) > 0))
        return;
    const int answer = hooks_.alert(localized("Hore Update Title"),
                                    localizedFormat("%@", { localized("Hore Update Body") }),
                                    { localized("Do operate"), localized("Not operate") });
    // Stored for either answer, so a declined list is not offered again until a later code
    // appears.
    defaults.setString(HoreCheckDateKey, dateCode);
    defaults.synchronize();
    if (answer == 0 && hooks_.showLawDataUpdate)
        hooks_.showLawDataUpdate();
}

void KXLawUpdateCheck::evaluateBrowserList(const QVariant &list, bool flagStartup)
{
    if (list.typeId() != QMetaType::QVariantMap)
        return;
    const QVariantMap info = list.toMap();
    const QVariant browser = info.value(QStringLiteral("Browser"));
    if (browser.typeId() != QMetaType::QVariantMap)
        return;
    const QVariant version = browser.toMap().value(QStringLiteral("Version"));
    if (version.typeId() != QMetaType::QString)
        return;
    const bool newer = UpdateTools::weightNumber(version.toString())
        > UpdateTools::weightNumber(hooks_.runningVersion);
    // A start-up check ends here without a word; a check from the menu gets a message, also when
    // an update window already exists.
    if (!newer || hooks_.hasUpdateWindow()) {
        if (!flagStartup)
            hooks_.alert(localized("Check Update Title"), localized("Check Update Body"),
                         { QStringLiteral("OK") });
        return;
    }
    hooks_.makeUpdateWindow(info);
    // The application's own web page, when the translation names one.
    const QUrl page(localized("BrowserUpdate"));
    // A text without the https scheme, such as the bare word BrowserUpdate, ends the method before
    // the question is asked.
    if (!UpdateNetwork::isAllowed(page) || page.scheme() != QLatin1String("https"))
        return;
    if (hooks_.alert(localized("Browser Update Title"), localized("Browser Update Body"),
                     { localized("Do operate"), localized("Not operate") })
        == 0)
        hooks_.openUrl(page);
}

} // namespace jurnith
