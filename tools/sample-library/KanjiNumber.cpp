// Numbers, era dates and law numbers written as Japanese legislation writes them.
#include "KanjiNumber.h"

#include <array>
#include <charconv>

namespace jurnith {

namespace {

// Turns integers and ISO dates into the notation of Japanese legislation, as UTF-8 text and
// without any state. numeral is the base on which years, months, days, law numbers and article
// numbers are built; smallNumeral gives it one group of four digits at a time. eraDateFromIso
// finds the era and hands over to eraDate, which shares eraYear with lawNumber. Circled numbers
// start from circledCodePoint and come out as a character reference or as the character itself.
constexpr std::array<std::string_view, 10> kDigits
    = { "〇", "一", "二", "三", "四", "五", "六", "七", "八", "九" };
constexpr std::array<std::string_view, 48> kIroha = {
    "イ", "ロ", "ハ", "ニ", "ホ", "ヘ", "ト", "チ", "リ", "ヌ", "ル", "ヲ", "ワ", "カ", "ヨ", "タ",
    "レ", "ソ", "ツ", "ネ", "ナ", "ラ", "ム", "ウ", "ヰ", "ノ", "オ", "ク", "ヤ", "マ", "ケ", "フ",
    "コ", "エ", "テ", "ア", "サ", "キ", "ユ", "メ", "ミ", "シ", "ヱ", "ヒ", "モ", "セ", "ス", "ン",
};
// The blank entry at 0 lets the era numbers 1-5 index the array directly.
constexpr std::array<std::string_view, 6> kEras = { "", "明治", "大正", "昭和", "平成", "令和" };

// Four digits at most: 千, 百, 十 with the digit one left out before them.
std::string smallNumeral(int value)
{
    static constexpr std::array<std::string_view, 4> units = { "", "十", "百", "千" };
    std::string text;
    int divisor = 1000;
    // 2015 gives 二千, skips the zero hundreds, then adds 十 without a digit and 五: 二千十五.
    for (int unit = 3; unit >= 0; --unit, divisor /= 10) {
        const int digit = value / divisor % 10;
        if (digit == 0)
            continue;
        // In the ones place the digit one must stay, or 21 would read 二十.
        if (digit != 1 || unit == 0)
            text += kDigits[digit];
        text += units[unit];
    }
    return text;
}

// Writes two or three bytes, so c must lie between 0x80 and 0xFFFF. U+2460 becomes E2 91 A0.
void appendUtf8(std::string &text, char32_t c)
{
    if (c < 0x800) {
        text += char(0xC0 | (c >> 6));
        text += char(0x80 | (c & 0x3F));
    } else {
        text += char(0xE0 | (c >> 12));
        text += char(0x80 | ((c >> 6) & 0x3F));
        text += char(0x80 | (c & 0x3F));
    }
}

char32_t circledCodePoint(int value)
{
    // Unicode holds these numbers in two runs: 20 is U+2473, while 21 starts again at U+3251.
    return value <= 20 ? char32_t(0x2460 + value - 1) : char32_t(0x3251 + value - 21);
}

int field(std::string_view text, std::size_t from, std::size_t length)
{
    // Stays 0 when the text is too short or has no digits at that place.
    int value = 0;
    if (from + length <= text.size())
        std::from_chars(text.data() + from, text.data() + from + length, value);
    return value;
}

} // namespace

std::string KanjiNumber::numeral(int value)
{
    if (value <= 0)
        return std::string(kDigits[0]);
    std::string text;
    // 12345 gives 一万 from the quotient 1, then 二千三百四十五 from the rest. For 20000 the rest is 0 and
    // adds nothing, so the result is 二万.
    if (value >= 10000) {
        text = smallNumeral(value / 10000) + "万";
        value %= 10000;
    }
    return text + smallNumeral(value);
}

std::string KanjiNumber::iroha(int value)
{
    if (value >= 1 && value <= int(kIroha.size()))
        return std::string(kIroha[value - 1]);
    return "（" + numeral(value) + "）";
}

std::string_view KanjiNumber::eraName(int era)
{
    return era >= 1 && era <= 5 ? kEras[era] : std::string_view();
}

std::string KanjiNumber::eraYear(int era, int year)
{
    return std::string(eraName(era)) + (year == 1 ? std::string("元") : numeral(year)) + "年";
}

std::string KanjiNumber::eraDate(int era, int year, std::string_view isoDate)
{
    // Only month and day are read from isoDate; the year shown is the one passed in.
    return eraYear(era, year) + numeral(field(isoDate, 5, 2)) + "月" + numeral(field(isoDate, 8, 2))
        + "日";
}

std::string KanjiNumber::eraDateFromIso(std::string_view isoDate)
{
    struct Start
    {
        int era;
        int date; // YYYYMMDD of the first day
        int year; // Gregorian year of the first year
    };
    static constexpr Start starts[] = {
        { 5, 20190501, 2019 }, { 4, 19890108, 1989 }, { 3, 19261225, 1926 },
        { 2, 19120730, 1912 }, { 1, 18680125, 1868 },
    };
    // Packed as YYYYMMDD, dates compare in calendar order as plain integers.
    const int date
        = field(isoDate, 0, 4) * 10000 + field(isoDate, 5, 2) * 100 + field(isoDate, 8, 2);
    // The starts run from newest to oldest, so the first one not after the date is its era.
    // 2019-04-30 lies before 20190501 and falls to era 4, year 2019 - 1989 + 1 = 31.
    for (const Start &start : starts) {
        if (date >= start.date)
            return eraDate(start.era, field(isoDate, 0, 4) - start.year + 1, isoDate);
    }
    // Dates before the oldest start come back unchanged.
    return std::string(isoDate);
}

std::string KanjiNumber::lawNumber(int era, int year, std::string_view institution, int number)
{
    return eraYear(era, year) + std::string(institution) + "第" + numeral(number) + "号";
}

std::string KanjiNumber::circledReference(int value)
{
    static constexpr char hex[] = "0123456789abcdef";
    const char32_t c = circledCodePoint(value);
    std::string text = "&#x";
    for (int shift = 12; shift >= 0; shift -= 4)
        text += hex[(c >> shift) & 0xF];
    return text + ";";
}

std::string KanjiNumber::circled(int value)
{
    std::string text;
    appendUtf8(text, circledCodePoint(value));
    return text;
}

std::string KanjiNumber::articleTitle(int number, int branch)
{
    std::string text = "第" + numeral(number) + "条";
    // Branches 0 and 1 both leave the plain title.
    if (branch > 1)
        text += "の" + numeral(branch);
    return text;
}

} // namespace jurnith
