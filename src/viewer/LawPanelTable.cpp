// LawPanelTable: the one-column list tables of the side panels, in the text font of the
// preferences.
#include "LawPanelTable.h"

#include "services/PreferenceSettings.h"

#include <QHeaderView>

#include <algorithm>
#include <cmath>

namespace jurnith {

QTableWidget *LawPanelTable::make(const QString &columnIdentifier, int columns, QWidget *parent)
{
    auto *table = new QTableWidget(0, columns, parent);
    table->setObjectName(columnIdentifier);
    table->horizontalHeader()->hide();
    table->horizontalHeader()->setStretchLastSection(true);
    table->verticalHeader()->hide();
    table->setSelectionBehavior(QAbstractItemView::SelectRows);
    table->setSelectionMode(QAbstractItemView::SingleSelection);
    table->setShowGrid(false);
    table->setWordWrap(false);
    table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    return table;
}

void LawPanelTable::applyTextFont(QTableWidget *table)
{
    const QFont font = PreferenceSettings::normalFont();
    table->setFont(font);
    // The rule is in points, as the font's size is; the fallback families of kana may need more.
    const double pixelsPerPoint = table->logicalDpiY() / 72.0;
    const int rowHeight
        = std::max(static_cast<int>(std::lround((font.pointSizeF() + 4.0) * pixelsPerPoint)),
                   table->fontMetrics().height() + 2);
    table->verticalHeader()->setMinimumSectionSize(1);
    table->verticalHeader()->setDefaultSectionSize(rowHeight);
}

} // namespace jurnith
