// The platform's full-width to half-width string transform: full-width ASCII forms and the
// ideographic space become their ASCII twins.
#pragma once

#include <QString>

namespace jurnith {

// U+FF01 to U+FF5E become U+0021 to U+007E, U+3000 becomes a space; everything else stays.
QString halfWidthText(const QString &text);

} // namespace jurnith
