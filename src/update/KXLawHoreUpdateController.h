// The law-data update window: the updates the maker's server offers, each installed by
// downloading its law and gazette archives, unpacking them whole and swapping them in.
#pragma once

#include "LawDataInstaller.h"
#include "LawDataSwap.h"
#include "UpdateWorker.h"
#include "platform/UnzipArchive.h"

#include <QFutureWatcher>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QUrl>
#include <QVariantList>

#include <functional>
#include <memory>
#include <optional>

class QDialog;
class QFile;
class QLabel;
class QNetworkAccessManager;
class QProgressBar;
class QPushButton;
class QTableView;
class QWidget;

#include "UpdateTransfer.h"

namespace jurnith {

class HandedOffThreads;
class LawDataHost;
class LawUpdateTableModel;

class KXLawHoreUpdateController : public QObject
{
    Q_OBJECT
public:
    struct Hooks
    {
        QString libraryFolder; // lawServer.plist, lawUpdater.plist and the downloads
        QString lawTarget; // the law-data folder the law archive becomes
        QString gazetteTarget; // the gazette folder the gazette archive becomes
        LawDataHost *host = nullptr;
        std::function<void(const QUrl &)> openUrl;
        // What unpacking one archive may write at most.
        UnzipArchive::Limits unpackLimits;
    };

    explicit KXLawHoreUpdateController(Hooks hooks, QObject *parent = nullptr);
    ~KXLawHoreUpdateController() override;

    // The user's library folders the archives go to: a setting's folder when one is set, else
    // HoreDB and KanpouDB in the library folder.
    static Hooks defaultTargets(const QString &libraryFolder);
    // The longest server list the window takes; a longer one is refused with a notice and the
    // local list stays as it is.
    static constexpr qsizetype MaxListEntries = 10000;
    // The password of the law-data archives: the setting "LawArchivePassword" (default bixo).
    static QByteArray archivePassword();
    // The journal of an update in progress, in the library folder.
    static QString journalPath(const Hooks &hooks);
    // At start-up, before the law data is opened: completes or undoes a swap that was cut short
    // and removes the work folders the journal records (downloads, staging, old folders), and
    // nothing else.
    static void recoverLeftovers(const Hooks &hooks);
    // The same at the application's start: the law data is put in place before this answers;
    // the work folders (an old library can be large) are removed on a thread handed to threads.
    static void recoverLeftovers(const Hooks &hooks, HandedOffThreads &threads);

    QWidget *updateWindow() const;
    // Brings the window to the front and fetches the server's list.
    void orderFront();
    void updateCheck();
    void loadUpdateInfo();

    const QVariantList &updateArray() const { return updateArray_; }
    qint64 nowRowIndex() const { return nowRowIndex_; }
    bool allowSelection() const { return allowSelection_; }
    // What the download sheet says, and whether it is up.
    QString downloadMessage() const;
    bool downloadPanelVisible() const;
    QString buttonTitle(int row) const;
    // The line above the table (no update server set), empty when hidden.
    QString noticeText() const;

    // A click on a row's install button; already installed rows do nothing.
    void installRow(int row);
    // A click on a row's information button.
    void showInformation(int row);
    // The sheet's button: "Cancel" during the download, "OK" when done.
    void cancelDownload();

signals:
    // The server's list was read (or could not be); an installation ended, well or not.
    void listLoaded();
    void installationEnded(bool installed);

private:
    void buildWindow();
    void reloadTable();
    void startDownloads(const QVariantMap &entry);
    void downloadProgressed();
    void downloadFinished(UpdateTransfer *transfer);
    // The server's list as read off the window's thread: its entries, or nothing and why.
    struct ServerList
    {
        std::optional<QVariantList> entries;
        QString error;
    };
    // Parses a fetched list (and keeps a copy of one the window takes) off the window's thread,
    // then merges it and shows the table.
    void readServerList(const QByteArray &body);
    void serverListRead(const ServerList &read);
    // Whether the server's list was taken: a list past MaxListEntries is refused whole.
    bool mergeServerList(const QVariantList &server);
    void unpackAndInstall();
    void finishInstallation(bool staged, const QString &reason);
    void endInstallation(const QString &message);
    void resetInstallation();
    // Removes the installation's work (the old library after a swap, else what was downloaded
    // and staged) on the removal thread; the installation has ended when it is gone.
    void endWork(bool installed, const QString &message, bool announce);
    void completeInstallation(bool installed, const QString &message, bool announce);
    bool writeLocalList();
    QString localListPath() const;
    QString serverListPath() const;

    Hooks hooks_;
    std::unique_ptr<QWidget> updateWindow_;
    QLabel *notice_ = nullptr;
    QTableView *updateTableView_ = nullptr;
    LawUpdateTableModel *updateTableModel_ = nullptr; // the view's child
    QDialog *downloadPanel_ = nullptr;
    QLabel *downloadMessage_ = nullptr;
    QProgressBar *downloadProgress_ = nullptr;
    QProgressBar *installProgress_ = nullptr;
    QPushButton *cancelButton_ = nullptr;

    std::unique_ptr<QNetworkAccessManager> network_;
    UpdateTransferPtr urlConnection_;
    // The list being read; its answer goes with it.
    std::unique_ptr<QFutureWatcher<ServerList>> serverListRead_;
    QVariantList updateArray_;
    qint64 nowRowIndex_ = -1;
    bool allowSelection_ = true;
    bool localListUnreadable_ = false;
    QString installingTitle_;

    struct Download
    {
        std::unique_ptr<QFile> file;
        UpdateTransferPtr transfer;
        LawDataInstaller::Archive archive;
        qint64 received = 0;
        qint64 total = -1;
        bool done = false;
    };
    std::vector<Download> downloads_;
    // Idle, or an installation's phase: its work folders exist from the download to the end of
    // the removal, and no other installation starts before then.
    enum class Phase { Idle, Downloading, Staging, Removing };
    Phase phase_ = Phase::Idle;
    std::optional<LawDataSwap> swap_;
    std::unique_ptr<UpdateWorker> stagingWorker_;
    std::unique_ptr<UpdateWorker> removalWorker_;
};

} // namespace jurnith
