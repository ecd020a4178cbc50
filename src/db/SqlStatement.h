// One statement slot of a query object: owns a prepared statement and remembers its last step.
#pragma once

#include "SqlValue.h"

#include <cstdint>
#include <span>
#include <string_view>

struct sqlite3;
struct sqlite3_stmt;

namespace jurnith {

class SqlStatement
{
public:
    SqlStatement() = default;
    ~SqlStatement();
    SqlStatement(const SqlStatement &) = delete;
    SqlStatement &operator=(const SqlStatement &) = delete;
    SqlStatement(SqlStatement &&other) noexcept;
    SqlStatement &operator=(SqlStatement &&other) noexcept;

    // Finalizes what the slot holds, then prepares the whole text. False leaves the slot empty.
    bool prepare(sqlite3 *db, std::string_view sql);
    void finalize();
    bool isPrepared() const { return statement_ != nullptr; }

    // Rewinds the statement and clears its bindings, for a statement prepared once and rebound.
    bool reset();
    // Puts the statement back before its first row, keeping its bindings and the outcome of its
    // last step. A statement left on a row keeps a read lock on the file and keeps an interrupt
    // of its connection alive for every later statement, so a reader that keeps no rows between
    // calls rewinds once it has copied its row.
    void rewind();

    bool bindInt(int index, int value);
    bool bindInt64(int index, std::int64_t value);
    bool bindText(int index, std::string_view text); // SQLite takes its own copy
    bool bindNull(int index);
    bool bind(int index, const SqlValue &value);
    // Binds the values to the parameters firstIndex, firstIndex + 1, ...
    bool bindAll(std::span<const SqlValue> values, int firstIndex = 1);

    // Steps once. True when a row came; the result code of the step is kept either way.
    bool step();
    // SQLITE_ROW, SQLITE_DONE, an error code, SQLITE_MISUSE for a step of an empty slot, or
    // SQLITE_OK when nothing was stepped since the slot was prepared, reset or finalized.
    int lastResult() const { return lastResult_; }
    // The rows ended normally (not an error, not an interrupt).
    bool isDone() const;
    // The last step failed: an error or an interrupt, not the end of the rows.
    bool hasFailed() const;

    int columnCount() const;
    bool columnIsNull(int column) const;
    int columnInt(int column) const;
    std::int64_t columnInt64(int column) const;
    // The column as UTF-8 text; NULL reads as "". Valid until the next step, reset or finalize.
    std::string_view columnText(int column) const;
    const char *columnCText(int column) const;

    sqlite3_stmt *handle() const { return statement_; }

private:
    sqlite3_stmt *statement_ = nullptr;
    int lastResult_ = 0; // SQLITE_OK: nothing was stepped
};

} // namespace jurnith
