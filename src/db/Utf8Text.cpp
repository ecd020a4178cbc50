// Utf8Text: the lead-byte and continuation-byte rules of UTF-8.
#include "Utf8Text.h"

#include <algorithm>

namespace jurnith {

// Finds character boundaries from byte values without validating the text; a stray continuation
// byte counts as one character, so a loop over the text still advances.
std::size_t utf8CharacterLength(std::string_view text)
{
    if (text.empty())
        return 0;
    const auto lead = static_cast<unsigned char>(text[0]);
    std::size_t length = 1;
    if (lead >= 0xF0)
        length = 4;
    else if (lead >= 0xE0)
        length = 3;
    else if (lead >= 0xC0)
        length = 2;
    return std::min(length, text.size());
}

std::string_view utf8Prefix(std::string_view text, std::size_t limit)
{
    if (text.size() <= limit)
        return text;
    // With limit 4 and two three-byte kana, byte 4 is a continuation byte, so end steps back to 3.
    std::size_t end = limit;
    while (end > 0 && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80)
        --end;
    return text.substr(0, end);
}

} // namespace jurnith
