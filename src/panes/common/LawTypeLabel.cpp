/*
 * Maps a law type to the fixed key of its label by comparing the whole value, so a combination of
 * several type bits, like any type not listed, falls through to "Fushourei"; the returned literals
 * need no freeing.
 */
#include "panes/common/LawTypeLabel.h"

#include "db/LawTypes.h"

namespace jurnith {

const char *lawTypeLabelKey(quint32 horeType)
{
    switch (horeType) {
    case HoreType::Kenpou:
        return "Kenpou";
    case HoreType::Jyouyaku:
        return "Jyouyaku";
    case HoreType::Houritsu:
        return "Houritsu";
    case HoreType::Seirei:
        return "Seirei";
    case HoreType::Tyokurei:
        return "Tyokurei";
    case HoreType::Kokuji:
        return "Kokuji";
    case HoreType::SaibanKisoku:
        return "SaibanKisoku";
    case HoreType::Kunrei:
        return "Kunrei";
    case HoreType::Sankousiryo:
        return "Sankousiryo";
    default:
        return "Fushourei";
    }
}

} // namespace jurnith
