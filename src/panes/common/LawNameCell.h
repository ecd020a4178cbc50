// The two-line name cell of a result row: the law's name, then its publication text in grey.
#pragma once

#include "panes/common/TextRuns.h"

#include <QVariantMap>

namespace jurnith {

class LawSql;

// Whether the name of a law not yet in force or repealed gets its mark in front.
enum class LawStateMark { Shown, Left };

// Names come from the row when it carries them, else from the lookups of the window's second
// law connection (absent: no lookups).
TextRunList lawNameCell(const QVariantMap &row, LawSql *tellLawSql,
                        LawStateMark mark = LawStateMark::Shown);

// The colour of the cell's second line.
QColor lawNameCellSecondLineColor();

} // namespace jurnith
