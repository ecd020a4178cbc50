// KXLawDocumentMemo: the pane of the notes the user wrote in law pages.
#pragma once

#include "panes/userlists/UserListPane.h"

namespace jurnith {

class KXLawDocumentMemo : public UserListPane
{
    Q_OBJECT

public:
    using UserListPane::UserListPane;

    void actionMemoRemove() { actionRemove(); }
    void actionMemoAllRemove() { actionAllRemove(); }
    // A row number removes that note after confirmation; anything else removes them all.
    void selectClearMemo(const QVariant &argument) { selectClear(argument); }

protected:
    Texts texts() const override;
    LawUserDBSql::UserList userList() const override { return LawUserDBSql::UserList::Note; }
    QVariant ownCell(const ListRow &row, const QString &column) const override;
    bool removeAllRows() override;
    void postRemoval() override;
};

} // namespace jurnith
