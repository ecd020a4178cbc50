// The law-data date of the about window: the adoption date read strictly and its era format.
#pragma once

#include <optional>
#include <string_view>

namespace jurnith {

struct AboutDate
{
    int year = 2011;
    int month = 8;
    int day = 1;
};

struct AboutDateLine
{
    // "Info HoreDB", "Info HoreDB2" or "Info HoreDBR2".
    const char *key;
    int eraYear;
    int month;
    int day;
};

class AboutDateText
{
public:
    // "YYYY-MM-DD" and anything after it: four digits, a hyphen, two digits, a hyphen, two
    // digits. Parts are read in order; from the first one that does not match, every part keeps
    // the starting date's value.
    static AboutDate parse(std::string_view text);
    // The format key and its three numbers; no date at all shows the starting date.
    static AboutDateLine line(std::optional<std::string_view> adoptDate);
};

} // namespace jurnith
