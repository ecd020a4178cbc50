// JurnithUpInstaller: the update launcher. Unpacked with the browser's package beside it, it hands
// that package to the desktop's installer and quits.
#include "JurnithUpAppDelegate.h"

#include <QApplication>
#include <QDesktopServices>
#include <QLocale>
#include <QMessageBox>
#include <QTimer>
#include <QUrl>

// Starts a Qt application, gives the delegate the real folder, opener and alert box, and runs the
// delegate's work once from inside the event loop, which its terminate signal then ends.
int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    jurnith::installLauncherTranslation(app, QLocale().uiLanguages());

    jurnith::JurnithUpAppDelegate delegate(
        QCoreApplication::applicationDirPath(),
        [](const QString &path) { return QDesktopServices::openUrl(QUrl::fromLocalFile(path)); },
        [](const QString &message, const QString &text, const QString &button) {
            QMessageBox box(QMessageBox::Warning, message, message);
            box.setInformativeText(text);
            box.addButton(button, QMessageBox::AcceptRole);
            box.exec();
        });
    // Queued, so the event loop delivers the quit after the emitting method has returned.
    QObject::connect(&delegate, &jurnith::JurnithUpAppDelegate::terminateRequested, &app,
                     &QCoreApplication::quit, Qt::QueuedConnection);
    // A zero timer fires only once exec() is running; a quit() called before that would have no
    // effect.
    QTimer::singleShot(0, &delegate, &jurnith::JurnithUpAppDelegate::applicationDidFinishLaunching);
    return app.exec();
}
