// KXLawDocumentBookmark: the pane of the user's bookmarks in their list order.
#pragma once

#include "UserListPane.h"

namespace jurnith {

class KXLawDocumentBookmark : public UserListPane
{
    Q_OBJECT

public:
    using UserListPane::UserListPane;

    void actionBookmarkRemove() { actionRemove(); }
    void actionBookmarkAllRemove() { actionAllRemove(); }
    // A row number removes that bookmark after confirmation; anything else removes them all.
    void selectClearBookmark(const QVariant &argument) { selectClear(argument); }

protected:
    Texts texts() const override;
    LawUserDBSql::UserList userList() const override { return LawUserDBSql::UserList::Bookmark; }
    int storeCount() const override;
    std::optional<Row> readRow(int index) const override;
    bool removeAllRows() override;
    void postRemoval() override;
    void selectionChanged(const Row *selected) override;
};

} // namespace jurnith
