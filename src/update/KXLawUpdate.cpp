// The application-update window.
#include "KXLawUpdate.h"

#include "platform/UnzipArchive.h"
#include "UpdateNetwork.h"
#include "UpdateSignature.h"
#include "UpdateTools.h"
#include "UpdateTransfer.h"
#include "platform/Localized.h"
#include "platform/NotificationBus.h"
#include "services/FolderInUse.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QDebug>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QNetworkAccessManager>
#include <QProgressBar>
#include <QPushButton>
#include <QStackedWidget>
#include <QTemporaryDir>
#include <QTextBrowser>
#include <QVBoxLayout>

#include <utility>

namespace jurnith {

namespace {

// The window posts the close notification however it is closed.
class UpdateWindow : public QWidget
{
public:
    // The callback may be empty; closeEvent tests it before calling.
    explicit UpdateWindow(std::function<void()> closed)
        : closed_(std::move(closed))
    {
    }

protected:
    // Runs only when the window itself is closed. The refusing buttons call postClose directly and
    // leave the window as it is, and the destructor hides the window, which sends no close event,
    // so tearing down posts nothing.
    void closeEvent(QCloseEvent *event) override
    {
        event->accept();
        if (closed_)
            closed_();
    }

private:
    std::function<void()> closed_;
};

// The receiver is the connection's context, so the action is disconnected once the receiver is
// gone. The button has no parent until page() puts its row into a widget's layout.
QPushButton *addButton(QBoxLayout *row, const char *key, QObject *receiver,
                       const std::function<void()> &action)
{
    auto *button = new QPushButton(localized(key));
    QObject::connect(button, &QPushButton::clicked, receiver, action);
    row->addWidget(button);
    return button;
}

// The returned widget becomes the parent of the content and the buttons, and the stack then takes
// the widget over. The raw pointers kept to them are therefore valid as long as window_ lives.
QWidget *page(QWidget *content, QHBoxLayout *buttons)
{
    auto *widget = new QWidget;
    auto *layout = new QVBoxLayout(widget);
    layout->addWidget(content);
    // The stretch goes in front of the buttons already added and pushes them to the far end of the
    // row.
    buttons->insertStretch(0);
    layout->addLayout(buttons);
    return widget;
}

// A file name of the download's own, whatever the address ends with.
QString safeFileName(const QUrl &url)
{
    // The path excludes query and fragment, and an address ending in a slash gives an empty name
    // here.
    QString name = QFileInfo(url.path()).fileName();
    static const QString allowed = QStringLiteral("-_.");
    for (QChar &c : name) {
        // isLetterOrNumber also accepts letters outside ASCII, hence the limit of 128. "My
        // app.zip" becomes "My_app.zip".
        if (!(c.isLetterOrNumber() && c.unicode() < 128) && !allowed.contains(c))
            c = u'_';
    }
    // An empty name becomes "update" and ".zip" becomes "update.zip", so the result is never
    // hidden and never "." or "..".
    if (name.isEmpty() || name.startsWith(u'.'))
        name.prepend(QStringLiteral("update"));
    return name;
}

} // namespace

KXLawUpdate::KXLawUpdate(const QVariantMap &list, bool isApp, const QString &myVer, Hooks hooks,
                         QObject *parent)
    : QObject(parent)
    , infoPlist_(list)
    , isApp_(isApp)
    , myVer_(myVer)
    , runningVersion_(myVer)
    , hooks_(std::move(hooks))
{
    // "2.1" becomes "2_1" in this copy only; runningVersion_ keeps the version as passed, and that
    // is the one the downloaded package is compared with.
    myVer_.replace(u'.', u'_');
    // The pages must exist before awakeFromNib selects one and fills in its text.
    buildWindow();
    awakeFromNib();
    window_->show();
}

KXLawUpdate::~KXLawUpdate()
{
    // The transfer writes into download_ and its signals call into this object, so it goes first.
    // The join comes while download_ is still open, because the thread reads that file's
    // descriptor, and a std::thread destroyed while joinable ends the program. The join can wait
    // for a whole check and unpacking.
    dlUpdater_.reset();
    if (checkThread_.joinable())
        checkThread_.join();
    if (window_)
        window_->hide();
}

QWidget *KXLawUpdate::updateWindow() const
{
    return window_.get();
}

// Counts from 0 while the member names count from 1: index 2 shows tab3TextView_.
int KXLawUpdate::currentTab() const
{
    return updateTabView_->currentIndex();
}

QString KXLawUpdate::currentText() const
{
    switch (currentTab()) {
    case 0:
        return tab1TextView_->toPlainText();
    case 2:
        return tab3TextView_->text();
    case 3:
        return tab4TextView_->toPlainText();
    default:
        return {};
    }
}

// isHidden reports only an explicit hide(), so the answer does not depend on which tab is current
// or whether the window is on screen.
bool KXLawUpdate::tab3OKVisible() const
{
    return !tab3OKButton_->isHidden();
}

// A missing key or a value of another type gives an empty string, not an error.
QString KXLawUpdate::browserValue(const char *key) const
{
    return infoPlist_.value(QStringLiteral("Browser"))
        .toMap()
        .value(QString::fromLatin1(key))
        .toString();
}

// The order in which pages are added fixes the indexes 0 to 3 that changeTabAtIndex, currentText
// and the actions rely on.
void KXLawUpdate::buildWindow()
{
    window_ = std::make_unique<UpdateWindow>([this] { postClose(); });
    window_->setWindowTitle(localized("UpdateWindowTitle"));
    auto *layout = new QVBoxLayout(window_.get());
    updateTabView_ = new QStackedWidget;
    layout->addWidget(updateTabView_);

    tab1TextView_ = new QTextBrowser;
    auto *row1 = new QHBoxLayout;
    addButton(row1, "Not operate", this, [this] { tab1NGAction(); });
    addButton(row1, "Do operate", this, [this] { tab1OKAction(); })->setDefault(true);
    updateTabView_->addWidget(page(tab1TextView_, row1));

    tab2Progress_ = new QProgressBar;
    auto *row2 = new QHBoxLayout;
    addButton(row2, "Cancel", this, [this] { tab2NGAction(); });
    auto *progressBox = new QWidget;
    auto *progressLayout = new QVBoxLayout(progressBox);
    progressLayout->addWidget(new QLabel(localized("Now downloading")));
    progressLayout->addWidget(tab2Progress_);
    progressLayout->addStretch();
    updateTabView_->addWidget(page(progressBox, row2));

    tab3TextView_ = new QLabel;
    tab3TextView_->setWordWrap(true);
    auto *row3 = new QHBoxLayout;
    addButton(row3, "Cancel", this, [this] { tab3NGAction(); });
    // Kept as a member because a failed download hides it and the next attempt shows it again.
    tab3OKButton_ = addButton(row3, "UpdateInstall", this, [this] { tab3OKAction(); });
    updateTabView_->addWidget(page(tab3TextView_, row3));

    tab4TextView_ = new QTextBrowser;
    auto *row4 = new QHBoxLayout;
    addButton(row4, "Not operate", this, [this] { tab4NGAction(); });
    addButton(row4, "Do operate", this, [this] { tab4OKAction(); })->setDefault(true);
    updateTabView_->addWidget(page(tab4TextView_, row4));
}

void KXLawUpdate::awakeFromNib()
{
    // An application update goes from tab 0 through download and check to tab 2. A law-data update
    // stays on tab 3, whose button only opens a web page.
    if (isApp_) {
        changeTabAtIndex(0);
        tab1TextView_->setPlainText(browserValue("Description"));
    } else {
        changeTabAtIndex(3);
        tab4TextView_->setPlainText(infoPlist_.value(QStringLiteral("LawDB"))
                                        .toMap()
                                        .value(QStringLiteral("Description"))
                                        .toString());
    }
}

void KXLawUpdate::changeTabAtIndex(int index)
{
    if (index < 0 || index >= updateTabView_->count())
        return;
    updateTabView_->setCurrentIndex(index);
    // The window fits the tab; its top edge stays where it was.
    const QPoint topLeft = window_->pos();
    // Only the width has a minimum: a hint of 300 by 200 gives 420 by 200, while 500 by 200 stays.
    window_->resize(window_->sizeHint().expandedTo(QSize(420, 0)));
    window_->move(topLeft);
}

void KXLawUpdate::postClose()
{
    NotificationBus::instance().post(KXLawUpdateWindowCloseNotification);
}

void KXLawUpdate::tab1OKAction()
{
    // The thread is joinable from its start until checkDidFinish joins it, so this doubles as the
    // flag for a running check. Going on would close the descriptor the thread reads and assign
    // over a joinable thread, which ends the program.
    if (checkThread_.joinable())
        return; // the last download is still being checked
    changeTabAtIndex(1);
    tab3OKButton_->show();
    // Must come before the new folder is made: it deletes the previous attempt's folder, which
    // nothing else here removes since automatic removal is off.
    forgetDownload();
    const std::optional<QNetworkRequest> request
        = UpdateNetwork::request(QUrl(browserValue("Download")));
    // QTemporaryDir replaces the X's with a unique suffix but creates no missing parents, so
    // downloadParent has to exist already.
    downloadFolder_
        = std::make_unique<QTemporaryDir>(hooks_.downloadParent + QStringLiteral("/update-XXXXXX"));
    // The folder outlives the browser (the launcher runs from it); the first start's emptying of
    // the cache after the launcher has ended removes it.
    downloadFolder_->setAutoRemove(false);
    // Both failures are handled here, after the folder object exists; a refused address takes
    // precedence in the message.
    if (!request || !downloadFolder_->isValid()) {
        downloadDidFail(localized(request ? "UpdateFolderFailed" : "UpdateAddressRefused"));
        return;
    }
    QFile::setPermissions(downloadFolder_->path(),
                          QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    dstPath_ = downloadFolder_->filePath(safeFileName(request->url()));
    download_ = std::make_unique<QFile>(dstPath_);
    // Opened for reading too, because the check later reads the archive through this same open
    // file.
    if (!download_->open(QIODevice::ReadWrite | QIODevice::Truncate)) {
        downloadDidFail(download_->errorString());
        return;
    }
    if (!network_)
        network_ = std::make_unique<QNetworkAccessManager>();
    // A range of 0 to 0 shows a busy bar, which stays until a positive total size is reported.
    tab2Progress_->setRange(0, 0);
    dlUpdater_ = UpdateTransfer::start(*network_, *request,
                                                  UpdateTransfer::archiveBounds(), download_.get());
    connect(dlUpdater_.get(), &UpdateTransfer::progressed, this,
            [this](qint64 received, qint64 expected) {
                if (expected > 0) {
                    tab2Progress_->setRange(0, 1000); // per mille: no overflow for large files
                    // 250 MB of 1000 MB gives 250. The cap keeps the bar at 1000 if more arrives
                    // than was announced.
                    tab2Progress_->setValue(int(qMin<qint64>(1000, received * 1000 / expected)));
                }
            });
    connect(dlUpdater_.get(), &UpdateTransfer::finished, this, [this] {
        if (!dlUpdater_->succeeded())
            downloadDidFail(dlUpdater_->errorString());
        else
            downloadDidFinish();
    });
}

namespace {

// The one package of the update: the *.deb beside the launcher, as the launcher chooses it.
QString packageBeside(const QString &launcher)
{
    // QDir::Files also lists links to files, hence the separate link test below. No package and
    // several packages both give an empty path, so an ambiguous archive is refused instead of one
    // package being picked.
    const QFileInfoList packages = QDir(QFileInfo(launcher).path())
                                       .entryInfoList({ QStringLiteral("*.deb") }, QDir::Files);
    return packages.size() == 1 && !packages.first().isSymLink()
        ? packages.first().absoluteFilePath()
        : QString();
}

} // namespace

void KXLawUpdate::downloadDidFinish()
{
    // QFile buffers its writes, and the check reads through the bare descriptor, so bytes still in
    // the buffer would be missing from what is verified.
    if (!download_ || !download_->flush()) {
        downloadDidFail(download_ ? download_->errorString() : localized("UpdateSignatureBad"));
        return;
    }
    // Valid only while download_ stays open. The actions that could drop the file return early
    // while the thread is joinable, and checkDidFinish joins before closing it.
    const int descriptor = download_->handle();
    // Everything the thread needs is copied into locals first; it uses this object only to queue
    // its answer.
    const QByteArray signature = browserValue("Signature").toLatin1();
    const QByteArray key = UpdateSignature::publicKey();
    const QString unpacked = downloadFolder_->path() + QStringLiteral("/unpacked");
    const QString installer = browserValue("Installer");
    const QString listed = browserValue("Version");
    const QString running = runningVersion_;
    const std::function<void()> verified = hooks_.verified;
    // Checked and unpacked off the window's thread; the destructor joins it, so the queued
    // answer never outlives this object.
    checkThread_ = std::thread([=, this] {
        QString launcher;
        QString reason;
        // Nothing of an update is used before its signature over the whole archive was checked,
        // and what is unpacked is read through the very descriptor that was checked.
        if (!UpdateSignature::verifyDescriptor(descriptor, signature, key)) {
            reason = localized("UpdateSignatureBad");
        } else {
            if (verified)
                verified();
            UnzipArchive archive;
            // The steps stop at the first that fails, so unpackedWhole is true only when the
            // folder was made, the archive opened and every step of the unpacking succeeded.
            const bool unpackedWhole = QDir().mkpath(unpacked)
                && archive.openZipDescriptor(descriptor)
                && archive.unzipFileTo(unpacked, QString(), true);
            archive.unzipCloseFile();
            // The launcher's place inside the archive comes from the list; it must stay inside.
            launcher = entryPathBelow(unpacked, installer);
            const QString package = launcher.isEmpty() ? QString() : packageBeside(launcher);
            // Tested first, so a half-unpacked archive is reported with its own error and not as a
            // missing launcher. isFile follows links, so a link is refused by a test of its own.
            if (!unpackedWhole) {
                reason = archive.lastError();
            } else if (launcher.isEmpty() || !QFileInfo(launcher).isFile()
                       || QFileInfo(launcher).isSymLink() || package.isEmpty()) {
                reason = localized("UpdateLauncherMissing");
            } else {
                // The version the signed bytes carry, not the list's word for it.
                const std::optional<QString> version = UpdateTools::packageVersion(package);
                // The package's version must equal the listed one as text and also weigh more than
                // the running one. With "2.0" listed, packaged and running, the first test passes
                // and the second refuses, so neither the same version nor an older one is
                // installed.
                if (!version)
                    reason = localized("UpdatePackageUnreadable");
                else if (*version != listed)
                    reason = localizedFormat("UpdateVersionMismatch", { *version, listed });
                else if (!(UpdateTools::weightNumber(*version)
                           > UpdateTools::weightNumber(running)))
                    reason = localizedFormat("UpdateNotNewer", { *version, running });
            }
            // The launcher path was set before the later tests, so a failure has to clear it
            // again.
            if (!reason.isEmpty())
                launcher.clear();
        }
        // Widgets may be touched only on their own thread, so the answer travels as a queued
        // event, which Qt discards if this object is destroyed first.
        QMetaObject::invokeMethod(
            this, [this, launcher, reason] { checkDidFinish(launcher, reason); },
            Qt::QueuedConnection);
    });
}

void KXLawUpdate::checkDidFinish(const QString &launcher, const QString &reason)
{
    // Queuing this call was the thread's last step, so the join hardly waits. It also makes the
    // thread non-joinable, which lets the buttons work again.
    if (checkThread_.joinable())
        checkThread_.join();
    download_.reset();
    if (!reason.isEmpty()) {
        downloadDidFail(reason);
        return;
    }
    // A non-empty launcher_ is what allows tab3OKAction to start anything; it is set here alone,
    // after an empty reason.
    launcher_ = launcher;
    changeTabAtIndex(2);
    tab3TextView_->setText(localized("downloadDidFinish"));
    window_->raise();
    window_->activateWindow();
    emit downloadEnded();
}

// Success and failure share tab 2 and differ in the text and in the install button, which is
// hidden here. Whatever was downloaded is deleted, so another attempt starts from the beginning.
void KXLawUpdate::downloadDidFail(const QString &reason)
{
    forgetDownload();
    changeTabAtIndex(2);
    tab3TextView_->setText(localizedFormat("downloadDidFail", { reason }));
    tab3OKButton_->hide();
    window_->raise();
    emit downloadEnded();
}

void KXLawUpdate::forgetDownload()
{
    // The transfer goes before the file it writes into, and the file is closed before its folder
    // is deleted. With nothing downloaded, each step does nothing.
    dlUpdater_.reset();
    download_.reset();
    launcher_.clear();
    if (downloadFolder_) {
        QDir(downloadFolder_->path()).removeRecursively();
        downloadFolder_.reset();
    }
    dstPath_.clear();
}

void KXLawUpdate::tab2NGAction()
{
    if (checkThread_.joinable())
        return; // the download is complete and being checked
    forgetDownload();
    changeTabAtIndex(0);
}

void KXLawUpdate::tab3OKAction()
{
    // Only the launcher that was unpacked from the checked bytes is started.
    if (launcher_.isEmpty() || !downloadFolder_)
        return;
    const QString launcher = launcher_;
    // The launcher has to be executable whatever permissions the unpacking gave it.
    QFile::setPermissions(launcher, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    // Held by this process until the launcher holds it: a start of the browser in between keeps
    // the folder too.
    if (!FolderInUse::mark(downloadFolder_->path(), QCoreApplication::applicationPid())) {
        downloadDidFail(localized("UpdateFolderFailed"));
        return;
    }
    const std::optional<qint64> started
        = hooks_.startLauncher ? hooks_.startLauncher(launcher, QFileInfo(launcher).path())
                               : std::nullopt;
    // An unset hook counts as a launcher that did not start.
    if (!started) {
        downloadDidFail(localized("UpdateLauncherMissing"));
        return;
    }
    // A failure is only logged, because the launcher already runs and downloadDidFail would delete
    // the folder under it.
    if (!FolderInUse::mark(downloadFolder_->path(), *started))
        qWarning().noquote() << "Cannot mark" << downloadFolder_->path()
                             << "as used by the update launcher";
    dstPath_.clear();
    launcher_.clear();
    // Dropping the object leaves the files because automatic removal is off; forgetDownload would
    // delete them.
    downloadFolder_.reset(); // stays on disk for the launcher
    if (hooks_.terminate)
        hooks_.terminate();
}

void KXLawUpdate::tab1NGAction()
{
    postClose();
}

void KXLawUpdate::tab3NGAction()
{
    postClose();
}

void KXLawUpdate::tab4NGAction()
{
    postClose();
}

void KXLawUpdate::tab4OKAction()
{
    const QUrl page(infoPlist_.value(QStringLiteral("LawDB"))
                        .toMap()
                        .value(QStringLiteral("Download"))
                        .toString());
    // The address comes from the fetched list, so it is opened only when isAllowed accepts it.
    // Otherwise the button just posts the close notification.
    if (UpdateNetwork::isAllowed(page) && hooks_.openUrl)
        hooks_.openUrl(page);
    postClose();
}

} // namespace jurnith
