// JurnithBrowser: the law library browser.
#include "app/KXLawAppController.h"
#include "platform/AppFolders.h"
#include "platform/AppVersion.h"
#include "platform/InstanceLock.h"
#include "platform/Localized.h"
#include "platform/QuitSignals.h"
#include "platform/SingleInstance.h"

#include <QApplication>
#include <QDBusConnection>
#include <QLocale>
#include <QMessageBox>

#include <unistd.h>

namespace {

// A start from the desktop has no terminal to read: where a screen shows windows, the message
// comes in one as well. Platforms that draw nowhere (offscreen, minimal) get the line only.
void tellAlreadyRunning(const QString &lockPath)
{
    const QString message = jurnith::localizedFormat("AlreadyRunning %@", { lockPath });
    qWarning().noquote() << message;
    const QString platform = QGuiApplication::platformName();
    if (platform == QLatin1String("offscreen") || platform == QLatin1String("minimal"))
        return;
    QMessageBox::warning(nullptr, jurnith::localized("AlreadyRunningTitle"), message);
}

} // namespace

int main(int argc, char *argv[])
{
    // The web engine's sandbox refuses to start as root; nobody else runs without it.
    if (geteuid() == 0)
        qputenv("QTWEBENGINE_DISABLE_SANDBOX", "1");
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    QCoreApplication::setOrganizationName(QStringLiteral("Kestrion"));
    QCoreApplication::setApplicationName(QStringLiteral("JurnithBrowser"));
    QCoreApplication::setApplicationVersion(QString::fromLatin1(jurnith::ApplicationVersion));
    QGuiApplication::setDesktopFileName(QString::fromLatin1(jurnith::DesktopFileName));
    QApplication app(argc, argv);
    const QString language = jurnith::installTranslations(app, QLocale().uiLanguages());
    jurnith::installQtTranslations(app, language);

    // Before anything touches the cache folder or the user database: a running instance keeps
    // them, and only shows its window.
    jurnith::SingleInstance instance(jurnith::AppFolders::makerPrefix(),
                                     QDBusConnection::sessionBus());
    switch (instance.claim()) {
    case jurnith::SingleInstance::Claim::HandedOver:
        return 0;
    case jurnith::SingleInstance::Claim::Failed:
        qWarning().noquote() << "Another instance owns"
                             << jurnith::SingleInstance::serviceName(
                                    jurnith::AppFolders::makerPrefix())
                             << "and does not answer";
        return 1;
    case jurnith::SingleInstance::Claim::NoBus:
    case jurnith::SingleInstance::Claim::Primary:
        break;
    }
    // The lock holds the rule where no bus does: a browser started without one, or on another.
    jurnith::InstanceLock lock(jurnith::InstanceLock::defaultPath());
    switch (lock.acquire()) {
    case jurnith::InstanceLock::Result::Acquired:
        break;
    case jurnith::InstanceLock::Result::HeldElsewhere:
        tellAlreadyRunning(lock.path());
        return 1;
    case jurnith::InstanceLock::Result::Failed:
        qWarning().noquote() << "The lock" << lock.path()
                             << "cannot be made: running without the single-instance rule";
        break;
    }

    jurnith::KXLawAppController controller;
    QObject::connect(&instance, &jurnith::SingleInstance::showWindowRequested, &controller,
                     &jurnith::KXLawAppController::showMainWindow);
    QObject::connect(&app, &QCoreApplication::aboutToQuit, &controller,
                     &jurnith::KXLawAppController::applicationShouldTerminate);
    // A logout or kill quits as the menu does: the windows save their state first.
    jurnith::QuitSignals quitSignals;
    QObject::connect(&quitSignals, &jurnith::QuitSignals::quitRequested, &controller,
                     &jurnith::KXLawAppController::terminate);
    controller.applicationWillFinishLaunching();
    controller.newDocument();
    controller.applicationDidFinishLaunching();
    controller.showQuickGuideAtStartup();
    return app.exec();
}
