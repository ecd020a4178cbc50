// scriptLiteral: a text as a quoted string literal of the page's script language.
#include "ScriptLiteral.h"

namespace jurnith {

QString scriptLiteral(const QString &text)
{
    QString literal;
    literal.reserve(text.size() + 2);
    literal += u'"';
    for (const QChar c : text) {
        switch (c.unicode()) {
        case u'"':
            literal += u"\\\"";
            break;
        case u'\\':
            literal += u"\\\\";
            break;
        case u'\n':
            literal += u"\\n";
            break;
        case u'\r':
            literal += u"\\r";
            break;
        case u'\t':
            literal += u"\\t";
            break;
        case u'<':
            // Keeps "</script>" out of any script element the literal may be written into.
            literal += u"\\u003c";
            break;
        default:
            if (c.unicode() < 0x20 || c.unicode() == 0x2028 || c.unicode() == 0x2029)
                literal += QStringLiteral("\\u%1").arg(c.unicode(), 4, 16, QLatin1Char('0'));
            else
                literal += c;
        }
    }
    literal += u'"';
    return literal;
}

} // namespace jurnith
