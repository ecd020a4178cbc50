// KXLawDocumentMarker: the pane of the text markers of the colour the window's swatches choose.
#pragma once

#include "panes/userlists/UserListPane.h"

namespace jurnith {

class KXLawDocumentMarker : public UserListPane
{
    Q_OBJECT

public:
    using UserListPane::UserListPane;

    void actionMarkerRemove() { actionRemove(); }
    void actionMarkerAllRemove() { actionAllRemove(); }
    // A row number removes the marker shown there after confirmation; anything else removes
    // the markers of every colour, also those the filter hides.
    void selectClearMarker(const QVariant &argument) { selectClear(argument); }

protected:
    Texts texts() const override;
    LawUserDBSql::UserList userList() const override { return LawUserDBSql::UserList::Marker; }
    QVariant ownCell(const ListRow &row, const QString &column) const override;
    bool shows(const ListRow &row) const override;
    QColor background(const ListRow &row) const override;
    bool removeAllRows() override;
    void postRemoval() override;
};

} // namespace jurnith
