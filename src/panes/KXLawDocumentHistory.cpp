// KXLawDocumentHistory: the pane of the laws the user opened, newest first.
#include "KXLawDocumentHistory.h"

#include "UserListCells.h"
#include "services/KXLawHistoryBookmarkController.h"
#include "platform/LawRecordKeys.h"
#include "platform/NotificationBus.h"

namespace jurnith {

// Lists the opened laws by asking the history service for a count and then for one entry per
// index, and clears them through the same service. Without a service the list counts zero rows and
// removal reports failure. The base class builds the common cells and handles the selection
// report; the date cell is added here.
UserListPane::Texts KXLawDocumentHistory::texts() const
{
    return { "Remove History", "Remove History Message" };
}

int KXLawDocumentHistory::storeCount() const
{
    KXLawHistoryBookmarkController *service = sources().historyService();
    return service ? service->countHistory() : 0;
}

std::optional<UserListPane::Row> KXLawDocumentHistory::readRow(int index) const
{
    KXLawHistoryBookmarkController *service = sources().historyService();
    const std::optional<QVariantMap> entry
        = service ? service->historyAtIndex(index) : std::nullopt;
    if (!entry)
        return std::nullopt;
    // The date cell goes into the row serviceRow returns. An entry without HIST_DATE converts to
    // 0, and historyDateText gets that 0.
    Row row = serviceRow(*entry, index);
    row.cells.insert(QStringLiteral("histDate"),
                     historyDateText(entry->value(HIST_DATE).toLongLong()));
    return row;
}

bool KXLawDocumentHistory::removeAllRows()
{
    KXLawHistoryBookmarkController *service = sources().historyService();
    return service && service->removeAllHistory();
}

void KXLawDocumentHistory::postRemoval()
{
    NotificationBus::instance().post(KXLawReloadHistoryNotification);
}

void KXLawDocumentHistory::selectionChanged(const Row *selected)
{
    reportSelectedLaw(selected);
}

} // namespace jurnith
