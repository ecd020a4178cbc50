// KXLawDocumentGojyu: the pane that lists the laws whose reading begins with the kana picked from
// the kana index.
#include "panes/search/KXLawDocumentGojyu.h"

#include "panes/search/KanaSearchWorker.h"
#include "panes/common/LawRowTables.h"
#include "panes/common/PaneHost.h"
#include "panes/common/PreviewLine.h"
#include "panes/search/PreviewWebPage.h"
#include "panes/common/SearchOptions.h"
#include "db/LawSql.h"
#include "db/OwnConnection.h"
#include "platform/LawRecordKeys.h"
#include "platform/Localized.h"
#include "platform/PageFile.h"
#include "platform/UserDefaults.h"
#include "services/AppGlobals.h"
#include "services/AppServices.h"

#include <QComboBox>
#include <QFile>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QTableView>
#include <QVBoxLayout>
#include <QWebEngineView>

#include <memory>

namespace jurnith {

// Searches laws by the kana picked on an index page shown in a web view. A link on that page
// arrives in panelAddressRequested, which hands the kana to picker_; the two fields only mirror
// the picker's state. loadKana collects the search input on the main thread and starts a job that
// reads on its own connection, and finishSearch puts the outcome into the result table. The find
// button, the type pop-up and the clear button lead to the same loadKana with the kana the picker
// still holds.
KXLawDocumentGojyu::KXLawDocumentGojyu(QWidget *parent)
    : KXLawDocumentResults(parent)
{
    buildOptionArea();
    layOut(leftScrollView_, OptionAreaWidth);

    // Any change of selection turns the button on, so the methods that empty the list switch it
    // off again after showing the empty table.
    connect(resultTable_->selectionModel(), &QItemSelectionModel::selectionChanged, this, [this] {
        addMyCategoryButton_->setEnabled(true);
        resultSingleAction();
    });
}

KXLawDocumentGojyu::~KXLawDocumentGojyu()
{
    // The worker touches nothing of the pane: it is let go at once, before the pane's parts go.
    worker().cancelAndHandOff();
    // The index page goes while the pane its links reach is whole.
    deleteWebView(panelView_);
}

void KXLawDocumentGojyu::buildOptionArea()
{
    // The area is made without a parent; the scroll area takes ownership of it in setWidget at the
    // end.
    auto *area = new QWidget;
    auto *layout = new QVBoxLayout(area);
    panelHolder_ = new QWidget(area);
    panelHolder_->setMinimumHeight(360);
    auto *holderLayout = new QVBoxLayout(panelHolder_);
    holderLayout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(panelHolder_, 1);

    firstField_ = new QLineEdit(area);
    secondField_ = new QLineEdit(area);
    for (QLineEdit *field : { firstField_, secondField_ }) {
        // The kana come only from the index page through the picker; typed text would not reach
        // the search.
        field->setReadOnly(true);
        field->setAlignment(Qt::AlignCenter);
        field->setMaximumWidth(48);
    }
    auto *clearButton = new QPushButton(localized("GojyuClear"), area);
    connect(clearButton, &QPushButton::clicked, this, [this] { clearField(); });
    auto *fields = new QHBoxLayout;
    fields->addWidget(firstField_);
    fields->addWidget(secondField_);
    fields->addWidget(clearButton);
    fields->addStretch(1);
    fields->addWidget(queryButton_);
    layout->addLayout(fields);

    typePopup_ = new QComboBox(area);
    fillLawTypePopup(typePopup_);
    connect(typePopup_, &QComboBox::activated, this, [this] { actionTypePopup(); });
    auto *typeRow = new QFormLayout;
    typeRow->addRow(localized("HoreType"), typePopup_);
    layout->addLayout(typeRow);

    layout->addWidget(makeRangeBox(area));
    layout->addWidget(addMyCategoryButton_);

    leftScrollView_ = new QScrollArea(this);
    leftScrollView_->setWidgetResizable(true);
    leftScrollView_->setWidget(area);
}

void KXLawDocumentGojyu::loadPanel()
{
    // The wish is remembered, so a pane that is still hidden gets its page from showEvent when it
    // first appears, and the web view is not built before it is needed.
    panelWanted_ = true;
    if (isVisible())
        createPanel();
}

void KXLawDocumentGojyu::showEvent(QShowEvent *event)
{
    KXLawDocumentBase::showEvent(event);
    if (panelWanted_ && !panelView_)
        createPanel();
}

void KXLawDocumentGojyu::createPanel()
{
    // The page is made once. The failure returns below leave panelView_ null, so a later loadPanel
    // or show tries again.
    if (panelView_)
        return;
    // The page is loaded as a local file of the cache folder, as the law pages are, so that the
    // page accepts it and its links resolve beside it.
    QFile resource(QStringLiteral(":/html/index_panel.html"));
    const QString path = gCachePathString + QStringLiteral("/index_panel.html");
    if (gCachePathString.isEmpty() || !resource.open(QIODevice::ReadOnly)) {
        qWarning("index_panel cannot be read");
        return;
    }
    if (!writePageFile(path, QString::fromUtf8(resource.readAll()))) {
        qWarning("%s create error", qPrintable(path));
        return;
    }
    panelView_ = new QWebEngineView(panelHolder_);
    panelPage_ = new PreviewWebPage(panelView_);
    panelView_->setPage(panelPage_);
    panelHolder_->layout()->addWidget(panelView_);
    // Connected before the load starts, so that no link can be followed while its address has no
    // receiver.
    connect(panelPage_, &PreviewWebPage::addressRefused, this,
            &KXLawDocumentGojyu::panelAddressRequested);
    panelView_->load(QUrl::fromLocalFile(path));
}

void KXLawDocumentGojyu::showFields()
{
    firstField_->setText(picker_.first());
    secondField_->setText(picker_.second());
}

void KXLawDocumentGojyu::panelAddressRequested(const QString &address)
{
    // Addresses that are not links of the kana index give no value and leave the picker, the
    // fields and the list untouched.
    const std::optional<QString> kana = kanaOfIndexLink(address);
    if (!kana)
        return;
    // The picker decides what to search for from this kana and those picked before; the fields are
    // refreshed afterwards because they show its new state.
    const QString search = picker_.pick(*kana);
    showFields();
    loadKana(search);
}

void KXLawDocumentGojyu::actionFind()
{
    // Repeats the search with the picked kana, which takes up a changed range or type; with
    // nothing picked there is no search.
    if (const std::optional<QString> kana = picker_.searchKana())
        loadKana(*kana);
}

void KXLawDocumentGojyu::actionTypePopup()
{
    actionFind();
}

void KXLawDocumentGojyu::clearField()
{
    // When kana remain after the removal, the list is searched anew with them, and only an emptied
    // picker clears the pane.
    const std::optional<QString> kana = picker_.takeBack();
    showFields();
    if (kana) {
        loadKana(*kana);
        return;
    }
    // No kana left: a running search is cancelled and its rows are thrown away; the status line
    // shows the cleared pane.
    abandonSearch();
    resultArray_.clear();
    showResults();
    addMyCategoryButton_->setEnabled(false);
    if (parentDoc())
        parentDoc()->showStatusMessage(QString());
    // While the cancelled job is still winding down, the button is left as it is.
    if (worker().isIdle())
        queryButtonCanel(false);
}

void KXLawDocumentGojyu::loadKana(const QString &kana)
{
    // A refused request returns before anything is touched, so the rows on show stay.
    if (!takeSearchRequest())
        return;
    resultArray_.clear();
    showResults();
    addMyCategoryButton_->setEnabled(false);

    // Everything the job needs from widgets and defaults is read here into a plain value, since
    // the job runs off the main thread, where widgets must not be used.
    KanaSearchInput input;
    input.kanaPattern = kanaSearchPattern(kana);
    input.rangeTag = selectedRangeTag();
    input.typeTag = selectedPopupTag(typePopup_);
    UserDefaults defaults;
    input.bunruiList = defaults.integerList(QStringLiteral("bunruiList"));
    input.jyouyakuList = defaults.integerList(QStringLiteral("jyouyakuList"));
    LawSql *lawSql = parentDoc() ? parentDoc()->lawSql() : nullptr;
    AppServices *services = AppServices::current();
    // A user database set on the pane wins over the application's; it may be null when neither
    // exists.
    LawUserDBSql *userSql = userSql_ ? userSql_ : (services ? services->userSql() : nullptr);
    if (!lawSql || !lawSql->isOpen()) {
        // Nothing to search on: said at once.
        abandonSearch();
        if (parentDoc())
            parentDoc()->showStatusMessage(localized("SearchFailed"));
        // Reports zero rows, ran to the end, failed: the same argument order as in finishSearch,
        // so listeners get an end for this search too.
        emit searchFinished(0, true, true);
        return;
    }

    if (parentDoc())
        parentDoc()->showStatusMessage(localized("Searching..."));
    queryButtonCanel(true);
    // The worker reads on a connection of its own, so the window's connection stays free for the
    // pages the main thread shows meanwhile.
    startSearch<KanaSearchOutcome>(
        [input = std::move(input), path = lawSql->filePath(), userSql](PaneJob &job, quint64) {
            const std::unique_ptr<LawSql> own = openOwnConnection<LawSql>(path, &job.flag());
            // A connection that cannot be opened becomes an outcome without rows and marked
            // failed, which finishSearch reports like any other.
            if (!own)
                return KanaSearchOutcome { {}, true };
            return KanaSearchWorker::run(input, *own, userSql, job.flag(), job.interrupt());
        },
        [this](KanaSearchOutcome outcome, bool ranToEnd) { finishSearch(outcome, ranToEnd); });
}

void KXLawDocumentGojyu::finishSearch(const KanaSearchOutcome &outcome, bool ranToEnd)
{
    // The rows are taken over whether or not the search ran to its end; showSearchEnd receives
    // both flags to tell the cases apart.
    resultArray_ = outcome.rows;
    showResults();
    showSearchEnd(resultArray_.size(), ranToEnd, outcome.failed);
    queryButtonCanel(false);
    emit searchFinished(int(resultArray_.size()), ranToEnd, outcome.failed);
}

void KXLawDocumentGojyu::resultSingleAction()
{
    // Emptied first, so that a cleared selection blanks the preview instead of keeping the
    // provisions of the law chosen before.
    previewArray_.clear();
    const QList<int> rows = selectedResultRows();
    if (!resultArray_.isEmpty() && !rows.isEmpty()) {
        const qint64 horeId = resultArray_.at(rows.first()).value(HORE_ID).toLongLong();
        previewArray_ = readPreviewRowsOfLaw(horeId);
        if (parentDoc())
            parentDoc()->actionButtonControl(true, horeId);
    }
    previewTable_->clearSelection();
    reloadPreviewTable();
}

} // namespace jurnith
