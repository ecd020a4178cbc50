// KXLawDetailController: the viewer of one law tab: table of provisions, law page, annotations.
#include "KXLawDetailController.h"

#include "KXLawColorPatView.h"
#include "KXLawElectronicDictionaryController.h"
#include "KXLawImagePatView.h"
#include "LawMarkerLocator.h"
#include "LawPageBuilder.h"
#include "LawPageContextMenu.h"
#include "LawPageJump.h"
#include "LawPageSource.h"
#include "LawProvisionModel.h"
#include "LawSelectionColouring.h"
#include "LawSelectionPages.h"
#include "LawUserAnnotations.h"
#include "LawViewerPanels.h"
#include "ScriptLiteral.h"
#include "platform/KXLawWebPage.h"

#include "LawViewerHost.h"
#include "db/LawAbbrSql.h"
#include "db/LawDetailSql.h"
#include "db/LawSql.h"
#include "db/LawUserDBSql.h"
#include "panes/common/RunPaintingDelegate.h"
#include "platform/DefaultFonts.h"
#include "platform/LawRecordKeys.h"
#include "platform/Localized.h"
#include "platform/NotificationBus.h"
#include "platform/PageFile.h"
#include "platform/UserDefaults.h"
#include "services/AppGlobals.h"
#include "services/AppServices.h"
#include "services/KXLawHistoryBookmarkController.h"
#include "services/LocalizedTitleNumbers.h"
#include "services/PreferenceSettings.h"
#include "services/SimpleHtmlPage.h"

#include <QDateTime>
#include <QDebug>
#include <QDesktopServices>
#include <QDialog>
#include <QDialogButtonBox>
#include <QFile>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QMenu>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSplitter>
#include <QTabWidget>
#include <QTableView>
#include <QTextDocument>
#include <QToolButton>
#include <QUrl>
#include <QVBoxLayout>
#include <QWebEngineLoadingInfo>
#include <QWebEngineView>

#include <algorithm>
#include <cmath>

