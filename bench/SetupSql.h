// SQLite's C interface as the benchmarks use it for their own set-up and for the floors they
// compare against: every open, prepare, bind and step is checked, and the first failure is kept
// with SQLite's message, so that a benchmark stops with it instead of measuring less than it says.
#pragma once

#include <sqlite3.h>

#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>
#include <variant>

namespace jurnith::bench {

// A value bound to the next parameter: an integer or a text (copied by SQLite).
using SetupValue = std::variant<std::int64_t, std::string_view>;

class SetupDb
{
public:
    explicit SetupDb(const std::string &path,
                     int flags = SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE)
    {
        if (sqlite3_open_v2(path.c_str(), &db_, flags, nullptr) != SQLITE_OK)
            fail("open", path.c_str());
    }
    ~SetupDb() { sqlite3_close(db_); }
    SetupDb(const SetupDb &) = delete;
    SetupDb &operator=(const SetupDb &) = delete;

    // Runs statements without parameters (a schema, BEGIN, COMMIT).
    bool exec(const char *sql)
    {
        if (!ok())
            return false;
        char *message = nullptr;
        if (sqlite3_exec(db_, sql, nullptr, nullptr, &message) == SQLITE_OK)
            return true;
        const std::string text = message ? message : "failed";
        sqlite3_free(message);
        return failWith(std::string("exec of \"") + sql + "\": " + text);
    }

    bool ok() const { return error_.empty(); }
    // The first failure: what failed, the statement and SQLite's message.
    const std::string &error() const { return error_; }
    sqlite3 *handle() const { return db_; }

    // Keep the first failure (with SQLite's message, or the one given); answer false.
    bool fail(std::string_view what, const char *sql)
    {
        return failWith(std::string(what) + " of \"" + sql
                        + "\": " + (db_ ? sqlite3_errmsg(db_) : "out of memory"));
    }
    bool failWith(std::string message)
    {
        if (error_.empty())
            error_ = std::move(message);
        return false;
    }

private:
    sqlite3 *db_ = nullptr;
    std::string error_;
};

// One statement, prepared once and run with new values as often as wanted.
class SetupStatement
{
public:
    SetupStatement(SetupDb &db, const char *sql)
        : db_(db)
        , sql_(sql)
    {
        if (db_.ok()
            && sqlite3_prepare_v2(db_.handle(), sql, -1, &statement_, nullptr) != SQLITE_OK) {
            db_.fail("prepare", sql);
            statement_ = nullptr;
        }
    }
    ~SetupStatement() { sqlite3_finalize(statement_); }
    SetupStatement(const SetupStatement &) = delete;
    SetupStatement &operator=(const SetupStatement &) = delete;

    // Binds the values to ?1, ?2, ... (exactly as many as the statement has) after a reset.
    bool bind(std::initializer_list<SetupValue> values)
    {
        if (!statement_ || !db_.ok())
            return false;
        sqlite3_reset(statement_);
        const int parameters = sqlite3_bind_parameter_count(statement_);
        if (parameters != static_cast<int>(values.size()))
            return db_.failWith("bind of \"" + std::string(sql_)
                                + "\": " + std::to_string(values.size()) + " values for "
                                + std::to_string(parameters) + " parameters");
        int index = 0;
        for (const SetupValue &value : values) {
            ++index;
            const int result = std::holds_alternative<std::int64_t>(value)
                ? sqlite3_bind_int64(statement_, index, std::get<std::int64_t>(value))
                : sqlite3_bind_text(statement_, index, std::get<std::string_view>(value).data(),
                                    static_cast<int>(std::get<std::string_view>(value).size()),
                                    SQLITE_TRANSIENT);
            if (result != SQLITE_OK)
                return db_.fail("bind", sql_);
        }
        return true;
    }
    // One step: true with a row, false at the end or on a failure (then ok() says which).
    bool step()
    {
        if (!statement_ || !db_.ok())
            return false;
        const int result = sqlite3_step(statement_);
        if (result == SQLITE_ROW)
            return true;
        if (result != SQLITE_DONE)
            db_.fail("step", sql_);
        return false;
    }
    // Binds and runs a statement that answers no rows.
    bool run(std::initializer_list<SetupValue> values)
    {
        if (!bind(values))
            return false;
        if (step())
            return db_.fail("step (an unexpected row)", sql_);
        return db_.ok();
    }
    sqlite3_stmt *handle() const { return statement_; }

private:
    SetupDb &db_;
    const char *sql_;
    sqlite3_stmt *statement_ = nullptr;
};

} // namespace jurnith::bench
