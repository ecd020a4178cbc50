// One statement slot of a query object.
#include "SqlStatement.h"

#include <sqlite3.h>

#include <utility>

namespace jurnith {

// Owns at most one prepared statement and remembers the result of its last step. The usual path is
// prepare, bind, step while rows come, then isDone() or hasFailed() to learn why the stepping
// stopped; reset() readies the statement for new values. Calls on an empty slot fail or give empty
// values, so callers need no check of their own.
SqlStatement::~SqlStatement()
{
    finalize();
}

// The source is left empty, so only one of the two objects finalizes the statement.
SqlStatement::SqlStatement(SqlStatement &&other) noexcept
    : statement_(std::exchange(other.statement_, nullptr))
    , lastResult_(std::exchange(other.lastResult_, SQLITE_OK))
{
}

SqlStatement &SqlStatement::operator=(SqlStatement &&other) noexcept
{
    if (this != &other) {
        finalize();
        statement_ = std::exchange(other.statement_, nullptr);
        lastResult_ = std::exchange(other.lastResult_, SQLITE_OK);
    }
    return *this;
}

bool SqlStatement::prepare(sqlite3 *db, std::string_view sql)
{
    finalize();
    if (!db)
        return false;
    sqlite3_stmt *statement = nullptr;
    // The length is passed, so the text needs no terminator. Only the first statement in it is
    // compiled; what follows is ignored.
    const int rc
        = sqlite3_prepare_v2(db, sql.data(), static_cast<int>(sql.size()), &statement, nullptr);
    // Blank text or a lone comment compiles to no statement with an OK code; it is recorded as
    // misuse so that hasFailed() reports it.
    if (rc != SQLITE_OK || !statement) {
        sqlite3_finalize(statement);
        lastResult_ = rc == SQLITE_OK ? SQLITE_MISUSE : rc;
        return false;
    }
    statement_ = statement;
    lastResult_ = SQLITE_OK;
    return true;
}

void SqlStatement::finalize()
{
    if (statement_) {
        sqlite3_finalize(statement_);
        statement_ = nullptr;
    }
    // An emptied slot has failed nothing: hasFailed answers false until it is stepped again.
    lastResult_ = SQLITE_OK;
}

bool SqlStatement::reset()
{
    if (!statement_)
        return false;
    // The return value is left aside because it repeats the error of the last step. Bindings
    // survive a reset, so they are cleared separately.
    sqlite3_reset(statement_);
    sqlite3_clear_bindings(statement_);
    lastResult_ = SQLITE_OK;
    return true;
}

void SqlStatement::rewind()
{
    // Keeps the bindings and the last result: the same values can be stepped through again.
    if (statement_)
        sqlite3_reset(statement_);
}

bool SqlStatement::bindInt(int index, int value)
{
    return statement_ && sqlite3_bind_int(statement_, index, value) == SQLITE_OK;
}

bool SqlStatement::bindInt64(int index, std::int64_t value)
{
    return statement_ && sqlite3_bind_int64(statement_, index, value) == SQLITE_OK;
}

bool SqlStatement::bindText(int index, std::string_view text)
{
    // SQLITE_TRANSIENT makes SQLite copy the bytes, so the caller's text may go away before the
    // step.
    return statement_
        && sqlite3_bind_text64(statement_, index, text.data(), text.size(), SQLITE_TRANSIENT,
                               SQLITE_UTF8)
        == SQLITE_OK;
}

bool SqlStatement::bindNull(int index)
{
    return statement_ && sqlite3_bind_null(statement_, index) == SQLITE_OK;
}

bool SqlStatement::bind(int index, const SqlValue &value)
{
    if (const auto *number = std::get_if<std::int64_t>(&value))
        return bindInt64(index, *number);
    if (const auto *text = std::get_if<std::string>(&value))
        return bindText(index, *text);
    return bindNull(index);
}

bool SqlStatement::bindAll(std::span<const SqlValue> values, int firstIndex)
{
    // SQLite counts parameters from 1. Two values with a firstIndex of 3 fill parameters 3 and 4.
    int index = firstIndex;
    for (const SqlValue &value : values) {
        // Values bound before the failure stay bound, so the caller should not step the statement
        // as it is.
        if (!bind(index++, value))
            return false;
    }
    return true;
}

bool SqlStatement::step()
{
    if (!statement_) {
        lastResult_ = SQLITE_MISUSE;
        return false;
    }
    lastResult_ = sqlite3_step(statement_);
    // False means either the end or an error.
    return lastResult_ == SQLITE_ROW;
}

bool SqlStatement::isDone() const
{
    return lastResult_ == SQLITE_DONE;
}

bool SqlStatement::hasFailed() const
{
    // OK counts as no failure because it marks a slot that has not been stepped since its prepare
    // or reset.
    return lastResult_ != SQLITE_ROW && lastResult_ != SQLITE_DONE && lastResult_ != SQLITE_OK;
}

int SqlStatement::columnCount() const
{
    return statement_ ? sqlite3_column_count(statement_) : 0;
}

bool SqlStatement::columnIsNull(int column) const
{
    // Ask this before reading the column as text, since SQLite leaves the type undefined after a
    // conversion.
    return !statement_ || sqlite3_column_type(statement_, column) == SQLITE_NULL;
}

int SqlStatement::columnInt(int column) const
{
    // A NULL column also reads as 0; columnIsNull() tells them apart.
    return statement_ ? sqlite3_column_int(statement_, column) : 0;
}

std::int64_t SqlStatement::columnInt64(int column) const
{
    return statement_ ? sqlite3_column_int64(statement_, column) : 0;
}

std::string_view SqlStatement::columnText(int column) const
{
    if (!statement_)
        return {};
    const auto *text = reinterpret_cast<const char *>(sqlite3_column_text(statement_, column));
    if (!text)
        return {};
    // The size is asked after the text, because fetching the text may convert the value and change
    // its length. The view holds only until the next step, reset or finalize.
    return { text, static_cast<std::size_t>(sqlite3_column_bytes(statement_, column)) };
}

const char *SqlStatement::columnCText(int column) const
{
    if (!statement_)
        return "";
    const auto *text = reinterpret_cast<const char *>(sqlite3_column_text(statement_, column));
    // Never null, but a reader of C strings stops at the first NUL in the value, where
    // columnText() gives the full length.
    return text ? text : "";
}

} // namespace jurnith
