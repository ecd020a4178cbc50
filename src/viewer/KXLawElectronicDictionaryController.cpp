// KXLawElectronicDictionaryController: hands a text of a law page to the dictionary application.
#include "KXLawElectronicDictionaryController.h"

#include "platform/AppFolders.h"
#include "platform/DistributedNotificationCenter.h"
#include "platform/Localized.h"

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusServiceWatcher>
#include <QDebug>
#include <QProcess>
#include <QTimer>

#include <memory>

namespace jurnith {

namespace {

const QString Application = QStringLiteral("GlossenBrowser");
constexpr int SendDelay = 2000;

// The text waiting for the dictionary to come up, and the watch for it.
struct Waiting
{
    QString catchString;
    std::unique_ptr<QDBusServiceWatcher> watcher;
};

Waiting &waiting()
{
    static Waiting state;
    return state;
}

QString busName()
{
    return DistributedNotificationCenter::interfaceName(AppFolders::makerPrefix(), Application);
}

void send(const QString &text)
{
    DistributedNotificationCenter center(AppFolders::makerPrefix(), QDBusConnection::sessionBus());
    if (!center.post(Application, QStringLiteral("text"), text))
        qWarning().noquote() << "The text could not be sent to the dictionary";
}

} // namespace

bool KXLawElectronicDictionaryController::checkRunningApp()
{
    const QDBusConnectionInterface *bus = QDBusConnection::sessionBus().interface();
    return bus && bus->isServiceRegistered(busName()).value();
}

void KXLawElectronicDictionaryController::referenceGlossenBrowser(const QString &text)
{
    if (checkRunningApp()) {
        send(text);
        return;
    }
    Waiting &state = waiting();
    state.catchString = text;
    state.watcher = std::make_unique<QDBusServiceWatcher>(
        busName(), QDBusConnection::sessionBus(), QDBusServiceWatcher::WatchForRegistration);
    QObject::connect(state.watcher.get(), &QDBusServiceWatcher::serviceRegistered,
                     state.watcher.get(), [] {
                         // The dictionary takes a moment to listen after it took its name.
                         QTimer::singleShot(SendDelay, [] {
                             Waiting &current = waiting();
                             if (current.catchString.isNull())
                                 return;
                             send(current.catchString);
                             current.catchString = QString();
                         });
                         waiting().watcher.release()->deleteLater();
                     });
    // The localized name is the program to start; the text never goes on its command line.
    if (!QProcess::startDetached(localized("GlossenBrowser"), {}))
        qWarning().noquote()
            << QStringLiteral("%1 could not be started").arg(localized("GlossenBrowser"));
}

} // namespace jurnith
