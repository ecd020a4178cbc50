// Shared types of the law data.
#include "LawTypes.h"

namespace jurnith {

std::uint32_t horeTypeFromCode(int code)
{
    for (const HoreTypeCode &entry : kHoreTypeOrder) {
        if (entry.code == code)
            return entry.bit;
    }
    return HoreType::Unknown;
}

// Unknown has no table entry, so it gives 0, as does a combination of bits.
int horeCodeFromType(std::uint32_t bit)
{
    for (const HoreTypeCode &entry : kHoreTypeOrder) {
        if (entry.bit == bit)
            return entry.code;
    }
    return 0;
}

namespace {
// base is the year before the era's first, so year 1 of the last era is 2018 + 1 = 2019. years is
// the highest year accepted.
struct Era
{
    int base;
    int years;
    char letter;
};
constexpr Era kEras[] = {
    { 1867, 45, 'M' }, { 1911, 15, 'T' }, { 1925, 64, 'S' }, { 1988, 31, 'H' }, { 2018, 99, 'R' },
};
} // namespace

int christianEraFromJapaneseEra(int era, int year)
{
    if (era < 1 || era > 5)
        return 0;
    const Era &entry = kEras[era - 1];
    if (year < 1 || year > entry.years)
        return 0;
    return entry.base + year;
}

char eraLetter(int era)
{
    return era >= 1 && era <= 5 ? kEras[era - 1].letter : '\0';
}

std::int64_t atolli(std::string_view text)
{
    // Eighteen digits stay below the 64-bit maximum of about 9.2e18, so the loop can't overflow. A
    // sign or space also gives 0.
    if (text.empty() || text.size() > 18)
        return 0;
    std::int64_t value = 0;
    for (const char c : text) {
        if (c < '0' || c > '9')
            return 0;
        value = value * 10 + (c - '0');
    }
    return value;
}

} // namespace jurnith