namespace jurnith {

// One map per splitter: "split" holds the QSplitter pointer and "size" the width or height of its
// first pane. The list is a process-wide global, so the viewers share it; a record appears when a
// viewer is first shown or its divider is first moved.
QList<QVariantMap> gIndexSizeArray;

namespace {

// Values of the "HoreDirection" preference. SideBySide puts the provision table to the left of the
// page, Stacked puts it above; the layout code compares against these two numbers, so they must
// keep matching what is stored.
constexpr int SideBySide = 16;
constexpr int Stacked = 17;
constexpr double DefaultIndexSize = 230.0;
// The codes are passed to QDialog::done and come back through QDialog::finished. Zero is also
// QDialog::Rejected, so leaving a sheet with Escape counts as cancel and stores nothing. One
// equals QDialog::Accepted, so a plain accept() would be taken as "store the note".
constexpr int SheetCancel = 0;
constexpr int SheetNote = 1;
constexpr int SheetBookmark = 2;

// Reads the shared start of the pages from the Qt resources as UTF-8. If the resource cannot be
// opened, a warning is logged and the head is empty; the page is still built, but without what the
// head supplies.
QString pageHead()
{
    QFile head(QStringLiteral(":/html/KXLawBrowserJava.html"));
    if (!head.open(QIODevice::ReadOnly)) {
        qWarning() << "NG KXLawBrowserJava";
        return {};
    }
    return QString::fromUtf8(head.readAll());
}

double normalFontSize()
{
    const UserDefaults defaults;
    return DefaultFonts::normalPointSize(
        defaults.real(QStringLiteral("NormalFontSize"), DefaultFonts::NormalPointSize));
}

// Linear search by pointer. The result points into the global list, so use it at once: a later
// append may move the elements and leave it dangling. Null means the splitter has not been
// recorded yet.
QVariantMap *indexSizeRecord(QSplitter *split)
{
    for (QVariantMap &record : gIndexSizeArray) {
        if (record.value(QStringLiteral("split")).value<QObject *>() == split)
            return &record;
    }
    return nullptr;
}

} // namespace

KXLawDetailController::KXLawDetailController()
{
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(2);

    colorBox_ = new QWidget(this);
    auto *swatches = new QHBoxLayout(colorBox_);
    swatches->setContentsMargins(4, 2, 4, 2);
    swatches->setSpacing(4);
    for (int i = 0; i < 6; ++i) {
        colorPatViews_[i] = new KXLawColorPatView(colorBox_);
        swatches->addWidget(colorPatViews_[i]);
    }
    swatches->addStretch();
    findBar_ = new LawFindBar(*this, colorBox_);
    swatches->addWidget(findBar_);
    connect(findBar_, &LawFindBar::findNumChanged, this, &KXLawDetailController::findNumChanged);
    panels_ = new LawViewerPanels(*this, colorBox_);
    swatches->addWidget(panels_->actionButton());
    layout->addWidget(colorBox_);

    userDataNotice_ = new QLabel(this);
    userDataNotice_->setObjectName(QStringLiteral("userDataNotice"));
    userDataNotice_->setWordWrap(true);
    userDataNotice_->setContentsMargins(6, 2, 6, 2);
    userDataNotice_->hide();
    layout->addWidget(userDataNotice_);

    splitView_ = new QSplitter(this);
    tableView_ = new QTableView(splitView_);
    provisionModel_ = new LawProvisionModel(this);
    if (AppServices::current())
        provisionModel_->setConvertMaru(
            [](const QString &text) { return AppServices::current()->convertMaru(text); });
    tableView_->setModel(provisionModel_);
    tableView_->setItemDelegate(new RunPaintingDelegate(tableView_));
    tableView_->setObjectName(QStringLiteral("previewTitle"));
    tableView_->horizontalHeader()->hide();
    tableView_->horizontalHeader()->setStretchLastSection(true);
    tableView_->verticalHeader()->hide();
    tableView_->setSelectionBehavior(QAbstractItemView::SelectRows);
    tableView_->setSelectionMode(QAbstractItemView::SingleSelection);
    tableView_->setShowGrid(false);
    // One line per provision: a wrapped second line would not fit the row.
    tableView_->setWordWrap(false);
    tableView_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    connect(tableView_->selectionModel(), &QItemSelectionModel::selectionChanged, this,
            &KXLawDetailController::tableViewSelectionDidChange);

    webView_ = new QWebEngineView(splitView_);
    webPage_ = new KXLawWebPage(webView_);
    webView_->setPage(webPage_);
    webView_->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(webView_, &QWidget::customContextMenuRequested, this, [this](const QPoint &position) {
        if (QMenu *menu = contextMenu())
            menu->popup(webView_->mapToGlobal(position));
    });
    pageJump_ = std::make_unique<LawPageJump>(webPage_);
    connect(webPage_, &KXLawWebPage::linkRequested, this, &KXLawDetailController::linkRequested);
    // A refused navigation reports a failed load of its own address; only the loads of the
    // page file count.
    connect(webPage_, &QWebEnginePage::loadingChanged, this,
            [this](const QWebEngineLoadingInfo &info) {
                if (info.url().adjusted(QUrl::RemoveFragment) != QUrl::fromLocalFile(cacheHtml_))
                    return;
                if (info.status() == QWebEngineLoadingInfo::LoadStartedStatus) {
                    // A load the viewer did not ask for replaces the page too.
                    if (!loadInFlight_)
                        beginLoad();
                    return;
                }
                pageLoadEnded(info.status() == QWebEngineLoadingInfo::LoadSucceededStatus);
            });
    splitView_->addWidget(tableView_);
    splitView_->addWidget(webView_);
    splitView_->setStretchFactor(1, 1);
    connect(splitView_, &QSplitter::splitterMoved, this,
            &KXLawDetailController::splitView_constrainSplitPosition);
    layout->addWidget(splitView_, 1);

    UserDefaults defaults;
    const bool stacked = defaults.contains(QStringLiteral("HoreDirection"))
        && defaults.integer(QStringLiteral("HoreDirection")) != SideBySide;
    splitView_->setOrientation(stacked ? Qt::Vertical : Qt::Horizontal);

    // makeColorPat
    for (int i = 0; i < 6; ++i) {
        colorPatViews_[i]->setPatNumber(i + 1);
        connect(colorPatViews_[i], &KXLawColorPatView::actionMarker, this,
                &KXLawDetailController::actionMarker);
    }
    connect(&NotificationBus::instance(), &NotificationBus::lawHoreDir, this,
            &KXLawDetailController::changeHoreDirection);
}

KXLawDetailController::~KXLawDetailController()
{
    // The side panels read the tab's connections: they go first. The page goes next, while
    // every member its load and its outstanding scripts report to is whole.
    delete panels_;
    deleteWebView(webView_);
    webView_ = nullptr;
    webPage_ = nullptr;
    if (lawSql_)
        lawSql_->terminateSQL();
    if (detailSql_)
        detailSql_->terminateSQL();
}

void KXLawDetailController::menuGlossenReference(const QString &selectedText)
{
    KXLawElectronicDictionaryController::referenceGlossenBrowser(selectedText);
}

// Gives the connection used for reading links, opening it on first request and keeping it
// afterwards. A viewer of several records reports law id -1 and so gets null unless a connection
// already exists; a law without a database path gives null as well.
LawDetailSql *KXLawDetailController::linkReader()
{
    if (!detailSql_ && horeID() > 0) {
        const QString path = LawPageSource::lawDatabasePath(horeID());
        if (path.isEmpty())
            return nullptr;
        detailSql_ = std::make_unique<LawDetailSql>();
        detailSql_->initSQL(path.toStdString());
    }
    return detailSql_.get();
}

// An empty path leaves lawSql_ null. The rest of the class takes that as "no law database": the
// table stays empty, showDetail stops before building a page and links fall back to the host's
// connection.
void KXLawDetailController::openLawSql(std::int64_t horeID)
{
    const QString path = LawPageSource::lawDatabasePath(horeID);
    if (path.isEmpty())
        return;
    lawSql_ = std::make_unique<LawSql>();
    // A missing file makes every statement fail: the table stays empty and no page is written.
    lawSql_->initSQL(path.toStdString(), false);
}

// Opens one law from a record. The horeID argument chooses the database, but showDetail queries it
// with the HORE_ID inside dataInfo, so both must name the same law. The cache path has to be set
// before showDetail, which writes the page there.
std::unique_ptr<KXLawDetailController>
KXLawDetailController::initWithDataInfo(const QVariantMap &dataInfo, std::int64_t horeID,
                                        const QString &cacheHtml)
{
    std::unique_ptr<KXLawDetailController> viewer(new KXLawDetailController);
    viewer->kind_ = Kind::Record;
    viewer->dataInfo_ = dataInfo;
    viewer->openLawSql(horeID);
    // A null lawSql_ means there was no database path, so the second connection would have nothing
    // to open.
    if (viewer->lawSql_) {
        viewer->detailSql_ = std::make_unique<LawDetailSql>();
        viewer->detailSql_->initSQL(LawPageSource::lawDatabasePath(horeID).toStdString());
    }
    viewer->cacheHtml_ = cacheHtml;
    viewer->htmlAnchor_ = dataInfo.value(ANCHOR).toString();
    viewer->changeFontTableView();
    viewer->showDetail(false);
    viewer->updateMarkerOffer();
    return viewer;
}

// Shows records that may come from different laws on one page. dataInfo_ stays empty here, which
// is what makes parentDocument() fall back to the first record of the array; horeID() answers -1
// for this kind.
std::unique_ptr<KXLawDetailController>
KXLawDetailController::initWithDataInfoArray(const QList<QVariantMap> &dataInfoArray,
                                             std::int64_t horeID, const QString &cacheHtml)
{
    std::unique_ptr<KXLawDetailController> viewer(new KXLawDetailController);
    viewer->kind_ = Kind::Records;
    viewer->dataInfoArray_ = dataInfoArray;
    viewer->openLawSql(horeID);
    viewer->cacheHtml_ = cacheHtml;
    viewer->changeFontTableView();
    viewer->showDetailMulti();
    viewer->updateMarkerOffer();
    return viewer;
}

// Opens a tab from link text. The link is resolved to a law id, a revision id and an anchor, and
// the two ids choose the view: both positive gives the revision, a law id alone gives the law's
// text. Without a law id neither branch runs and no page is written.
std::unique_ptr<KXLawDetailController> KXLawDetailController::initWithLink(const QString &link,
                                                                           QObject *parent,
                                                                           std::int64_t horeID,
                                                                           const QString &cacheHtml)
{
    std::unique_ptr<KXLawDetailController> viewer(new KXLawDetailController);
    viewer->cacheHtml_ = cacheHtml;
    // Started from no law, the analysis names the law of any kind-1 to kind-4 link; the law
    // id the window found the same way is the fallback when the window has no connection.
    std::int64_t lawID = 0;
    std::int64_t revisionID = 0;
    QString anchor;
    // Names and abbreviations are found only in hore_base.db, so the window's connection reads
    // the link; the law's own database shows the page.
    LawViewerHost *host = dynamic_cast<LawViewerHost *>(parent);
    // The guard is held while the link is analysed and the remaining text is copied into anchor.
    // Without a host connection the link is not analysed: the law id passed in is used, the
    // revision stays 0 and the anchor empty, so the law opens at its beginning.
    if (LawSql *baseSql = host ? host->lawSql() : nullptr) {
        auto lock = baseSql->guard();
        std::string_view rest;
        baseSql->makeLinkAnalyzeStatement(link.toStdString(), lawID, revisionID, rest);
        anchor = QString::fromUtf8(rest.data(), static_cast<qsizetype>(rest.size()));
    } else {
        lawID = horeID;
    }
    // The same keys that a record from elsewhere carries, so showDetail, the history and
    // parentDocument() need not know that this tab came from a link.
    viewer->dataInfo_ = { { HORE_ID, QVariant::fromValue<qint64>(lawID) },
                          { REVIS_ID, QVariant::fromValue<qint64>(revisionID) },
                          { PARENT, QVariant::fromValue<QObject *>(parent) },
                          { ANCHOR, anchor } };
    viewer->openLawSql(lawID);
    viewer->changeFontTableView();
    if (lawID > 0 && revisionID > 0) {
        viewer->kind_ = Kind::Revision;
        viewer->showRevision();
    } else if (lawID > 0) {
        viewer->kind_ = Kind::Record;
        viewer->htmlAnchor_ = anchor;
        viewer->showDetail(false);
    }
    viewer->updateMarkerOffer();
    return viewer;
}

// The host travels in the record as a QObject pointer under PARENT. The record is dataInfo_, or
// the first of the array when only the array is filled. The cast gives null when there is no host
// or the object is not one, so callers must check.
LawViewerHost *KXLawDetailController::parentDocument() const
{
    const QVariantMap &record
        = dataInfoArray_.isEmpty() || !dataInfo_.isEmpty() ? dataInfo_ : dataInfoArray_.first();
    return dynamic_cast<LawViewerHost *>(record.value(PARENT).value<QObject *>());
}

// The -1 for several records keeps a single law's id from being assumed: linkReader() tests for a
// value above 0. Use topHoreID() when the law of the first record is meant.
std::int64_t KXLawDetailController::horeID() const
{
    return kind_ == Kind::Records ? -1 : dataInfo_.value(HORE_ID).toLongLong();
}

std::int64_t KXLawDetailController::topHoreID() const
{
    return dataInfoArray_.isEmpty() ? 0 : dataInfoArray_.first().value(HORE_ID).toLongLong();
}

std::int64_t KXLawDetailController::revisionID() const
{
    return dataInfo_.value(REVIS_ID).toLongLong();
}

const QList<QVariantMap> &KXLawDetailController::tableViewArray() const
{
    return provisionModel_->rows();
}

// ---- page building ----

void KXLawDetailController::fillTableView(std::int64_t horeID)
{
    QList<QVariantMap> rows;
    // A table that could not be read whole stays empty.
    if (lawSql_)
        rows = LawPageSource::titleRows(*lawSql_, horeID).value_or(QList<QVariantMap>());
    if (dataInfo_.contains(MULTI_SEL)) {
        QSet<qint64> chosen;
        for (const QVariant &entry : dataInfo_.value(MULTI_SEL).toList())
            chosen.insert(entry.toMap().value(REC_ID).toLongLong());
        rows.removeIf([&](const QVariantMap &row) {
            return !chosen.contains(row.value(REC_ID).toLongLong());
        });
    }
    provisionModel_->setRows(std::move(rows));
}

LawUserAnnotations KXLawDetailController::readUserData(std::int64_t lawID, bool redraw)
{
    LawUserDBSql *userSql = AppServices::current() ? AppServices::current()->userSql() : nullptr;
    if (!userSql)
        return LawUserAnnotations(nullptr, lawID);
    // Opening a law is one action of the user database: its history entry and its notes,
    // bookmarks and markers wait for the file one deadline in all. It ends before the page is
    // built, so a search reading its range never waits for the build.
    const LawUserDBSql::Action action = userSql->action();
    if (!redraw && gHistoryBookmarkController) {
        historyNotStored_ = !action || !gHistoryBookmarkController->addHistory(dataInfo_);
        if (!historyNotStored_)
            NotificationBus::instance().post(KXLawReloadHistoryNotification);
    }
    return action ? LawUserAnnotations(userSql, lawID) : LawUserAnnotations::notRead();
}

void KXLawDetailController::showUserDataNotice(bool annotationsRead)
{
    QStringList lines;
    if (historyNotStored_)
        lines.append(localized("UserData HistoryNotStored"));
    if (!annotationsRead)
        lines.append(localized("UserData AnnotationsNotRead"));
    userDataNotice_->setText(lines.join(QLatin1Char('\n')));
    userDataNotice_->setVisible(!lines.isEmpty());
}

void KXLawDetailController::showDetail(bool redraw)
{
    const std::int64_t lawID = dataInfo_.value(HORE_ID).toLongLong();
    const LawUserAnnotations annotations = readUserData(lawID, redraw);
    // What of the user's data the page lacks stays said in the tab until a build has it all.
    showUserDataNotice(annotations.complete());
    fillTableView(lawID);
    if (!lawSql_)
        return;

    LawPageBuilder builder(annotations);
    builder.setHead(pageHead());
    builder.setFooter(localized("FooterHtml"));
    builder.setImageFolder(LawPageSource::imageFolderAddress());
    builder.setFontSize(normalFontSize());
    builder.setSearchWord(dataInfo_.value(KEY_WORD).toString());
    if (AppServices::current())
        builder.setMaruToZen(
            [](const QString &text) { return AppServices::current()->convertMaruToZen(text); });

    QString page;
    bool read = true;
    if (dataInfo_.contains(MULTI_SEL)) {
        QList<LawPageRecord> chosen;
        for (const QVariant &entry : dataInfo_.value(MULTI_SEL).toList()) {
            const auto record = LawPageSource::contentRecord(
                *lawSql_, lawID, entry.toMap().value(REC_ID).toLongLong());
            read = read && record;
            if (!read)
                break;
            chosen.append(*record);
        }
        const std::optional<QStringList> head
            = read ? LawPageSource::headBlock(*lawSql_, lawID) : std::nullopt;
        read = read && head;
        if (read)
            page = builder.buildSelectionPage(*head, chosen);
    } else {
        const auto records = LawPageSource::contentRecords(*lawSql_, lawID);
        read = records.has_value();
        if (read)
            page = builder.buildLawPage(*records);
    }
    if (!read) {
        showUnreadable(localized("PageNotRead"));
        return;
    }
    if (page.isEmpty())
        return;
    if (!writePage(page))
        return;
    cacheHtmlTate_ = LawPageBuilder::verticalPath(cacheHtml_);
    writePageFile(cacheHtmlTate_, builder.verticalCopy(page));
    panels_->verticalCopyChanged();
    // A redraw keeps the reader's place: the anchor was jumped to when the tab opened.
    if (!redraw)
        htmlAnchor_ = dataInfo_.value(ANCHOR).toString();
    loadPage();
}

void KXLawDetailController::showDetailMulti()
{
    provisionModel_->setRows({});
    const std::optional<QString> body = LawSelectionPages::multiRecordBody(dataInfoArray_);
    if (!body) {
        showUnreadable(localized("PageNotRead"));
        return;
    }
    if (body->isEmpty())
        return;
    if (!writePage(LawSelectionPages::page(pageHead(), *body, localized("FooterHtml"),
                                           LawPageSource::imageFolderAddress())))
        return;
    htmlAnchor_.clear();
    loadPage();
}

void KXLawDetailController::showRevision()
{
    provisionModel_->setRows({});
    LawSql *baseSql = AppServices::current() ? AppServices::current()->lawSql() : nullptr;
    const std::optional<QString> body = baseSql
        ? LawSelectionPages::revisionBody(*baseSql, dataInfo_.value(HORE_ID).toLongLong(),
                                          revisionID())
        : std::nullopt;
    if (!body) {
        showUnreadable(localized("RevisionNotPrepared"));
        return;
    }
    // An empty revision still gives a page of head and foot.
    if (!writePage(LawSelectionPages::page(pageHead(), *body, localized("FooterHtml"),
                                           LawPageSource::imageFolderAddress())))
        return;
    htmlAnchor_.clear();
    loadPage();
}

void KXLawDetailController::showUnreadable(const QString &message)
{
    // No page is written, so no part of one shows as the whole: the tab says why it is empty.
    ++pageGeneration_;
    webPage_->setHtml(QStringLiteral("<p>%1</p>").arg(message.toHtmlEscaped()));
}

bool KXLawDetailController::writePage(const QString &page)
{
    if (writePageFile(cacheHtml_, page))
        return true;
    qWarning().noquote() << QStringLiteral("%1 create error").arg(cacheHtml_);
    return false;
}

void KXLawDetailController::loadPage()
{
    // The tab's anchor wins over the place a redraw returns to; either is jumped to as soon as
    // the document is parsed.
    if (!htmlAnchor_.isEmpty())
        pageJump_->setPlace({ htmlAnchor_, 0 });
    else if (!returnPlace_.anchor.isEmpty())
        pageJump_->setPlace(returnPlace_);
    else
        pageJump_->clear();
    returnPlace_ = {};
    beginLoad();
    webPage_->load(QUrl::fromLocalFile(cacheHtml_));
}

void KXLawDetailController::reloadPage()
{
    // Only a reload of the page file ends as a load of it; the note that the page could not
    // be read is reloaded as it is.
    if (webPage_->url().adjusted(QUrl::RemoveFragment) == QUrl::fromLocalFile(cacheHtml_))
        beginLoad();
    webPage_->triggerAction(QWebEnginePage::Reload);
}

void KXLawDetailController::beginLoad()
{
    loadInFlight_ = true;
    ++pageGeneration_;
}

void KXLawDetailController::pageLoadEnded(bool ok)
{
    loadInFlight_ = false;
    // A find that ran while a load replaced the page it marked is run again.
    ++pageGeneration_;
    webViewDidFinishLoad(ok);
    if (pendingFind_)
        runPendingFind();
}

// ---- load events, links and scripts ----

QMenu *KXLawDetailController::contextMenu()
{
    return LawPageContextMenu::make(
        webView_, [](const QString &selected) { menuGlossenReference(selected); });
}

void KXLawDetailController::webViewDidFinishLoad(bool ok)
{
    if (!ok) {
        pageJump_->clear();
        emit pageLoaded(false);
        return;
    }
    // After this, a reload of the same page (the end of a find) jumps nowhere.
    pageJump_->finishLoad();
    if (!htmlAnchor_.isEmpty()) {
        // Jumped to when the document was parsed.
        htmlAnchor_.clear();
    } else if (scrollY_ > 0) {
        webPage_->runJavaScript(QStringLiteral("window.scrollTo(0, %1)").arg(scrollY_));
        scrollY_ = 0;
    }
    // The signal comes after the scripts above, which the page runs in order.
    webPage_->runScript(QStringLiteral("0"), this,
                        [this, ok](const QVariant &) { emit pageLoaded(ok); });
}

void KXLawDetailController::jumpAnchor(const QString &anchor)
{
    if (anchor.isEmpty())
        return;
    // Scrolls also when the address already ends with this anchor; an anchor that is not on
    // the page leaves the page where it is.
    webPage_->runJavaScript(LawPageJump::script({ anchor, 0 }));
}

void KXLawDetailController::startJavaScript(int option, const QString &text, int findSerial)
{
    switch (option) {
    case 0:
        startFind(text, findSerial);
        break;
    case 1:
        webPage_->runJavaScript(
            QStringLiteral("function glossenPrevNextPageSearch(){ glossenScrollElement(%1); };"
                           " glossenPrevNextPageSearch();")
                .arg(scriptLiteral(QStringLiteral("FindID") + text)));
        break;
    case 2:
        webPage_->runJavaScript(
            QStringLiteral("function glossenStartPageSearch(){ glossenSetCurrentElm(%1); };"
                           " glossenStartPageSearch();")
                .arg(scriptLiteral(QStringLiteral("FindID") + text)));
        break;
    case 3:
        reloadPage();
        break;
    default:
        break;
    }
}

// Acts on links that the page hands over instead of following them. Links within the law scroll
// this page, other law links are announced so that a new document can open, and marks, memos and
// PDF names open their sheet or file.
void KXLawDetailController::linkRequested(const LawLinkRequest &request)
{
    switch (request.kind) {
    case LawLinkRequest::LawLink: {
        const std::string link = request.value.toStdString();
        if (LawSql::checkLinkAnalyze(link)) {
            // The viewer's own connection comes first. A tab without one borrows the host's; if
            // there is no host either, the click has no effect.
            LawSql *sql = lawSql_ ? lawSql_.get()
                                  : (parentDocument() ? parentDocument()->lawSql() : nullptr);
            if (!sql)
                return;
            auto lock = sql->guard();
            // The analysis starts from this tab's law, unlike initWithLink, which starts from 0.
            // The ids it may fill in are not used afterwards: only the remaining text matters, as
            // the anchor to scroll to.
            std::int64_t lawID = horeID();
            std::int64_t revision = 0;
            std::string_view rest;
            sql->makeLinkAnalyzeStatement(link, lawID, revision, rest);
            jumpAnchor(QString::fromUtf8(rest.data(), static_cast<qsizetype>(rest.size())));
        } else {
            NotificationBus::instance().post(
                KXLawNewDocumentNotification,
                QVariantMap { { QStringLiteral("link"), request.value },
                              { QStringLiteral("object"), QVariant::fromValue<QObject *>(this) } });
        }
        break;
    }
    case LawLinkRequest::Mark:
        openAddEditPanel(request.value);
        break;
    case LawLinkRequest::Memo:
        bookmarkString_ = request.value;
        showMemoSheet(horeID());
        break;
    case LawLinkRequest::Pdf: {
        // Only a single file of the image folder, never a path the page made up.
        if (!LawLinkRequest::isPdfFileName(request.value))
            break;
        const QFileInfo file(LawPageSource::imageFolder() + request.value);
        if (file.isFile())
            QDesktopServices::openUrl(QUrl::fromLocalFile(file.absoluteFilePath()));
        break;
    }
    case LawLinkRequest::FindCount:
        // A count from an address names no find; the find's own result carries it.
        break;
    }
}

// ---- find ----

void KXLawDetailController::startFind(const QString &text, int serial)
{
    // A newer find replaces one that waits.
    pendingFind_ = PendingFind { text, serial };
    if (!loadInFlight_)
        runPendingFind();
}

void KXLawDetailController::runPendingFind()
{
    const PendingFind find = *pendingFind_;
    pendingFind_.reset();
    // Ended by Done or an emptied field while it waited.
    if (!findBar_->awaits(find.serial))
        return;
    // Scripts run in order, so the offset is kept before the marks move the page.
    webPage_->runScript(QStringLiteral("window.scrollY"), this, [this](const QVariant &value) {
        scrollY_ = static_cast<qint64>(value.toDouble());
    });
    const quint64 generation = pageGeneration_;
    // The count comes back as the script's result, tagged with the find it belongs to; a
    // script that fails answers why.
    webPage_->runScript(
        QStringLiteral("(function (w) { if (typeof findWord !== 'function') return 'the page has"
                       " no find script'; try { return findWord(w); } catch (e) { return"
                       " String(e); } })(%1);")
            .arg(scriptLiteral(find.text)),
        this, [this, find, generation](const QVariant &result) {
            if (generation != pageGeneration_) {
                // The page the find marked was replaced meanwhile: it runs again on the new one.
                if (!pendingFind_)
                    pendingFind_ = find;
                if (!loadInFlight_)
                    runPendingFind();
                return;
            }
            if (!findBar_->awaits(find.serial)) {
                // Ended while it ran: its marks go too.
                webPage_->runJavaScript(QStringLiteral(
                    "if (typeof glossenClearFind === 'function') glossenClearFind();"));
                return;
            }
            const bool counted = result.typeId() == QMetaType::Double
                || result.typeId() == QMetaType::Int || result.typeId() == QMetaType::LongLong;
            if (!counted) {
                qWarning().noquote()
                    << QStringLiteral("The find gave no count: %1")
                           .arg(result.isValid() ? result.toString()
                                                 : QStringLiteral("the script had no result"));
                findBar_->reportHits(find.serial, 0);
                return;
            }
            findBar_->reportHits(find.serial, result.toInt());
        });
}

void KXLawDetailController::scrollToHit(int index)
{
    startJavaScript(1, QString::number(index));
}

void KXLawDetailController::markCurrentHit(int index)
{
    startJavaScript(2, QString::number(index));
}

// The reload loads the unmarked page file again, which removes the hit marks without rebuilding
// the page.
void KXLawDetailController::endFind()
{
    startJavaScript(3, QString());
}

// ---- table of provisions ----

void KXLawDetailController::changeFontTableView()
{
    // The chosen text font when it is installed, else the installed Mincho family.
    const QFont font = PreferenceSettings::normalFont();
    const double size = font.pointSizeF();
    tableView_->setFont(font);
    // The row rule (font size + 4) is in points, as the font's size is, so it becomes pixels of
    // the table's screen. Kanji, kana and brackets may come from fallback families whose lines
    // are taller than the font's own, so a row is never lower than such a line as the cells lay
    // it out.
    const double pixelsPerPoint = tableView_->logicalDpiY() / 72.0;
    QTextDocument sample;
    sample.setDefaultFont(font);
    sample.setDocumentMargin(1);
    sample.setPlainText(QStringLiteral("第一条（目的）の附則1"));
    const int rowHeight = std::max(static_cast<int>(std::lround((size + 4.0) * pixelsPerPoint)),
                                   static_cast<int>(std::ceil(sample.size().height())) + 1);
    // The header's own minimum section size could be larger than the computed height and would
    // then win, so it is lowered first.
    tableView_->verticalHeader()->setMinimumSectionSize(1);
    tableView_->verticalHeader()->setDefaultSectionSize(rowHeight);
    // The rows are set again unchanged so that the model presents them anew under the new font.
    provisionModel_->setRows(provisionModel_->rows());
}

// Scrolls the page to the provision chosen in the table. An emptied selection is ignored, and a
// row without a record or anchor yields an empty string, which jumpAnchor() ignores.
void KXLawDetailController::tableViewSelectionDidChange()
{
    const QModelIndexList selected = tableView_->selectionModel()->selectedRows();
    if (selected.isEmpty())
        return;
    jumpAnchor(provisionModel_->rows().value(selected.first().row()).value(ANCHOR).toString());
}

// ---- split view ----

void KXLawDetailController::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    splitView_shouldAdjustSizeOfSubview();
    // The flag is reset before the rebuild, so one postponed request causes one rebuild. The tab
    // is visible by now, so changeFontDetail does not postpone it again.
    if (rebuildWhenShown_) {
        rebuildWhenShown_ = false;
        changeFontDetail(true);
    }
}

