// TitleNumberText: the display text of a provision's number, from its anchor and its sub-numbers.
#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace jurnith {

class TitleNumberText
{
public:
    TitleNumberText() = delete;

    // The number of a part, chapter or article from an anchor such as "1:5:2" (kind, number,
    // paragraph); nothing for an absent anchor. The head block (kind 9) and the contents (kind 0)
    // are their word alone. Parts after the paragraph are not shown; each one is reported on the
    // standard error stream.
    static std::optional<std::string>
    createTitleNoFromAnchor(std::optional<std::string_view> anchor);

    // Paragraph, item and sub-item numbers such as "2:3-1", in a cycle of three forms.
    static std::string convertSubTitleNo(std::string_view subNo);

    // The digit character for a one-character digit text "1" to "9"; any other text gives the
    // character for 0.
    static std::string_view arabicFromArabic(std::string_view digit);

    // The numeral of one digit at weight 0, 10 or 100. Ten and hundred stand alone for one ten
    // and one hundred; digit 0, or a text that is not a digit 1-9, gives the empty text.
    static std::string kanFromArabic(std::string_view digit, int weight);

private:
    // The numeral of a run of one-character texts, each at the weight of its position; a
    // character that is not a digit counts as 0.
    static std::string kanFromDigits(std::span<const std::string_view> digits);
};

} // namespace jurnith
