// The law list and provision preview behaviour shared by the panes that show both.
#include "panes/common/LawRowTables.h"

#include "panes/common/ColumnManager.h"
#include "panes/common/ColumnStatus.h"
#include "panes/common/KXLawDocumentBase.h"
#include "panes/common/LawTypeLabel.h"
#include "panes/common/PaneHost.h"
#include "panes/common/PaneRecordKeys.h"
#include "panes/common/ResultComparators.h"
#include "panes/common/RunPaintingDelegate.h"
#include "panes/common/TextRuns.h"
#include "panes/common/ViewerRecord.h"
#include "platform/LawRecordKeys.h"
#include "platform/Localized.h"

#include <QHeaderView>
#include <QTableView>
#include <QThreadPool>

#include <algorithm>

namespace jurnith {

// Gives panes their law list and provision preview: cell values, check boxes, header sorting,
// freeing of old rows and opening of selected ones. Cell, check and sort functions come in pairs,
// one for keyed records and one for LawResultRow, and both must answer alike. A header click
// passes through sortByHeader, which clears selection and preview around the caller's sort, while
// headerSortComparator advances the shared column state. Opening functions take row indices and
// hand records to the PaneHost, doing nothing without one.
void setUpPreviewTable(QTableView *previewTable, QAbstractItemModel *model)
{
    previewTable->setModel(model);
    // The view does not take ownership of a delegate; the parent given here is what deletes it
    // with the table.
    previewTable->setItemDelegate(new RunPaintingDelegate(previewTable));
    previewTable->setSelectionBehavior(QAbstractItemView::SelectRows);
    previewTable->setSelectionMode(QAbstractItemView::ExtendedSelection);
    previewTable->setEditTriggers(QAbstractItemView::NoEditTriggers);
    previewTable->verticalHeader()->hide();
    previewTable->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    previewTable->horizontalHeader()->setStretchLastSection(true);
}

// Answers an invalid QVariant for each column and role it does not serve, which leaves the view to
// its defaults. The check column answers the check role alone, so no "true" or "false" text is
// drawn beside the box.
QVariant lawRowCell(const KXLawDocumentBase &pane, const QVariantMap &record, const QString &column,
                    int role)
{
    if (column == u"horeCheck") {
        if (role == Qt::CheckStateRole)
            return record.value(HORE_CHECK).toBool() ? Qt::Checked : Qt::Unchecked;
        return {};
    }
    if (column == u"horeName") {
        if (role != TextRunsRole && role != Qt::DisplayRole)
            return {};
        // The same runs serve both roles: painted with their colours for TextRunsRole, flattened
        // to plain text for DisplayRole.
        const TextRunList runs = pane.tableViewHoreNamePubDesc(record);
        if (role == Qt::DisplayRole)
            return plainTextOfRuns(runs);
        return QVariant::fromValue(runs);
    }
    if (role != Qt::DisplayRole)
        return {};
    if (column == u"titleNo")
        return record.value(TITLE_NO).toString();
    if (column == u"pubDate")
        return record.value(PUB_DATE).toString();
    if (column == u"lastDate")
        return record.value(LAST_DATE).toString();
    if (column == u"horeType")
        return localized(lawTypeLabelKey(record.value(CLMN_TYPE).toUInt()));
    return {};
}

// Answers false, with the rows untouched, for another column or a row outside the list, so a true
// result means that the value was stored.
bool setCheckCell(QList<QVariantMap> &rows, int row, const QString &column, const QVariant &value)
{
    if (column != u"horeCheck" || row < 0 || row >= rows.size())
        return false;
    rows[row][HORE_CHECK] = value.toBool();
    return true;
}

bool anyRowChecked(const QList<QVariantMap> &rows)
{
    return std::any_of(rows.cbegin(), rows.cend(),
                       [](const QVariantMap &r) { return r.value(HORE_CHECK).toBool(); });
}

// Twin of the record version above; a column added to one needs adding to the other.
QVariant lawRowCell(const KXLawDocumentBase &pane, const LawResultRow &row, const QString &column,
                    int role)
{
    if (column == u"horeCheck") {
        if (role == Qt::CheckStateRole)
            return row.checked ? Qt::Checked : Qt::Unchecked;
        return {};
    }
    if (column == u"horeName") {
        if (role != TextRunsRole && role != Qt::DisplayRole)
            return {};
        // Only the id and the publication text go into the temporary record, which spares building
        // a full one for each cell asked for.
        const TextRunList runs
            = pane.tableViewHoreNamePubDesc({ { HORE_ID, row.horeId }, { PUB_DESC, row.pubDesc } });
        if (role == Qt::DisplayRole)
            return plainTextOfRuns(runs);
        return QVariant::fromValue(runs);
    }
    if (role != Qt::DisplayRole)
        return {};
    if (column == u"titleNo")
        return row.titleNo;
    if (column == u"pubDate")
        return row.pubDate;
    if (column == u"lastDate")
        return row.lastDate;
    if (column == u"horeType")
        return localized(lawTypeLabelKey(row.horeType));
    return {};
}

bool setCheckCell(QList<LawResultRow> &rows, int row, const QString &column, const QVariant &value)
{
    if (column != u"horeCheck" || row < 0 || row >= rows.size())
        return false;
    rows[row].checked = value.toBool();
    return true;
}

bool anyRowChecked(const QList<LawResultRow> &rows)
{
    return std::any_of(rows.cbegin(), rows.cend(), [](const LawResultRow &r) { return r.checked; });
}

namespace {

// Takes the sort mark off the other columns, so that one column at most shows it. States below
// Descending are skipped, so a column that is not sorted keeps its state.
void nonMarkExceptColumn(ColumnManager &columns, const QString &identifier)
{
    for (const QStringView other : ColumnsWithStatus) {
        const QString otherId = other.toString();
        std::atomic<int> *state = columnStatusFor(otherId);
        if (otherId == identifier || state->load() < ColumnState::Descending)
            continue;
        columns.setIndicator(otherId, 0);
        state->store(ColumnState::Shown);
    }
}

} // namespace

// Changes the column state and header marks besides returning the comparator, so call it once per
// click. An unknown index, a column outside the four named here or one without a status gives
// nullptr and changes nothing.
RowComparator headerSortComparator(ColumnManager &columns, int index)
{
    const ResultColumn *column = columns.columnAt(index);
    if (!column)
        return nullptr;
    const QString identifier = column->identifier;
    std::atomic<int> *state = columnStatusFor(identifier);
    const bool sortable = identifier == u"horeName" || identifier == u"horeType"
        || identifier == u"pubDate" || identifier == u"lastDate";
    if (!sortable || !state)
        return nullptr;
    RowComparator comparator = nullptr;
    const int current = state->load();
    // Clicks alternate: from Shown the first takes the comparator made with false and stores
    // Descending, the second takes the one made with true and stores Ascending, the third is like
    // the first. Any other state leaves the comparator null.
    if (current == ColumnState::Descending) {
        comparator = comparatorForColumn(identifier, true);
        state->store(ColumnState::Ascending);
        columns.setIndicator(identifier, ColumnState::Ascending);
    } else if (current == ColumnState::Shown || current == ColumnState::Ascending) {
        comparator = comparatorForColumn(identifier, false);
        state->store(ColumnState::Descending);
        columns.setIndicator(identifier, ColumnState::Descending);
    }
    // The others return to Shown, so their next click starts again at Descending.
    nonMarkExceptColumn(columns, identifier);
    return comparator;
}

void sortResultRows(ColumnManager &columns, QList<QVariantMap> &rows, int index)
{
    sortRows(rows, headerSortComparator(columns, index));
}

void sortResultRows(ColumnManager &columns, QList<LawResultRow> &rows, int index)
{
    sortRows(rows, headerSortComparator(columns, index));
}

namespace {

// Leaves the caller's list empty either way: 4999 rows are freed here, 5000 are moved to a pool
// thread and freed there, so that the calling thread does not wait.
template<typename Row>
void releaseRowsOf(QList<Row> &&rows)
{
    // Below this a list goes at once: freeing it costs less than the hand-over.
    constexpr qsizetype PoolRows = 5000;
    if (rows.size() < PoolRows) {
        rows = {};
        return;
    }
    // The lambda must be mutable, as it empties its own captured list.
    QThreadPool::globalInstance()->start([taken = std::move(rows)]() mutable { taken = {}; });
}

} // namespace

void releaseRows(QList<QVariantMap> &&rows)
{
    releaseRowsOf(std::move(rows));
}

void releaseRows(QList<LawResultRow> &&rows)
{
    releaseRowsOf(std::move(rows));
}

// The selection model promises no order, so the rows are sorted to follow the table. Only rows
// selected across all columns count.
QList<int> sortedSelectedRows(const QAbstractItemView *table)
{
    QList<int> rows;
    for (const QModelIndex &index : table->selectionModel()->selectedRows())
        rows.append(index.row());
    std::sort(rows.begin(), rows.end());
    return rows;
}

void sortByHeader(QTableView *resultTable, QTableView *previewTable,
                  QList<QVariantMap> &previewRows, bool hasRows, PaneHost *document,
                  const std::function<void()> &sort)
{
    // Keeps the clearing below from reaching listeners of the result table's selection model; the
    // preview rows are therefore emptied by hand here.
    const QSignalBlocker blocker(resultTable->selectionModel());
    // Selection is held by row index, so after sorting it would point at other laws.
    resultTable->clearSelection();
    previewRows.clear();
    if (hasRows) {
        sort();
        if (document)
            document->actionButtonControl(false, 0);
    }
    previewTable->clearSelection();
}

// The indices must be valid for rows. A single row goes to adjustNewDoc as it is; two or more are
// first turned into viewer records and opened together.
void openResultRows(PaneHost *document, const QList<QVariantMap> &rows, const QList<int> &selected)
{
    if (selected.isEmpty() || !document)
        return;
    if (selected.size() == 1) {
        document->adjustNewDoc(rows.at(selected.first()));
        return;
    }
    QList<QVariantMap> records;
    for (const int row : selected)
        records.append(recordForViewer(rows.at(row), document->hostWindow()));
    document->openRecordsInNewTab(records);
}

void openPreviewRows(PaneHost *document, const QList<QVariantMap> &rows,
                     const QList<int> &selectedRows, const QList<QVariantMap> &previewRows,
                     const QTableView *previewTable, int clickedRow)
{
    const QList<int> previews = sortedSelectedRows(previewTable);
    // A double click below the last preview row lands on no row and opens nothing.
    if (selectedRows.isEmpty() || previews.isEmpty() || !document || clickedRow < 0
        || clickedRow >= previewRows.size())
        return;
    // The law comes from the first selected result row, even when several are selected.
    const QVariantMap &result = rows.at(selectedRows.first());
    QVariantMap record = recordForViewer(result, document->hostWindow());
    // Several previews travel as a list of their REC_IDs, and the single anchor is removed: rows
    // 1, 3 and 4 give three entries. With one preview, the clicked row supplies the anchor
    // instead.
    if (previews.size() >= 2) {
        QVariantList multi;
        for (const int row : previews)
            multi.append(QVariantMap { { REC_ID, previewRows.at(row).value(REC_ID) } });
        record.insert(MULTI_SEL, multi);
        record.remove(ANCHOR);
    } else {
        record.insert(ANCHOR, previewRows.at(clickedRow).value(ANCHOR));
    }
    document->openRecordInNewTab(record, result.value(HORE_ID).toLongLong());
}

void fontPreviewTable(const KXLawDocumentBase &pane, QTableView *previewTable)
{
    const QFont font = KXLawDocumentBase::tableFont();
    previewTable->setFont(font);
    // Four points of room are added before the change to pixels: a 12-point font at 1.25 pixels
    // per point gives (12 + 4) * 1.25 = 20. The fixed section mode from setUpPreviewTable keeps
    // rows at this height whatever their content.
    previewTable->verticalHeader()->setDefaultSectionSize(
        qRound((font.pointSizeF() + 4.0) * pane.pixelsPerPoint()));
}

} // namespace jurnith
