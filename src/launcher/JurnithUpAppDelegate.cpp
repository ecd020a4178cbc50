// The update launcher's delegate.
#include "JurnithUpAppDelegate.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QProcess>

#include <QTranslator>

#include <memory>
#include <utility>

namespace jurnith {

// The alert must be callable, since it is called untested; an empty opener is allowed and leads to
// the alert at launch.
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
    // Exactly one readable package is accepted; with none or two there is no telling which to
    // open, and the result is empty.
    if (packages.size() != 1)
        return {};
    return packages.first().absoluteFilePath();
}

// Each path shows its alert, if any, before it asks for termination. With an opener the request
// waits for its answer, which may come after this method has returned.
void JurnithUpAppDelegate::applicationDidFinishLaunching()
{
    const QString package = packagePath(bundleFolder_);
    opened_ = false;
    if (package.isEmpty() || !opener_) {
        alert_(launcherText("Alert Header"), launcherText("Alert Contents"),
               launcherText("Alert Close"));
        emit terminateRequested();
        return;
    }
    // The answer may arrive when the delegate is already gone; the guarded pointer then turns it
    // into nothing.
    QPointer<JurnithUpAppDelegate> self(this);
    opener_(package, [self](bool opened) {
        if (!self)
            return;
        self->opened_ = opened;
        // The desktop had no installer for it, or the opener failed: say so rather than quit
        // without a word.
        if (!opened)
            self->alert_(launcherText("Alert Header"), launcherText("Alert OpenFailed"),
                         launcherText("Alert Close"));
        emit self->terminateRequested();
    });
}

// Starts the program and returns at once; done is called at most once, and not at all if the
// context is destroyed first, which also deletes the process.
void openWithProgram(const QString &program, const QString &path, QObject *context,
                     std::function<void(bool)> done)
{
    auto *process = new QProcess(context); // deleted once it has answered
    // Both connections hold copies of the lambda, so the callback is shared between them; the
    // exchange empties it, and a second signal finds nothing to call.
    auto answer = std::make_shared<std::function<void(bool)>>(std::move(done));
    const auto finish = [process, answer](bool opened) {
        if (auto callback = std::exchange(*answer, nullptr))
            callback(opened);
        process->deleteLater();
    };
    QObject::connect(process, &QProcess::finished, context,
                     [finish](int code, QProcess::ExitStatus status) {
                         // A crash or a non-zero exit code, say 3, counts as not opened.
                         finish(status == QProcess::NormalExit && code == 0);
                     });
    QObject::connect(process, &QProcess::errorOccurred, context,
                     [finish](QProcess::ProcessError error) {
                         // Only a failed start is answered here, because finished never follows
                         // it; a crash does emit finished and is answered there.
                         if (error == QProcess::FailedToStart)
                             finish(false);
                     });
    process->setProcessChannelMode(QProcess::ForwardedChannels);
    process->start(program, { path });
}

QString launcherText(const char *key)
{
    // qtTrId returns the id itself when there is no translation, so the test catches only an empty
    // text.
    const QString value = qtTrId(key);
    return value.isEmpty() ? QString::fromUtf8(key) : value;
}

QString installLauncherTranslation(QCoreApplication &app, const QStringList &uiLanguages)
{
    // Only the first language counts: "en-GB" selects English, while "fr" or an empty list selects
    // Japanese.
    const QString language = uiLanguages.value(0).startsWith(QLatin1String("en"))
        ? QStringLiteral("en")
        : QStringLiteral("ja");
    auto translator = std::make_unique<QTranslator>(&app);
    // On a failed load the translator is deleted and the empty result tells the caller that none
    // was installed.
    if (!translator->load(QStringLiteral(":/i18n/JurnithUpInstaller_%1.qm").arg(language)))
        return {};
    app.installTranslator(translator.release()); // owned by the application object
    return language;
}

} // namespace jurnith