// Gives the splitter its stored divider position on first show. Once the splitter has a record the
// function returns at once, so switching between tabs does not move a divider the user has
// dragged.
void KXLawDetailController::splitView_shouldAdjustSizeOfSubview()
{
    if (indexSizeRecord(splitView_))
        return;
    UserDefaults defaults;
    const bool stacked = defaults.contains(QStringLiteral("HoreDirection"))
        && defaults.integer(QStringLiteral("HoreDirection")) != SideBySide;
    const QString key = stacked ? QStringLiteral("HoreDirectionTopHeight")
                                : QStringLiteral("HoreDirectionTopWidth");
    splitView_->setOrientation(stacked ? Qt::Vertical : Qt::Horizontal);
    double size = DefaultIndexSize;
    // Width and height are stored under separate keys. The second pane gets the rest: 1000 pixels
    // with a 5 pixel handle and a first pane of 230 leave 765. The limit of 0 avoids a negative
    // size when the stored value exceeds the window. Without a stored value the splitter's own
    // division stays and the default is merely recorded.
    if (defaults.contains(key)) {
        size = defaults.real(key, DefaultIndexSize);
        const int total = stacked ? splitView_->height() : splitView_->width();
        const int first = static_cast<int>(size);
        splitView_->setSizes({ first, std::max(0, total - splitView_->handleWidth() - first) });
    }
    gIndexSizeArray.append(
        { { QStringLiteral("split"), QVariant::fromValue<QObject *>(splitView_) },
          { QStringLiteral("size"), size } });
}

