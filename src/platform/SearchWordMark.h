// The marking of a search word in an HTML text, shared by the law page and the keyword preview.
#pragma once

#include <QString>

namespace jurnith {

// Wraps every occurrence of the word in the visible text in <span class="findMark">; an
// occurrence that a tag splits is left alone, and tags and character references are never cut.
// An empty word leaves the text as it is.
QString markSearchWord(const QString &html, const QString &word);

} // namespace jurnith
