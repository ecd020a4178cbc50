// The application-update window: the description of a newer version, its download, the check of
// its signature, and the start of the update launcher it carries.
#pragma once

#include <QObject>
#include <QPointer>
#include <QString>
#include <QVariantMap>

#include <functional>
#include <memory>
#include <optional>
#include <thread>

class QFile;
class QLabel;
class QNetworkAccessManager;
class QProgressBar;
class QPushButton;
class QStackedWidget;
class QTemporaryDir;
class QTextBrowser;
class QWidget;

#include "UpdateTransfer.h"

namespace jurnith {


class KXLawUpdate : public QObject
{
    Q_OBJECT
public:
    // What the window needs of the application; tests replace the parts that leave the process.
    struct Hooks
    {
        // Starts the launcher found in the unpacked update; answers the started process's id, or
        // nothing when it did not start.
        std::function<std::optional<qint64>(const QString &launcher, const QString &folder)>
            startLauncher;
        // Ends the application once the launcher runs.
        std::function<void()> terminate;
        std::function<void(const QUrl &)> openUrl;
        // The folder private download folders are made in (the cache folder). The folder of an
        // update whose launcher was started is marked as in use by it, so the start-up emptying
        // of the cache keeps it until the launcher has ended.
        QString downloadParent;
        // Between the signature check and the unpacking (tests replace a file there).
        std::function<void()> verified;
    };

    // list: the whole application-version list ("Browser" and "LawDB"); isApp: an application
    // update (tab 0 first) or a law-data one (tab 3 first); myVer: the running version.
    KXLawUpdate(const QVariantMap &list, bool isApp, const QString &myVer, Hooks hooks,
                QObject *parent = nullptr);
    ~KXLawUpdate() override;

    QWidget *updateWindow() const;
    int currentTab() const;
    // The text the current tab shows.
    QString currentText() const;
    bool tab3OKVisible() const;
    QString downloadedPath() const { return dstPath_; }

    void tab1OKAction();
    void tab1NGAction();
    void tab2NGAction();
    void tab3OKAction();
    void tab3NGAction();
    void tab4OKAction();
    void tab4NGAction();
    void changeTabAtIndex(int index);

signals:
    // The download ended, well or not (tab 2 shows which).
    void downloadEnded();

private:
    void buildWindow();
    void awakeFromNib();
    void postClose();
    void downloadDidFinish();
    void checkDidFinish(const QString &launcher, const QString &reason);
    void downloadDidFail(const QString &reason);
    void forgetDownload();
    QString browserValue(const char *key) const;

    QVariantMap infoPlist_;
    bool isApp_;
    QString myVer_;
    QString runningVersion_;
    Hooks hooks_;

    std::unique_ptr<QWidget> window_;
    QStackedWidget *updateTabView_ = nullptr;
    QTextBrowser *tab1TextView_ = nullptr;
    QProgressBar *tab2Progress_ = nullptr;
    QLabel *tab3TextView_ = nullptr;
    QPushButton *tab3OKButton_ = nullptr;
    QTextBrowser *tab4TextView_ = nullptr;

    std::unique_ptr<QNetworkAccessManager> network_;
    std::unique_ptr<QTemporaryDir> downloadFolder_;
    // The download, open from its first byte to its unpacking: what is checked and unpacked is
    // what this descriptor holds, never what the path names later.
    std::unique_ptr<QFile> download_;
    UpdateTransferPtr dlUpdater_;
    std::thread checkThread_;
    QString dstPath_;
    QString launcher_; // the checked launcher, once unpacked
};

} // namespace jurnith
