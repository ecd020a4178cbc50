// ServiceListPane: the history and bookmark panes, which differ only in the list they name: the
// service clears the list, the rows come from the shared read of the list.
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
        bool (KXLawHistoryBookmarkController::*removeAll)();
        // The entry of a stored row, with the keys the service gives it.
        QVariantMap (*entry)(const LawUserDBSql::ListRow &row);
        const QString *notification;
        // The pane's own column and its text for a row.
        const char *column;
        QString (*columnText)(const LawUserDBSql::ListRow &row);
        // Whether the entries carry a title number.
        bool titled;
    };

    ServiceListPane(const Kind &kind, QWidget *parent);

protected:
    Texts texts() const override { return kind_.texts; }
    LawUserDBSql::UserList userList() const override { return kind_.list; }
    // The entry itself opens again.
    QVariantMap record(const ListRow &row) const override { return kind_.entry(row); }
    QVariant ownCell(const ListRow &row, const QString &column) const override;
    LawStateMark stateMark() const override { return LawStateMark::Shown; }
    bool showsStoredName() const override { return true; }
    bool removeAllRows() override;
    void postRemoval() override;
    // Tells the window's action button which law is selected (none: 0).
    void selectionChanged(std::optional<std::int64_t> horeID) override;

private:
    const Kind &kind_;
};

} // namespace jurnith
