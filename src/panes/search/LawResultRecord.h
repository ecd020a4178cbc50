// The result record of a law that a title, kana or number search found.
#pragma once

#include <QVariantMap>

namespace jurnith {

struct LawSearchRow;

// Law id, type bit, publication text and date, last-change date (empty when never amended),
// kana order and an unchecked check box.
QVariantMap lawResultRecord(const LawSearchRow &row);

} // namespace jurnith
