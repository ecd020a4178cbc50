// The law-data update window.
#include "KXLawHoreUpdateController.h"

#include "KXLawUpdateCheck.h"
#include "LawDataHost.h"
#include "LawDataSwap.h"
#include "LawUpdateTable.h"
#include "PropertyList.h"
#include "UpdateNetwork.h"
#include "UpdateTransfer.h"
#include "platform/Localized.h"
#include "platform/UserDefaults.h"
#include "services/HandedOffThreads.h"

#include <QApplication>
#include <QDebug>
#include <QDialog>
#include <QDir>
#include <QPromise>
#include <QThreadPool>
#include <QFile>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QNetworkAccessManager>
#include <QProgressBar>
#include <QPushButton>
#include <QSet>
#include <QTableView>
#include <QVBoxLayout>

#include <memory>
#include <thread>
#include <utility>

namespace jurnith {

namespace {

// Shows the list of law-data updates and installs the one chosen. A check fetches the server's
// list into a file, and loadUpdateInfo merges its new titles into updateArray_, which the table
// shows. An installation passes from installRow through two parallel downloads to a worker thread
// that unpacks them, and back to the main thread, where finishInstallation swaps the data in.
// allowSelection_ keeps a second installation from starting meanwhile. Failures before the
// unpacking end in endInstallation, while a cancel only resets the state and hides the panel.
const QString TitleKey = QStringLiteral("hore title");
const QString StatusKey = QStringLiteral("Status");

// An entry's dictionary, read in place; null for anything else.
const QVariantMap *mapOf(const QVariant &entry)
{
    return entry.typeId() == QMetaType::QVariantMap
        ? static_cast<const QVariantMap *>(entry.constData())
        : nullptr;
}

QString titleOf(const QVariant &entry)
{
    const QVariantMap *map = mapOf(entry);
    return map ? map->value(TitleKey).toString() : QString();
}

// Entries as stored or served: dictionaries with a text title; anything else is dropped.
QVariantList validEntries(const QVariant &list)
{
    // A value that is no list gives an empty result, so callers can pass a null QVariant for a
    // file that could not be read.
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

// A stored path wins for each database on its own; an empty or absent one falls back to a name
// inside the library folder.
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

void KXLawHoreUpdateController::recoverLeftovers(const Hooks &hooks, HandedOffThreads &threads)
{
    const QString journal = journalPath(hooks);
    if (!LawDataSwap::recoverTargets(journal) || !QFileInfo::exists(journal))
        return;
    // Only work folders are left: an update started meanwhile is refused while the journal is
    // there, and a removal cut short at quit goes on at the next start.
    auto end = std::make_shared<ThreadEnd>();
    std::thread removal([journal, end] {
        LawDataSwap::recover(journal);
        end->markEnded();
    });
    threads.adopt(std::move(removal), std::move(end));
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
    updateTableView_ = new QTableView;
    updateTableModel_ = new LawUpdateTableModel(updateTableView_);
    updateTableView_->setModel(updateTableModel_);
    // The two buttons of every row are painted and clicked through the delegate.
    auto *buttons = new LawUpdateButtonDelegate(updateTableView_);
    updateTableView_->setItemDelegate(buttons);
    connect(buttons, &LawUpdateButtonDelegate::clicked, this, [this](int row, int column) {
        if (column == LawUpdateTableModel::ButtonColumn)
            installRow(row);
        else if (column == LawUpdateTableModel::InfoColumn)
            showInformation(row);
    });
    updateTableView_->setMouseTracking(true);
    updateTableView_->setWordWrap(false);
    updateTableView_->horizontalHeader()->hide();
    updateTableView_->verticalHeader()->hide();
    // Fixed row heights and column widths: nothing is measured row by row.
    updateTableView_->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    updateTableView_->verticalHeader()->setDefaultSectionSize(
        updateTableView_->fontMetrics().height() + 12);
    QHeaderView *columns = updateTableView_->horizontalHeader();
    columns->setSectionResizeMode(QHeaderView::Fixed);
    columns->setSectionResizeMode(LawUpdateTableModel::NameColumn, QHeaderView::Stretch);
    columns->resizeSection(LawUpdateTableModel::ButtonColumn,
                           LawUpdateButtonDelegate::buttonWidth(
                               updateTableView_,
                               { localized("Already Install"), localized("Not Install") }));
    columns->resizeSection(
        LawUpdateTableModel::InfoColumn,
        LawUpdateButtonDelegate::buttonWidth(updateTableView_, { localized("Update Information") }));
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
    return updateTableModel_->index(row, LawUpdateTableModel::ButtonColumn).data().toString();
}

void KXLawHoreUpdateController::reloadTable()
{
    std::vector<LawUpdateTableModel::Row> rows;
    rows.reserve(size_t(updateArray_.size()));
    for (const QVariant &entry : updateArray_) {
        const QVariantMap *map = mapOf(entry);
        rows.push_back({ titleOf(entry), map && map->value(StatusKey).toBool() });
    }
    updateTableModel_->setRows(std::move(rows), allowSelection_);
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
        if (transfer->succeeded()) {
            readServerList(transfer->body());
            return;
        }
        serverListRead({ std::nullopt, transfer->errorString() });
    });
}

void KXLawHoreUpdateController::readServerList(const QByteArray &body)
{
    // The task holds copies of all it uses, and its answer is dropped with the watcher (a newer
    // fetch, or the window going), so it may outlive this object harmlessly.
    auto promise = std::make_shared<QPromise<ServerList>>();
    serverListRead_ = std::make_unique<QFutureWatcher<ServerList>>();
    QFutureWatcher<ServerList> *watcher = serverListRead_.get();
    connect(watcher, &QFutureWatcherBase::finished, this, [this, watcher] {
        const QFuture<ServerList> future = watcher->future();
        serverListRead(future.resultCount() > 0 ? future.result()
                                                : ServerList { std::nullopt, QString() });
    });
    watcher->setFuture(promise->future());
    const QString path = serverListPath();
    QThreadPool::globalInstance()->start([promise, body, path] {
        promise->start();
        ServerList read;
        const std::optional<QVariant> list = PropertyList::parse(body, &read.error);
        if (list && list->typeId() == QMetaType::QVariantList) {
            read.entries = validEntries(*list);
            // The copy of the server's list is kept only for a list the window takes.
            if (read.entries->size() <= MaxListEntries && !PropertyList::write(path, *list))
                qWarning().noquote() << "Cannot write" << path;
        }
        promise->addResult(std::move(read));
        promise->finish();
    });
}

void KXLawHoreUpdateController::serverListRead(const ServerList &read)
{
    // Only a list that was read whole is merged; else the table keeps the local list.
    if (!read.entries) {
        qInfo().noquote() << "The law-data update list was not fetched:" << read.error;
    } else if (!mergeServerList(*read.entries)) {
        notice_->setText(localizedFormat("LawUpdateListTooLong", { MaxListEntries }));
        notice_->show();
    }
    loadUpdateInfo();
}

void KXLawHoreUpdateController::loadUpdateInfo()
{
    updateWindow_->show();
    updateWindow_->raise();
    reloadTable();
    emit listLoaded();
}

bool KXLawHoreUpdateController::mergeServerList(const QVariantList &server)
{
    if (server.size() > MaxListEntries) {
        qWarning().noquote() << "The law-data update list holds" << server.size()
                             << "entries; the local list is kept";
        return false;
    }
    // New titles go on top in the server's order; known entries keep their place and state. Of
    // a title the server names twice, its last entry counts.
    QSet<QString> known;
    known.reserve(updateArray_.size() + server.size());
    for (const QVariant &entry : std::as_const(updateArray_))
        known.insert(titleOf(entry));
    QVariantList fresh;
    for (auto it = server.crbegin(); it != server.crend(); ++it) {
        const QString title = titleOf(*it);
        if (known.contains(title))
            continue;
        known.insert(title);
        QVariantMap entry = it->toMap();
        entry.insert(StatusKey, false);
        fresh.append(entry);
    }
    std::reverse(fresh.begin(), fresh.end());
    fresh.append(updateArray_);
    updateArray_ = std::move(fresh);
    return true;
}

void KXLawHoreUpdateController::showInformation(int row)
{
    if (row < 0 || row >= updateArray_.size())
        return;
    const QUrl page(updateArray_.at(row).toMap().value(QStringLiteral("detail URL")).toString());
    const QString scheme = page.scheme().toLower();
    // The address comes from the fetched list, so only web pages are handed on; a "file" address,
    // for one, is ignored.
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

// Adds up both downloads for a single bar. With 450 of 1000 bytes and 0 of 500 the result is 45000
// / 1500 = 30 percent.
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
    // The bar moves only on full tens: 30 is shown, while 31 to 39 leave it where it is.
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

// Writes the whole list. A file that could not be read at the start is first renamed to
// "lawUpdater.plist.unreadable", replacing an older one of that name.
bool KXLawHoreUpdateController::writeLocalList()
{
    const QString path = localListPath();
    if (localListUnreadable_) {
        const QString aside = path + QStringLiteral(".unreadable");
        QFile::remove(aside);
        // A failed rename stops the write only while the file is still there; if it has vanished,
        // nothing can be overwritten.
        if (!QFile::rename(path, aside) && QFileInfo::exists(path))
            return false;
        // Cleared after the first move, so later calls do not move the good list aside.
        localListUnreadable_ = false;
    }
    if (!PropertyList::write(path, updateArray_)) {
        qWarning().noquote() << "Cannot write" << path;
        return false;
    }
    return true;
}

} // namespace jurnith
