// scriptLiteral: a text as a quoted string literal of the page's script language.
#pragma once

#include <QString>

namespace jurnith {

// JSON-style escaping: quotes, backslashes, line breaks, control characters and the two line
// separators that end a script line are escaped, so the text can never leave its literal.
QString scriptLiteral(const QString &text);

} // namespace jurnith
