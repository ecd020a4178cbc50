// KXLawDocumentBookmark: the pane of the user's bookmarks in their list order.
#include "panes/userlists/KXLawDocumentBookmark.h"

#include "platform/LawRecordKeys.h"
#include "platform/NotificationBus.h"
#include "services/KXLawHistoryBookmarkController.h"

namespace jurnith {

namespace {

const ServiceListPane::Kind kBookmark = {
    { "Remove Bookmark", "Remove Bookmark Message" },
    LawUserDBSql::UserList::Bookmark,
    &KXLawHistoryBookmarkController::countBookmark,
    &KXLawHistoryBookmarkController::removeAllBookmark,
    [](const LawUserDBSql::ListRow &row) {
        return QVariantMap { { HORE_ID, qint64(row.horeId) },
                             { HORE_NAME, QString::fromStdString(row.nameFull) },
                             { TITLE_NO, QString::fromStdString(row.titleNo) },
                             { ANCHOR, QString::fromStdString(row.anchor) },
                             { HORE_MEMO, QString::fromStdString(row.text) } };
    },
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
