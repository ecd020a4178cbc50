// KXLawDocumentSearch: the option area, results and preview shared by the title and keyword panes.
#include "panes/search/KXLawDocumentSearch.h"

#include "panes/search/CategoryTableModel.h"
#include "panes/common/ColumnStatus.h"
#include "panes/search/FileSystemFolderModel.h"
#include "panes/common/LawRowTables.h"
#include "panes/common/PaneHost.h"
#include "panes/common/PaneRecordKeys.h"
#include "panes/common/PreviewLine.h"
#include "panes/common/PreviewTableModel.h"
#include "panes/common/ResultComparators.h"
#include "panes/common/ResultSortKeys.h"
#include "panes/common/RunPaintingDelegate.h"
#include "panes/common/SearchOptions.h"
#include "panes/common/ViewerRecord.h"
#include "db/LawRecordRow.h"
#include "db/LawSql.h"
#include "platform/LawRecordKeys.h"
#include "platform/Localized.h"
#include "platform/NotificationBus.h"
#include "platform/SheetDialog.h"
#include "services/AppServices.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollArea>
#include <QSplitter>
#include <QTabWidget>
#include <QTableView>
#include <QTreeView>
#include <QVBoxLayout>

#include <QItemSelection>
#include <QItemSelectionModel>

#include <algorithm>
#include <memory>
#include <utility>

