// The mode table of the search tab: item identifiers and window-title keys by mode tag.
#pragma once

#include <QString>

#include <array>

namespace jurnith {

inline constexpr int kModeCount = 15;
inline constexpr int kFirstListModeTag = 10;

extern const std::array<QString, kModeCount> segmentIdentifier;
extern const std::array<QString, kModeCount> segmentTitle;

// The list-mode control shows MyCategory, Memo, Marker, Bookmark, History: tags 10 to 14 sit at
// these segment indexes.
inline constexpr std::array<int, 5> kModeSegmentIndexOfTag = { 0, 3, 4, 1, 2 };

// True for the tags that select a pane (0 to 14 without the reserved 8 and 9).
constexpr bool isModeTagWithPane(int tag)
{
    return tag >= 0 && tag < kModeCount && tag != 8 && tag != 9;
}

// The mode numbers the panes are told with setClassType.
namespace ModeNumber {
constexpr int Title = 1;
constexpr int Keyword = 2;
constexpr int Number = 3;
constexpr int History = 4;
constexpr int Bookmark = 5;
constexpr int Marker = 6;
constexpr int MyCategory = 7;
constexpr int Gojyu = 9;
constexpr int Kanpou = 10;
constexpr int Bunrui = 11;
constexpr int Mishikou = 12;
constexpr int Memo = 13;
constexpr int Haishi = 14;
} // namespace ModeNumber

} // namespace jurnith
