// KXLawDocumentMemo: the pane of the notes the user wrote in law pages.
#include "panes/userlists/KXLawDocumentMemo.h"

#include "platform/NotificationBus.h"

namespace jurnith {

UserListPane::Texts KXLawDocumentMemo::texts() const
{
    return { "Remove Note", "Remove Note Message" };
}

QVariant KXLawDocumentMemo::ownCell(const ListRow &row, const QString &column) const
{
    if (column == u"titleNo")
        return QString::fromStdString(row.titleNo);
    if (column == u"horeNote")
        return QString::fromStdString(row.text);
    return {};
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