// Runs when the user moves the divider. The first pane's size is saved under the key of the
// present orientation, so the other orientation keeps its own value, and the record is updated or
// added to match.
void KXLawDetailController::splitView_constrainSplitPosition()
{
    const bool stacked = splitView_->orientation() == Qt::Vertical;
    const double size = splitView_->sizes().value(0);
    UserDefaults defaults;
    defaults.setReal(stacked ? QStringLiteral("HoreDirectionTopHeight")
                             : QStringLiteral("HoreDirectionTopWidth"),
                     size);
    defaults.synchronize();
    if (QVariantMap *record = indexSizeRecord(splitView_))
        record->insert(QStringLiteral("size"), size);
    else
        gIndexSizeArray.append(
            { { QStringLiteral("split"), QVariant::fromValue<QObject *>(splitView_) },
              { QStringLiteral("size"), size } });
}

// Answers the notification that the direction preference has changed. The orientation is switched
// first, because the stored size and the splitter's length must both be read for the new
// direction. With no size stored for that direction, the splitter divides itself.
void KXLawDetailController::changeHoreDirection()
{
    UserDefaults defaults;
    const bool stacked = defaults.integer(QStringLiteral("HoreDirection"), SideBySide) == Stacked;
    splitView_->setOrientation(stacked ? Qt::Vertical : Qt::Horizontal);
    const QString key = stacked ? QStringLiteral("HoreDirectionTopHeight")
                                : QStringLiteral("HoreDirectionTopWidth");
    if (defaults.contains(key)) {
        const int first = static_cast<int>(defaults.real(key));
        const int total = stacked ? splitView_->height() : splitView_->width();
        splitView_->setSizes({ first, std::max(0, total - splitView_->handleWidth() - first) });
    }
}

