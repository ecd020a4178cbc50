// KXLawDocumentHistory: the pane of the laws the user opened, newest first.
#include "panes/userlists/KXLawDocumentHistory.h"

#include "panes/userlists/UserListCells.h"
#include "platform/LawRecordKeys.h"
#include "platform/NotificationBus.h"
#include "services/KXLawHistoryBookmarkController.h"

namespace jurnith {

namespace {

// Configures ServiceListPane for the history list through one constant, which the constructor
// passes to the base. Its lambda formats row.time with historyDateText instead of showing stored
// text. The entries are positional, so a change to Kind's member order must be repeated here.
const ServiceListPane::Kind kHistory = {
    { "Remove History", "Remove History Message" },
    LawUserDBSql::UserList::History,
    &KXLawHistoryBookmarkController::removeAllHistory,
    &KXLawHistoryBookmarkController::historyEntry,
    &KXLawReloadHistoryNotification,
    "histDate",
    [](const LawUserDBSql::ListRow &row) { return historyDateText(row.time); },
    false,
};

} // namespace

KXLawDocumentHistory::KXLawDocumentHistory(QWidget *parent)
    : ServiceListPane(kHistory, parent)
{
}

} // namespace jurnith
