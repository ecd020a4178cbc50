// The preview table of a pane (a result's provisions) and the opening of the rows chosen in it.
#pragma once

#include <QList>
#include <QVariantMap>

class QTableView;
class QWidget;

namespace jurnith {

class PaneHost;
class PreviewTableModel;

// A table over the model: whole rows selected, several at a time, not editable, coloured lines.
QTableView *createPreviewTableView(PreviewTableModel *model, QWidget *parent);
// The preview rows of the text font: the font's point size plus 4, in the table's pixels.
void fontPreviewTableView(QTableView *table, double pixelsPerPoint);

// The selected rows of a table, ascending.
QList<int> selectedRowsOf(const QTableView *table);

// A double click in a result list: the one selected law opens in its tab (or a new one), several
// selected laws open together in one new tab.
void openResultSelection(PaneHost *host, const QList<QVariantMap> &rows,
                         const QList<int> &selected);

// A double click on a preview row (clickedRow, -1 below the rows) with the result row of the
// law: opens a new tab of the law at the clicked row's anchor, or with MULTI_SEL (the record ids
// of the selected rows, ascending) when two or more rows are selected. Nothing without a result,
// a selected preview row or a clicked row.
void openPreviewSelection(PaneHost *host, const QVariantMap *result,
                          const QList<QVariantMap> &previewRows, const QTableView *previewTable,
                          int clickedRow);

} // namespace jurnith