// ---- redraw ----

void KXLawDetailController::changeFontDetail(bool rebuild)
{
    changeFontTableView();
    if (!rebuild) {
        reloadPage();
        panels_->verticalCopyChanged();
        return;
    }
    // A tab behind another in a shown window is rebuilt when it comes to the front: with
    // several large laws open, rebuilding them all at once would stall the window.
    if (!isVisible() && window()->isVisible()) {
        rebuildWhenShown_ = true;
        return;
    }
    // The redraw returns to the provision at the top: the parts of a large page above it may
    // be laid out anew at other heights, so a pixel offset would land elsewhere.
    webPage_->runScript(LawPageJump::topPlaceScript(), this, [this](const QVariant &value) {
        const LawPagePlace place = LawPageJump::placeFromScript(value.toString());
        if (place.anchor.isEmpty())
            scrollY_ = static_cast<qint32>(place.offset);
        else
            returnPlace_ = place;
        switch (kind_) {
        case Kind::Record:
            showDetail(true);
            break;
        case Kind::Records:
            showDetailMulti();
            break;
        case Kind::Revision:
            showRevision();
            break;
        case Kind::Empty:
            break;
        }
    });
}

// ---- markers ----

void KXLawDetailController::updateMarkerOffer()
{
    // A page of several laws' records has no law of its own, and a revision's anchors are not
    // those of the law's text: a marker made there would never be drawn again.
    colorBox_->setEnabled(kind_ == Kind::Record);
}

