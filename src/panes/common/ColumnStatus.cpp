// The process-wide sort states of the sortable result columns, shared by every pane of every
// window.
#include "panes/common/ColumnStatus.h"

namespace jurnith {

std::atomic<int> columnStatusHoreName { ColumnState::Shown };
std::atomic<int> columnStatusHoreType { ColumnState::Shown };
std::atomic<int> columnStatusPubDate { ColumnState::Shown };
std::atomic<int> columnStatusLastDate { ColumnState::Shown };
std::atomic<int> columnStatusTitleNo { ColumnState::Hidden };

std::atomic<int> *columnStatusFor(const QStringView identifier)
{
    static std::atomic<int> *const states[]
        = { &columnStatusHoreName, &columnStatusTitleNo, &columnStatusHoreType,
            &columnStatusPubDate, &columnStatusLastDate };
    static_assert(std::size(states) == ColumnsWithStatus.size());
    for (std::size_t i = 0; i < ColumnsWithStatus.size(); ++i) {
        if (identifier == ColumnsWithStatus[i])
            return states[i];
    }
    return nullptr;
}

} // namespace jurnith
