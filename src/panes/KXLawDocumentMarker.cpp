// KXLawDocumentMarker: the pane of the text markers of the colour the window's swatches choose.
#include "KXLawDocumentMarker.h"

#include "UserListCells.h"
#include "platform/NotificationBus.h"

namespace jurnith {

// Lists the text markers from the user database, narrowed to the colour that colourFilter() gives.
// storeCount and readRow pass the same filter, so a row index counts within the filtered markers
// and the two must change together. Without a database the list is empty and removal reports
// failure.
UserListPane::Texts KXLawDocumentMarker::texts() const
{
    return { "Remove Marker", "Remove Marker Message" };
}

int KXLawDocumentMarker::storeCount() const
{
    LawUserDBSql *sql = userSql();
    return sql ? sql->countOfMarker(colourFilter()) : 0;
}

std::optional<UserListPane::Row> KXLawDocumentMarker::readRow(int index) const
{
    LawUserDBSql *sql = userSql();
    const int colour = colourFilter();
    std::int64_t horeId = 0;
    std::string name;
    std::string titleNo;
    std::string anchor;
    int markerNo = 0;
    std::string text;
    int sequenceNo = 0;
    int order = 0;
    // The null test stands first, so a missing database ends here before the call.
    if (!sql
        || !sql->itemAtIndexFromMarker(index, colour, horeId, name, titleNo, anchor, markerNo, text,
                                       sequenceNo, order))
        return std::nullopt;
    // The filter colour goes in here, not the row's own markerNo, because index is a position
    // within that filter.
    Row row = annotationRow(horeId, anchor, titleNo, index, colour);
    row.cells.insert(QStringLiteral("horeMark"), QString::fromStdString(text));
    row.background = markerCellColor(markerNo);
    return row;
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
