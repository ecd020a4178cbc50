// Shared types of the law data: era dates, law-type bits, era years and decimal law ids.
#pragma once

#include <cstdint>
#include <string_view>

namespace jurnith {

// An era date: era 1-5 (a from-bound whose era is not above 0 means no date term), year within
// the era, month 1-12, and a fourth field that callers set to 0 and nothing reads.
struct LAW_DATE
{
    std::int32_t era = 0;
    std::int32_t year = 0;
    std::int32_t month = 0;
    std::int32_t day = 0;
};

// Law-type bits (HORE_TYPE) by law-type code (f_hore_type).
namespace HoreType {
constexpr std::uint32_t Kenpou = 0x1; // code 1
constexpr std::uint32_t Houritsu = 0x4; // code 2
constexpr std::uint32_t Tyokurei = 0x80; // code 3
constexpr std::uint32_t Seirei = 0x8; // code 4
constexpr std::uint32_t Fushourei = 0x200; // code 5
constexpr std::uint32_t SaibanKisoku = 0x2000; // code 6
constexpr std::uint32_t Jyouyaku = 0x2; // code 7
constexpr std::uint32_t Kunrei = 0x4000; // code 8
constexpr std::uint32_t Kokuji = 0x800; // code 9
constexpr std::uint32_t Sankousiryo = 0x8000; // code 10
constexpr std::uint32_t Unknown = 0x1000; // any other code read from the data
constexpr std::uint32_t All = 0xEA8F; // the ten types together (60047)
} // namespace HoreType

// The bits in the fixed order in which a type group tests them, with their codes.
struct HoreTypeCode
{
    std::uint32_t bit;
    int code;
};
inline constexpr HoreTypeCode kHoreTypeOrder[] = {
    { HoreType::Kenpou, 1 },       { HoreType::Houritsu, 2 },  { HoreType::Tyokurei, 3 },
    { HoreType::Seirei, 4 },       { HoreType::Fushourei, 5 }, { HoreType::SaibanKisoku, 6 },
    { HoreType::Jyouyaku, 7 },     { HoreType::Kunrei, 8 },    { HoreType::Kokuji, 9 },
    { HoreType::Sankousiryo, 10 },
};

// Law-type code 1-10 to its bit; any other code gives HoreType::Unknown.
std::uint32_t horeTypeFromCode(int code);
// A single bit back to its code; 0 for anything else.
int horeCodeFromType(std::uint32_t bit);

// Gregorian year of a year within an era, or 0 outside the era's range.
int christianEraFromJapaneseEra(int era, int year);
// The era letter (M, T, S, H, R) of era 1-5, or '\0'.
char eraLetter(int era);

// A law or record id from decimal text. A text that is not all decimal digits, or longer than
// 18 digits, gives 0; the empty text gives 0.
std::int64_t atolli(std::string_view text);

// Page record kinds (f_rec_type).
namespace RecordType {
constexpr int Provision = 0;
constexpr int Part = 1;
constexpr int Head = 9; // with f_fusoku1 = 1: the head block of the page
constexpr int Supplement = 11;
} // namespace RecordType

} // namespace jurnith
