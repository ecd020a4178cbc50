// Assembles a search statement from its terms: words, law id, categories, law types, era dates.
#pragma once

#include "LawTypes.h"
#include "SqlValue.h"

#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

struct sqlite3;

namespace jurnith {

class SqlStatement;

class SearchTermBuilder
{
public:
    enum class WordJoin { All, Any };

    // The word up to its first NUL. SQLite ends a LIKE pattern at a NUL, so "ab\0zz" would search
    // for "ab" anyway, and a lone NUL would match every row; words may come from other
    // applications, so every pattern is built from this cut.
    static std::string_view wordBeforeNul(std::string_view word);
    // The pattern "%" + word + "%" of the word's cut, or none when it and its terminator would
    // not fit capacity bytes.
    static std::optional<std::string> containsPattern(std::string_view word, std::size_t capacity);
    // Whether containsPattern makes a pattern of the word for that capacity.
    static bool containsPatternFits(std::string_view word, std::size_t capacity)
    {
        return wordBeforeNul(word).size() + 3 <= capacity;
    }
    // A pattern whose wildcards are the caller's (kana index), cut in the same way; none when it
    // would not fit.
    static std::optional<std::string> givenPattern(std::string_view pattern, std::size_t capacity);

    // sqlCapacity: the SQL text buffer's size; patternCapacity: the work buffer's size (a pattern
    // "%word%" and its terminator must fit). What does not fit makes the statement fail.
    SearchTermBuilder(std::string_view selectAndFrom, std::size_t sqlCapacity,
                      std::size_t patternCapacity);

    // One group per word, one LIKE test per column in it (joined by OR); the groups are joined
    // by AND (every word) or OR (any word). Each test binds "%" + word + "%".
    void addWordTerm(std::span<const std::string> words,
                     std::initializer_list<std::string_view> columns,
                     WordJoin join = WordJoin::All);
    void addWordTerm(std::span<const std::string> words, std::span<const std::string_view> columns,
                     WordJoin join = WordJoin::All);
    // column = id; no term for id 0.
    void addLawIdTerm(std::int64_t horeId, std::string_view column = "f_hore_id");
    // One test per entry up to the first 0, joined by OR; -1 stands for category 0. No term for
    // an empty list.
    void addCategoryTerm(std::span<const std::int32_t> categories,
                         std::string_view column = "f_category_id");
    // One test per set bit of the ten law types, in their fixed order; no term for mask 0.
    void addTypeTerm(std::uint32_t mask, std::string_view column = "f_hore_type");
    // The publication or last-amendment range; a term only when from.era > 0.
    void addDateTerm(std::string_view column, const LAW_DATE &from, const LAW_DATE &to);
    // A term of the caller's own; its values are bound in order.
    void addTerm(std::string_view sql, std::initializer_list<SqlValue> values = {});
    void addTerm(std::string_view sql, std::span<const SqlValue> values);

    // Text after the terms (GROUP BY, ORDER BY, LIMIT).
    void append(std::string_view tail);

    bool fits() const;
    const std::string &sql() const { return sql_; }
    const SqlValues &values() const { return values_; }

    // Prepares the statement into the slot and binds the values; false when the text or a pattern
    // did not fit, or the prepare or a bind failed (the slot is then left empty).
    bool prepare(sqlite3 *db, SqlStatement &slot) const;

private:
    void beginTerm();

    std::string sql_;
    SqlValues values_;
    std::size_t sqlCapacity_;
    std::size_t patternCapacity_;
    bool patternsFit_ = true;
    bool hasWhere_ = false;
};

} // namespace jurnith
