// KXLawDocumentMemo: the pane of the notes the user wrote in law pages.
#include "panes/userlists/KXLawDocumentMemo.h"

#include "platform/NotificationBus.h"

namespace jurnith {

UserListPane::Texts KXLawDocumentMemo::texts() const
{
    return { "Remove Note", "Remove Note Message" };
}

int KXLawDocumentMemo::storeCount() const
{
    LawUserDBSql *sql = userSql();
    return sql ? sql->countOfNote() : 0;
}

QList<UserListPane::Row> KXLawDocumentMemo::readRows() const
{
    QList<Row> rows;
    for (const LawUserDBSql::ListRow &stored : listRows(LawUserDBSql::AllColours)) {
        Row row = annotationRow(stored);
        row.cells.insert(QStringLiteral("horeNote"), QString::fromStdString(stored.text));
        rows.append(std::move(row));
    }
    return rows;
}

bool KXLawDocumentMemo::removeAllRows()
{
    LawUserDBSql *sql = userSql();
    return sql && sql->removeAllFromNote();
}

void KXLawDocumentMemo::postRemoval()
{
    NotificationBus &bus = NotificationBus::instance();
    bus.post(KXLawReloadMemoNotification);
    // Every law tab rebuilds its page, so the note leaves the text too.
    bus.post(KXLawChangeFontNotification, true);
}

} // namespace jurnith
