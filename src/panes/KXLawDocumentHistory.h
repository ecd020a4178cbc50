// KXLawDocumentHistory: the pane of the laws the user opened, newest first.
#pragma once

#include "UserListPane.h"

namespace jurnith {

class KXLawDocumentHistory : public UserListPane
{
    Q_OBJECT

public:
    using UserListPane::UserListPane;

    void actionHistoryRemove() { actionRemove(); }
    void actionHistoryAllRemove() { actionAllRemove(); }
    // A row number removes that entry after confirmation; anything else clears the history.
    void selectClearHistory(const QVariant &argument) { selectClear(argument); }

protected:
    Texts texts() const override;
    LawUserDBSql::UserList userList() const override { return LawUserDBSql::UserList::History; }
    int storeCount() const override;
    std::optional<Row> readRow(int index) const override;
    bool removeAllRows() override;
    void postRemoval() override;
    void selectionChanged(const Row *selected) override;
};

} // namespace jurnith
