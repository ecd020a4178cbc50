// Single-value lookups of a query object.
#include "SqlLookup.h"

#include "LawTypes.h"

#include <cstdlib>

namespace jurnith {

// Answers small queries with one text, keeping a prepared statement for each SQL text it has met
// on the current connection. find() looks up or prepares the statement, rebinds it, copies the
// columns into value_ through append() and resets it; the number readings work on that same text
// until the next find() replaces it.
SqlLookup::SqlLookup(std::size_t capacity, Rows rows, Columns columns)
    : capacity_(capacity)
    , rows_(rows)
    , columns_(columns)
{
}

bool SqlLookup::find(sqlite3 *db, std::string_view sql, std::span<const SqlValue> values)
{
    value_.clear();
    if (!db)
        return false;
    if (db != db_) {
        // Statements belong to one connection; a reopened object starts afresh.
        statements_.clear();
        db_ = db;
    }
    auto it = statements_.find(std::string(sql));
    if (it == statements_.end()) {
        SqlStatement statement;
        if (!statement.prepare(db, sql))
            return false;
        // Stored only after a successful prepare, so a text that failed is tried again next time.
        it = statements_.emplace(std::string(sql), std::move(statement)).first;
    }
    SqlStatement &statement = it->second;
    statement.reset();
    if (!statement.bindAll(values))
        return false;

    bool found = false;
    while (statement.step()) {
        value_.clear();
        found = true;
        append(statement.columnText(0));
        if (columns_ == Columns::FirstAndSecond && statement.columnCount() == 2)
            append(statement.columnText(1));
        if (rows_ == Rows::First)
            break;
    }
    // Read before the reset, which sets the result back to OK. An error after some rows discards
    // the value already gathered.
    const bool failed = statement.hasFailed();
    // Resetting also ends a read stopped at its first row; otherwise the statement would stay busy
    // and SqlAttachment would refuse the connection.
    statement.reset();
    if (failed || !found) {
        value_.clear();
        return false;
    }
    return true;
}

void SqlLookup::append(std::string_view text)
{
    // A capacity of 8 leaves 7 bytes, so abcde followed by wxyz becomes abcdewx.
    const std::size_t room = capacity_ > 0 ? capacity_ - 1 : 0;
    if (value_.size() >= room)
        return;
    value_.append(text.substr(0, room - value_.size()));
}

int SqlLookup::valueInt() const
{
    return std::atoi(value_.c_str());
}

std::int64_t SqlLookup::valueInt64() const
{
    return atolli(value_);
}

void SqlLookup::clear()
{
    statements_.clear();
    db_ = nullptr;
    value_.clear();
}

} // namespace jurnith
