// Assembles a search statement from its terms.
#include "SearchTermBuilder.h"

#include "SqlStatement.h"

#include <cstdio>

namespace jurnith {

// Grows one SQL text and, beside it, the list of values for its question marks. Words, ids and the
// caller's own terms add their values in the order their marks are written, so the two must stay
// in step; categories, types and dates go into the text as literals. A word that does not fit is
// only remembered, and prepare() refuses the statement later through fits(). Terms come first and
// append() last, since a term added after the tail would put its AND behind an ORDER BY.
SearchTermBuilder::SearchTermBuilder(std::string_view selectAndFrom, std::size_t sqlCapacity,
                                     std::size_t patternCapacity)
    : sql_(selectAndFrom)
    , sqlCapacity_(sqlCapacity)
    , patternCapacity_(patternCapacity)
{
    // A first allocation only: the text may grow past it and past sqlCapacity_, which is compared
    // in fits().
    sql_.reserve(512);
}

std::string_view SearchTermBuilder::wordBeforeNul(std::string_view word)
{
    // Without a NUL, find gives npos and substr keeps the whole word.
    return word.substr(0, word.find('\0'));
}

std::optional<std::string> SearchTermBuilder::containsPattern(std::string_view word,
                                                              std::size_t capacity)
{
    const std::string_view cut = wordBeforeNul(word);
    // The three extra bytes are the two percent signs and the terminator: a capacity of 10 takes a
    // word of 7 bytes and refuses one of 8.
    if (cut.size() + 3 > capacity)
        return std::nullopt;
    std::string pattern;
    pattern.reserve(cut.size() + 2);
    pattern += '%';
    pattern += cut;
    pattern += '%';
    return pattern;
}

std::optional<std::string> SearchTermBuilder::givenPattern(std::string_view pattern,
                                                           std::size_t capacity)
{
    const std::string_view cut = wordBeforeNul(pattern);
    if (cut.size() + 1 > capacity)
        return std::nullopt;
    return std::string(cut);
}

void SearchTermBuilder::beginTerm()
{
    // The first term opens the WHERE clause, so the text given to the constructor must not bring
    // one of its own.
    sql_ += hasWhere_ ? " AND" : " WHERE";
    hasWhere_ = true;
}

void SearchTermBuilder::addWordTerm(std::span<const std::string> words,
                                    std::initializer_list<std::string_view> columns, WordJoin join)
{
    addWordTerm(words, std::span<const std::string_view>(columns.begin(), columns.size()), join);
}

void SearchTermBuilder::addWordTerm(std::span<const std::string> words,
                                    std::span<const std::string_view> columns, WordJoin join)
{
    // Leaving before beginTerm keeps an empty group, which SQL cannot parse, out of the text.
    if (words.empty() || columns.empty())
        return;
    beginTerm();
    sql_ += " (";
    bool firstWord = true;
    // Words a and b over columns x and y with All give ((x LIKE ? OR y LIKE ?) AND (x LIKE ? OR y
    // LIKE ?)), with the values %a%, %a%, %b%, %b%.
    for (const std::string &word : words) {
        if (!firstWord)
            sql_ += join == WordJoin::All ? " AND " : " OR ";
        firstWord = false;
        std::optional<std::string> pattern = containsPattern(word, patternCapacity_);
        // The flag is never set back, so one long word fails the whole statement; an empty text
        // still goes in below to keep marks and values paired.
        if (!pattern)
            patternsFit_ = false;
        sql_ += '(';
        bool firstColumn = true;
        for (const std::string_view column : columns) {
            if (!firstColumn)
                sql_ += " OR ";
            firstColumn = false;
            sql_ += column;
            sql_ += " LIKE ?";
            values_.emplace_back(pattern ? *pattern : std::string());
        }
        sql_ += ')';
    }
    sql_ += ')';
}

void SearchTermBuilder::addLawIdTerm(std::int64_t horeId, std::string_view column)
{
    if (horeId == 0)
        return;
    beginTerm();
    sql_ += ' ';
    sql_ += column;
    sql_ += " = ?";
    values_.emplace_back(horeId);
}

void SearchTermBuilder::addCategoryTerm(std::span<const std::int32_t> categories,
                                        std::string_view column)
{
    if (categories.empty() || categories.front() == 0)
        return;
    beginTerm();
    sql_ += " (";
    bool first = true;
    for (const std::int32_t category : categories) {
        if (category == 0)
            break;
        if (!first)
            sql_ += " OR ";
        first = false;
        sql_ += column;
        sql_ += " = ";
        // Since 0 ends the list, -1 is the way to ask for category 0: the list 3, -1, 0, 7 gives
        // two tests, = 3 and = 0.
        sql_ += std::to_string(category == -1 ? 0 : category);
    }
    sql_ += ')';
}

void SearchTermBuilder::addTypeTerm(std::uint32_t mask, std::string_view column)
{
    // Bits outside All are ignored, so a mask made only of those adds no term either.
    if ((mask & HoreType::All) == 0)
        return;
    beginTerm();
    sql_ += " (";
    bool first = true;
    for (const HoreTypeCode &entry : kHoreTypeOrder) {
        if ((mask & entry.bit) == 0)
            continue;
        if (!first)
            sql_ += " OR ";
        first = false;
        sql_ += column;
        sql_ += " = ";
        sql_ += std::to_string(entry.code);
    }
    sql_ += ')';
}

void SearchTermBuilder::addDateTerm(std::string_view column, const LAW_DATE &from,
                                    const LAW_DATE &to)
{
    if (from.era <= 0)
        return;
    beginTerm();
    // Day 01 opens and day 31 closes every month; SQLite rolls a day 31 of a shorter month over
    // into the next month, so such a range ends a few days later.
    char text[256];
    // The %s below needs a terminated string, which a string_view does not promise.
    const std::string name(column);
    std::snprintf(text, sizeof text,
                  " ( (julianday('%d-%02d-01') <= julianday(%s)) AND (julianday(%s) <= "
                  "julianday('%d-%02d-31')) )",
                  christianEraFromJapaneseEra(from.era, from.year), from.month, name.c_str(),
                  name.c_str(), christianEraFromJapaneseEra(to.era, to.year), to.month);
    sql_ += text;
}

void SearchTermBuilder::addTerm(std::string_view sql, std::initializer_list<SqlValue> values)
{
    // The text goes in without parentheses, so a term containing OR must bring its own, or the
    // surrounding AND binds tighter.
    beginTerm();
    sql_ += ' ';
    sql_ += sql;
    values_.insert(values_.end(), values.begin(), values.end());
}

void SearchTermBuilder::addTerm(std::string_view sql, std::span<const SqlValue> values)
{
    beginTerm();
    sql_ += ' ';
    sql_ += sql;
    values_.insert(values_.end(), values.begin(), values.end());
}

void SearchTermBuilder::append(std::string_view tail)
{
    // No space is added; the tail must begin with one.
    sql_ += tail;
}

bool SearchTermBuilder::fits() const
{
    return patternsFit_ && sql_.size() + 1 <= sqlCapacity_;
}

bool SearchTermBuilder::prepare(sqlite3 *db, SqlStatement &slot) const
{
    // Emptied before the size check, so a refusal cannot leave the previous search in the slot to
    // be stepped by mistake.
    slot.finalize();
    if (!fits())
        return false;
    if (!slot.prepare(db, sql_))
        return false;
    // A bind fails, for example, when there are more values than question marks.
    if (!slot.bindAll(values_)) {
        slot.finalize();
        return false;
    }
    return true;
}

} // namespace jurnith
