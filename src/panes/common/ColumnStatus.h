// The process-wide sort states of the sortable result columns, shared by every pane of every
// window.
#pragma once

#include <QStringView>

#include <array>
#include <atomic>

namespace jurnith {

// 0 column not shown, 1 shown and not sorted, 2 sorted descending, 3 sorted ascending.
namespace ColumnState {
constexpr int Hidden = 0;
constexpr int Shown = 1;
constexpr int Descending = 2;
constexpr int Ascending = 3;
} // namespace ColumnState

// Written on the main thread only; a search worker reads them once when it sorts its rows.
extern std::atomic<int> columnStatusHoreName;
extern std::atomic<int> columnStatusHoreType;
extern std::atomic<int> columnStatusPubDate;
extern std::atomic<int> columnStatusLastDate;
extern std::atomic<int> columnStatusTitleNo;

// The columns that carry a sort state.
inline constexpr std::array<QStringView, 5> ColumnsWithStatus
    = { u"horeName", u"titleNo", u"horeType", u"pubDate", u"lastDate" };

// The state of a column of ColumnsWithStatus by identifier; nullptr for any other column.
std::atomic<int> *columnStatusFor(const QStringView identifier);

} // namespace jurnith
