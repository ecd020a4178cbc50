// Utf8Text: byte-length limits on UTF-8 texts that never split a character.
#pragma once

#include <cstddef>
#include <string_view>

namespace jurnith {

// The byte length of the first character of text (a kana takes three), cut to the text's end.
std::size_t utf8CharacterLength(std::string_view text);

// The longest start of text of at most limit bytes that ends on a character boundary.
std::string_view utf8Prefix(std::string_view text, std::size_t limit);

} // namespace jurnith
