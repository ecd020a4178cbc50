// The full-width forms of ASCII written as ASCII, for texts users type in Japanese input modes.
#include "FullWidthText.h"

namespace jurnith {

QString toHalfWidth(QStringView text)
{
    constexpr char16_t FullWidthFirst = 0xFF01;
    constexpr char16_t FullWidthLast = 0xFF5E;
    constexpr char16_t FullWidthOffset = 0xFF01 - 0x21;
    constexpr char16_t IdeographicSpace = 0x3000;
    QString result;
    result.reserve(text.size());
    for (const QChar c : text) {
        const char16_t unit = c.unicode();
        if (unit >= FullWidthFirst && unit <= FullWidthLast)
            result.append(QChar(static_cast<char16_t>(unit - FullWidthOffset)));
        else if (unit == IdeographicSpace)
            result.append(u' ');
        else
            result.append(c);
    }
    return result;
}

} // namespace jurnith
