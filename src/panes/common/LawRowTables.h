// What the panes with a law list and a provision preview share: cells, sorting, opening rows.
#pragma once

#include "panes/common/ResultComparators.h"

#include <QList>
#include <QVariant>
#include <QVariantMap>

#include <functional>

class QAbstractItemModel;
class QAbstractItemView;
class QTableView;

namespace jurnith {

class ColumnManager;
class PaneHost;
class KXLawDocumentBase;

// Sets up a preview table of provision rows: painted runs, rows selected whole (several at once),
// no editing, no row header.
void setUpPreviewTable(QTableView *previewTable, QAbstractItemModel *model);

// A law row's cell of a column: check box, two-line name, title number, dates, law type.
QVariant lawRowCell(const KXLawDocumentBase &pane, const QVariantMap &record, const QString &column,
                    int role);
// Stores the check box of a row; false for any other column or row.
bool setCheckCell(QList<QVariantMap> &rows, int row, const QString &column, const QVariant &value);
bool anyRowChecked(const QList<QVariantMap> &rows);
// The same for the rows of a search pane's table, read from the rows themselves.
QVariant lawRowCell(const KXLawDocumentBase &pane, const LawResultRow &row, const QString &column,
                    int role);
bool setCheckCell(QList<LawResultRow> &rows, int row, const QString &column, const QVariant &value);
bool anyRowChecked(const QList<LawResultRow> &rows);

// A click on the header of a column: sorts by name (kana order), type or a date, descending
// first, then ascending; other columns do not sort. The other sorted columns lose their mark.
void sortResultRows(ColumnManager &columns, QList<QVariantMap> &rows, int index);
void sortResultRows(ColumnManager &columns, QList<LawResultRow> &rows, int index);
// The comparator such a click sorts by, with the column states and marks moved on as
// sortResultRows moves them; nullptr for a column that does not sort.
RowComparator headerSortComparator(ColumnManager &columns, int index);
// Lets go of rows that are no longer shown: a large list is freed on a pool thread, so that
// dropping it never holds up the main thread (its values are shared with nothing that changes
// them meanwhile).
void releaseRows(QList<QVariantMap> &&rows);
void releaseRows(QList<LawResultRow> &&rows);

// The selected rows of a table, in row order.
QList<int> sortedSelectedRows(const QAbstractItemView *table);
// A header click selects the column, which leaves no row selected: the preview empties and the
// rows (when there are any) are sorted; the caller reloads the preview.
void sortByHeader(QTableView *resultTable, QTableView *previewTable,
                  QList<QVariantMap> &previewRows, bool hasRows, PaneHost *document,
                  const std::function<void()> &sort);

// Opens the selected rows: one row as the window opens a law, several in one tab.
void openResultRows(PaneHost *document, const QList<QVariantMap> &rows, const QList<int> &selected);
// Opens the first selected row's law at the clicked provision, or at every selected one.
void openPreviewRows(PaneHost *document, const QList<QVariantMap> &rows,
                     const QList<int> &selectedRows, const QList<QVariantMap> &previewRows,
                     const QTableView *previewTable, int clickedRow);
// The preview table takes the pane's text font and a row height to fit it.
void fontPreviewTable(const KXLawDocumentBase &pane, QTableView *previewTable);

} // namespace jurnith
