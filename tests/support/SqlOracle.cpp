// Answers of plain SQL over a database file, to check the query objects and panes against.
#include "SqlOracle.h"

#include <sqlite3.h>

#include <functional>

namespace jurnith {

namespace {

// Runs plain SQL straight through the SQLite C API, so that tests have an answer reached without
// the program's own query classes. The three public functions pass a row callback to eachRow,
// which goes on while the callback answers true. Each call opens the file read-only and closes it
// again. A file or statement that fails gives no rows, so callers see an empty result and no
// error.
void eachRow(const std::string &path, const std::string &sql,
             const std::function<bool(sqlite3_stmt *)> &row)
{
    sqlite3 *db = nullptr;
    if (sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
        sqlite3_stmt *statement = nullptr;
        if (sqlite3_prepare_v2(db, sql.c_str(), -1, &statement, nullptr) == SQLITE_OK) {
            while (sqlite3_step(statement) == SQLITE_ROW && row(statement)) { }
        }
        // The statement is null when preparing failed, which finalize accepts. It must go before
        // the close, because sqlite3_close refuses a connection with open statements.
        sqlite3_finalize(statement);
    }
    sqlite3_close(db);
}

} // namespace

std::vector<std::int64_t> oracleIds(const std::string &path, const std::string &sql)
{
    std::vector<std::int64_t> ids;
    eachRow(path, sql, [&](sqlite3_stmt *statement) {
        ids.push_back(sqlite3_column_int64(statement, 0));
        return true;
    });
    return ids;
}

std::vector<std::pair<std::int64_t, std::int64_t>> oraclePairs(const std::string &path,
                                                               const std::string &sql)
{
    std::vector<std::pair<std::int64_t, std::int64_t>> pairs;
    eachRow(path, sql, [&](sqlite3_stmt *statement) {
        // The query must select at least two columns; a NULL in either reads as 0.
        pairs.emplace_back(sqlite3_column_int64(statement, 0), sqlite3_column_int64(statement, 1));
        return true;
    });
    return pairs;
}

std::string oracleText(const std::string &path, const std::string &sql)
{
    std::string text;
    eachRow(path, sql, [&](sqlite3_stmt *statement) {
        // SQLite owns this text and frees it with the statement, so it is copied here. A NULL
        // value leaves the result empty, just like a query without rows.
        if (const unsigned char *value = sqlite3_column_text(statement, 0))
            text = reinterpret_cast<const char *>(value);
        // Stops after the first row.
        return false;
    });
    return text;
}

} // namespace jurnith
