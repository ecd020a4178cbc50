// KXLawDocumentMarker: the pane of the text markers of the colour the window's swatches choose.
#include "panes/userlists/KXLawDocumentMarker.h"

#include "panes/userlists/UserListCells.h"
#include "platform/NotificationBus.h"

namespace jurnith {

UserListPane::Texts KXLawDocumentMarker::texts() const
{
    return { "Remove Marker", "Remove Marker Message" };
}

int KXLawDocumentMarker::storeCount() const
{
    LawUserDBSql *sql = userSql();
    return sql ? sql->countOfMarker(colourFilter()) : 0;
}

QList<UserListPane::Row> KXLawDocumentMarker::readRows() const
{
    QList<Row> rows;
    for (const LawUserDBSql::ListRow &stored : listRows(colourFilter())) {
        Row row = annotationRow(stored);
        row.cells.insert(QStringLiteral("horeMark"), QString::fromStdString(stored.text));
        row.background = markerCellColor(stored.markerNo);
        rows.append(std::move(row));
    }
    return rows;
}

bool KXLawDocumentMarker::removeAllRows()
{
    LawUserDBSql *sql = userSql();
    return sql && sql->removeAllFromMarker();
}

void KXLawDocumentMarker::postRemoval()
{
    NotificationBus &bus = NotificationBus::instance();
    bus.post(KXLawReloadMarkerNotification);
    // Every law tab rebuilds its page, so the marker leaves the text too.
    bus.post(KXLawChangeFontNotification, true);
}

} // namespace jurnith
