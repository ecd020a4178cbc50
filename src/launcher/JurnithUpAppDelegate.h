// The update launcher's whole work: hand the installer package beside it to the desktop's
// installer, or tell the user there is none, and quit.
#pragma once

#include <QMainWindow>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>

#include <functional>

class QCoreApplication;

namespace jurnith {

class JurnithUpAppDelegate : public QObject
{
    Q_OBJECT
public:
    // Opens a file in the application the desktop gives it and calls done with whether it could
    // be handed over (at once or later, from the event loop). Shows one alert (message,
    // informative text, the one button's title).
    using Opener = std::function<void(const QString &path, std::function<void(bool)> done)>;
    using AlertPresenter
        = std::function<void(const QString &message, const QString &text, const QString &button)>;

    // The folder the launcher was unpacked into (its own executable's folder), the desktop's
    // opener and a modal alert; tests replace them.
    JurnithUpAppDelegate(QString bundleFolder, Opener opener, AlertPresenter alert,
                         QObject *parent = nullptr);

    QMainWindow *window() const;
    void setWindow(QMainWindow *window);

    // The package the launcher carries: the one *.deb in its folder, or an empty text when there
    // is none or more than one (which of two to install cannot be guessed).
    static QString packagePath(const QString &bundleFolder);

    // Opens the package, or shows the alert; then asks the application to quit.
    void applicationDidFinishLaunching();
    // Whether the package was handed to the installer (once terminateRequested came).
    bool opened() const { return opened_; }

signals:
    void terminateRequested();

private:
    QString bundleFolder_;
    Opener opener_;
    AlertPresenter alert_;
    QPointer<QMainWindow> window_;
    bool opened_ = false;
};

// Opens path with the desktop's opener program (xdg-open) and calls done, from the event loop,
// with whether it exited normally with status 0. The process belongs to context.
void openWithProgram(const QString &program, const QString &path, QObject *context,
                     std::function<void(bool)> done);

// The launcher's texts by key, from its own translations (the key when there is none).
QString launcherText(const char *key);
// Installs the launcher's translation for the user-interface languages: English for a desktop
// whose first language is English, else Japanese, as the browser chooses. Answers the language.
QString installLauncherTranslation(QCoreApplication &app, const QStringList &uiLanguages);

} // namespace jurnith
