// The full-width forms of ASCII written as ASCII, for texts users type in Japanese input modes.
#pragma once

#include <QString>
#include <QStringView>

namespace jurnith {

// U+FF01 to U+FF5E become U+0021 to U+007E and the ideographic space U+3000 a space; every
// other character stays as it is.
QString toHalfWidth(QStringView text);

} // namespace jurnith