namespace jurnith {

namespace {

// The rows 0 to count - 1: every row of a list of the selected records.
QList<int> firstRows(qsizetype count)
{
    QList<int> rows;
    rows.reserve(count);
    for (int row = 0; row < count; ++row)
        rows.append(row);
    return rows;
}

LAW_DATE dateOf(const KXLawDocumentSearch::DatePopups &popups)
{
    // The fourth field has no menu and stays 0.
    return LAW_DATE { selectedPopupTag(popups.era), selectedPopupTag(popups.year),
                      selectedPopupTag(popups.month), 0 };
}

} // namespace

// The option area is built first because its scroll area becomes the left side of the splitter; it
// in turn needs categoryModel_, made in the initializer list. The pane lets results come in chunks
// and keeps them in resultRows_, where the first orderedRows_ rows are in the order of orderedBy_
// and the rest are still to be placed.
KXLawDocumentSearch::KXLawDocumentSearch(QWidget *parent)
    : KXLawDocumentBase(parent, Layout::BySubclass)
    , categoryModel_(new CategoryTableModel(this))
{
    buildOptionArea();

    previewTable_ = new QTableView(this);
    previewModel_ = new PreviewTableModel(previewArray_, this);
    setUpPreviewTable(previewTable_, previewModel_);

    auto *tables = new QSplitter(Qt::Vertical, this);
    tables->addWidget(resultTable_);
    tables->addWidget(previewTable_);
    splitView_ = new QSplitter(Qt::Horizontal, this);
    splitView_->addWidget(leftScrollView_);
    splitView_->addWidget(tables);
    splitView_->setStretchFactor(1, 1);
    auto *box = new QVBoxLayout(this);
    box->setContentsMargins(0, 0, 0, 0);
    box->addWidget(splitView_);

    connect(resultTable_->horizontalHeader(), &QHeaderView::sectionClicked, this,
            &KXLawDocumentSearch::headerClicked);
    // This also runs when the selection is cleared, which is how setResultRows empties the preview
    // and turns off the action button.
    connect(resultTable_->selectionModel(), &QItemSelectionModel::selectionChanged, this, [this] {
        addMyCategoryButton_->setEnabled(true);
        resultSingleAction();
    });
    connect(&NotificationBus::instance(), &NotificationBus::lawSearch, this,
            [this](const QVariant &object) {
                // The bus signal reaches each connected pane, so a request meant for another pane
                // is dropped here.
                if (object.value<QObject *>() == this)
                    searchQuery(object);
            });
    connect(categoryModel_, &CategoryTableModel::checksEdited, this,
            &KXLawDocumentSearch::postSearchRequest);
    arrivalSortTimer_.setSingleShot(true);
    // orderRows does not restart a timer that is already running, so chunks that keep arriving
    // cannot put the sort off again and again: one sort follows the first of them and covers all
    // that came in the interval.
    arrivalSortTimer_.setInterval(ArrivalSortMilliseconds);
    connect(&arrivalSortTimer_, &QTimer::timeout, this,
            [this] { sorter_.request([this] { return sortTask(); }, false); });
}

KXLawDocumentSearch::~KXLawDocumentSearch()
{
    // The worker touches nothing of the pane: it is let go at once, before the pane's parts go.
    worker().cancelAndHandOff();
    copyWorker_.cancelAndHandOff();
    // A finished sort calls placeOrderedRows on this pane, so it is cancelled while the members
    // that method uses still exist.
    sorter_.cancel();
    releaseRows(std::move(resultRows_));
}

void KXLawDocumentSearch::buildOptionArea()
{
    auto *area = new QWidget;
    auto *layout = new QVBoxLayout(area);

    queryField_ = new QLineEdit(area);
    queryField_->setClearButtonEnabled(true);
    queryField_->setPlaceholderText(localized("QueryPlaceholder"));
    attachQueryField(queryField_);
    auto *queryRow = new QHBoxLayout;
    queryRow->addWidget(queryField_, 1);
    queryRow->addWidget(queryButton_);
    layout->addLayout(queryRow);

    typePopup_ = new QComboBox(area);
    fillLawTypePopup(typePopup_);
    connect(typePopup_, &QComboBox::activated, this, [this] { actionTypePopup(); });
    auto *typeRow = new QFormLayout;
    typeRow->addRow(localized("HoreType"), typePopup_);
    layout->addLayout(typeRow);

    // Builds one date range: a check box, then a row of era, year and month menus for the start
    // and another for the end. The check box pointer is taken by reference because the member
    // itself is set here.
    auto addRange
        = [this, area, layout](QCheckBox *&check, const char *key, DateEnd start, DateEnd end) {
              check = new QCheckBox(localized(key), area);
              layout->addWidget(check);
              auto *grid = new QGridLayout;
              for (const DateEnd which : { start, end }) {
                  // A reference into the member array, so the menus made here are the ones
                  // gatherOptions and the enabling code find later under the same DateEnd.
                  DatePopups &popups = datePopups_[which];
                  popups.era = new QComboBox(area);
                  popups.year = new QComboBox(area);
                  popups.month = new QComboBox(area);
                  fillDatePopups(popups);
                  const int row = which == start ? 0 : 1;
                  grid->addWidget(new QLabel(localized(row == 0 ? "RangeFrom" : "RangeTo"), area),
                                  row, 0);
                  grid->addWidget(popups.era, row, 1);
                  grid->addWidget(popups.year, row, 2);
                  grid->addWidget(popups.month, row, 3);
                  // The handler gets the pointer by value; it is how actionEraPopup knows which of
                  // the four era menus was changed.
                  QComboBox *era = popups.era;
                  connect(era, &QComboBox::activated, this, [this, era] { actionEraPopup(era); });
                  connect(popups.year, &QComboBox::activated, this, [this] { actionDatePopup(); });
                  connect(popups.month, &QComboBox::activated, this, [this] { actionDatePopup(); });
              }
              layout->addLayout(grid);
          };
    addRange(pubCheck_, "PubDesc", StartPub, EndPub);
    // QCheckBox emits clicked for the user's clicks but not for setChecked, so pubCheckSetState
    // can set the box from code without starting a search.
    connect(pubCheck_, &QCheckBox::clicked, this, [this] { actionPubCheck(); });
    addRange(lastCheck_, "LastDesc", StartLast, EndLast);
    connect(lastCheck_, &QCheckBox::clicked, this, [this] { actionLastCheck(); });

    categoryCheck_ = new QCheckBox(localized("CategoryCheck"), area);
    connect(categoryCheck_, &QCheckBox::clicked, this, [this] { actionCategoryCheck(); });
    layout->addWidget(categoryCheck_);
    categoryTabView_ = new QTabWidget(area);
    categoryTable_ = new QTableView(categoryTabView_);
    categoryTable_->setModel(categoryModel_);
    categoryTable_->verticalHeader()->hide();
    categoryTable_->horizontalHeader()->setStretchLastSection(true);
    categoryTable_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    categoryOutline_ = new QTreeView(categoryTabView_);
    categoryOutline_->setHeaderHidden(true);
    // The outline is the model's parent, so the model is deleted with it.
    categoryOutline_->setModel(new FileSystemFolderModel(nullptr, categoryOutline_));
    categoryTabView_->addTab(categoryTable_, localized("Category"));
    categoryTabView_->addTab(categoryOutline_, localized("MyCategory"));
    layout->addWidget(categoryTabView_, 1);

    layout->addWidget(makeRangeBox(area));
    layout->addWidget(addMyCategoryButton_);

    leftScrollView_ = new QScrollArea(this);
    leftScrollView_->setWidgetResizable(true);
    leftScrollView_->setWidget(area);
}

// The year menu is left empty here, since its years depend on the era; initializeEraPopup fills
// it.
void KXLawDocumentSearch::fillDatePopups(DatePopups &popups)
{
    fillEraPopup(popups.era);
    // The number is both the label and the item's data, so month 4 shows "4" and carries 4 as its
    // tag.
    for (int month = 1; month <= 12; ++month)
        popups.month->addItem(QString::number(month), month);
}

// Changes the box and the model's filter together without starting a search, as setChecked emits
// no clicked signal.
void KXLawDocumentSearch::categoryCheckSetState(bool on)
{
    categoryCheck_->setChecked(on);
    categoryModel_->setFilterOn(on);
}

void KXLawDocumentSearch::generateCategoryTableCell()
{
    // The check column is a small, image-only column of check boxes.
    categoryTable_->horizontalHeader()->setSectionResizeMode(0, QHeaderView::Fixed);
    categoryTable_->horizontalHeader()->resizeSection(0, 24);
}

void KXLawDocumentSearch::createCategoryTable()
{
    // Without a host there is no database, and the model is given null.
    categoryModel_->createCategoryTable(parentDoc() ? parentDoc()->lawSql() : nullptr);
    reloadCategoryTable();
}

void KXLawDocumentSearch::typePopupSelectItemWithTag(int tag)
{
    // findData gives -1 for a tag without an item, and the present choice then stays. No search is
    // started.
    const int index = typePopup_->findData(tag);
    if (index >= 0)
        typePopup_->setCurrentIndex(index);
}

// Fills the four year menus from the eras currently chosen. The era menus must already hold their
// items.
void KXLawDocumentSearch::initializeEraPopup()
{
    for (const DateEnd end : { StartPub, EndPub, StartLast, EndLast })
        actionEraPopup(datePopups_[end].era);
}

// Keeps the box and its six menus in step, whether the change comes from code or from a click. In
// the second case the box already has this state and setChecked does nothing.
void KXLawDocumentSearch::pubCheckSetState(bool on)
{
    pubCheck_->setChecked(on);
    for (const DateEnd end : { StartPub, EndPub }) {
        for (QComboBox *popup :
             { datePopups_[end].era, datePopups_[end].year, datePopups_[end].month })
            popup->setEnabled(on);
    }
}

void KXLawDocumentSearch::lastCheckSetState(bool on)
{
    lastCheck_->setChecked(on);
    for (const DateEnd end : { StartLast, EndLast }) {
        for (QComboBox *popup :
             { datePopups_[end].era, datePopups_[end].year, datePopups_[end].month })
            popup->setEnabled(on);
    }
}

void KXLawDocumentSearch::queryFieldSetString(const QString &text)
{
    // gatherOptions reads queryString_, not the field, so both are set together and the field
    // shows the text as queryText returned it.
    queryString_ = queryText(text);
    queryField_->setText(queryString_);
}

void KXLawDocumentSearch::queryFieldMakeFirstResponder()
{
    queryField_->setFocus(Qt::OtherFocusReason);
}

void KXLawDocumentSearch::reloadCategoryTable()
{
    // Only a repaint: the model is neither read anew nor reset, so scroll position and selection
    // stay.
    categoryTable_->viewport()->update();
}

void KXLawDocumentSearch::reloadCategoryOutline()
{
    categoryOutline_->viewport()->update();
}

// The handlers for the type, date, check box and category options all end here. Each sets its own
// state first, so that the search request finds it.
void KXLawDocumentSearch::postSearchRequest()
{
    fireQuery();
}

void KXLawDocumentSearch::actionCategoryCheck()
{
    categoryModel_->setFilterOn(categoryCheck_->isChecked());
    categoryOutline_->setEnabled(categoryCheck_->isChecked());
    reloadCategoryTable();
    reloadCategoryOutline();
    postSearchRequest();
}

void KXLawDocumentSearch::actionTypePopup()
{
    postSearchRequest();
}

void KXLawDocumentSearch::actionPubCheck()
{
    // The box has already changed by the click; this call enables or disables the date menus to
    // match before the search is requested.
    pubCheckSetState(pubCheck_->isChecked());
    postSearchRequest();
}

void KXLawDocumentSearch::actionLastCheck()
{
    lastCheckSetState(lastCheck_->isChecked());
    postSearchRequest();
}

void KXLawDocumentSearch::actionDatePopup()
{
    postSearchRequest();
}

// Finds the partner by comparing pointers, so each year menu is tied to its era menu only by
// sharing an entry in datePopups_. An era menu that is not among them gives null.
QComboBox *KXLawDocumentSearch::yearPopupOf(QComboBox *eraPopup) const
{
    for (const DatePopups &popups : datePopups_) {
        if (popups.era == eraPopup)
            return popups.year;
    }
    return nullptr;
}

// Refills the year menu and nothing more. Unlike a choice of year or month, it requests no search,
// which also lets initializeEraPopup call it four times in a row.
void KXLawDocumentSearch::actionEraPopup(QComboBox *eraPopup)
{
    QComboBox *year = yearPopupOf(eraPopup);
    if (!year)
        return;
    fillEraYearPopup(year, selectedPopupTag(eraPopup));
}

// Copies the state of the option area into plain values, so the caller can use them without
// touching the widgets again.
SearchOptionValues KXLawDocumentSearch::gatherOptions() const
{
    SearchOptionValues values;
    values.rangeTag = selectedRangeTag();
    values.typeTag = selectedPopupTag(typePopup_);
    values.pubCheck = pubCheck_->isChecked();
    values.lastCheck = lastCheck_->isChecked();
    // The dates are read only when their box is checked; otherwise they keep the defaults of
    // SearchOptionValues. With the box on and month 4 chosen, the month field of the date is 4.
    if (values.pubCheck) {
        values.pubStart = dateOf(datePopups_[StartPub]);
        values.pubEnd = dateOf(datePopups_[EndPub]);
    }
    if (values.lastCheck) {
        values.lastStart = dateOf(datePopups_[StartLast]);
        values.lastEnd = dateOf(datePopups_[EndLast]);
    }
    values.query = queryString_;
    return values;
}

QVariant KXLawDocumentSearch::resultCell(int row, const QString &column, int role) const
{
    // The view may ask for a row that the list no longer has, and gets an empty value.
    if (row < 0 || row >= resultRows_.size())
        return {};
    return lawRowCell(*this, resultRows_.at(row), column, role);
}

bool KXLawDocumentSearch::isResultCellEditable(const QString &column) const
{
    return column == u"horeCheck";
}

bool KXLawDocumentSearch::setResultCell(int row, const QString &column, const QVariant &value)
{
    // A refused change must leave the host's button and the table untouched.
    if (!setCheckCell(resultRows_, row, column, value))
        return false;
    if (parentDoc())
        parentDoc()->buttonControl(anyRowChecked(resultRows_));
    reloadResultTable();
    addMyCategoryButton_->setEnabled(true);
    return true;
}

void KXLawDocumentSearch::setResultRows(QList<LawResultRow> rows)
{
    // Cleared while resultRows_ still holds the rows the table shows. The selection handler then
    // sees rows without a selection and turns the action button off; with an empty list it would
    // leave that button alone.
    resultTable_->clearSelection();
    // A sort of the old rows that still runs is for them alone. New rows stand in the order
    // their search gave them; rows that arrive after them are ordered with them.
    ++rowsGeneration_;
    sorter_.cancel();
    arrivalSortTimer_.stop();
    orderedBy_ = nullptr;
    orderedRows_ = 0;
    // The old rows are set aside and released only after the table has been reloaded from the new
    // list.
    QList<LawResultRow> old = std::exchange(resultRows_, std::move(rows));
    reloadResultTable();
    releaseRows(std::move(old));
}

// Entry for callers that hold records as maps: each is converted to a row, and the list then
// replaces the old one as any other would.
void KXLawDocumentSearch::setResultArray(const QList<QVariantMap> &records)
{
    QList<LawResultRow> rows;
    rows.reserve(records.size());
    for (const QVariantMap &record : records)
        rows.append(lawRowOfRecord(record));
    setResultRows(std::move(rows));
}

void KXLawDocumentSearch::appendResultRows(const QList<LawResultRow> &rows)
{
    // Besides saving work, this keeps the model from announcing an insertion of zero rows, which
    // Qt's row insertion calls do not allow.
    if (rows.isEmpty())
        return;
    // The model has to be told before the list grows and again after. Rows already there keep
    // their places, so rowsGeneration_ is not raised and a sort that is running stays usable for
    // them.
    resultModel().beginAppendRows(int(rows.size()));
    resultRows_.append(rows);
    resultModel().endAppendRows();
    // Without an order shown in the header, rows stay as they arrived.
    if (shownOrder())
        orderRows(false);
}

void KXLawDocumentSearch::headerClicked(int index)
{
    // With nothing to sort, the click still goes through sortByHeader, but with a callback that
    // does nothing.
    if (resultRows_.isEmpty()) {
        sortByHeader(resultTable_, previewTable_, previewArray_, false, parentDoc(), [] {});
        reloadPreviewTable();
        return;
    }
    // A column without a comparator does not react to the click. For the others, orderRows takes
    // the order from the column indicators, not from this index.
    if (!headerSortComparator(columns(), index))
        return;
    orderRows(true);
}

// Derives the order from the indicators of four columns. A column that is not in the table counts
// as 0, the same as one without an indicator, and a null result means that no order is shown.
RowComparator KXLawDocumentSearch::shownOrder() const
{
    const auto indicator = [this](const QString &identifier) {
        const ResultColumn *column = columns().column(identifier);
        return column ? column->indicator : 0;
    };
    return comparatorForColumnStates(
        indicator(QStringLiteral("horeName")), indicator(QStringLiteral("horeType")),
        indicator(QStringLiteral("pubDate")), indicator(QStringLiteral("lastDate")));
}

// Brings all rows into the shown order while reusing what is already ordered. If 300 rows are in
// place and 20 arrive, orderedRows_ is 300 and the sort is told so; a click or a different
// comparator sets it back to 0. Small tables are sorted before this returns, large ones through
// sorter_.
void KXLawDocumentSearch::orderRows(bool clicked)
{
    const RowComparator comparator = shownOrder();
    if (!comparator)
        return;
    // A click orders every row anew.
    if (comparator != orderedBy_ || clicked) {
        orderedBy_ = comparator;
        orderedRows_ = 0;
    }
    // All rows are already placed under this comparator.
    if (orderedRows_ >= resultRows_.size())
        return;
    if (resultRows_.size() < OffThreadSortRows) {
        // A small table is ordered at once; what a job would still hand over is for older rows.
        sorter_.cancel();
        arrivalSortTimer_.stop();
        std::optional<ResultSortKeys> keys = ResultSortKeys::of(resultRows_, comparator);
        // The sort takes a flag that can call it off; here nothing else can reach it, so this one
        // runs to its end.
        const std::atomic<bool> wanted { true };
        if (keys && keys->sort(orderedRows_, wanted)) {
            followSortedRows(applyOrder(resultRows_, keys->order()));
            orderedRows_ = resultRows_.size();
        }
        return;
    }
    if (clicked) {
        // The sort requested next covers all rows, including those the timer was waiting to place.
        arrivalSortTimer_.stop();
        sorter_.request([this] { return sortTask(); }, true);
        return;
    }
    // Rows that arrive in a large table wait a little, so that a search handing over many
    // chunks is not ordered once per chunk.
    if (!arrivalSortTimer_.isActive())
        arrivalSortTimer_.start();
}

// Called by the sorter when it wants its input, which may be later than the request, so the
// conditions are checked again. If the order has changed or all rows are placed by then, there is
// no task.
std::optional<ResultSortRunner::Task> KXLawDocumentSearch::sortTask()
{
    const RowComparator comparator = shownOrder();
    if (!comparator || comparator != orderedBy_ || orderedRows_ >= resultRows_.size())
        return std::nullopt;
    // The keys, not the rows: the rows stay the pane's alone, so that a hand-over or a check box
    // changed meanwhile never copies them.
    std::optional<ResultSortKeys> keys
        = ResultSortKeys::of(resultRows_, comparator, sorter_.liveCounter());
    if (!keys)
        return std::nullopt;
    // Copied into the hand-over below, so that placeOrderedRows can tell whether the rows were
    // replaced or had some removed while the sort ran.
    const quint64 generation = rowsGeneration_;
    return ResultSortRunner::Task { std::move(*keys), orderedRows_,
                                    [this, comparator, generation](std::vector<qsizetype> order) {
                                        placeOrderedRows(std::move(order), comparator, generation);
                                    } };
}

// Takes the result of a sort made away from the table. It may cover fewer rows than the list now
// has: if 5000 were sorted and 200 arrived meanwhile, the 5000 are placed, orderedRows_ becomes
// 5000 and the timer brings the 200 in. It changes widgets, so it has to run on the main thread.
void KXLawDocumentSearch::placeOrderedRows(std::vector<qsizetype> order, RowComparator comparator,
                                           quint64 generation)
{
    // Rows replaced or removed meanwhile, or another order clicked: this one is for none of them.
    if (generation != rowsGeneration_ || comparator != orderedBy_
        || qsizetype(order.size()) > resultRows_.size())
        return;
    // Taken from the order, not from the list: rows that arrived later must not count as ordered.
    const qsizetype ordered = qsizetype(order.size());
    followSortedRows(applyOrder(resultRows_, order));
    orderedRows_ = ordered;
    // Rows that arrived meanwhile take their place next.
    if (orderedRows_ < resultRows_.size())
        arrivalSortTimer_.start();
}

// placeOf gives the new row for each old one. With placeOf {2, 0, 1}, selected rows 0 and 2 become
// 2 and 1. A row beyond its end was not part of the sort and keeps its number. To be called after
// resultRows_ has been reordered and before the table is reloaded.
void KXLawDocumentSearch::followSortedRows(const std::vector<qsizetype> &placeOf)
{
    // The table has not been told yet: its selection is still that of the old places.
    const QList<int> selected = selectedResultRows();
    const QModelIndex current = resultTable_->currentIndex();
    auto newRow = [&placeOf](int row) {
        return row >= 0 && std::size_t(row) < placeOf.size() ? int(placeOf[std::size_t(row)])
                                                             : row;
    };
    // The selection follows its rows, so the preview and the action button stay as they are.
    const QSignalBlocker blocker(resultTable_->selectionModel());
    reloadResultTable();
    QItemSelection selection;
    for (const int row : selected) {
        const QModelIndex index = resultModel().index(newRow(row), 0);
        selection.select(index, index);
    }
    QItemSelectionModel *model = resultTable_->selectionModel();
    // One index in column 0 stands for each row; the Rows flag widens it to the whole row.
    model->select(selection, QItemSelectionModel::Select | QItemSelectionModel::Rows);
    // NoUpdate moves the current cell without changing the selection just restored.
    if (current.isValid())
        model->setCurrentIndex(resultModel().index(newRow(current.row()), current.column()),
                               QItemSelectionModel::NoUpdate);
}

// Shows the law of one selected row in the preview and hands its id to the host. An empty list
// only empties the preview and leaves the action button as it is.
void KXLawDocumentSearch::resultSingleAction()
{
    previewArray_.clear();
    if (!resultRows_.isEmpty()) {
        const QList<int> rows = selectedResultRows();
        if (rows.isEmpty()) {
            if (parentDoc())
                parentDoc()->actionButtonControl(false, 0);
        } else {
            const QModelIndex current = resultTable_->currentIndex();
            // The current row wins if it is part of the selection. With rows 2, 5 and 7 selected,
            // a current row 5 previews row 5, while a current row 9 previews the first selected
            // row.
            const int row
                = current.isValid() && rows.contains(current.row()) ? current.row() : rows.first();
            const qint64 horeId = resultRows_.at(row).horeId;
            readPreview(horeId);
            if (parentDoc())
                parentDoc()->actionButtonControl(true, horeId);
        }
    }
    previewTable_->clearSelection();
    reloadPreviewTable();
}

void KXLawDocumentSearch::readPreview(qint64 horeId)
{
    previewArray_ = readPreviewRowsOfLaw(horeId);
}

void KXLawDocumentSearch::resultDoubleAction()
{
    // The records are a new, shorter list, so the row numbers must count within it: selected rows
    // 4 and 9 become records 0 and 1. Passing the table's own numbers would point past the end.
    const QList<QVariantMap> records = selectedRecords();
    openResultRows(parentDoc(), records, firstRows(records.size()));
}

QList<QVariantMap> KXLawDocumentSearch::selectedRecords() const
{
    QList<QVariantMap> records;
    for (const int row : selectedResultRows()) {
        // A row number outside the list is skipped, so fewer records than selected rows may come
        // back.
        if (row >= 0 && row < resultRows_.size())
            records.append(lawRowRecord(resultRows_.at(row)));
    }
    return records;
}

void KXLawDocumentSearch::setPreviewDoubleAction()
{
    // Connecting again would make one double click open the provision twice.
    if (previewDoubleActionSet_)
        return;
    previewDoubleActionSet_ = true;
    connect(previewTable_, &QTableView::doubleClicked, this,
            &KXLawDocumentSearch::previewTableDoubleClicked);
}

void KXLawDocumentSearch::previewTableDoubleClicked(const QModelIndex &index)
{
    // A click outside the rows gives an invalid index, passed on as -1.
    previewDoubleAction(index.isValid() ? index.row() : -1);
}

void KXLawDocumentSearch::previewDoubleAction(int clickedRow)
{
    // As in resultDoubleAction, the rows are renumbered to match the list of selected records.
    const QList<QVariantMap> records = selectedRecords();
    openPreviewRows(parentDoc(), records, firstRows(records.size()), previewArray_, previewTable_,
                    clickedRow);
}

void KXLawDocumentSearch::reloadPreviewTable()
{
    previewModel_->reload();
}

void KXLawDocumentSearch::changeTableView()
{
    KXLawDocumentBase::changeTableView();
    fontPreviewTable(*this, previewTable_);
}

// Sorts all rows before it returns, whatever their number, unlike a header click, which may leave
// a large table to the sorter.
void KXLawDocumentSearch::sortColumn(int index)
{
    const RowComparator comparator = headerSortComparator(columns(), index);
    if (!comparator)
        return;
    // Ordered here and now: an order still being made is for the rows as they were.
    sorter_.cancel();
    arrivalSortTimer_.stop();
    sortRows(resultRows_, comparator);
    // Recorded so that rows appended later are placed among these without a full sort.
    orderedBy_ = comparator;
    orderedRows_ = resultRows_.size();
    reloadResultTable();
}

// Takes the checked rows out of the list; nothing is deleted on disk here. A sort that is running
// counts in the old row numbers, so the generation is raised and the sort cancelled first.
void KXLawDocumentSearch::removeMyCategory()
{
    ++rowsGeneration_;
    sorter_.cancel();
    // From the end backwards, so that removing a row does not shift those still to be looked at.
    for (qsizetype row = resultRows_.size() - 1; row >= 0; --row) {
        if (resultRows_.at(row).checked) {
            resultRows_.removeAt(row);
            // The rows left stay in their order.
            if (row < orderedRows_)
                --orderedRows_;
        }
    }
    reloadResultTable();
    // The cancelled sort may have left rows at the end unplaced, so they are requested anew.
    if (shownOrder())
        orderRows(false);
    if (parentDoc())
        parentDoc()->showStatusCount(resultRows_.size());
}

} // namespace jurnith

