// ServiceListPane: the history and bookmark panes, which differ only in the list they name: the
// service clears the list, the rows come from the shared read of the list.
#include "panes/userlists/ServiceListPane.h"

#include "panes/common/PaneHost.h"
#include "platform/NotificationBus.h"
#include "services/KXLawHistoryBookmarkController.h"

namespace jurnith {

ServiceListPane::ServiceListPane(const Kind &kind, QWidget *parent)
    : UserListPane(parent)
    , kind_(kind)
{
}

QVariant ServiceListPane::ownCell(const ListRow &row, const QString &column) const
{
    if (column == QLatin1String(kind_.column))
        return kind_.columnText(row);
    if (kind_.titled && column == u"titleNo")
        return QString::fromStdString(row.titleNo);
    return {};
}

bool ServiceListPane::removeAllRows()
{
    KXLawHistoryBookmarkController *service = sources().historyService();
    return service && (service->*kind_.removeAll)();
}

void ServiceListPane::postRemoval()
{
    NotificationBus::instance().post(*kind_.notification);
}

void ServiceListPane::selectionChanged(std::optional<std::int64_t> horeID)
{
    if (!parentDoc())
        return;
    if (horeID)
        parentDoc()->actionButtonControl(true, *horeID);
    else
        parentDoc()->actionButtonControl(false, 0);
}

} // namespace jurnith
