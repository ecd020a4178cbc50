// LawMarkerLocator: finds the provision and the occurrence of a span the reader just coloured.
#pragma once

#include <QString>

#include <optional>

namespace jurnith {

struct LawMarkerPlace
{
    QString anchor;
    // How many times the selected text occurs after the anchor before the coloured one.
    int occurrence = 0;
    // The text to store: the selection, or the coloured text without the notes it reached over.
    QString text;
};

class LawMarkerLocator
{
public:
    // Compares the page body before and after the colouring section by section (a section runs
    // from one provision anchor to the next); nothing when no section with an anchor changed,
    // when more than one changed (the selection reached into another provision) or the changed
    // one holds no colouring span. Occurrences are counted as the page builder finds the text
    // again: notes left out, white space at boundaries counting for nothing.
    static std::optional<LawMarkerPlace> anchorCompareOriginHtml(const QString &originHtml,
                                                                 const QString &destinationHtml,
                                                                 const QString &selString);
};

} // namespace jurnith
