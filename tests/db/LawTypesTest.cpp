// Era years, law-type bits and decimal law ids.
#include "db/LawTypes.h"

#include <gtest/gtest.h>

using namespace jurnith;

TEST(LawTypes, EraYears)
{
    struct Case { int era, year, expected; };
    // Year 1 of an era is its first calendar year, so the result is that year plus the given year
    // minus 1: era 5 year 99 is 2019 + 98 = 2117. A changeover year answers to both eras, as 2019
    // does for 4/31 and 5/1, while one year more (4/32) yields 0, like an unknown era or year 0.
    const Case cases[] = {
        { 4, 31, 2019 }, { 4, 32, 0 }, { 5, 1, 2019 }, { 0, 1, 0 }, { 1, 1, 1868 },
        { 1, 45, 1912 }, { 1, 46, 0 }, { 2, 15, 1926 }, { 3, 64, 1989 }, { 5, 99, 2117 },
        { 5, 100, 0 }, { 6, 1, 0 }, { 3, 0, 0 }, { -1, 5, 0 },
    };
    for (const Case &c : cases)
        EXPECT_EQ(christianEraFromJapaneseEra(c.era, c.year), c.expected) << c.era << "/" << c.year;
}

TEST(LawTypes, TypeBitsAndCodes)
{
    std::uint32_t all = 0;
    for (int code = 1; code <= 10; ++code) {
        const std::uint32_t bit = horeTypeFromCode(code);
        EXPECT_EQ(horeCodeFromType(bit), code);
        all |= bit;
    }
    EXPECT_EQ(all, HoreType::All);
    // 60047 has ten bits set, as many as there are codes. The bits have gaps between them, so a
    // code cannot be turned into its bit by a plain shift.
    EXPECT_EQ(all, 60047u);
    EXPECT_EQ(horeTypeFromCode(0), HoreType::Unknown);
    EXPECT_EQ(horeTypeFromCode(11), HoreType::Unknown);
    EXPECT_EQ(horeCodeFromType(HoreType::Unknown), 0);
}

TEST(LawTypes, Atolli)
{
    EXPECT_EQ(atolli(""), 0);
    EXPECT_EQ(atolli("0"), 0);
    EXPECT_EQ(atolli("417010000000000001"), 417010000000000001LL);
    EXPECT_EQ(atolli("999999999999999999"), 999999999999999999LL);
    // Eighteen digits are the longest input accepted, and rejected text yields the same 0 as a
    // real "0".
    EXPECT_EQ(atolli("1234567890123456789"), 0); // 19 digits
    EXPECT_EQ(atolli("12a4"), 0);
    EXPECT_EQ(atolli("-12"), 0);
    EXPECT_EQ(atolli(" 12"), 0);
}
