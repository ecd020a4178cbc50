// The application-update window.
#include "KXLawUpdate.h"

#include "UnzipArchive.h"
#include "UpdateNetwork.h"
#include "UpdateSignature.h"
#include "platform/Localized.h"
#include "platform/NotificationBus.h"

#include <QCloseEvent>
#include <QDebug>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QNetworkAccessManager>
#include <QNetworkReply>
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
    // The callback may be empty; closeEvent() tests it before calling.
    explicit UpdateWindow(std::function<void()> closed)
        : closed_(std::move(closed))
    {
    }

protected:
    // Runs for a real close of the widget, such as the title bar's close button. A plain hide(),
    // as in ~KXLawUpdate(), sends no close event and so posts nothing.
    void closeEvent(QCloseEvent *event) override
    {
        event->accept();
        if (closed_)
            closed_();
    }

private:
    std::function<void()> closed_;
};

// The receiver is the context object of the connection, so the action is no longer called once the
// receiver is destroyed. The button starts without a parent and gets one when page() puts its row
// into a widget's layout.
QPushButton *addButton(QBoxLayout *row, const char *key, QObject *receiver,
                       const std::function<void()> &action)
{
    auto *button = new QPushButton(localized(key));
    QObject::connect(button, &QPushButton::clicked, receiver, action);
    row->addWidget(button);
    return button;
}

// Stacks the content above its button row. The stretch inserted at index 0 takes the spare width,
// which pushes the buttons to the far end of the row. Adding the row to the layout also hands its
// buttons to the new widget, which then owns them.
QWidget *page(QWidget *content, QHBoxLayout *buttons)
{
    auto *widget = new QWidget;
    auto *layout = new QVBoxLayout(widget);
    layout->addWidget(content);
    buttons->insertStretch(0);
    layout->addLayout(buttons);
    return widget;
}

// A file name of the download's own, whatever the address ends with.
QString safeFileName(const QUrl &url)
{
    // path() leaves out the query and fragment, and an address ending in a slash gives an empty
    // name, which is handled below.
    QString name = QFileInfo(url.path()).fileName();
    static const QString allowed = QStringLiteral("-_.");
    for (QChar &c : name) {
        // Only ASCII letters and digits and the three characters above survive; "Jur 2.zip"
        // becomes "Jur_2.zip".
        if (!(c.isLetterOrNumber() && c.unicode() < 128) && !allowed.contains(c))
            c = u'_';
    }
    // Avoids empty, hidden and dot-only names: "" becomes "update", ".zip" becomes "update.zip"
    // and ".." becomes "update..".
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
    , hooks_(std::move(hooks))
{
    // Dots become underscores, so "2.1.0" is kept as "2_1_0".
    myVer_.replace(u'.', u'_');
    buildWindow();
    awakeFromNib();
    window_->show();
}

KXLawUpdate::~KXLawUpdate()
{
    // abort() emits finished at once, so the reply is disconnected first; otherwise the handler
    // would run on an object that is being destroyed.
    if (dlUpdater_) {
        dlUpdater_->disconnect(this);
        dlUpdater_->abort();
    }
    if (window_)
        window_->hide();
}

QWidget *KXLawUpdate::updateWindow() const
{
    return window_.get();
}

// The index follows the order in which buildWindow() adds the pages: 0 offers the application
// update, 1 shows progress, 2 the result and 3 offers the law data.
int KXLawUpdate::currentTab() const
{
    return updateTabView_->currentIndex();
}

// The progress page has no text of its own, so index 1 gives an empty string.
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

// Asks for the button's own hidden state; isVisible() would also be false whenever another page is
// in front.
bool KXLawUpdate::tab3OKVisible() const
{
    return !tab3OKButton_->isHidden();
}

// A missing "Browser" map or key gives an empty string rather than an error, so callers have to
// cope with an empty address, signature or launcher path.
QString KXLawUpdate::browserValue(const char *key) const
{
    return infoPlist_.value(QStringLiteral("Browser"))
        .toMap()
        .value(QString::fromLatin1(key))
        .toString();
}

// The order of the addWidget() calls on the stack is fixed: changeTabAtIndex() and currentText()
// use the resulting numbers directly.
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
    // This button is kept in a member because downloadDidFail() hides it and tab1OKAction() shows
    // it again.
    tab3OKButton_ = addButton(row3, "UpdateInstall", this, [this] { tab3OKAction(); });
    updateTabView_->addWidget(page(tab3TextView_, row3));

    tab4TextView_ = new QTextBrowser;
    auto *row4 = new QHBoxLayout;
    addButton(row4, "Not operate", this, [this] { tab4NGAction(); });
    addButton(row4, "Do operate", this, [this] { tab4OKAction(); })->setDefault(true);
    updateTabView_->addWidget(page(tab4TextView_, row4));
}