// Colours the selection on the page and then passes the result to storeMarker. The kind is tested
// here too, so a call that does not come from the swatches cannot store a marker for a page
// without a law text of its own. No sender means pattern 1.
void KXLawDetailController::actionMarker(KXLawColorPatView *sender)
{
    if (kind_ != Kind::Record)
        return;
    const int patNumber = sender ? static_cast<int>(sender->patNumber()) : 1;
    // A pattern without a colour falls back to the first one, so the script does not receive a
    // bare "#".
    const QString colour = LawPageBuilder::markerColour(patNumber - 1).isEmpty()
        ? LawPageBuilder::markerColour(0)
        : LawPageBuilder::markerColour(patNumber - 1);
    colourSelection(
        webPage_, this, u'#' + colour,
        [this, patNumber](const QString &selected, const QString &before, const QString &after) {
            storeMarker(patNumber, selected, before, after);
        });
}

void KXLawDetailController::storeMarker(int patNumber, const QString &selected,
                                        const QString &origin, const QString &destination)
{
    const auto place = LawMarkerLocator::anchorCompareOriginHtml(origin, destination, selected);
    LawUserDBSql *userSql = AppServices::current() ? AppServices::current()->userSql() : nullptr;
    if (!place || !userSql) {
        auto *alert = new QMessageBox(QMessageBox::NoIcon, QString(),
                                      localized("OneSentence Marker"), QMessageBox::Ok, window());
        alert->setAttribute(Qt::WA_DeleteOnClose);
        alert->setWindowModality(Qt::WindowModal);
        alert->open();
        return;
    }
    const std::optional<std::string> titleNo
        = localizedTitleNumberText().createTitleNoFromAnchor(place->anchor.toStdString());
    const int colour = (patNumber >= 1 && patNumber <= 6) ? patNumber - 1 : 0;
    const std::string name = lawNameForMarker().toStdString();
    bool stored = false;
    {
        // One action of the user database: a busy file is given up at its deadline.
        const LawUserDBSql::Action action = userSql->action();
        stored = action
            && userSql->appendToMarker(
                horeID(), name, titleNo.value_or(""), place->anchor.toStdString(), colour,
                place->text.toStdString(), place->occurrence, QDateTime::currentSecsSinceEpoch());
    }
    if (!stored) {
        showStoreAlert(localized("UserData MarkerNotStored"));
        return;
    }
    // The marker list of every window reads the markers again; every law tab redraws.
    NotificationBus::instance().post(KXLawReloadMarkerNotification);
    NotificationBus::instance().post(KXLawChangeFontNotification, true);
}

