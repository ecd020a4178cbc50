// KXLawElectronicDictionaryController: hands a selected text to the dictionary application.
#include "KXLawElectronicDictionaryController.h"

#include "platform/AppFolders.h"
#include "platform/Localized.h"

#include <QCoreApplication>
#include <QDBusConnectionInterface>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QDBusServiceWatcher>
#include <QDebug>
#include <QPointer>
#include <QProcess>

namespace jurnith {

namespace {

// Passes a text to another application over D-Bus, starting that application first when it is not
// on the bus. reference stores the text in catchString_ and asks the bus, without blocking,
// whether the name has an owner. answered then posts at once, or starts the application and the
// limit timer. When the name appears, nameAppeared trades the limit for a short settle delay,
// after which sendWaiting posts. An empty catchString_ means that nothing is left to send, and the
// steps after the first check it.
const QString Dictionary = QStringLiteral("GlossenBrowser");

// The started process is detached, so it lives on when the viewer quits. An empty name counts as a
// failed start.
bool launchDetached(const QString &application)
{
    return !application.isEmpty() && QProcess::startDetached(application, {});
}

} // namespace

KXLawElectronicDictionaryController::KXLawElectronicDictionaryController(const QString &makerPrefix,
                                                                         QDBusConnection connection,
                                                                         QObject *parent)
    : QObject(parent)
    , center_(makerPrefix, connection)
    , connection_(connection)
    , serviceName_(serviceName(makerPrefix))
    , launcher_(launchDetached)
{
    // One watch for the life of the hand-off: the name appearing releases the waiting text.
    watcher_ = new QDBusServiceWatcher(serviceName_, connection_,
                                       QDBusServiceWatcher::WatchForRegistration, this);
    connect(watcher_, &QDBusServiceWatcher::serviceRegistered, this,
            &KXLawElectronicDictionaryController::nameAppeared);
    limitTimer_.setSingleShot(true);
    connect(&limitTimer_, &QTimer::timeout, this,
            &KXLawElectronicDictionaryController::dropWaiting);
    settleTimer_.setSingleShot(true);
    connect(&settleTimer_, &QTimer::timeout, this,
            &KXLawElectronicDictionaryController::sendWaiting);
}

KXLawElectronicDictionaryController &KXLawElectronicDictionaryController::shared()
{
    // Made with the application as parent, so its timers go before the application does.
    static QPointer<KXLawElectronicDictionaryController> instance;
    // The QPointer turns null once the application has deleted the instance, so the pointer tested
    // here cannot dangle.
    if (!instance)
        instance = new KXLawElectronicDictionaryController(
            AppFolders::makerPrefix(), QDBusConnection::sessionBus(), QCoreApplication::instance());
    return *instance;
}

QString KXLawElectronicDictionaryController::serviceName(const QString &makerPrefix)
{
    return DistributedNotificationCenter::interfaceName(makerPrefix, Dictionary);
}

void KXLawElectronicDictionaryController::reference(const QString &text)
{
    // The text waits from the start, so a name that appears before the answer still takes it.
    catchString_ = text;
    // With no bus there is nobody to ask, so the text takes the same path as for an absent
    // dictionary.
    if (!connection_.isConnected() || !connection_.interface()) {
        answered(text, false);
        return;
    }
    const QDBusPendingCall call
        = connection_.interface()->asyncCall(QStringLiteral("NameHasOwner"), serviceName_);
    auto *watcher = new QDBusPendingCallWatcher(call, this);
    // The text is captured by value to identify its own answer: if "B" replaces "A" before the
    // first reply, the answer for "A" finds "B" waiting and does nothing. An error reply counts as
    // not running.
    connect(watcher, &QDBusPendingCallWatcher::finished, this,
            [this, text](QDBusPendingCallWatcher *finished) {
                const QDBusPendingReply<bool> reply = *finished;
                finished->deleteLater();
                answered(text, reply.isValid() && reply.value());
            });
}

void KXLawElectronicDictionaryController::answered(const QString &text, bool running)
{
    // Sent or replaced meanwhile: nothing more to do for this text.
    if (catchString_ != text)
        return;
    if (running) {
        catchString_.reset();
        launched_ = false;
        limitTimer_.stop();
        settleTimer_.stop();
        send(text);
        return;
    }
    // The dictionary was started for a text that waits: a newer text takes its place and waits
    // for the same start, within the same limit.
    if (launched_)
        return;
    limitTimer_.start(waitLimit_);
    if (launcher_ && launcher_(localized("GlossenBrowser")))
        launched_ = true;
    else
        qWarning().noquote() << "The dictionary application could not be started; the text waits";
}

void KXLawElectronicDictionaryController::nameAppeared()
{
    if (!catchString_ || settleTimer_.isActive())
        return;
    // Without this stop, a name appearing 29800 ms into the default 30000 would lose its text: the
    // limit would fire 200 ms later, before the 500 ms settle delay ends.
    limitTimer_.stop();
    settleTimer_.start(settleDelay_);
}

void KXLawElectronicDictionaryController::sendWaiting()
{
    if (!catchString_)
        return;
    const QString text = *catchString_;
    catchString_.reset();
    launched_ = false;
    send(text);
}

void KXLawElectronicDictionaryController::send(const QString &text)
{
    // A failed post is not repeated, as both callers have already emptied catchString_.
    if (!center_.post(Dictionary, QStringLiteral("text"), text)) {
        qWarning().noquote() << "The text could not be sent to the dictionary application";
        return;
    }
    emit sent(text);
}

void KXLawElectronicDictionaryController::dropWaiting()
{
    catchString_.reset();
    launched_ = false;
    settleTimer_.stop();
}

} // namespace jurnith
