// KXLawDocumentBookmark: the pane of the user's bookmarks in their list order.
#include "KXLawDocumentBookmark.h"

#include "services/KXLawHistoryBookmarkController.h"
#include "platform/LawRecordKeys.h"
#include "platform/NotificationBus.h"

namespace jurnith {

UserListPane::Texts KXLawDocumentBookmark::texts() const
{
    return { "Remove Bookmark", "Remove Bookmark Message" };
}

int KXLawDocumentBookmark::storeCount() const
{
    KXLawHistoryBookmarkController *service = sources().historyService();
    return service ? service->countBookmark() : 0;
}

std::optional<UserListPane::Row> KXLawDocumentBookmark::readRow(int index) const
{
    KXLawHistoryBookmarkController *service = sources().historyService();
    const std::optional<QVariantMap> entry
        = service ? service->bookmarkAtIndex(index) : std::nullopt;
    if (!entry)
        return std::nullopt;
    Row row = serviceRow(*entry, index);
    row.cells.insert(QStringLiteral("horeMemo"), entry->value(HORE_MEMO).toString());
    return row;
}

bool KXLawDocumentBookmark::removeAllRows()
{
    KXLawHistoryBookmarkController *service = sources().historyService();
    return service && service->removeAllBookmark();
}

void KXLawDocumentBookmark::postRemoval()
{
    NotificationBus::instance().post(KXLawReloadBookmarkNotification);
}

void KXLawDocumentBookmark::selectionChanged(const Row *selected)
{
    reportSelectedLaw(selected);
}

} // namespace jurnith
