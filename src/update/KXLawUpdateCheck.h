// The daily update check: the law-data update list and the application-version list of the
// maker's server, fetched at most once a day at start-up and whenever the user asks.
#pragma once

#include <QDateTime>
#include <QNetworkAccessManager>
#include <QObject>
#include <QPointer>
#include <QStringList>
#include <QUrl>
#include <QVariantMap>

#include <functional>
#include <memory>

#include "UpdateTransfer.h"

namespace jurnith {

inline const QString PathLawUpdater
    = QStringLiteral("/online/mac/JurnithBrowser17/LawHoreUpdateList.plist");
inline const QString PathLawBrowserUpdater
    = QStringLiteral("/online/mac/JurnithBrowser17/JurnithBrowserCheck.plist");


class KXLawUpdateCheck : public QObject
{
    Q_OBJECT
public:
    // What the check needs of the application; tests replace every part.
    struct Hooks
    {
        // A modal question: answers the index of the button chosen (0: the default one).
        std::function<int(const QString &title, const QString &message, const QStringList &buttons)>
            alert;
        std::function<void(const QUrl &)> openUrl;
        // Whether an application-update window exists, and making one for a version list.
        std::function<bool()> hasUpdateWindow;
        std::function<void(const QVariantMap &list)> makeUpdateWindow;
        // "Do operate" of the law-data question: the law-data update window.
        std::function<void()> showLawDataUpdate;
        QString runningVersion;
        std::function<QDateTime()> now = [] { return QDateTime::currentDateTime(); };
    };

    explicit KXLawUpdateCheck(Hooks hooks, QObject *parent = nullptr);
    ~KXLawUpdateCheck() override;

    // Starts a check. A start-up check (flagStartup) runs at most once per local calendar day; a
    // check from the menu always runs and also says when nothing is newer. Without a base address
    // (the setting "BaseURL") no request is made; a check from the menu then says that no update
    // server is set. Answers whether requests went out.
    bool checkUpdate(bool flagStartup);

signals:
    // One of the two lists was evaluated (or failed); for tests and the menu's progress.
    void listEvaluated();

private:
    enum class List { LawData, Browser };
    void finished(UpdateTransfer *transfer, List list, bool flagStartup);
    void evaluateLawList(const QVariant &list);
    void evaluateBrowserList(const QVariant &list, bool flagStartup);
    UpdateTransferPtr get(const QUrl &url);

    Hooks hooks_;
    QNetworkAccessManager network_;
    UpdateTransferPtr horeSession_;
    UpdateTransferPtr browserSession_;
    bool toldNoBase_ = false;
};

} // namespace jurnith
