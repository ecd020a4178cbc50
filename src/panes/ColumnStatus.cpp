// The process-wide sort states of the sortable result columns, shared by every pane of every
// window.
#include "ColumnStatus.h"

namespace jurnith {

std::atomic<int> columnStatusHoreName { ColumnState::Shown };
std::atomic<int> columnStatusHoreType { ColumnState::Shown };
std::atomic<int> columnStatusPubDate { ColumnState::Shown };
std::atomic<int> columnStatusLastDate { ColumnState::Shown };
std::atomic<int> columnStatusTitleNo { ColumnState::Hidden };

std::atomic<int> *columnStatusFor(const QStringView identifier)
{
    if (identifier == u"horeName")
        return &columnStatusHoreName;
    if (identifier == u"horeType")
        return &columnStatusHoreType;
    if (identifier == u"pubDate")
        return &columnStatusPubDate;
    if (identifier == u"lastDate")
        return &columnStatusLastDate;
    if (identifier == u"titleNo")
        return &columnStatusTitleNo;
    return nullptr;
}

} // namespace jurnith
