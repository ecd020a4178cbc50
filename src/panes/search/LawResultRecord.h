// The result record of a law that a title, kana or number search found.
#pragma once

#include "panes/common/LawResultRow.h"

#include <QVariantMap>

namespace jurnith {

struct LawSearchRow;

// Law id, type bit, publication text and date, last-change date (empty when never amended),
// kana order and an unchecked check box.
QVariantMap lawResultRecord(const LawSearchRow &row);
// The same as a result table's row.
LawResultRow lawResultRow(const LawSearchRow &row);

} // namespace jurnith
