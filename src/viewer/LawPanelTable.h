// LawPanelTable: the one-column list tables of the side panels, in the text font of the
// preferences.
#pragma once

#include <QTableWidget>

namespace jurnith {

class LawPanelTable
{
public:
    LawPanelTable() = delete;

    // A read-only table of whole-row selection, no grid and no headers, its one column named
    // by the column identifier.
    static QTableWidget *make(const QString &columnIdentifier, int columns, QWidget *parent);
    // The preferences' text font, and rows of the font's point size + 4.
    static void applyTextFont(QTableWidget *table);
};

} // namespace jurnith
