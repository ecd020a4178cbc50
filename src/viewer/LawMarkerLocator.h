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
};

class LawMarkerLocator
{
public:
    // Compares the page body before and after the colouring section by section (a section runs
    // from one provision anchor to the next); nothing when no section with an anchor changed or
    // the changed one holds no colouring span.
    static std::optional<LawMarkerPlace> anchorCompareOriginHtml(const QString &originHtml,
                                                                 const QString &destinationHtml,
                                                                 const QString &selString);
};

} // namespace jurnith
