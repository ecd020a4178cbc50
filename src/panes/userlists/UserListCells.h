// The finished cell values of the user's lists: type labels, the history date, marker colours.
#pragma once

#include <QColor>
#include <QString>

#include <cstdint>

namespace jurnith {

// The localized type label of a law-type code (0 for a law not in the law table and -1 for a
// failed lookup count as any other code).
QString lawTypeLabel(int horeTypeCode);

// The history date of a stored time (seconds since 1970 with nine hours added when stored),
// in the localized format and read as UTC, so that the clock shows Japan Standard Time.
QString historyDateText(std::int64_t storedTime);

// The background of a marker list's colour cell by marker number.
QColor markerCellColor(int markerNo);

} // namespace jurnith
