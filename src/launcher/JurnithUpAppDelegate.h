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
    // Opens a file in the application the desktop gives it; answers whether it could be handed
    // over. Shows one alert (message, informative text, the one button's title).
    using Opener = std::function<bool(const QString &path)>;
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

    // Opens the package, or shows the alert; then asks the application to quit. Answers whether
    // the package was handed to the installer.
    bool applicationDidFinishLaunching();

signals:
    void terminateRequested();

private:
    QString bundleFolder_;
    Opener opener_;
    AlertPresenter alert_;
    QPointer<QMainWindow> window_;
};

// The launcher's texts by key, from its own translations (the key when there is none).
QString launcherText(const char *key);
// Installs the launcher's translation for the user-interface languages: English for a desktop
// whose first language is English, else Japanese, as the browser chooses. Answers the language.
QString installLauncherTranslation(QCoreApplication &app, const QStringList &uiLanguages);

} // namespace jurnith
