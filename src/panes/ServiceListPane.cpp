// ServiceListPane: a list pane over the history and bookmark service; the history and the
// bookmark panes differ only in the list they name.
#include "ServiceListPane.h"

#include "LawNameCell.h"
#include "PaneHost.h"
#include "platform/LawRecordKeys.h"
#include "platform/NotificationBus.h"
#include "services/KXLawHistoryBookmarkController.h"

namespace jurnith {

// Fills a list pane from the history service through the member pointers in kind_, so one body
// serves lists that differ in count, entry, removal, notification and extra column. Without a
// service the list counts zero rows, reads none and reports removal as failed. The selected row's
// law id goes on to the host's action buttons.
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

std::optional<UserListPane::Row> ServiceListPane::readRow(int index) const
{
    KXLawHistoryBookmarkController *service = sources().historyService();
    const std::optional<QVariantMap> entry
        = service ? (service->*kind_.entryAt)(index) : std::nullopt;
    if (!entry)
        return std::nullopt;
    // The entry itself opens again; the identity is the user database's row at that position.
    Row row;
    row.record = *entry;
    // index has to mean the same position in the service's list and in the user database, because
    // the entry comes from one and the identity from the other.
    row.identity = identityAt(index, LawUserDBSql::AllColours);
    row.cells.insert(QStringLiteral("horeName"),
                     QVariant::fromValue(lawNameCell(*entry, tellLawSql())));
    row.cells.insert(QStringLiteral("horeType"), typeLabelOf(entry->value(HORE_ID).toLongLong()));
    const std::pair<const char *, const QString *> columns[]
        = { { "titleNo", &TITLE_NO }, { "pubDate", &PUB_DATE }, { "lastDate", &LAST_DATE } };
    // A key missing from the entry leaves its cell out, whereas a key with an empty value gives an
    // empty cell.
    for (const auto &[column, key] : columns) {
        if (entry->contains(*key))
            row.cells.insert(QLatin1String(column), entry->value(*key).toString());
    }
    row.cells.insert(QLatin1String(kind_.column), kind_.columnText(*entry));
    return row;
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
    // A pane without a host reports nothing; a cleared selection sends false with law id 0.
    if (!parentDoc())
        return;
    if (selected)
        parentDoc()->actionButtonControl(true, selected->record.value(HORE_ID).toLongLong());
    else
        parentDoc()->actionButtonControl(false, 0);
}

} // namespace jurnith
