// ServiceListPane: the history and bookmark panes, which differ only in the list they name: the
// service counts and clears the list, the rows are read with their identities at each reload.
#pragma once

#include "panes/userlists/UserListPane.h"

namespace jurnith {

class ServiceListPane : public UserListPane
{
    Q_OBJECT

public:
    // What tells the history and the bookmarks apart.
    struct Kind
    {
        Texts texts;
        LawUserDBSql::UserList list;
        int (KXLawHistoryBookmarkController::*count)() const;
        bool (KXLawHistoryBookmarkController::*removeAll)();
        // The entry of a stored row, with the keys the service gives it.
        QVariantMap (*entry)(const LawUserDBSql::ListRow &row);
        const QString *notification;
        // The pane's own column and its text for an entry.
        const char *column;
        QString (*columnText)(const QVariantMap &entry);
    };

    ServiceListPane(const Kind &kind, QWidget *parent);

protected:
    Texts texts() const override { return kind_.texts; }
    LawUserDBSql::UserList userList() const override { return kind_.list; }
    int storeCount() const override;
    QList<Row> readRows() const override;
    bool removeAllRows() override;
    void postRemoval() override;
    // Tells the window's action button which law is selected (none: 0).
    void selectionChanged(const Row *selected) override;

private:
    const Kind &kind_;
};

} // namespace jurnith
