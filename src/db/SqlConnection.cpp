// The SQLite connection of a query object.
#include "SqlConnection.h"

#include "SqlStatement.h"

#include <sqlite3.h>

#include <algorithm>
#include <thread>

namespace jurnith {

namespace {

// Owns one SQLite handle from opening to closing, runs statements on it and limits how long they
// wait for other connections' locks. Opening installs a busy handler that gets the connection
// object as its context; a BusyDeadline steers that handler through atomics, setting a time limit
// and a cancel flag. A separate progress handler can stop statements while they run.
// SqlTransaction sits on top and issues its begin, commit and rollback through exec.
std::int64_t steadyNow()
{
    return std::chrono::duration_cast<std::chrono::nanoseconds>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

} // namespace

// The header spells the flags as plain numbers, and the build fails if they stop matching
// SQLite's: 0x50001 is 0x1 | 0x10000 | 0x40000. Neither set holds SQLITE_OPEN_CREATE, so a missing
// file is an error.
static_assert(SqlConnection::ReadOnlyFlags
              == (SQLITE_OPEN_READONLY | SQLITE_OPEN_FULLMUTEX | SQLITE_OPEN_PRIVATECACHE));
static_assert(SqlConnection::ReadWriteFlags
              == (SQLITE_OPEN_READWRITE | SQLITE_OPEN_FULLMUTEX | SQLITE_OPEN_PRIVATECACHE));

SqlConnection::~SqlConnection()
{
    close();
}

bool SqlConnection::open(const std::string &path, Mode mode)
{
    if (db_)
        return true;
    if (path.empty())
        return false;
    sqlite3 *db = nullptr;
    const int flags = mode == Mode::ReadOnly ? ReadOnlyFlags : ReadWriteFlags;
    if (sqlite3_open_v2(path.c_str(), &db, flags, nullptr) != SQLITE_OK) {
        // SQLite usually hands back a handle even when the open fails, and it must be released;
        // closing null does nothing.
        sqlite3_close(db);
        return false;
    }
    sqlite3_extended_result_codes(db, 0);
    sqlite3_busy_handler(db, &SqlConnection::waitWhileBusy, this);
    const std::lock_guard lock(handleMutex_);
    db_ = db;
    path_ = path;
    return true;
}

void SqlConnection::close()
{
    const std::lock_guard lock(handleMutex_);
    if (db_) {
        // sqlite3_close_v2 defers the close should a statement still be alive somewhere.
        sqlite3_close_v2(db_);
        db_ = nullptr;
        path_.clear();
    }
}

void SqlConnection::interrupt() const
{
    const std::lock_guard lock(handleMutex_);
    if (db_)
        sqlite3_interrupt(db_);
}

namespace {

int stopOnceCleared(void *flag)
{
    return static_cast<const std::atomic<bool> *>(flag)->load() ? 0 : 1;
}

} // namespace

void SqlConnection::stopWhenCleared(const std::atomic<bool> *keepRunning)
{
    // Often enough that a cleared flag ends a long step within a fraction of a millisecond.
    constexpr int Instructions = 1000;
    const std::lock_guard lock(handleMutex_);
    if (!db_)
        return;
    sqlite3_progress_handler(db_, keepRunning ? Instructions : 0,
                             keepRunning ? &stopOnceCleared : nullptr,
                             const_cast<std::atomic<bool> *>(keepRunning));
}

bool SqlConnection::exec(std::string_view sql) const
{
    if (!db_)
        return false;
    // sqlite3_exec needs a terminating NUL, which a string_view does not promise.
    const std::string text(sql);
    return sqlite3_exec(db_, text.c_str(), nullptr, nullptr, nullptr) == SQLITE_OK;
}

bool SqlConnection::run(std::string_view sql, std::span<const SqlValue> values) const
{
    SqlStatement statement;
    if (!statement.prepare(db_, sql) || !statement.bindAll(values))
        return false;
    while (statement.step()) { }
    return statement.isDone();
}

int SqlConnection::changes() const
{
    return db_ ? sqlite3_changes(db_) : 0;
}

// SQLite calls this while a lock is held elsewhere: 1 tries the lock again, 0 gives up and the
// statement fails as busy.
int SqlConnection::waitWhileBusy(void *context, int attempts)
{
    auto *connection = static_cast<SqlConnection *>(context);
    const std::int64_t now = steadyNow();
    if (attempts == 0)
        connection->waitStart_ = now;
    const std::int64_t deadline = connection->busyDeadline_.load();
    const std::int64_t end = deadline != 0 ? deadline
                                           : connection->waitStart_.load()
            + std::chrono::duration_cast<std::chrono::nanoseconds>(BusyTimeout).count();
    const std::atomic<bool> *keepWaiting = connection->busyFlag_.load();
    // Tested before the time limit, so a cancelled wait is not counted in deadlineEnds_ and
    // expired() stays false for it.
    if (keepWaiting && !keepWaiting->load())
        return 0;
    if (now >= end) {
        if (deadline != 0)
            ++connection->deadlineEnds_;
        return 0;
    }
    // Short sleeps first, as a lock is often freed at once; then steps of 20 ms.
    const std::int64_t step = attempts < 4 ? 1'000'000LL << attempts : 20'000'000LL;
    // Sleeps 1, 2, 4 and 8 ms, then 20 ms each, cut to the time left: with 5 ms to go, a 20 ms
    // step becomes 5.
    std::this_thread::sleep_for(std::chrono::nanoseconds(std::min(step, end - now)));
    return 1;
}

SqlConnection::BusyDeadline::BusyDeadline(SqlConnection &connection,
                                          std::chrono::milliseconds budget,
                                          const std::atomic<bool> *keepWaiting)
    : connection_(connection)
    , previous_(connection.busyDeadline_.load())
    , previousFlag_(connection.busyFlag_.load())
    , deadlineEnds_(connection.deadlineEnds_.load())
{
    const std::int64_t end
        = steadyNow() + std::chrono::duration_cast<std::chrono::nanoseconds>(budget).count();
    // An inner scope can only shorten the limit: with 100 ms left outside, an inner budget of 500
    // ms still ends after 100.
    connection_.busyDeadline_ = previous_ != 0 ? std::min(previous_, end) : end;
    if (keepWaiting && !previousFlag_)
        connection_.busyFlag_ = keepWaiting;
}

SqlConnection::BusyDeadline::~BusyDeadline()
{
    // Restores the values saved on entry, so nested scopes must end in reverse order.
    connection_.busyFlag_ = previousFlag_;
    connection_.busyDeadline_ = previous_;
}

std::string SqlConnection::lastError() const
{
    return db_ ? std::string(sqlite3_errmsg(db_)) : std::string("not open");
}

SqlTransaction::SqlTransaction(const SqlConnection &connection)
    : connection_(connection)
{
    sqlite3 *db = connection_.handle();
    nested_ = db && sqlite3_get_autocommit(db) == 0;
    // IMMEDIATE takes the write lock here, so a busy database shows up now and not at a later
    // write; on failure active_ stays false.
    active_ = connection_.exec(nested_ ? "SAVEPOINT jb_transaction" : "BEGIN IMMEDIATE");
}

SqlTransaction::~SqlTransaction()
{
    if (!active_)
        return;
    // ROLLBACK TO undoes the work but keeps the savepoint open; RELEASE then removes it.
    if (nested_)
        connection_.exec("ROLLBACK TO jb_transaction; RELEASE jb_transaction");
    else
        connection_.exec("ROLLBACK");
}

bool SqlTransaction::commit()
{
    if (!active_)
        return false;
    // Cleared first, so the destructor does not roll back a second time, whatever the outcome.
    active_ = false;
    if (connection_.exec(nested_ ? "RELEASE jb_transaction" : "COMMIT"))
        return true;
    // A COMMIT that fails as busy leaves the transaction open, so it is rolled back here; a failed
    // commit cannot be retried on this object.
    if (nested_)
        connection_.exec("ROLLBACK TO jb_transaction; RELEASE jb_transaction");
    else
        connection_.exec("ROLLBACK");
    return false;
}

} // namespace jurnith
