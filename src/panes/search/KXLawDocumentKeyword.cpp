// KXLawDocumentKeyword: the pane that finds a word in headings, captions or whole law texts.
#include "panes/search/KXLawDocumentKeyword.h"

#include "panes/common/ColumnStatus.h"
#include "panes/search/KeywordPreview.h"
#include "panes/common/PaneHost.h"
#include "panes/common/PaneProgress.h"
#include "panes/common/PreviewLine.h"
#include "panes/search/PreviewWebPage.h"
#include "db/LawGlobals.h"
#include "db/LawSql.h"
#include "db/LawSqlRenovate.h"
#include "db/OwnConnection.h"
#include "db/SearchTermBuilder.h"
#include "platform/LawRecordKeys.h"
#include "platform/Localized.h"
#include "platform/NotificationBus.h"
#include "platform/PageFile.h"
#include "platform/SheetDialog.h"
#include "platform/UserDefaults.h"
#include "services/AppServices.h"
#include "services/CachePageNames.h"
#include "services/KXLawHistoryBookmarkController.h"

#include <QButtonGroup>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QMessageBox>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollArea>
#include <QSplitter>
#include <QStackedWidget>
#include <QTableView>
#include <QVBoxLayout>
#include <QWebEngineView>

#include <iterator>
#include <memory>
#include <mutex>

