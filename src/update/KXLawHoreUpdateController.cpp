// The law-data update window.
#include "KXLawHoreUpdateController.h"

#include "KXLawUpdateCheck.h"
#include "LawDataHost.h"
#include "LawDataSwap.h"
#include "PropertyList.h"
#include "UpdateNetwork.h"
#include "UpdateTransfer.h"
#include "platform/Localized.h"
#include "platform/UserDefaults.h"

#include <QApplication>
#include <QDebug>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QNetworkAccessManager>
#include <QProgressBar>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

#include <utility>

namespace jurnith {

namespace {

const QString TitleKey = QStringLiteral("hore title");
const QString StatusKey = QStringLiteral("Status");

enum Column { NameColumn, ButtonColumn, InfoColumn };

QString titleOf(const QVariant &entry)
{
    return entry.toMap().value(TitleKey).toString();
}

// Entries as stored or served: dictionaries with a text title; anything else is dropped.
QVariantList validEntries(const QVariant &list)
{
    QVariantList entries;
    if (list.typeId() != QMetaType::QVariantList)
        return entries;
    for (const QVariant &entry : list.toList()) {
        if (entry.typeId() == QMetaType::QVariantMap
            && entry.toMap().value(TitleKey).typeId() == QMetaType::QString)
            entries.append(entry);
    }
    return entries;
}

} // namespace

KXLawHoreUpdateController::KXLawHoreUpdateController(Hooks hooks, QObject *parent)
    : QObject(parent)
    , hooks_(std::move(hooks))
    , stagingWorker_(std::make_unique<UpdateWorker>(this))
    , removalWorker_(std::make_unique<UpdateWorker>(this))
{
    buildWindow();
    const QString local = localListPath();
    if (QFileInfo::exists(local)) {
        const std::optional<QVariant> list = PropertyList::read(local);
        if (!list) {
            // Kept as it is: it is moved aside, never overwritten, when the list is next written.
            localListUnreadable_ = true;
            qWarning().noquote() << local << "could not be read";
        }
        for (QVariant entry : validEntries(list.value_or(QVariant()))) {
            QVariantMap map = entry.toMap();
            if (map.value(StatusKey).typeId() != QMetaType::Bool)
                map.insert(StatusKey, false);
            updateArray_.append(map);
        }
    }
    reloadTable();
}

KXLawHoreUpdateController::~KXLawHoreUpdateController()
{
    downloads_.clear(); // each transfer aborts as it goes
    urlConnection_.reset();
    // Threads still unpacking or removing are let go of; each removes the installation's work
    // itself, or the next start does.
    stagingWorker_.reset();
    removalWorker_.reset();
    if (phase_ == Phase::Downloading && swap_)
        swap_->finish(); // the downloads so far
    writeLocalList();
}

KXLawHoreUpdateController::Hooks
KXLawHoreUpdateController::defaultTargets(const QString &libraryFolder)
{
    Hooks hooks;
    hooks.libraryFolder = libraryFolder;
    const UserDefaults defaults;
    const QString law = defaults.string(QStringLiteral("HoreDB"));
    const QString gazette = defaults.string(QStringLiteral("KanpouDB"));
    hooks.lawTarget = law.isEmpty() ? libraryFolder + QStringLiteral("/HoreDB") : law;
    hooks.gazetteTarget = gazette.isEmpty() ? libraryFolder + QStringLiteral("/KanpouDB") : gazette;
    return hooks;
}

QByteArray KXLawHoreUpdateController::archivePassword()
{
    return UserDefaults()
        .string(QStringLiteral("LawArchivePassword"), QStringLiteral("bixo"))
        .toUtf8();
}

QString KXLawHoreUpdateController::journalPath(const Hooks &hooks)
{
    return hooks.libraryFolder + QStringLiteral("/lawUpdate.journal");
}

void KXLawHoreUpdateController::recoverLeftovers(const Hooks &hooks)
{
    // Only what the journal records is touched: the update keeps its downloads, staged and
    // set-aside folders in work folders it names there. Files beside the library that merely
    // look like an update's (HoreDB.old, download-photos, lawUpdater.plist.backup) are the
    // user's. The lists are written through unnamed temporary files, so none is left by a crash.
    LawDataSwap::recover(journalPath(hooks));
}

QString KXLawHoreUpdateController::localListPath() const
{
    return hooks_.libraryFolder + QStringLiteral("/lawUpdater.plist");
}

QString KXLawHoreUpdateController::serverListPath() const
{
    return hooks_.libraryFolder + QStringLiteral("/lawServer.plist");
}

void KXLawHoreUpdateController::buildWindow()
{
    updateWindow_ = std::make_unique<QWidget>();
    updateWindow_->setWindowTitle(localized("LawUpdateWindowTitle"));
    updateWindow_->resize(520, 320);
    auto *layout = new QVBoxLayout(updateWindow_.get());
    notice_ = new QLabel;
    notice_->setWordWrap(true);
    notice_->hide();
    layout->addWidget(notice_);
    updateTableView_ = new QTableWidget(0, 3);
    updateTableView_->horizontalHeader()->hide();
    updateTableView_->verticalHeader()->hide();
    updateTableView_->horizontalHeader()->setSectionResizeMode(NameColumn, QHeaderView::Stretch);
    updateTableView_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    updateTableView_->setSelectionBehavior(QAbstractItemView::SelectRows);
    updateTableView_->setSelectionMode(QAbstractItemView::SingleSelection);
    layout->addWidget(updateTableView_);

    downloadPanel_ = new QDialog(updateWindow_.get());
    downloadPanel_->setWindowModality(Qt::WindowModal);
    auto *panel = new QVBoxLayout(downloadPanel_);
    downloadMessage_ = new QLabel;
    downloadMessage_->setWordWrap(true);
    downloadProgress_ = new QProgressBar;
    installProgress_ = new QProgressBar;
    installProgress_->setRange(0, 0);
    cancelButton_ = new QPushButton(localized("Cancel"));
    connect(cancelButton_, &QPushButton::clicked, this, [this] { cancelDownload(); });
    // Escape or the window's close button act as the sheet's own button.
    connect(downloadPanel_, &QDialog::rejected, this, [this] {
        if (cancelButton_->isEnabled())
            cancelDownload();
        else
            downloadPanel_->show(); // the unpacking cannot be stopped half way
    });
    panel->addWidget(downloadMessage_);
    panel->addWidget(downloadProgress_);
    panel->addWidget(installProgress_);
    auto *row = new QHBoxLayout;
    row->addStretch();
    row->addWidget(cancelButton_);
    panel->addLayout(row);
}

QWidget *KXLawHoreUpdateController::updateWindow() const
{
    return updateWindow_.get();
}

QString KXLawHoreUpdateController::downloadMessage() const
{
    return downloadMessage_->text();
}

bool KXLawHoreUpdateController::downloadPanelVisible() const
{
    return downloadPanel_->isVisible();
}

QString KXLawHoreUpdateController::noticeText() const
{
    return notice_->isHidden() ? QString() : notice_->text();
}

QString KXLawHoreUpdateController::buttonTitle(int row) const
{
    const auto *button
        = qobject_cast<QPushButton *>(updateTableView_->cellWidget(row, ButtonColumn));
    return button ? button->text() : QString();
}

void KXLawHoreUpdateController::reloadTable()
{
    updateTableView_->clearContents();
    updateTableView_->setRowCount(int(updateArray_.size()));
    for (int row = 0; row < int(updateArray_.size()); ++row) {
        const QVariantMap entry = updateArray_.at(row).toMap();
        updateTableView_->setItem(row, NameColumn,
                                  new QTableWidgetItem(entry.value(TitleKey).toString()));
        auto *install = new QPushButton(
            localized(entry.value(StatusKey).toBool() ? "Already Install" : "Not Install"));
        install->setEnabled(allowSelection_);
        connect(install, &QPushButton::clicked, this, [this, row] { installRow(row); });
        updateTableView_->setCellWidget(row, ButtonColumn, install);
        auto *info = new QPushButton(localized("Update Information"));
        connect(info, &QPushButton::clicked, this, [this, row] { showInformation(row); });
        updateTableView_->setCellWidget(row, InfoColumn, info);
    }
    updateTableView_->setSelectionMode(allowSelection_ ? QAbstractItemView::SingleSelection
                                                       : QAbstractItemView::NoSelection);
    if (!allowSelection_)
        updateTableView_->clearSelection();
}

void KXLawHoreUpdateController::orderFront()
{
    updateWindow_->show();
    updateWindow_->raise();
    updateWindow_->activateWindow();
    updateCheck();
}

void KXLawHoreUpdateController::updateCheck()
{
    const QString base = UpdateNetwork::baseURL();
    // Without an update server the window says so above the local list.
    notice_->setText(localized("UpdateNoServer"));
    notice_->setVisible(base.isEmpty());
    const std::optional<QNetworkRequest> request = base.isEmpty()
        ? std::nullopt
        : UpdateNetwork::request(UpdateNetwork::address(base, PathLawUpdater));
    if (!request) {
        loadUpdateInfo(); // the local list only
        return;
    }
    if (!network_)
        network_ = std::make_unique<QNetworkAccessManager>();
    urlConnection_ = UpdateTransfer::start(*network_, *request,
                                                      UpdateTransfer::listBounds());
    UpdateTransfer *transfer = urlConnection_.get();
    connect(transfer, &UpdateTransfer::finished, this, [this, transfer] {
        std::optional<QVariant> list;
        QString error;
        if (transfer->succeeded())
            list = PropertyList::parse(transfer->body(), &error);
        else
            error = transfer->errorString();
        // Only a list that was read whole is merged; else the table keeps the local list.
        if (list && list->typeId() == QMetaType::QVariantList) {
            if (!PropertyList::write(serverListPath(), *list))
                qWarning().noquote() << "Cannot write" << serverListPath();
            mergeServerList(validEntries(*list));
        } else {
            qInfo().noquote() << "The law-data update list was not fetched:" << error;
        }
        loadUpdateInfo();
    });
}

void KXLawHoreUpdateController::loadUpdateInfo()
{
    updateWindow_->show();
    updateWindow_->raise();
    reloadTable();
    emit listLoaded();
}

void KXLawHoreUpdateController::mergeServerList(const QVariantList &server)
{
    // New titles go on top in the server's order; known entries keep their place and state.
    for (auto it = server.crbegin(); it != server.crend(); ++it) {
        const QString title = titleOf(*it);
        const bool known
            = std::any_of(updateArray_.cbegin(), updateArray_.cend(),
                          [&](const QVariant &entry) { return titleOf(entry) == title; });
        if (known)
            continue;
        QVariantMap entry = it->toMap();
        entry.insert(StatusKey, false);
        updateArray_.prepend(entry);
    }
}

void KXLawHoreUpdateController::showInformation(int row)
{
    if (row < 0 || row >= updateArray_.size())
        return;
    const QUrl page(updateArray_.at(row).toMap().value(QStringLiteral("detail URL")).toString());
    const QString scheme = page.scheme().toLower();
    if ((scheme == QLatin1String("https") || scheme == QLatin1String("http")) && hooks_.openUrl)
        hooks_.openUrl(page);
}

void KXLawHoreUpdateController::installRow(int row)
{
    if (!allowSelection_ || phase_ != Phase::Idle || row < 0 || row >= updateArray_.size())
        return;
    const QVariantMap entry = updateArray_.at(row).toMap();
    if (entry.value(StatusKey).toBool())
        return;
    nowRowIndex_ = row;
    installingTitle_ = entry.value(TitleKey).toString();
    allowSelection_ = false;
    reloadTable();
    downloadProgress_->setRange(0, 100);
    downloadProgress_->setValue(0);
    downloadProgress_->show();
    installProgress_->hide();
    downloadMessage_->setText(localized("Now downloading"));
    cancelButton_->setText(localized("Cancel"));
    cancelButton_->setEnabled(true);
    downloadPanel_->open();
    startDownloads(entry);
}

void KXLawHoreUpdateController::startDownloads(const QVariantMap &entry)
{
    downloads_.clear();
    // Each installation works in folders of its own beside each target, recorded in the journal:
    // the archives are downloaded into one of them, each under its own name.
    QString refused;
    swap_ = LawDataSwap::prepare({ hooks_.lawTarget, hooks_.gazetteTarget }, journalPath(hooks_),
                                 &refused);
    if (!swap_) {
        endInstallation(localizedFormat("LawUpdateFailed", { refused }));
        return;
    }
    phase_ = Phase::Downloading;
    if (!network_)
        network_ = std::make_unique<QNetworkAccessManager>();
    const struct
    {
        const char *key, *file, *marker;
        QString staging;
        LawDataInstaller::Content content;
    } archives[] = { { "hore URL", "hore.zip", "hore_base.db", swap_->stagingOf(0),
                       LawDataInstaller::Content::Law },
                     { "kanpo URL", "kanpo.zip", "hore_kanpou.db", swap_->stagingOf(1),
                       LawDataInstaller::Content::Gazette } };
    std::vector<std::pair<QNetworkRequest, LawDataInstaller::Archive>> requests;
    for (const auto &archive : archives) {
        const std::optional<QNetworkRequest> request = UpdateNetwork::request(
            QUrl(entry.value(QString::fromLatin1(archive.key)).toString()));
        if (!request) {
            endInstallation(
                localizedFormat("LawUpdateFailed", { localized("UpdateAddressRefused") }));
            return;
        }
        requests.emplace_back(*request,
                              LawDataInstaller::Archive {
                                  swap_->downloadFolder() + u'/'
                                      + QString::fromLatin1(archive.file),
                                  archive.staging, QString::fromLatin1(archive.marker),
                                  archive.content });
    }
    for (auto &[request, archive] : requests) {
        Download download;
        download.archive = archive;
        download.file = std::make_unique<QFile>(archive.archive);
        if (!download.file->open(QIODevice::WriteOnly | QIODevice::Truncate)) {
            endInstallation(localizedFormat("LawUpdateFailed", { download.file->errorString() }));
            return;
        }
        // The archive goes to its file as it arrives, never whole into memory.
        download.transfer = UpdateTransfer::start(
            *network_, request, UpdateTransfer::archiveBounds(), download.file.get());
        UpdateTransfer *transfer = download.transfer.get();
        connect(transfer, &UpdateTransfer::progressed, this,
                [this, transfer](qint64 received, qint64 total) {
                    for (Download &d : downloads_) {
                        if (d.transfer.get() == transfer) {
                            d.received = received;
                            d.total = total;
                        }
                    }
                    downloadProgressed();
                });
        connect(transfer, &UpdateTransfer::finished, this,
                [this, transfer] { downloadFinished(transfer); });
        downloads_.push_back(std::move(download));
    }
}

void KXLawHoreUpdateController::downloadProgressed()
{
    qint64 received = 0;
    qint64 total = 0;
    for (const Download &download : downloads_) {
        if (download.total <= 0) {
            downloadProgress_->setRange(0, 0); // a size the server does not tell: busy
            return;
        }
        received += download.received;
        total += download.total;
    }
    downloadProgress_->setRange(0, 100);
    const int percent = total > 0 ? int(qMin<qint64>(100, received * 100 / total)) : 0;
    if (percent % 10 == 0)
        downloadProgress_->setValue(percent);
}

void KXLawHoreUpdateController::downloadFinished(UpdateTransfer *transfer)
{
    auto found = std::find_if(downloads_.begin(), downloads_.end(),
                              [transfer](const Download &d) { return d.transfer.get() == transfer; });
    if (found == downloads_.end())
        return;
    if (!transfer->succeeded()) {
        endInstallation(localizedFormat("LawUpdateFailed", { transfer->errorString() }));
        return;
    }
    if (!found->file->flush()) {
        const bool full = found->file->error() == QFileDevice::ResourceError;
        endInstallation(localizedFormat(
            "LawUpdateFailed",
            { full ? localized("UnzipDiskFull") : found->file->errorString() }));
        return;
    }
    found->file->close();
    found->done = true;
    if (std::all_of(downloads_.cbegin(), downloads_.cend(),
                    [](const Download &d) { return d.done; }))
        unpackAndInstall();
}

void KXLawHoreUpdateController::unpackAndInstall()
{
    downloadMessage_->setText(localized("Now Installing"));
    downloadProgress_->hide();
    installProgress_->show();
    cancelButton_->setEnabled(false);
    phase_ = Phase::Staging;
    std::vector<LawDataInstaller::Archive> archives;
    for (const Download &download : downloads_)
        archives.push_back(download.archive);
    const QByteArray password = archivePassword();
    const UnzipArchive::Limits limits = hooks_.unpackLimits;
    // Unpacking and checking touch only the work folders; the swap runs on the main thread. A
    // window that has gone meanwhile gets no answer: the thread removes the work itself.
    stagingWorker_->start([this, archives, password, limits,
                           swap = *swap_](const UpdateWorker::Post &post) {
        QString reason;
        bool staged = true;
        for (const LawDataInstaller::Archive &archive : archives) {
            if (!(staged = LawDataInstaller::stage(archive, password, limits, &reason)))
                break;
        }
        // Unpacked or refused, a downloaded archive is no longer needed; a large one takes a
        // while to remove, so it goes here rather than on the window's thread.
        for (const LawDataInstaller::Archive &archive : archives)
            QFile::remove(archive.archive);
        if (!post([this, staged, reason] { finishInstallation(staged, reason); }))
            swap.finish();
    });
}

void KXLawHoreUpdateController::finishInstallation(bool staged, const QString &reason)
{
    QString error = reason;
    bool installed = false;
    if (staged) {
        if (hooks_.host)
            hooks_.host->closeLawData();
        // Both folders or neither: a failure before the commit leaves both old ones in use.
        installed = swap_->commit(&error);
        if (hooks_.host)
            hooks_.host->reopenLawData();
    }
    if (installed) {
        for (QVariant &entry : updateArray_) {
            QVariantMap map = entry.toMap();
            map.insert(StatusKey, map.value(TitleKey).toString() == installingTitle_);
            entry = map;
        }
        writeLocalList();
        reloadTable();
    }
    downloads_.clear();
    endWork(installed,
            installed ? localized("Update completed")
                      : localizedFormat("LawUpdateFailed", { error }),
            true);
}

void KXLawHoreUpdateController::endWork(bool installed, const QString &message, bool announce)
{
    if (!swap_) {
        completeInstallation(installed, message, announce);
        return;
    }
    // The old library can be large: it goes on a thread of its own, never joined while the
    // window is up, and the installation has ended (its sheet says so, the next one may start)
    // once it is gone.
    phase_ = Phase::Removing;
    cancelButton_->setEnabled(false);
    removalWorker_->start([this, installed, message, announce,
                           swap = *swap_](const UpdateWorker::Post &post) {
        swap.finish();
        post([this, installed, message, announce] {
            completeInstallation(installed, message, announce);
        });
    });
}

void KXLawHoreUpdateController::completeInstallation(bool installed, const QString &message,
                                                     bool announce)
{
    phase_ = Phase::Idle;
    swap_.reset();
    nowRowIndex_ = -1;
    allowSelection_ = true;
    if (announce) {
        downloadMessage_->setText(message);
        downloadProgress_->hide();
        installProgress_->hide();
        cancelButton_->setText(localized("OK"));
    }
    cancelButton_->setEnabled(true);
    reloadTable();
    if (!announce)
        return;
    if (installed)
        QApplication::beep();
    emit installationEnded(installed);
}

void KXLawHoreUpdateController::endInstallation(const QString &message)
{
    downloads_.clear(); // each transfer aborts as it goes, before its file closes
    endWork(false, message, true);
}

void KXLawHoreUpdateController::resetInstallation()
{
    downloads_.clear(); // each transfer aborts as it goes, before its file closes
    allowSelection_ = false;
    reloadTable();
    endWork(false, QString(), false);
}

void KXLawHoreUpdateController::cancelDownload()
{
    if (!cancelButton_->isEnabled())
        return;
    if (phase_ == Phase::Downloading)
        resetInstallation();
    downloadPanel_->hide();
}

bool KXLawHoreUpdateController::writeLocalList()
{
    const QString path = localListPath();
    if (localListUnreadable_) {
        const QString aside = path + QStringLiteral(".unreadable");
        QFile::remove(aside);
        if (!QFile::rename(path, aside) && QFileInfo::exists(path))
            return false;
        localListUnreadable_ = false;
    }
    if (!PropertyList::write(path, updateArray_)) {
        qWarning().noquote() << "Cannot write" << path;
        return false;
    }
    return true;
}

} // namespace jurnith
