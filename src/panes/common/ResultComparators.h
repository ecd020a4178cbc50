// The comparators that order result rows by kana order, law type, publication or last-change date.
#pragma once

#include "panes/common/LawResultRow.h"

#include <QList>
#include <QVariantMap>

#include <vector>

namespace jurnith {

enum class RowOrder { Ascending = -1, Same = 0, Descending = 1 };

using RowComparator
    = RowOrder (*)(const QVariantMap &first, const QVariantMap &second, void *context);

RowOrder intSortHoreNameUp(const QVariantMap &first, const QVariantMap &second, void *context);
RowOrder intSortHoreNameDown(const QVariantMap &first, const QVariantMap &second, void *context);
RowOrder intSortHoreTypeUp(const QVariantMap &first, const QVariantMap &second, void *context);
RowOrder intSortHoreTypeDown(const QVariantMap &first, const QVariantMap &second, void *context);
RowOrder intSortPubDateUp(const QVariantMap &first, const QVariantMap &second, void *context);
RowOrder intSortPubDateDown(const QVariantMap &first, const QVariantMap &second, void *context);
RowOrder intSortLastDateUp(const QVariantMap &first, const QVariantMap &second, void *context);
RowOrder intSortLastDateDown(const QVariantMap &first, const QVariantMap &second, void *context);

// Sorts with a stable sort, so rows that compare the same keep their order. Each comparator is a
// strict ordering.
void sortRows(QList<QVariantMap> &rows, RowComparator comparator);
// The order sortRows would give, as the old index of each new place; the rows are only read, so
// a shallow copy of them may be ordered on another thread. No comparator: the order as it is.
std::vector<qsizetype> sortOrder(const QList<QVariantMap> &rows, RowComparator comparator);
// Puts the first order.size() rows into that order in place (rows after them stay where they
// are; an order that is not one of those rows changes nothing) and
// answers the new place of each old index of those rows.
std::vector<qsizetype> applyOrder(QList<QVariantMap> &rows, const std::vector<qsizetype> &order);
// The same for the rows of a result table: each known comparator orders by the row's own value.
void sortRows(QList<LawResultRow> &rows, RowComparator comparator);
std::vector<qsizetype> sortOrder(const QList<LawResultRow> &rows, RowComparator comparator);
std::vector<qsizetype> applyOrder(QList<LawResultRow> &rows, const std::vector<qsizetype> &order);

// The comparator the shared column states choose (a later column overriding an earlier one:
// name, type, publication date, last-change date), or nullptr when no column is sorted.
RowComparator comparatorForColumnStates(int nameState, int typeState, int pubDateState,
                                        int lastDateState);

// The Up (ascending) or Down comparator of a sortable column, nullptr for any other column.
RowComparator comparatorForColumn(QStringView identifier, bool ascending);

} // namespace jurnith