// Chooses the opening page. An application update goes from page 0 through download and result;
// law data stays on page 3, whose button just opens a web page.
void KXLawUpdate::awakeFromNib()
{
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
    // An index outside the stack is ignored and the current page stays.
    if (index < 0 || index >= updateTabView_->count())
        return;
    updateTabView_->setCurrentIndex(index);
    // The window fits the tab; its top edge stays where it was.
    const QPoint topLeft = window_->pos();
    // The width is at least 420: a hint of 300 by 200 gives 420 by 200, one of 500 by 200 is kept.
    window_->resize(window_->sizeHint().expandedTo(QSize(420, 0)));
    window_->move(topLeft);
}

// Reached from the window's close event and directly from the buttons that end the dialogue. Those
// buttons do not close the widget themselves; they only post.
void KXLawUpdate::postClose()
{
    NotificationBus::instance().post(KXLawUpdateWindowCloseNotification);
}

// Starts the download: makes a fresh folder, opens the target file in it, then sends the request.
// Each failure on the way ends in downloadDidFail(), which removes what was made so far.
void KXLawUpdate::tab1OKAction()
{
    changeTabAtIndex(1);
    tab3OKButton_->show();
    // After a cancel the user is back on page 0 and can start again, so the remains of an earlier
    // attempt go first.
    forgetDownload();
    const std::optional<QNetworkRequest> request
        = UpdateNetwork::request(QUrl(browserValue("Download")));
    downloadFolder_
        = std::make_unique<QTemporaryDir>(hooks_.downloadParent + QStringLiteral("/update-XXXXXX"));
    // The folder outlives the browser (the launcher runs from it); the next start's emptying of
    // the cache removes it.
    downloadFolder_->setAutoRemove(false);
    // The address takes precedence in the message: without a request it is reported as refused,
    // even if the folder failed too.
    if (!request || !downloadFolder_->isValid()) {
        downloadDidFail(localized(request ? "UpdateFolderFailed" : "UpdateAddressRefused"));
        return;
    }
    QFile::setPermissions(downloadFolder_->path(),
                          QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    dstPath_ = downloadFolder_->filePath(safeFileName(request->url()));
    download_ = std::make_unique<QFile>(dstPath_);
    if (!download_->open(QIODevice::WriteOnly | QIODevice::Truncate)) {
        downloadDidFail(download_->errorString());
        return;
    }
    if (!network_)
        network_ = std::make_unique<QNetworkAccessManager>();
    // -1 stands for a length not known yet; the range 0 to 0 below makes the bar show plain
    // activity instead of a share.
    lExLength_ = -1;
    lDlLength_ = 0;
    tab2Progress_->setRange(0, 0);
    dlUpdater_ = network_->get(*request);
    connect(dlUpdater_, &QNetworkReply::metaDataChanged, this, [this] { didReceiveResponse(); });
    connect(dlUpdater_, &QNetworkReply::readyRead, this, [this] { didReceiveData(); });
    connect(dlUpdater_, &QNetworkReply::finished, this, [this] {
        QNetworkReply *reply = dlUpdater_;
        if (!reply)
            return;
        reply->deleteLater();
        // Takes the bytes still buffered in the reply, so that the file is complete before its
        // signature is checked.
        didReceiveData();
        if (reply->error() != QNetworkReply::NoError)
            downloadDidFail(reply->errorString());
        else
            downloadDidFinish();
    });
}

// Can run more than once for one download, so the length, the bar's range and the count are all
// set anew. Without a usable Content-Length the bar shows activity only.
void KXLawUpdate::didReceiveResponse()
{
    const QVariant length = dlUpdater_->header(QNetworkRequest::ContentLengthHeader);
    lExLength_ = length.isValid() ? length.toLongLong() : -1;
    if (lExLength_ > 0)
        tab2Progress_->setRange(0, 1000); // per mille: no overflow for large files
    else
        tab2Progress_->setRange(0, 0);
    lDlLength_ = 0;
}

void KXLawUpdate::didReceiveData()
{
    if (!dlUpdater_ || !download_)
        return;
    const QByteArray data = dlUpdater_->readAll();
    if (data.isEmpty())
        return;
    // A short write counts as a failure. The reason is copied first because downloadDidFail()
    // destroys the file object, and the reply is disconnected before abort() so that finished does
    // not report a second failure.
    if (download_->write(data) != data.size()) {
        const QString reason = download_->errorString();
        dlUpdater_->disconnect(this);
        dlUpdater_->abort();
        downloadDidFail(reason);
        return;
    }
    lDlLength_ += data.size();
    // With 4,000,000 bytes expected and 1,000,000 received the bar stands at 250. The cap covers a
    // server that sends more than it announced.
    if (lExLength_ > 0)
        tab2Progress_->setValue(int(qMin<qint64>(1000, lDlLength_ * 1000 / lExLength_)));
}

void KXLawUpdate::downloadDidFinish()
{
    const bool written = download_ && download_->flush();
    // Closes the file before verifyFile() reads it by its path.
    download_.reset();
    // Nothing of an update is used before its signature over the whole archive was checked.
    if (!written
        || !UpdateSignature::verifyFile(dstPath_, browserValue("Signature").toLatin1(),
                                        UpdateSignature::publicKey())) {
        downloadDidFail(localized("UpdateSignatureBad"));
        return;
    }
    changeTabAtIndex(2);
    tab3TextView_->setText(localized("downloadDidFinish"));
    window_->raise();
    window_->activateWindow();
    // The signal is the same for success and failure; tab3OKVisible() tells them apart.
    emit downloadEnded();
}

// Also used by tab3OKAction() when unpacking or launching fails. Since forgetDownload() clears the
// path, a later tab3OKAction() returns at once.
void KXLawUpdate::downloadDidFail(const QString &reason)
{
    forgetDownload();
    changeTabAtIndex(2);
    tab3TextView_->setText(localizedFormat("downloadDidFail", { reason }));
    tab3OKButton_->hide();
    window_->raise();
    emit downloadEnded();
}

// The file is closed before its folder is deleted, as some systems refuse to remove an open file.
// The folder must be removed explicitly because its automatic removal is switched off. The network
// reply is left to the caller.
void KXLawUpdate::forgetDownload()
{
    download_.reset();
    if (downloadFolder_) {
        QDir(downloadFolder_->path()).removeRecursively();
        downloadFolder_.reset();
    }
    dstPath_.clear();
}

void KXLawUpdate::tab2NGAction()
{
    // Disconnecting first keeps abort() from reaching the finished handler, which would show the
    // failure page. That handler normally schedules the reply's deletion, so it is done here
    // instead.
    if (dlUpdater_) {
        dlUpdater_->disconnect(this);
        dlUpdater_->abort();
        dlUpdater_->deleteLater();
    }
    forgetDownload();
    changeTabAtIndex(0);
}

void KXLawUpdate::tab3OKAction()
{
    // Both are cleared after a failure and after a successful launch, so a repeated click does
    // nothing.
    if (dstPath_.isEmpty() || !downloadFolder_)
        return;
    const QString folder = downloadFolder_->path();
    const QString unpacked = folder + QStringLiteral("/unpacked");
    UnzipArchive archive;
    // Each step runs only if the one before it succeeded.
    const bool unpackedWhole = QDir().mkpath(unpacked) && archive.openZipFile(dstPath_)
        && archive.unzipFileTo(unpacked, QString(), true);
    archive.unzipCloseFile();
    // The launcher's place inside the archive comes from the list; it must stay inside.
    const QString launcher = entryPathBelow(unpacked, browserValue("Installer"));
    // isFile() follows symbolic links, so a link to a file would pass it; links are refused
    // separately.
    if (!unpackedWhole || launcher.isEmpty() || !QFileInfo(launcher).isFile()
        || QFileInfo(launcher).isSymLink()) {
        downloadDidFail(unpackedWhole ? localized("UpdateLauncherMissing") : archive.lastError());
        return;
    }
    // Gives the owner the right to execute the launcher, whatever permissions unpacking left.
    QFile::setPermissions(launcher, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    // The second argument is the folder holding the launcher. A missing hook counts as a failed
    // start.
    if (!hooks_.startLauncher || !hooks_.startLauncher(launcher, QFileInfo(launcher).path())) {
        downloadDidFail(localized("UpdateLauncherMissing"));
        return;
    }
    // forgetDownload() must not be used here: it would delete the folder the launcher is running
    // from.
    dstPath_.clear();
    downloadFolder_.reset(); // stays on disk for the launcher
    if (hooks_.terminate)
        hooks_.terminate();
}

void KXLawUpdate::tab1NGAction()
{
    postClose();
}

// Leaves the downloaded archive and its folder on disk.
void KXLawUpdate::tab3NGAction()
{
    postClose();
}

void KXLawUpdate::tab4NGAction()
{
    postClose();
}

// The window's end is posted whether or not the page was opened; an address that isAllowed()
// rejects is skipped without a message.
void KXLawUpdate::tab4OKAction()
{
    const QUrl page(infoPlist_.value(QStringLiteral("LawDB"))
                        .toMap()
                        .value(QStringLiteral("Download"))
                        .toString());
    if (UpdateNetwork::isAllowed(page) && hooks_.openUrl)
        hooks_.openUrl(page);
    postClose();
}

} // namespace jurnith
