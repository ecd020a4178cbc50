// KXLawDocumentMemo: the pane of the notes the user wrote in law pages.
#include "KXLawDocumentMemo.h"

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

std::optional<UserListPane::Row> KXLawDocumentMemo::readRow(int index) const
{
    LawUserDBSql *sql = userSql();
    std::int64_t horeId = 0;
    std::string name;
    std::string titleNo;
    std::string anchor;
    std::string note;
    if (!sql || !sql->itemAtIndexFromNote(index, horeId, name, titleNo, anchor, note))
        return std::nullopt;
    Row row = annotationRow(horeId, anchor, titleNo, index, LawUserDBSql::AllColours);
    row.cells.insert(QStringLiteral("horeNote"), QString::fromStdString(note));
    return row;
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
