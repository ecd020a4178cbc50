// KXLawDocumentBookmark: the pane of the user's bookmarks in their list order.
#include "KXLawDocumentBookmark.h"

#include "platform/LawRecordKeys.h"
#include "platform/NotificationBus.h"
#include "services/KXLawHistoryBookmarkController.h"

namespace jurnith {

namespace {

// Describes the bookmark list to the shared pane code: texts, user list, service methods, reload
// notification and one extra column. The member pointers are called on the history service the
// pane finds at that moment, and the lambda supplies the memo text shown under horeMemo.
const ServiceListPane::Kind kBookmark = {
    { "Remove Bookmark", "Remove Bookmark Message" },
    LawUserDBSql::UserList::Bookmark,
    &KXLawHistoryBookmarkController::countBookmark,
    &KXLawHistoryBookmarkController::bookmarkAtIndex,
    &KXLawHistoryBookmarkController::removeAllBookmark,
    &KXLawReloadBookmarkNotification,
    "horeMemo",
    [](const QVariantMap &entry) { return entry.value(HORE_MEMO).toString(); },
};

} // namespace

KXLawDocumentBookmark::KXLawDocumentBookmark(QWidget *parent)
    : ServiceListPane(kBookmark, parent)
{
}

} // namespace jurnith
