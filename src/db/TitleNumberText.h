// TitleNumberText: the display text of a provision's number, from its anchor and its sub-numbers.
#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace jurnith {

// The words and numerals of provision numbers. The application fills them from its localized
// keys of the same names; the defaults are the law texts' own, for callers without translations.
struct TitleNumberWords
{
    std::string dai = "第"; // before a number
    std::string kou = "項"; // after a paragraph number
    std::string gou = "号"; // after an item number
    std::string no = "の"; // before a sub-item number and a branch number
    // The character at index n is the numeral, or the digit, for n.
    std::string kanNumber = "〇一二三四五六七八九";
    std::string arabicNumber = "０１２３４５６７８９";
    std::string kanJyu = "十";
    std::string kanHyaku = "百";
    std::string kanSen = "千";
    // The units of the second, third, ... group of four digits, one character each.
    std::string kanGroupUnit = "万億兆京";
    std::string titleNoSho = "章"; // after the number of a chapter (kind 11)
    std::string titleNoJyo = "条"; // after the number of an article (kind 1)
    std::string titleNoMaegaki = "前文"; // the head block (kind 9)
    std::string titleNoMokuji = "目次"; // the contents (kind 0)
};

class TitleNumberText
{
public:
    explicit TitleNumberText(TitleNumberWords words = {});

    // The number of a part, chapter or article from an anchor such as "1:5:2" (kind, number,
    // paragraph); nothing for an absent anchor. A number with branches ("1:7_2", "1:15-2") is
    // followed by each branch as "No" and its numeral. The head block (kind 9) and the contents
    // (kind 0) are their word alone. Parts after the paragraph are not shown; each one is
    // reported on the standard error stream.
    std::optional<std::string>
    createTitleNoFromAnchor(std::optional<std::string_view> anchor) const;

    // Paragraph, item and sub-item numbers such as "2:3-1", in a cycle of three forms.
    std::string convertSubTitleNo(std::string_view subNo) const;

    // The digit character for a one-character digit text "1" to "9"; any other text gives the
    // character for 0.
    std::string_view arabicFromArabic(std::string_view digit) const;

    // The numeral of one digit at weight 0, 10 or 100. Ten and hundred stand alone for one ten
    // and one hundred; digit 0, or a text that is not a digit 1-9, gives the empty text.
    std::string kanFromArabic(std::string_view digit, int weight) const;

private:
    // The numeral of a run of one-character texts, each at the weight of its position; a
    // character that is not a digit counts as 0.
    std::string kanFromDigits(std::span<const std::string_view> digits) const;
    // The character at index of a localized text; an index beyond it gives nothing.
    static std::string_view at(const std::vector<std::string> &characters, std::size_t index);

    TitleNumberWords words_;
    std::vector<std::string> kanNumber_;
    std::vector<std::string> arabicNumber_;
    std::vector<std::string> groupUnits_;
};

} // namespace jurnith