void KXLawDetailController::showStoreAlert(const QString &text)
{
    auto *alert = new QMessageBox(QMessageBox::Warning, QString(), text, QMessageBox::Ok, window());
    alert->setAttribute(Qt::WA_DeleteOnClose);
    alert->setWindowModality(Qt::WindowModal);
    alert->open();
}

// Gives the name stored with a marker: the abbreviation when abbreviations are switched on and the
// selected number lies in 1 to 7, otherwise the full name. A null or empty abbreviation also leads
// to the full name. The text is copied into a QString while the guard is still held.
QString KXLawDetailController::lawNameForMarker() const
{
    LawSql *baseSql = AppServices::current() ? AppServices::current()->lawSql() : nullptr;
    if (!baseSql)
        return {};
    auto lock = baseSql->guard();
    if (gAbbrName) {
        LawAbbrSql *abbrSql = AppServices::current()->abbrSql();
        const int n = abbrSql ? abbrSql->abbrSelect(horeID()) : 1;
        if (n >= 1 && n <= 7) {
            const char *abbreviation = baseSql->horeIDtoAbbrevName(horeID(), n);
            if (abbreviation && *abbreviation)
                return QString::fromUtf8(abbreviation);
        }
    }
    const char *name = baseSql->horeIDtoName(horeID());
    return name ? QString::fromUtf8(name) : QString();
}

// ---- note and bookmark sheet, memo sheet ----

void KXLawDetailController::makeAddEditPanel()
{
    addEditPanel_ = new QDialog(this);
    addEditPanel_->setWindowModality(Qt::WindowModal);
    auto *layout = new QVBoxLayout(addEditPanel_);
    addEditTab_ = new QTabWidget(addEditPanel_);
    auto *notePage = new QWidget;
    notePage->setObjectName(QStringLiteral("note"));
    auto *noteLayout = new QVBoxLayout(notePage);
    addEditNoteTextView_ = new QPlainTextEdit(notePage);
    noteLayout->addWidget(addEditNoteTextView_);
    addEditNoteReturn_ = new QPushButton(localized("StoreNote"), notePage);
    noteLayout->addWidget(addEditNoteReturn_, 0, Qt::AlignRight);
    addEditTab_->addTab(notePage, localized("NoteTab"));
    auto *bookmarkPage = new QWidget;
    bookmarkPage->setObjectName(QStringLiteral("bookmark"));
    auto *bookmarkLayout = new QVBoxLayout(bookmarkPage);
    addEditMemoTextView_ = new QPlainTextEdit(bookmarkPage);
    bookmarkLayout->addWidget(addEditMemoTextView_);
    auto *bookmarkReturn = new QPushButton(localized("StoreBookmark"), bookmarkPage);
    bookmarkLayout->addWidget(bookmarkReturn, 0, Qt::AlignRight);
    addEditTab_->addTab(bookmarkPage, localized("BookmarkTab"));
    layout->addWidget(addEditTab_);
    // Says that what the sheet was to store could not be stored; the text stays in the sheet.
    addEditProblem_ = new QLabel(addEditPanel_);
    addEditProblem_->setObjectName(QStringLiteral("addEditProblem"));
    addEditProblem_->setWordWrap(true);
    addEditProblem_->hide();
    layout->addWidget(addEditProblem_);
    auto *cancel = new QPushButton(localized("Cancel"), addEditPanel_);
    layout->addWidget(cancel, 0, Qt::AlignRight);
    connect(addEditNoteReturn_, &QPushButton::clicked, addEditPanel_,
            [this] { addEditPanel_->done(SheetNote); });
    connect(bookmarkReturn, &QPushButton::clicked, addEditPanel_,
            [this] { addEditPanel_->done(SheetBookmark); });
    connect(cancel, &QPushButton::clicked, addEditPanel_,
            [this] { addEditPanel_->done(SheetCancel); });
    connect(addEditPanel_, &QDialog::finished, this,
            [this](int code) { runAlertSheetDidEnd(addEditPanel_, code); });
}

void KXLawDetailController::openAddEditPanel(const QString &anchor)
{
    if (!addEditPanel_)
        makeAddEditPanel();
    bookmarkString_ = anchor;
    addEditNoteTextView_->clear();
    addEditMemoTextView_->clear();
    editingNote_ = false;
    editingBookmark_ = false;
    addEditProblem_->hide();
    if (LawUserDBSql *userSql
        = AppServices::current() ? AppServices::current()->userSql() : nullptr) {
        std::optional<LawUserDBSql::AnchorAnnotations> found;
        if (const LawUserDBSql::Action action = userSql->action())
            found = userSql->annotationsAt(horeID(), anchor.toStdString());
        // A place whose note could not be read is not offered as one without: a note typed
        // there would stand beside the one already stored.
        if (!found) {
            showStoreAlert(localized("UserData PlaceNotRead"));
            return;
        }
        if (found->note) {
            addEditNoteTextView_->setPlainText(QString::fromStdString(*found->note));
            editingNote_ = true;
        }
        if (found->bookmarkText) {
            addEditMemoTextView_->setPlainText(QString::fromStdString(*found->bookmarkText));
            editingBookmark_ = true;
        }
    }
    addEditTab_->setCurrentIndex(0);
    addEditNoteReturn_->setEnabled(true);
    addEditPanel_->open();
}