namespace jurnith {

namespace {

// Finds a keyword on a worker thread, streams the hits into the result table and previews the row
// the user selects. The radios, the find action and the search notification lead to
// searchHoreTerm, which gathers the settings on the main thread and starts the worker. Rows travel
// through a mutex-guarded box that posted calls empty in chunks, and finishSearch waits until that
// box is empty. A selection shows either the title rows of a law or one provision as a web page;
// the row of the loaded page, dataInfo_, is what links and bookmarks refer to. Each search has a
// generation number, and queued calls of an older one do nothing.
struct RadioItem
{
    int tag;
    const char *key;
};
// The tag becomes the button's id in its group and comes back from checkedId. The first item of a
// list is the choice checked at the start.
constexpr RadioItem kTargetItems[] = { { TargetHeading, "KeywordTargetHeading" },
                                       { TargetCaption, "KeywordTargetCaption" },
                                       { TargetWholeText, "KeywordTargetWholeText" } };
constexpr RadioItem kUnitItems[]
    = { { UnitByLaw, "KeywordUnitByLaw" }, { UnitByProvision, "KeywordUnitByProvision" } };

// Builds one titled row of radios and registers them in the group under their tags. The list must
// not be empty, because its first item is read to set the default.
QGroupBox *radioBox(QWidget *parent, const char *titleKey, QButtonGroup *group,
                    std::initializer_list<RadioItem> items)
{
    auto *box = new QGroupBox(localized(titleKey), parent);
    auto *layout = new QHBoxLayout(box);
    for (const RadioItem &item : items) {
        auto *radio = new QRadioButton(localized(item.key), box);
        group->addButton(radio, item.tag);
        layout->addWidget(radio);
    }
    // Checking from code raises no idClicked, so setting the default starts no search.
    group->button(items.begin()->tag)->setChecked(true);
    return box;
}

// The HTML of one record of a law, from the law's own database; empty when it has none.
QString recordHtml(qint64 horeId, qint64 recId)
{
    const QString path = perLawDatabasePathOf(horeId);
    if (path.isEmpty())
        return {};
    // A connection for this one call: opened here and closed again before the text is returned.
    LawSql lawDatabase;
    if (!lawDatabase.initSQL(path.toStdString()))
        return {};
    QString text;
    {
        // The lock covers the statement from its making to its clearing, and its scope ends before
        // the database is closed.
        auto lock = lawDatabase.guard();
        if (lawDatabase.makeContentSearchStatement(false, horeId, recId)) {
            LawContentRow row;
            // One record can come back in several rows; their texts are joined in the order the
            // statement delivers them.
            while (lawDatabase.procContentSearch(row))
                text.append(QString::fromUtf8(row.text.data(), qsizetype(row.text.size())));
        }
        // Runs also when the statement could not be made, so both outcomes leave through the same
        // cleanup.
        lawDatabase.clearContentStatement();
    }
    lawDatabase.terminateSQL();
    return text;
}

} // namespace

// The base class has already built the option area, the splitter and the tables, which this only
// adjusts. Single selection fits the starting choice, search by law.
KXLawDocumentKeyword::KXLawDocumentKeyword(QWidget *parent)
    : KXLawDocumentSearch(parent)
    , targetRadio_(new QButtonGroup(this))
    , unitRadio_(new QButtonGroup(this))
{
    leftScrollView()->setFixedWidth(OptionAreaWidth);
    splitView_->setCollapsible(0, false);
    buildKeywordOptions();
    multiSelectionResultTable(false);
}

KXLawDocumentKeyword::~KXLawDocumentKeyword()
{
    // The worker touches nothing of the pane: it is let go at once, before the pane's parts go.
    worker().cancelAndHandOff();
    // The end of a preview load reads the pane's rows: the view goes while they are whole.
    deleteWebView(previewWeb_);
}

void KXLawDocumentKeyword::buildKeywordOptions()
{
    QWidget *area = leftScrollView()->widget();
    if (auto *layout = qobject_cast<QVBoxLayout *>(area->layout())) {
        // Below the query field, where the user looks next.
        layout->insertWidget(1,
                             radioBox(area, "KeywordTarget", targetRadio_,
                                      { kTargetItems[0], kTargetItems[1], kTargetItems[2] }));
        // Index 2 counts the target box just inserted at 1, so the unit box lands directly beneath
        // it.
        layout->insertWidget(
            2, radioBox(area, "KeywordUnit", unitRadio_, { kUnitItems[0], kUnitItems[1] }));
    }
    // idClicked follows clicks, not setChecked. That lets actionTargetRadio change the unit radio
    // from code without a second call to actionUnitRadio.
    connect(targetRadio_, &QButtonGroup::idClicked, this, [this] { actionTargetRadio(); });
    connect(unitRadio_, &QButtonGroup::idClicked, this, [this] { actionUnitRadio(); });
    // Headings are searched by law only.
    for (QAbstractButton *button : unitRadio_->buttons())
        button->setEnabled(false);

    // The preview table shares its place with the provision preview.
    auto *tables = qobject_cast<QSplitter *>(previewTable()->parentWidget());
    previewTab_ = new QStackedWidget(this);
    previewHolder_ = new QWidget(previewTab_);
    auto *holderLayout = new QVBoxLayout(previewHolder_);
    holderLayout->setContentsMargins(0, 0, 0, 0);
    // replaceWidget gives the stack the table's place in the splitter and leaves the table without
    // a parent; adding it to the stack below gives it one again. The splitter was looked up first
    // because the table's parent changes here.
    if (tables)
        tables->replaceWidget(tables->indexOf(previewTable()), previewTab_);
    // The order fixes the page numbers resultSingleAction switches between: 0 for the title rows,
    // 1 for the provision.
    previewTab_->addWidget(previewTable());
    previewTab_->addWidget(previewHolder_);
}

void KXLawDocumentKeyword::setSearchSources(LawSqlRenovate *horejyoSql, LawSqlRenovate *searchSql,
                                            LawUserDBSql *userSql)
{
    horejyoSql_ = horejyoSql;
    searchSql_ = searchSql;
    userSql_ = userSql;
}

void KXLawDocumentKeyword::setHandOverObserver(std::function<void(qsizetype)> observer)
{
    // Each search copies the observer when it starts, so a change made here reaches the next
    // search and not the running one.
    handOverObserver_ = std::move(observer);
}

void KXLawDocumentKeyword::searchQuery(const QVariant &object)
{
    // The notification carries the pane it is meant for. A variant that holds no object yields
    // null, which never equals this pane.
    if (object.value<QObject *>() == this)
        searchHoreTerm();
}

void KXLawDocumentKeyword::actionFind()
{
    searchHoreTerm();
}

int KXLawDocumentKeyword::unitSelectedTag() const
{
    QAbstractButton *checked = unitRadio_->checkedButton();
    // A disabled radio can still be checked, so being enabled is tested as well as being checked.
    if (!checked || !checked->isEnabled())
        return UnitByLaw;
    return unitRadio_->checkedId();
}

int KXLawDocumentKeyword::targetSelectedTag() const
{
    return targetRadio_->checkedId();
}

// Choosing headings forces the unit back to laws and goes on to a search through actionUnitRadio.
// The other two targets just unlock the unit radios and start nothing.
void KXLawDocumentKeyword::actionTargetRadio()
{
    const int tag = targetSelectedTag();
    if (tag == TargetHeading) {
        // Moves the visible mark too, so the radios still show search by law when a later target
        // enables them again.
        unitRadio_->button(UnitByLaw)->setChecked(true);
        for (QAbstractButton *button : unitRadio_->buttons())
            button->setEnabled(false);
        actionUnitRadio();
    } else if (tag == TargetCaption || tag == TargetWholeText) {
        for (QAbstractButton *button : unitRadio_->buttons())
            button->setEnabled(true);
    }
}

// Brings the number column and the selection mode in line with the unit, then searches. The column
// is touched only when its recorded state differs, so clicking the same unit twice does not add it
// twice.
void KXLawDocumentKeyword::actionUnitRadio()
{
    if (unitSelectedTag() == UnitByLaw) {
        if (columnStatusTitleNo.load() != ColumnState::Hidden) {
            addNumberTableColumn(false);
            columnStatusTitleNo.store(ColumnState::Hidden);
        }
        multiSelectionResultTable(false);
    } else {
        if (columnStatusTitleNo.load() == ColumnState::Hidden) {
            addNumberTableColumn(true);
            columnStatusTitleNo.store(ColumnState::Shown);
        }
        multiSelectionResultTable(true);
    }
    // Done before the search because searchHoreTerm may return at once, and the table must show
    // the new columns even then.
    reloadResultTable();
    searchHoreTerm();
}

PaneProgress *KXLawDocumentKeyword::progressBar() const
{
    // The cast gives null both without a host and with a host that has no progress interface, so
    // callers test the result.
    return dynamic_cast<PaneProgress *>(parentDoc());
}

void KXLawDocumentKeyword::searchHoreTerm()
{
    // Comes before anything is changed: when the request is not taken, the rows already shown
    // stay.
    if (!takeSearchRequest())
        return;

    resultTable_->clearSelection();
    const int target = targetSelectedTag();
    // Hand-overs append to the table, so it has to be empty before the new search delivers its
    // first rows.
    setResultRows({});
    addMyCategoryButton_->setEnabled(false);
    if (queryString_.isEmpty()) {
        // Whatever an older search would still hand over is dropped.
        abandonSearch();
        if (parentDoc())
            parentDoc()->showStatusMessage(QString());
        if (PaneProgress *bar = progressBar())
            bar->hideProgress();
        // An empty query ends quietly, without searchFinished; the refusal further down does emit
        // it.
        return;
    }

    // Everything the worker needs from the widgets and settings is copied here on the main thread,
    // so later changes in the option area do not affect a running search.
    KeywordSearchInput input;
    input.options = gatherOptions();
    input.target = target;
    input.unit = unitSelectedTag();
    UserDefaults defaults;
    input.bunruiList = defaults.integerList(QStringLiteral("bunruiList"));
    input.jyouyakuList = defaults.integerList(QStringLiteral("jyouyakuList"));
    input.oneSpace = localized("OneSpace");
    // Sources set through setSearchSources win over those of the application. With neither, the
    // pointers stay null: that refuses the search for the law databases, while a null user
    // database is passed on.
    AppServices *services = AppServices::current();
    LawSqlRenovate *horejyoSql
        = horejyoSql_ ? horejyoSql_ : (services ? services->horejyoSql() : nullptr);
    LawSqlRenovate *searchSql
        = searchSql_ ? searchSql_ : (services ? services->searchSql() : nullptr);
    LawUserDBSql *userSql = userSql_ ? userSql_ : (services ? services->userSql() : nullptr);

    // What cannot be searched says so at once: no statement would run.
    const bool needsSearchSql = target == TargetWholeText && input.unit == UnitByLaw;
    const QString keyword = keywordOfQuery(input.options.query, input.oneSpace);
    // Stays empty while the search may go ahead. A closed database is reported before a word that
    // is too long.
    QString refusal;
    if (!horejyoSql || !horejyoSql->isOpen()
        || (needsSearchSql && (!searchSql || !searchSql->isOpen())))
        refusal = localized("SearchFailed");
    else if (!SearchTermBuilder::containsPatternFits(keyword.toStdString(),
                                                     LawSqlRenovate::WorkBufferSize))
        refusal = localized("SearchWordTooLong");
    if (!refusal.isEmpty()) {
        // Rows of an earlier search must not arrive after the refusal is shown.
        abandonSearch();
        if (parentDoc())
            parentDoc()->showStatusMessage(refusal);
        if (PaneProgress *bar = progressBar())
            bar->hideProgress();
        // Reports a failed search with no rows, so that listeners get an end for a refused search
        // as well.
        emit searchFinished(0, true, true);
        return;
    }

    if (parentDoc())
        parentDoc()->showStatusMessage(localized("Searching..."));
    // Captions are read in one statement: nothing to count, the bar only turns.
    if (PaneProgress *bar = progressBar())
        bar->showProgress(target != TargetCaption);
    queryButtonCanel(true);

    // The worker reads on connections of its own, opened on its thread: it never waits for
    // another window's search, and nobody waits for its statements.
    const std::string horejyoPath = horejyoSql->filePath();
    // Every search gets a new box. Calls still queued for an earlier one hold that search's box
    // and cannot mix its rows into this one.
    handOverBox_ = std::make_shared<HandOverBox>();
    // An empty path means the second database is not needed. The worker then accepts a null second
    // connection, which would otherwise end the search.
    const std::string searchPath = needsSearchSql ? searchSql->filePath() : std::string();
    startSearch<KeywordSearchOutcome>(
        [this, input = std::move(input), horejyoPath, searchPath, userSql, keyword, box = handOverBox_,
         observer = handOverObserver_](PaneJob &job, quint64 generation) {
            const std::unique_ptr<LawSqlRenovate> horejyo
                = openOwnConnection<LawSqlRenovate>(horejyoPath, &job.flag());
            const std::unique_ptr<LawSqlRenovate> search
                = openOwnConnection<LawSqlRenovate>(searchPath, &job.flag());
            if (!horejyo || (!searchPath.empty() && !search))
                return KeywordSearchOutcome { 0, true };
            return KeywordSearchWorker::run(input, *horejyo, search.get(), userSql, job.flag(),
                                            job.interrupt(),
                                            handOverSinks(this, box, job, generation, keyword,
                                                          observer));
        },
        [this](KeywordSearchOutcome outcome, bool ranToEnd) { finishSearch(outcome, ranToEnd); });
}

// Called on the worker's thread. The pane pointer is merely passed on to calls that run on the
// main thread. The job is captured by reference, so the sinks must not outlive the worker function
// they are made in.
KeywordSearchSinks KXLawDocumentKeyword::handOverSinks(KXLawDocumentKeyword *pane,
                                                       std::shared_ptr<HandOverBox> box,
                                                       const PaneJob &job, quint64 generation,
                                                       const QString &keyword,
                                                       std::function<void(qsizetype)> observer)
{
    KeywordSearchSinks sinks;
    sinks.progress = [pane, &job, generation](double value) {
        postForSearch(pane, job, generation, [pane, value] { pane->reloadStatusIndicator(value); });
    };
    // The worker drops its rows into the box and never waits; one posted call at a time takes
    // what the box holds, so a busy main thread takes several hand-overs in one go, in bounded
    // chunks. The records are made there, beside the worker's next statements.
    sinks.handOver = [pane, &job, generation, box, keyword,
                      observer = std::move(observer)](KeywordRows rows) {
        qsizetype handedOver = 0;
        {
            // Guards the rows, the running total and the posted flag together, since the main
            // thread changes them while it drains the box.
            const std::lock_guard lock(box->mutex);
            box->handedOver += qsizetype(rows.size());
            handedOver = box->handedOver;
            // An empty box takes over the whole batch in one move; otherwise the rows go behind
            // those still waiting, which keeps their order and leaves head valid.
            if (box->rows.empty())
                box->rows = std::move(rows);
            else
                std::move(rows.begin(), rows.end(), std::back_inserter(box->rows));
            // If three batches arrive while the main thread is busy, the first posts the call and
            // the other two just add rows; that one call then finds all three.
            if (!box->posted) {
                box->posted = true;
                postForSearch(pane, job, generation, [pane, box, keyword, generation] {
                    pane->drainHandOver(box, keyword, generation);
                });
            }
        }
        // Runs after the lock is released, with a copy of the total, so a slow observer does not
        // hold up the draining.
        if (observer)
            observer(handedOver);
    };
    return sinks;
}

// Compares head with the size because rows already taken stay in the container until the last
// chunk clears it.
bool KXLawDocumentKeyword::HandOverBox::holdsRows()
{
    const std::lock_guard lock(mutex);
    return head < rows.size();
}

void KXLawDocumentKeyword::drainHandOver(const std::shared_ptr<HandOverBox> &box,
                                         const QString &keyword, quint64 generation)
{
    // A chunk of rows at a time, so that a large backlog never holds the main thread up; the
    // rest follows in the next call, queued behind what else waits.
    constexpr std::size_t ChunkRows = 2000;
    KeywordRows taken;
    bool more = false;
    {
        const std::lock_guard lock(box->mutex);
        // With 4500 rows waiting, successive calls take 2000, 2000 and 500; head goes to 2000,
        // then 4000, and back to 0 after the last.
        const std::size_t count = std::min(ChunkRows, box->rows.size() - box->head);
        const auto from = box->rows.begin() + std::ptrdiff_t(box->head);
        taken.assign(std::make_move_iterator(from),
                     std::make_move_iterator(from + std::ptrdiff_t(count)));
        box->head += count;
        // The emptiness test and the reset of posted share one lock. If a batch could slip in
        // between, it would see posted still set, post nothing, and its rows would be left lying.
        if (box->head == box->rows.size()) {
            box->rows.clear();
            box->head = 0;
            box->posted = false;
        } else {
            // posted stays set while chunks remain, so the worker starts no second chain of calls
            // beside this one.
            more = true;
        }
    }
    // Outside the lock, so the worker can hand over more rows while these are turned into records.
    appendHandOver(taken, keyword);
    if (more) {
        // A new search may start before the queued call runs, hence the second check of the
        // generation. With the pane as context, Qt drops the call if the pane is gone.
        QMetaObject::invokeMethod(
            this,
            [this, box, keyword, generation] {
                if (isCurrentSearch(generation))
                    drainHandOver(box, keyword, generation);
            },
            Qt::QueuedConnection);
    }
}

// The keyword is the one captured when the search began, so text typed into the query field
// meanwhile does not alter the records.
void KXLawDocumentKeyword::appendHandOver(const KeywordRows &rows, const QString &keyword)
{
    QList<LawResultRow> taken;
    taken.reserve(qsizetype(rows.size()));
    for (const KeywordRow &row : rows)
        taken.append(keywordResultRow(row, keyword));
    appendResultRows(taken);
    emit rowsHandedOver(int(resultRows_.size()));
}

void KXLawDocumentKeyword::reloadStatusIndicator(double value)
{
    if (PaneProgress *bar = progressBar())
        bar->setProgressValue(value);
    // Emitted whether or not the host has a progress bar.
    emit progressShown(value);
}

void KXLawDocumentKeyword::finishSearch(KeywordSearchOutcome outcome, bool ranToEnd)
{
    // Rows still in the box come first: the end waits behind their chunks.
    if (handOverBox_ && handOverBox_->holdsRows()) {
        // Queues itself again behind the waiting chunk, as many rounds as it takes to empty the
        // box. The generation check ends the rounds once another search has started.
        QMetaObject::invokeMethod(
            this,
            [this, outcome, ranToEnd, generation = searchGeneration()] {
                if (isCurrentSearch(generation))
                    finishSearch(outcome, ranToEnd);
            },
            Qt::QueuedConnection);
        return;
    }
    // Lets go of the pane's own share; a queued call that still holds the box keeps it alive.
    handOverBox_.reset();
    if (PaneProgress *bar = progressBar())
        bar->hideProgress();
    // The count is what actually reached the table; the outcome supplies just the failure flag.
    showSearchEnd(resultRows_.size(), ranToEnd, outcome.failed);
    queryButtonCanel(false);
    emit searchFinished(int(resultRows_.size()), ranToEnd, outcome.failed);
}

void KXLawDocumentKeyword::reloadResultTableView()
{
    reloadResultTable();
}

void KXLawDocumentKeyword::actionAddMyCategory()
{
    const QList<int> rows = selectedResultRows();
    if (rows.isEmpty())
        return;
    // With several provisions selected, the first row in the list decides which law is edited.
    emit editMyCategoryRequested(resultRows_.at(rows.first()).horeId);
}

void KXLawDocumentKeyword::resultSingleAction()
{
    if (unitSelectedTag() == UnitByLaw) {
        previewTab_->setCurrentIndex(0);
        KXLawDocumentSearch::resultSingleAction();
        return;
    }
    // The page is switched before the selection is checked, so an empty selection also shows the
    // provision page with whatever it last held.
    previewTab_->setCurrentIndex(1);
    const QList<int> rows = selectedResultRows();
    if (rows.isEmpty())
        return;
    // The current row can be one the user has just deselected. With rows 3 and 7 selected and 7
    // current, 7 is shown; once 7 is deselected but still current, row 3 is.
    const QModelIndex current = resultTable_->currentIndex();
    const int row
        = current.isValid() && rows.contains(current.row()) ? current.row() : rows.first();
    previewProvision(resultRecord(row));
}

void KXLawDocumentKeyword::previewProvision(const QVariantMap &row)
{
    const QString text
        = recordHtml(row.value(HORE_ID).toLongLong(), row.value(REC_ID).toLongLong());
    // Nothing to show: the preview keeps its page and its row.
    if (text.isEmpty())
        return;
    const QString page = keywordPreviewPage(
        text, row.value(KEY_WORD).toString(), localized("HeadHtml"), localized("StyleHtml"),
        localized("FooterHtml"), folderFileAddress(QString::fromStdString(gImageFolder)));
    const QString path = nextCachePageName();
    if (!writePageFile(path, page)) {
        qWarning("%s create error", qPrintable(path));
        // The old page must not stay under the new row.
        blankPreview();
        emit previewPageWritten(QString());
        return;
    }
    // Tells that the file exists; previewLoaded follows separately if the load succeeds.
    emit previewPageWritten(path);
    loadPreviewPage(path, row);
}

QWebEngineView *KXLawDocumentKeyword::ensurePreviewWeb()
{
    if (previewWeb_)
        return previewWeb_;
    previewWeb_ = new QWebEngineView(previewHolder_);
    previewPage_ = new PreviewWebPage(previewWeb_);
    previewWeb_->setPage(previewPage_);
    previewHolder_->layout()->addWidget(previewWeb_);
    connect(previewPage_, &PreviewWebPage::addressRefused, this,
            &KXLawDocumentKeyword::previewAddressRequested);
    // Acts only while a row is waiting. Blanking the page also ends in loadFinished, but
    // blankPreview has cleared loadingInfo_ by then, so that end is ignored.
    connect(previewWeb_, &QWebEngineView::loadFinished, this, [this](bool ok) {
        if (!loadingInfo_)
            return;
        if (ok) {
            dataInfo_ = std::move(loadingInfo_);
            // A moved-from optional still counts as holding a value; without the reset the next
            // loadFinished would take it for a waiting row.
            loadingInfo_.reset();
            emit previewLoaded();
        } else {
            blankPreview();
        }
    });
    return previewWeb_;
}

void KXLawDocumentKeyword::loadPreviewPage(const QString &path, const QVariantMap &row)
{
    QWebEngineView *web = ensurePreviewWeb();
    // Set before the load begins, so the handler finds it. dataInfo_ keeps the previous row until
    // the new page has loaded.
    loadingInfo_ = row;
    web->load(QUrl::fromLocalFile(path));
}

void KXLawDocumentKeyword::blankPreview()
{
    // Both rows are dropped before the page is emptied, so links and bookmarks have no law to
    // refer to while the preview is blank.
    dataInfo_.reset();
    loadingInfo_.reset();
    if (previewWeb_)
        previewWeb_->setHtml(QString());
}

// The address is read twice, first as a link to a law and then as a bookmark mark. Links within
// the law and bookmarks need a loaded page; opening another law does not.
void KXLawDocumentKeyword::previewAddressRequested(const QString &address)
{
    const KeywordPreviewLink law = keywordPreviewLawLink(address);
    if (law.kind == KeywordPreviewLink::OpenLaw) {
        NotificationBus::instance().post(
            KXLawNewDocumentNotification,
            QVariantMap {
                { QStringLiteral("link"), law.value },
                { QStringLiteral("object"), QVariant::fromValue(static_cast<QObject *>(this)) } });
    } else if (law.kind == KeywordPreviewLink::SameLaw && dataInfo_ && parentDoc()) {
        // The anchor goes into a copy, so the row kept for the preview stays as the search
        // delivered it.
        QVariantMap record = *dataInfo_;
        record.insert(ANCHOR, law.value);
        parentDoc()->adjustNewDoc(record);
    }
    const KeywordPreviewLink mark = keywordPreviewMarkLink(address);
    if (mark.kind != KeywordPreviewLink::Bookmark || !dataInfo_)
        return;
    // The sheet is answered later, so the anchor waits here until runAlertSheetDidEnd takes it.
    bookmarkString_ = mark.value;
    auto *sheet
        = new QMessageBox(QMessageBox::NoIcon, localized("Add Bookmark"),
                          localized("Add Bookmark Message"), QMessageBox::NoButton, sheetWindow());
    sheet->setAttribute(Qt::WA_DeleteOnClose);
    sheet->setWindowModality(Qt::WindowModal);
    QPushButton *add = sheet->addButton(localized("Add"), QMessageBox::AcceptRole);
    sheet->addButton(localized("Cancel"), QMessageBox::RejectRole);
    sheet->setDefaultButton(add);
    // Anything but the add button, including closing the sheet with Escape, counts as 0.
    connect(sheet, &QMessageBox::finished, this,
            [this, sheet, add] { runAlertSheetDidEnd(sheet->clickedButton() == add ? 1 : 0); });
    sheet->open();
}

QWidget *KXLawDocumentKeyword::sheetWindow()
{
    QWidget *hostWindow = parentDoc() ? parentDoc()->hostWindow() : nullptr;
    return hostWindow ? hostWindow : window();
}

void KXLawDocumentKeyword::runAlertSheetDidEnd(int returnCode)
{
    // Taken and cleared in one step, before the answer is looked at, so a cancelled sheet leaves
    // no anchor behind.
    const QString anchor = std::exchange(bookmarkString_, QString());
    if (returnCode != 1)
        return;
    const bool added = addBookmarkAtAnchor(anchor);
    // Posted whether or not the bookmark was added; a failure is then shown in a sheet of its own.
    NotificationBus::instance().post(KXLawReloadBookmarkNotification);
    if (!added) {
        SheetDialog::openSheet(sheetWindow(), localized("Add Bookmark Failed Title"),
                               localized("Add Bookmark Failed Body"));
    }
}

bool KXLawDocumentKeyword::addBookmarkAtAnchor(const QString &anchor)
{
    KXLawHistoryBookmarkController *bookmarks
        = AppServices::current() ? AppServices::current()->historyBookmark() : nullptr;
    // Without a loaded preview there is no law to attach the bookmark to.
    if (!dataInfo_ || !bookmarks || anchor.isEmpty())
        return false;
    const qint64 horeId = dataInfo_->value(HORE_ID).toLongLong();
    // The preview closed the law's database at once; the title numbers are in it.
    const QString path = perLawDatabasePathOf(horeId);
    LawSql lawDatabase;
    if (path.isEmpty() || !lawDatabase.initSQL(path.toStdString()))
        return false;
    bool added = false;
    // Copies the found text into a QString at once. An empty optional means there is no title
    // number, which is kept apart from a number that is an empty text.
    auto titleNumber = [&](const QString &part) -> std::optional<QString> {
        const char *found = lawDatabase.horeIDAnchortoTitleNumber(horeId, part.toStdString());
        if (!found)
            return std::nullopt;
        return QString::fromUtf8(found);
    };
    if (const auto titleNo = titleNumber(anchor)) {
        added = bookmarks->addBookmark(*dataInfo_, *titleNo, std::nullopt, QString(), anchor);
    } else {
        // A sub-item has no title number of its own: the nearest enclosing anchor's, with the
        // rest of the anchor as the sub-number.
        QString part = anchor;
        // Cuts the anchor at its last colon until a title is found. For 5:2:1 it tries 5:2, then
        // 5; if 5 has a title, the sub-number is 2:1. An anchor without a colon skips the loop and
        // the result stays false.
        for (qsizetype colon = part.lastIndexOf(u':'); colon >= 0; colon = part.lastIndexOf(u':')) {
            part.truncate(colon);
            if (const auto titleNo = titleNumber(part)) {
                // The colon's position also holds in the full anchor, because part is always its
                // beginning. The whole anchor is stored along with the two pieces.
                added = bookmarks->addBookmark(*dataInfo_, *titleNo, anchor.mid(colon + 1),
                                               QString(), anchor);
                // The first title found settles it, even when addBookmark returns false.
                break;
            }
        }
    }
    lawDatabase.terminateSQL();
    return added;
}

} // namespace jurnith
