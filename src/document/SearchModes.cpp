// The mode table of the search tab: item identifiers and window-title keys by mode tag.
#include "SearchModes.h"

namespace jurnith {

// Supplies the item identifier and the window-title key for each search mode as two parallel
// arrays indexed by mode tag, 0 to 14. Tags 8 and 9 select no pane, but their entries keep the
// later tags in place.
const std::array<QString, kModeCount> segmentIdentifier = {
    QStringLiteral("Bunrui"),   QStringLiteral("Gojyu"),      QStringLiteral("Title"),
    QStringLiteral("Keyword"),  QStringLiteral("Number"),     QStringLiteral("Kanpou"),
    QStringLiteral("Mishikou"), QStringLiteral("Haishi"),     QStringLiteral("8"),
    QStringLiteral("9"),        QStringLiteral("MyCategory"), QStringLiteral("Bookmark"),
    QStringLiteral("History"),  QStringLiteral("Memo"),       QStringLiteral("Marker"),
};

// The order has to match segmentIdentifier, though the texts may differ: tag 3 is Keyword there
// and TermSearch here.
const std::array<QString, kModeCount> segmentTitle = {
    QStringLiteral("BunruiSearch"),
    QStringLiteral("GojyuSearch"),
    QStringLiteral("TitleSearch"),
    QStringLiteral("TermSearch"),
    QStringLiteral("NumberSearch"),
    QStringLiteral("Kanpou"),
    QStringLiteral("Mishikou"),
    QStringLiteral("HaishiLabel"),
    QStringLiteral("8"),
    QStringLiteral("9"),
    QStringLiteral("MyCategory"),
    QStringLiteral("Bookmark"),
    QStringLiteral("History"),
    QStringLiteral("Memo"),
    QStringLiteral("Marker"),
};

} // namespace jurnith
