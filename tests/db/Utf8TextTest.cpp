// Byte limits on UTF-8 texts: a character is kept whole or left out.
#include "db/Utf8Text.h"

#include <gtest/gtest.h>

#include <string>

using namespace jurnith;

TEST(Utf8Text, PrefixEndsOnACharacterBoundary)
{
    struct Case
    {
        std::string text;
        std::size_t limit;
        std::string expected;
    };
    const Case cases[] = {
        { "abc", 5, "abc" },   { "abc", 3, "abc" }, { "abc", 2, "ab" },
        { "法令", 6, "法令" }, { "法令", 5, "法" }, // three-byte characters
        { "法令", 3, "法" },   { "法令", 2, "" },   { "aé", 2, "a" }, // a two-byte character
        { "a😀", 4, "a" }, // a four-byte character
        { "a😀", 5, "a😀" },     { "", 0, "" },       { "法", 0, "" },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.text + " / " + std::to_string(c.limit));
        EXPECT_EQ(utf8Prefix(c.text, c.limit), c.expected);
    }
}

TEST(Utf8Text, FirstCharacterLength)
{
    EXPECT_EQ(utf8CharacterLength(""), 0u);
    EXPECT_EQ(utf8CharacterLength("ab"), 1u);
    EXPECT_EQ(utf8CharacterLength("éa"), 2u);
    EXPECT_EQ(utf8CharacterLength("かな"), 3u);
    EXPECT_EQ(utf8CharacterLength("😀"), 4u);
    // A lead byte whose character the text cuts short counts only the bytes there are.
    EXPECT_EQ(utf8CharacterLength(std::string_view("か", 2)), 2u);
}
