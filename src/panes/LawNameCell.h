// The two-line name cell of a result row: the law's name, then its publication text in grey.
#pragma once

#include "TextRuns.h"

#include <QVariantMap>

namespace jurnith {

class LawSql;

// Names come from the row when it carries them, else from the lookups of the window's second
// law connection (absent: no lookups).
TextRunList lawNameCell(const QVariantMap &row, LawSql *tellLawSql);

// The colour of the cell's second line.
QColor lawNameCellSecondLineColor();

} // namespace jurnith
