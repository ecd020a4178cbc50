// The preview table of a pane (a result's provisions) and the opening of the rows chosen in it.
#include "PreviewTable.h"

#include "KXLawDocumentBase.h"
#include "PaneHost.h"
#include "PreviewTableModel.h"
#include "RunPaintingDelegate.h"
#include "ViewerRecord.h"
#include "platform/LawRecordKeys.h"

#include <QHeaderView>
#include <QTableView>

#include <algorithm>

namespace jurnith {

// Builds the table view over a preview model and turns the rows chosen in it, or in a result list,
// into calls on the PaneHost. Both openers take row numbers that index the row list passed beside
// them, so the table and that list must be in the same order. A single chosen result goes to
// adjustNewDoc() as it stands, while the other routes pass the row through recordForViewer()
// first.
QTableView *createPreviewTableView(PreviewTableModel *model, QWidget *parent)
{
    auto *table = new QTableView(parent);
    table->setModel(model);
    table->setItemDelegate(new RunPaintingDelegate(table));
    table->setSelectionBehavior(QAbstractItemView::SelectRows);
    table->setSelectionMode(QAbstractItemView::ExtendedSelection);
    table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    table->verticalHeader()->hide();
    table->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    table->horizontalHeader()->setStretchLastSection(true);
    return table;
}

void fontPreviewTableView(QTableView *table, double pixelsPerPoint)
{
    const QFont font = KXLawDocumentBase::tableFont();
    table->setFont(font);
    // The row height is fixed and does not follow the text, so it is worked out from the font: 12
    // points at 1.5 pixels per point give (12 + 4) * 1.5 = 24 pixels.
    table->verticalHeader()->setDefaultSectionSize(
        qRound((font.pointSizeF() + 4.0) * pixelsPerPoint));
}

QList<int> selectedRowsOf(const QTableView *table)
{
    QList<int> rows;
    for (const QModelIndex &index : table->selectionModel()->selectedRows())
        rows.append(index.row());
    // selectedRows() promises no order; the sort makes opened records and MULTI_SEL follow the
    // table.
    std::sort(rows.begin(), rows.end());
    return rows;
}

void openResultSelection(PaneHost *host, const QList<QVariantMap> &rows, const QList<int> &selected)
{
    if (selected.isEmpty() || !host)
        return;
    if (selected.size() == 1) {
        host->adjustNewDoc(rows.at(selected.first()));
        return;
    }
    QList<QVariantMap> records;
    for (const int row : selected)
        records.append(recordForViewer(rows.at(row), host->hostWindow()));
    host->openRecordsInNewTab(records);
}

void openPreviewSelection(PaneHost *host, const QVariantMap *result,
                          const QList<QVariantMap> &previewRows, const QTableView *previewTable,
                          int clickedRow)
{
    const QList<int> previews = selectedRowsOf(previewTable);
    // A double click below the last preview row lands on no row and opens nothing.
    if (!result || previews.isEmpty() || !host || clickedRow < 0
        || clickedRow >= previewRows.size())
        return;
    QVariantMap record = recordForViewer(*result, host->hostWindow());
    // Two or more selected rows outweigh the clicked one: the anchor goes, so the record never
    // carries both ANCHOR and MULTI_SEL.
    if (previews.size() >= 2) {
        QVariantList multi;
        for (const int row : previews)
            multi.append(QVariantMap { { REC_ID, previewRows.at(row).value(REC_ID) } });
        record.insert(MULTI_SEL, multi);
        record.remove(ANCHOR);
    } else {
        record.insert(ANCHOR, previewRows.at(clickedRow).value(ANCHOR));
    }
    host->openRecordInNewTab(record, result->value(HORE_ID).toLongLong());
}

} // namespace jurnith
