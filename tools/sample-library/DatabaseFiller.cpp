// A new database file of one kind, filled in one transaction through prepared inserts.
#include "DatabaseFiller.h"

#include <sqlite3.h>

#include <filesystem>

namespace jurnith {

// Fills a new SQLite file inside one transaction, which create opens and finish commits. For each
// record, row selects the table's insert, the bind calls fill its parameters from left to right
// and insert runs it. A failure in row or in a bind is kept in ok_ and surfaces only at insert, so
// callers need not check each bind. Statements are prepared at a table's first use and kept in
// statements_ for later rows.
void DatabaseFiller::Closer::operator()(sqlite3 *db) const
{
    sqlite3_close_v2(db);
}

DatabaseFiller::~DatabaseFiller()
{
    statements_.clear();
    // open_ is true from a successful create until a successful COMMIT, so the rollback runs only
    // for work that was not committed.
    if (open_)
        sqlite3_exec(db_.get(), "ROLLBACK", nullptr, nullptr, nullptr);
}

bool DatabaseFiller::create(const std::string &path, LawSchema::Kind kind, std::string &error)
{
    kind_ = kind;
    path_ = path;
    std::error_code code;
    // SQLITE_OPEN_CREATE would open an existing file without complaint and run the table
    // definitions on it.
    if (std::filesystem::exists(path, code)) {
        error = path + ": the file exists";
        return false;
    }
    sqlite3 *db = nullptr;
    const int opened = sqlite3_open_v2(
        path.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX,
        nullptr);
    // The handle is owned before the result is checked, because a failed open can still return one
    // that must be closed.
    db_.reset(db);
    // The file is written once and then only read: no journal, no waiting for the disk.
    const std::string sql
        = "PRAGMA journal_mode=OFF; PRAGMA synchronous=OFF; BEGIN;\n" + LawSchema::ddl(kind);
    if (opened != SQLITE_OK
        || sqlite3_exec(db_.get(), sql.c_str(), nullptr, nullptr, nullptr) != SQLITE_OK) {
        error = path + ": " + (db ? sqlite3_errmsg(db) : "cannot be made");
        return false;
    }
    open_ = true;
    return true;
}

bool DatabaseFiller::row(std::string_view table)
{
    // Cleared first, so that after an early return the binds stop at ok_ and never touch
    // statement_.
    ok_ = false;
    table_ = std::string(table);
    auto found = statements_.find(table);
    if (found == statements_.end()) {
        const LawSchema::Table *layout = LawSchema::table(kind_, table);
        if (!layout)
            return false;
        SqlStatement statement;
        if (!statement.prepare(db_.get(), LawSchema::insertStatement(*layout)))
            return false;
        found = statements_.emplace(std::string(table), std::move(statement)).first;
    }
    // Map elements stay in place when others are added, so the pointer holds until statements_ is
    // cleared.
    statement_ = &found->second;
    statement_->reset();
    // bind raises the index before using it, so the first value goes to parameter 1, where SQLite
    // starts counting.
    index_ = 0;
    ok_ = true;
    return true;
}

void DatabaseFiller::bind(const std::optional<std::string> &text)
{
    if (text)
        bind(std::string_view(*text));
    else
        bindNull();
}

bool DatabaseFiller::insert(std::string &error)
{
    if (!ok_) {
        error = path_ + ": a row of " + table_ + " cannot be bound";
        return false;
    }
    statement_->step();
    if (!statement_->isDone()) {
        error = path_ + ": " + sqlite3_errmsg(db_.get());
        return false;
    }
    return true;
}

bool DatabaseFiller::finish(std::string &error)
{
    statements_.clear();
    if (sqlite3_exec(db_.get(), "COMMIT", nullptr, nullptr, nullptr) != SQLITE_OK) {
        error = path_ + ": " + sqlite3_errmsg(db_.get());
        return false;
    }
    // After a failed COMMIT this stays set, and the destructor rolls back.
    open_ = false;
    db_.reset();
    return true;
}

} // namespace jurnith
