// KXLawDocumentBookmark: the pane of the user's bookmarks in their list order.
#include "panes/userlists/KXLawDocumentBookmark.h"

#include "platform/LawRecordKeys.h"
#include "platform/NotificationBus.h"
#include "services/KXLawHistoryBookmarkController.h"

namespace jurnith {

namespace {

// Gives ServiceListPane what sets the bookmark list apart: its removal texts, list id, controller
// members, notification and a lambda that reads row.text as UTF-8. The constructor passes this
// constant on. Values match Kind by position, so their order matters.
const ServiceListPane::Kind kBookmark = {
    { "Remove Bookmark", "Remove Bookmark Message" },
    LawUserDBSql::UserList::Bookmark,
    &KXLawHistoryBookmarkController::removeAllBookmark,
    &KXLawHistoryBookmarkController::bookmarkEntry,
    &KXLawReloadBookmarkNotification,
    "horeMemo",
    [](const LawUserDBSql::ListRow &row) { return QString::fromStdString(row.text); },
    true,
};

} // namespace

KXLawDocumentBookmark::KXLawDocumentBookmark(QWidget *parent)
    : ServiceListPane(kBookmark, parent)
{
}

} // namespace jurnith
