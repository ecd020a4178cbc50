// The platform's full-width to half-width string transform: full-width ASCII forms and the
// ideographic space become their ASCII twins.
#include "HalfWidthText.h"

namespace jurnith {

QString halfWidthText(const QString &text)
{
    QString result = text;
    for (QChar &c : result) {
        const char16_t code = c.unicode();
        if (code >= 0xFF01 && code <= 0xFF5E)
            c = QChar(char16_t(code - 0xFF01 + 0x21));
        else if (code == 0x3000)
            c = QLatin1Char(' ');
    }
    return result;
}

} // namespace jurnith