void KXLawDetailController::makeMemoPanel()
{
    memoPanel_ = new QDialog(this);
    memoPanel_->setWindowModality(Qt::WindowModal);
    auto *layout = new QVBoxLayout(memoPanel_);
    memoTextView_ = new QPlainTextEdit(memoPanel_);
    layout->addWidget(memoTextView_);
    backgroundBox_ = new QWidget(memoPanel_);
    auto *swatches = new QHBoxLayout(backgroundBox_);
    for (int i = 0; i < 6; ++i) {
        backgroundPatViews_[i] = new KXLawImagePatView(backgroundBox_);
        backgroundPatViews_[i]->setPatNumber(i + 1);
        swatches->addWidget(backgroundPatViews_[i]);
        connect(backgroundPatViews_[i], &KXLawImagePatView::actionBackgroundPat, this,
                &KXLawDetailController::actionBackgroundPat);
    }
    swatches->addStretch();
    layout->addWidget(backgroundBox_);
    auto *close = new QPushButton(localized("OK"), memoPanel_);
    layout->addWidget(close, 0, Qt::AlignRight);
    // The memo and its pattern are stored nowhere: the sheet ends with the code for nothing.
    connect(close, &QPushButton::clicked, memoPanel_, [this] { memoPanel_->done(SheetCancel); });
    connect(memoPanel_, &QDialog::finished, this,
            [this](int code) { runAlertSheetDidEnd(memoPanel_, code); });
}

// Opens the memo sheet in a fresh state, with no text and pattern 1 chosen. The sheet is built on
// first use and kept.
void KXLawDetailController::showMemoSheet(std::int64_t)
{
    if (!memoPanel_)
        makeMemoPanel();
    memoTextView_->clear();
    memoBackgroundPatNumber_ = 1;
    for (KXLawImagePatView *swatch : backgroundPatViews_)
        swatch->setSelected(swatch->patNumber() == 1);
    backgroundBox_->update();
    memoPanel_->open();
}

// Works like a group of radio buttons: the swatches are all unselected, then the clicked one is
// selected. The sender is used without a test, so it must not be null.
void KXLawDetailController::actionBackgroundPat(KXLawImagePatView *sender)
{
    for (KXLawImagePatView *swatch : backgroundPatViews_)
        swatch->setSelected(false);
    memoBackgroundPatNumber_ = sender->patNumber();
    sender->setSelected(true);
    backgroundBox_->update();
}

// Finds the title number for an anchor by cutting parts off its end until the law database knows
// the rest. For "A:B:C", if "A:B:C" has no title but "A:B" has, that title is returned and subNo
// becomes "C". A direct match leaves subNo empty; no match at all gives nullopt and leaves subNo
// untouched.
std::optional<QString> KXLawDetailController::titleNumberOfAnchor(const QString &anchor,
                                                                  QString *subNo) const
{
    if (!lawSql_)
        return std::nullopt;
    auto lock = lawSql_->guard();
    QString cut = anchor;
    while (true) {
        const char *title = lawSql_->horeIDAnchortoTitleNumber(horeID(), cut.toStdString());
        if (title && *title) {
            if (subNo)
                *subNo = cut.size() < anchor.size() ? anchor.mid(cut.size() + 1) : QString();
            return QString::fromUtf8(title);
        }
        const qsizetype colon = cut.lastIndexOf(u':');
        if (colon < 0)
            return std::nullopt;
        cut.truncate(colon);
    }
}

void KXLawDetailController::reopenAddEditPanel(int tab, const QString &problem)
{
    addEditTab_->setCurrentIndex(tab);
    addEditProblem_->setText(problem);
    addEditProblem_->show();
    addEditPanel_->open();
}

void KXLawDetailController::runAlertSheetDidEnd(QDialog *sheet, int returnCode)
{
    if (sheet)
        sheet->hide();
    LawUserDBSql *userSql = AppServices::current() ? AppServices::current()->userSql() : nullptr;
    switch (returnCode) {
    case SheetCancel:
        return;
    case SheetBookmark: {
        QString subNo;
        const std::optional<QString> titleNo = titleNumberOfAnchor(bookmarkString_, &subNo);
        const QString memo = addEditMemoTextView_->toPlainText();
        bool stored = false;
        if (editingBookmark_ && userSql) {
            const LawUserDBSql::Action action = userSql->action();
            stored = action
                && userSql->updateToBookmark(horeID(), bookmarkString_.toStdString(),
                                             memo.toStdString());
        } else if (!titleNo) {
            // A place outside every provision has no bookmark: the sheet stays with the memo.
            reopenAddEditPanel(1, localized("UserData BookmarkNoProvision"));
            return;
        } else if (gHistoryBookmarkController) {
            stored = gHistoryBookmarkController->addBookmark(
                dataInfo_, *titleNo, subNo.isEmpty() ? std::nullopt : std::optional(subNo), memo,
                bookmarkString_);
        }
        if (!stored) {
            reopenAddEditPanel(1, localized("UserData BookmarkNotStored"));
            return;
        }
        NotificationBus::instance().post(KXLawReloadBookmarkNotification);
        NotificationBus::instance().post(KXLawChangeFontNotification, true);
        return;
    }
    case SheetNote: {
        QString subNo;
        const std::optional<QString> titleNo = titleNumberOfAnchor(bookmarkString_, &subNo);
        QString titleText;
        if (titleNo) {
            titleText = *titleNo;
            if (!subNo.isEmpty())
                titleText += localized("OneSpace")
                    + QString::fromStdString(
                                 localizedTitleNumberText().convertSubTitleNo(subNo.toStdString()));
        }
        const std::string note = addEditNoteTextView_->toPlainText().toStdString();
        // One action of the user database: a busy file is given up at its deadline. Without a
        // user database the note has nowhere to go either; the sheet keeps it.
        bool stored = false;
        if (userSql) {
            const LawUserDBSql::Action action = userSql->action();
            stored = action
                && (editingNote_
                        ? userSql->updateToNote(horeID(), bookmarkString_.toStdString(), note)
                        : userSql->appendToNote(horeID(), "", titleText.toStdString(),
                                                bookmarkString_.toStdString(), note));
        }
        if (!stored) {
            reopenAddEditPanel(0, localized("UserData NoteNotStored"));
            return;
        }
        NotificationBus::instance().post(KXLawReloadMemoNotification);
        NotificationBus::instance().post(KXLawChangeFontNotification, true);
        return;
    }
    default:
        qInfo() << "Unknown return code.";
    }
}

} // namespace jurnith
