// ServiceListPane: the history and bookmark panes, which differ only in the list they name: the
// service counts and clears the list, the rows are read with their identities at each reload.
#include "panes/userlists/ServiceListPane.h"

#include "panes/common/PaneHost.h"
#include "platform/LawRecordKeys.h"
#include "platform/NotificationBus.h"
#include "services/KXLawHistoryBookmarkController.h"

namespace jurnith {

ServiceListPane::ServiceListPane(const Kind &kind, QWidget *parent)
    : UserListPane(parent)
    , kind_(kind)
{
}

int ServiceListPane::storeCount() const
{
    KXLawHistoryBookmarkController *service = sources().historyService();
    return service ? (service->*kind_.count)() : 0;
}

QList<UserListPane::Row> ServiceListPane::readRows() const
{
    QList<Row> rows;
    for (const LawUserDBSql::ListRow &stored : listRows(LawUserDBSql::AllColours)) {
        // The entry itself opens again.
        const QVariantMap entry = kind_.entry(stored);
        Row row = lawRow(stored, entry, LawStateMark::Shown);
        const std::pair<const char *, const QString *> columns[]
            = { { "titleNo", &TITLE_NO }, { "pubDate", &PUB_DATE }, { "lastDate", &LAST_DATE } };
        for (const auto &[column, key] : columns) {
            if (entry.contains(*key))
                row.cells.insert(QLatin1String(column), entry.value(*key).toString());
        }
        row.cells.insert(QLatin1String(kind_.column), kind_.columnText(entry));
        rows.append(std::move(row));
    }
    return rows;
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

void ServiceListPane::selectionChanged(const Row *selected)
{
    if (!parentDoc())
        return;
    if (selected)
        parentDoc()->actionButtonControl(true, selected->record.value(HORE_ID).toLongLong());
    else
        parentDoc()->actionButtonControl(false, 0);
}

} // namespace jurnith
