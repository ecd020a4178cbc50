// KXLawDocumentMarker: the pane of the text markers of the colour the window's swatches choose.
#include "panes/userlists/KXLawDocumentMarker.h"

#include "panes/userlists/UserListCells.h"
#include "platform/NotificationBus.h"

namespace jurnith {

UserListPane::Texts KXLawDocumentMarker::texts() const
{
    return { "Remove Marker", "Remove Marker Message" };
}

bool KXLawDocumentMarker::shows(const ListRow &row) const
{
    const int colour = colourFilter();
    return colour == LawUserDBSql::AllColours || row.markerNo == colour;
}

QVariant KXLawDocumentMarker::ownCell(const ListRow &row, const QString &column) const
{
    if (column == u"titleNo")
        return QString::fromStdString(row.titleNo);
    if (column == u"horeMark")
        return QString::fromStdString(row.text);
    return {};
}

QColor KXLawDocumentMarker::background(const ListRow &row) const
{
    return markerCellColor(row.markerNo);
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
