// The rows the law search and page statements of LawSql hand out, one struct per family.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

namespace jurnith {

// A law found by a title, kana, number, classification or my-category search, or read by id.
// The texts are column texts of the current row (valid until the next step, reset or clear of
// that statement); the name is joined in the object's work buffer (valid until the next joined
// name). A text whose data() is null was SQL NULL.
struct LawSearchRow
{
    std::int64_t horeId = 0;
    std::string_view name; // f_name followed by f_name_sub
    std::array<std::string_view, 7> abbr; // f_abbr1 ... f_abbr7
    int pubInst1 = 0;
    int pubInst2 = 0;
    int pubNo = 0;
    int categoryId = 0;
    std::uint32_t horeType = 0; // the HORE_TYPE bit of the code
    std::string_view pubDesc;
    std::string_view pubDate;
    std::string_view lastDate; // data() null: never amended
    std::string_view kanaIni; // empty for the readers whose statements have no kana initial
    int kanaOrder = 0;
};

// A page record found by a text search; a search of distinct laws fills the law id alone.
struct LawPageHitRow
{
    std::int64_t horeId = 0;
    std::int64_t recId = 0;
    int recType = 0;
    std::string_view titleNo;
    std::string_view titleSub;
    std::string_view anchor;
};

// A law found by a search of its whole plain text in t_hore.
struct LawTextHitRow
{
    std::int64_t horeId = 0;
    std::string_view name; // joined, in the work buffer
    std::array<std::string_view, 7> abbr;
    std::string_view pubDesc;
};

// One row of the provision list of a law.
struct LawProvisionRow
{
    std::int64_t recId = 0;
    int recType = 0;
    std::string_view titleNo;
    std::string_view titleSub;
    std::string_view textHead;
    std::string_view anchor;
    int textPlaneCount = 0;
};

// The HTML of one page record.
struct LawContentRow
{
    std::int64_t recId = 0;
    std::string_view anchor;
    std::string_view text;
    std::int64_t textCount = 0;
};

// An HTML text with its stored length (head block rows, revision parts).
struct LawHtmlRow
{
    std::string_view text;
    std::int64_t textCount = 0;
};

// A law not yet in force, as its list shows it.
struct LawMishikouRow
{
    std::string_view horeId; // the id as column text; the panes convert it when they open the law
    std::uint32_t horeType = 0; // HORE_TYPE bit
    std::string_view name; // f_name alone
    std::string_view pubDesc;
    std::string_view pubDate;
    std::string_view lastDate;
};

// A repealed law, as its list shows it.
struct LawHaishiRow
{
    std::string_view horeId; // the id as column text
    std::uint32_t horeType = 0; // HORE_TYPE bit
    std::string_view name; // f_name alone
    std::string_view pubDesc;
    std::string_view haishiType; // the kind of end
    std::string_view haishiDate;
};

// One word of the five-word text search; an empty text is skipped.
struct TermSearchWord
{
    std::string_view text;
    bool negate = false; // NOT LIKE instead of LIKE
};

// The kinds of end of a repealed law, numbered as the repealed pane's kind tags.
enum class HaishiKind { All = 0, Haishi = 1, Sikkou = 2, Soushitsu = 3 };

// The text the law data stores in f_haishi_type for a kind (the data is Japanese whatever the
// interface language); empty for All.
std::string_view haishiKindText(HaishiKind kind);

// The closing bracket that ends the name and law number at the head of a repealed law's stored
// text (the data's own character, whatever the interface language).
inline constexpr std::string_view kHaishiHeadClosingBracket = "）";

} // namespace jurnith