namespace jurnith {

namespace {

// Copies one law's record from the law data into the target copy; false when it is not found
// or not written.
bool addSelectCategory(std::int64_t horeId, LawSql &source, LawSql &target)
{
    // Held until the source's item is cleared, which happens whether or not the law was found and
    // written.
    auto sourceLock = source.guard();
    LawRecordRow row;
    bool written = false;
    if (source.getItemWithHoreID(horeId, row))
        written = target.saveItemByOrder(row);
    source.clearItem();
    return written;
}

} // namespace

// Starts copying the checked laws into the database at folderPath and returns before it is done.
// True means the copy was started, not that it succeeded; the outcome comes with
// myCategoryAppended. While an earlier copy runs, a new one is refused.
bool KXLawDocumentSearch::addMyCategory(const QString &folderPath)
{
    if (!copyWorker_.isIdle())
        return false;
    // The checked ids are taken here, on the main thread; the rows may change while it runs.
    QList<qint64> ids;
    for (const LawResultRow &row : resultRows_) {
        if (row.checked)
            ids.append(row.horeId);
    }
    const std::string sourcePath = AppServices::horeBaseDatabasePath().toStdString();
    const std::string targetPath = folderPath.toStdString();
    // Shared by both functions below: the first fills the lists, the second passes them on. Shared
    // ownership keeps them alive after this method has returned.
    auto copied = std::make_shared<QList<qint64>>();
    auto failed = std::make_shared<QList<qint64>>();
    return copyWorker_.start(
        [ids, sourcePath, targetPath, copied, failed](PaneJob &) {
            // The job opens connections of its own and works on copied ids and paths, so it uses
            // neither the pane nor the host's databases.
            LawSql source;
            LawSql target;
            // If either database does not open, each id goes to the failed list and none is tried.
            const bool opened = source.initSQL(sourcePath) && target.initMyCategorySQL(targetPath);
            for (const qint64 id : ids) {
                if (opened && addSelectCategory(id, source, target))
                    copied->append(id);
                else
                    failed->append(id);
            }
            target.terminateSQL();
            source.terminateSQL();
        },
        [this, copied, failed](PaneJob &job) {
            // Posted through the job because endMyCategoryAppend changes rows and widgets, which
            // belong to the main thread.
            job.post([this, copied, failed] { endMyCategoryAppend(*copied, *failed); });
        });
}

void KXLawDocumentSearch::endMyCategoryAppend(const QList<qint64> &copied,
                                              const QList<qint64> &failed)
{
    // Matched by law id, not by row number, since the list may have been sorted or replaced during
    // the copy. Laws that failed keep their check mark, so the user can try them again.
    for (LawResultRow &row : resultRows_) {
        if (copied.contains(row.horeId))
            row.checked = false;
    }
    reloadResultTable();
    if (!failed.isEmpty() && parentDoc()) {
        // The message gives only the number of failures: with 3 laws copied and 2 failed it
        // receives 2.
        SheetDialog::openSheet(parentDoc()->hostWindow(), localized("AddMyCategoryError Title"),
                               localizedFormat("AddMyCategoryError Body %d", { failed.size() }));
    }
    // Sent on success and failure alike, and with two empty lists when no row was checked. By then
    // the check marks have been updated.
    emit myCategoryAppended(copied, failed);
}

} // namespace jurnith
