// Single-value lookups of a query object: one statement with bound values, one text out.
#pragma once

#include "SqlStatement.h"
#include "SqlValue.h"

#include <cstddef>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>

struct sqlite3;

namespace jurnith {

class SqlLookup
{
public:
    enum class Rows {
        First, // stop after the first row (the law-data objects)
        Last, // visit every row; the value of the last one stands (the user-data object)
    };
    enum class Columns {
        FirstAndSecond, // column 0, and column 1 appended when the row has exactly two columns
        FirstOnly,
    };

    // capacity: the result buffer's size including its terminator; a longer value is cut.
    explicit SqlLookup(std::size_t capacity, Rows rows = Rows::First,
                       Columns columns = Columns::FirstAndSecond);

    // Empties the result, runs the statement and answers whether a row came. An SQL error counts
    // as not found. The statement is prepared once per text and rebound afterwards, so sql must
    // be a fixed text (table and column names only; every outside value is a bound parameter).
    bool find(sqlite3 *db, std::string_view sql, std::span<const SqlValue> values = {});

    const std::string &value() const { return value_; }
    // The value as a number: atoi for counts, the decimal law-id reading for ids.
    int valueInt() const;
    std::int64_t valueInt64() const;

    // Finalizes the cached statements (before their connection closes).
    void clear();

private:
    void append(std::string_view text);

    std::size_t capacity_;
    Rows rows_;
    Columns columns_;
    std::string value_;
    std::unordered_map<std::string, SqlStatement> statements_;
    sqlite3 *db_ = nullptr;
};

} // namespace jurnith
