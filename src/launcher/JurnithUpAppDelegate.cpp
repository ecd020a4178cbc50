// The update launcher's delegate.
#include "JurnithUpAppDelegate.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

#include <QTranslator>

#include <memory>
#include <utility>

namespace jurnith {

// Hands the one package in a folder to the desktop's installer and then asks the application to
// quit. The caller supplies the folder and the functions that open a file and show an alert, so
// the delegate itself contains no desktop calls. Translations have to be installed before
// launching finishes, because the alerts take their texts through launcherText.
JurnithUpAppDelegate::JurnithUpAppDelegate(QString bundleFolder, Opener opener,
                                           AlertPresenter alert, QObject *parent)
    : QObject(parent)
    , bundleFolder_(std::move(bundleFolder))
    , opener_(std::move(opener))
    , alert_(std::move(alert))
{
}

QMainWindow *JurnithUpAppDelegate::window() const
{
    return window_;
}

void JurnithUpAppDelegate::setWindow(QMainWindow *window)
{
    window_ = window;
}

QString JurnithUpAppDelegate::packagePath(const QString &bundleFolder)
{
    // An empty path would make QDir search the current directory.
    if (bundleFolder.isEmpty())
        return {};
    const QFileInfoList packages
        = QDir(bundleFolder)
              .entryInfoList({ QStringLiteral("*.deb") }, QDir::Files | QDir::Readable);
    // With no package or with several there is no clear choice, so the path stays empty and the
    // caller shows an alert.
    if (packages.size() != 1)
        return {};
    return packages.first().absoluteFilePath();
}

bool JurnithUpAppDelegate::applicationDidFinishLaunching()
{
    const QString package = packagePath(bundleFolder_);
    bool opened = false;
    if (package.isEmpty()) {
        alert_(launcherText("Alert Header"), launcherText("Alert Contents"),
               launcherText("Alert Close"));
    } else if (!(opened = opener_ && opener_(package))) {
        // The desktop had no installer for it: say so rather than quit without a word.
        alert_(launcherText("Alert Header"), launcherText("Alert OpenFailed"),
               launcherText("Alert Close"));
    }
    // Sent on success and after either alert, so the launcher does not stay running.
    emit terminateRequested();
    return opened;
}

QString launcherText(const char *key)
{
    // qtTrId returns the id itself when no translation is found, so a missing text appears as its
    // key.
    const QString value = qtTrId(key);
    return value.isEmpty() ? QString::fromUtf8(key) : value;
}

QString installLauncherTranslation(QCoreApplication &app, const QStringList &uiLanguages)
{
    // Only the first language counts: "en-US" gives en, while "de" or an empty list gives ja.
    const QString language = uiLanguages.value(0).startsWith(QLatin1String("en"))
        ? QStringLiteral("en")
        : QStringLiteral("ja");
    auto translator = std::make_unique<QTranslator>(&app);
    if (!translator->load(QStringLiteral(":/i18n/JurnithUpInstaller_%1.qm").arg(language)))
        return {};
    app.installTranslator(translator.release()); // owned by the application object
    return language;
}

} // namespace jurnith
