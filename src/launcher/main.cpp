// JurnithUpInstaller: the update launcher. Unpacked with the browser's package beside it, it hands
// that package to the desktop's installer and quits.
#include "JurnithUpAppDelegate.h"

#include <QApplication>
#include <QLocale>
#include <QMessageBox>
#include <QTimer>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    jurnith::installLauncherTranslation(app, QLocale().uiLanguages());

    jurnith::JurnithUpAppDelegate delegate(
        QCoreApplication::applicationDirPath(),
        [&app](const QString &path, std::function<void(bool)> done) {
            // The opener's exit status says whether the package was handed over.
            jurnith::openWithProgram(QStringLiteral("xdg-open"), path, &app, std::move(done));
        },
        [](const QString &message, const QString &text, const QString &button) {
            QMessageBox box(QMessageBox::Warning, message, message);
            box.setInformativeText(text);
            box.addButton(button, QMessageBox::AcceptRole);
            box.exec();
        });
    QObject::connect(&delegate, &jurnith::JurnithUpAppDelegate::terminateRequested, &app,
                     &QCoreApplication::quit, Qt::QueuedConnection);
    QTimer::singleShot(0, &delegate, &jurnith::JurnithUpAppDelegate::applicationDidFinishLaunching);
    return app.exec();
}
