// The law-data date of the about window: the adoption date read strictly and its era format.
#include "AboutDateText.h"

namespace jurnith {

namespace {

// The number of `width` digits at `at`, or nothing when any of them is not a digit.
std::optional<int> digitsAt(std::string_view text, std::size_t at, std::size_t width)
{
    if (text.size() < at + width)
        return std::nullopt;
    int value = 0;
    for (std::size_t i = at; i < at + width; ++i) {
        const char c = text[i];
        if (c < '0' || c > '9')
            return std::nullopt;
        value = value * 10 + (c - '0');
    }
    return value;
}

bool hyphenAt(std::string_view text, std::size_t at)
{
    return text.size() > at && text[at] == '-';
}

} // namespace

AboutDate AboutDateText::parse(std::string_view text)
{
    AboutDate date;
    const std::optional<int> year = digitsAt(text, 0, 4);
    if (!year)
        return date;
    date.year = *year;
    const std::optional<int> month = hyphenAt(text, 4) ? digitsAt(text, 5, 2) : std::nullopt;
    if (!month)
        return date;
    date.month = *month;
    const std::optional<int> day = hyphenAt(text, 7) ? digitsAt(text, 8, 2) : std::nullopt;
    if (day)
        date.day = *day;
    return date;
}

AboutDateLine AboutDateText::line(std::optional<std::string_view> adoptDate)
{
    const AboutDate date = adoptDate ? parse(*adoptDate) : AboutDate {};
    const char *key = "Info HoreDB";
    if (adoptDate) {
        const int y = date.year;
        if (y >= 2020 || (y == 2019 && date.month >= 5))
            key = "Info HoreDBR2";
        else if (y == 2019 || y == 2018 || (y == 2017 && date.month == 9 && date.day == 26))
            key = "Info HoreDB2";
    }
    const bool reiwa = std::string_view(key) == "Info HoreDBR2";
    return { key, date.year - (reiwa ? 2018 : 1988), date.month, date.day };
}

} // namespace jurnith
