// Numbers, era dates and law numbers written as Japanese legislation writes them.
#pragma once

#include <string>
#include <string_view>

namespace jurnith {

class KanjiNumber
{
public:
    // 1 -> 一, 15 -> 十五, 166 -> 百六十六, 2003 -> 二千三; 0 -> 〇.
    static std::string numeral(int value);
    // Sub-item letters イ, ロ, ハ, ... for 1, 2, 3, ... (past the list: numerals in parentheses).
    static std::string iroha(int value);
    // The name of era 1-5: 明治, 大正, 昭和, 平成, 令和.
    static std::string_view eraName(int era);
    // 昭和二十六年, with 元年 for the first year.
    static std::string eraYear(int era, int year);
    // An era date from YYYY-MM-DD in that era: 昭和二十六年五月三十一日.
    static std::string eraDate(int era, int year, std::string_view isoDate);
    // An era date from a Gregorian YYYY-MM-DD, the era found from the date.
    static std::string eraDateFromIso(std::string_view isoDate);
    // 昭和二十六年法律第百六十六号.
    static std::string lawNumber(int era, int year, std::string_view institution, int number);
    // The lower-case hexadecimal character reference of the circled number 1-27 (&#x2460; ...).
    static std::string circledReference(int value);
    // The circled number 1-27 itself, as UTF-8.
    static std::string circled(int value);
    // Article numbers: 第五条, 第五条の二.
    static std::string articleTitle(int number, int branch);
};

} // namespace jurnith
