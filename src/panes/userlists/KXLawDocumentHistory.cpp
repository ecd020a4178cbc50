// KXLawDocumentHistory: the pane of the laws the user opened, newest first.
#include "panes/userlists/KXLawDocumentHistory.h"

#include "panes/userlists/UserListCells.h"
#include "platform/LawRecordKeys.h"
#include "platform/NotificationBus.h"
#include "services/KXLawHistoryBookmarkController.h"

namespace jurnith {

namespace {

const ServiceListPane::Kind kHistory = {
    { "Remove History", "Remove History Message" },
    LawUserDBSql::UserList::History,
    &KXLawHistoryBookmarkController::countHistory,
    &KXLawHistoryBookmarkController::removeAllHistory,
    [](const LawUserDBSql::ListRow &row) {
        return QVariantMap { { HORE_ID, qint64(row.horeId) },
                             { HORE_NAME, QString::fromStdString(row.nameFull) },
                             { HIST_DATE, qint64(row.time) },
                             { ANCHOR, QString::fromStdString(row.anchor) } };
    },
    &KXLawReloadHistoryNotification,
    "histDate",
    [](const QVariantMap &entry) { return historyDateText(entry.value(HIST_DATE).toLongLong()); },
};

} // namespace

KXLawDocumentHistory::KXLawDocumentHistory(QWidget *parent)
    : ServiceListPane(kHistory, parent)
{
}

} // namespace jurnith
