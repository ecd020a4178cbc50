// The SQLite connection of a query object: opened without ever creating the file.
#pragma once

#include "SqlValue.h"

#include <atomic>
#include <mutex>
#include <span>
#include <string>
#include <string_view>

struct sqlite3;

namespace jurnith {

class SqlConnection
{
public:
    enum class Mode { ReadOnly, ReadWrite };

    // Read-only and read-write opens are serialized (full mutex) with a private cache.
    static constexpr int ReadOnlyFlags = 0x50001;
    static constexpr int ReadWriteFlags = 0x50002;

    SqlConnection() = default;
    ~SqlConnection();
    SqlConnection(const SqlConnection &) = delete;
    SqlConnection &operator=(const SqlConnection &) = delete;

    // Opens an existing file. An open connection stays as it is and answers true.
    bool open(const std::string &path, Mode mode);
    // Closes the connection; its owner finalizes its statements first.
    void close();
    // Safe from any thread: it never waits for a statement another thread runs.
    bool isOpen() const { return db_.load() != nullptr; }
    sqlite3 *handle() const { return db_.load(); }
    const std::string &path() const { return path_; }

    // Asks SQLite to stop the statement running on the connection; safe from another thread.
    void interrupt() const;
    // Makes every statement of the open connection stop as an interrupt stops it once the flag
    // is cleared, also one that starts after the clear (which an interrupt would miss); nullptr
    // takes it away. The flag must outlive the connection's statements.
    void stopWhenCleared(const std::atomic<bool> *keepRunning);

    // Runs statements that return no rows (DDL, transactions, ATTACH).
    bool exec(std::string_view sql) const;
    // Runs one statement with bound values; true when it ran to its end.
    bool run(std::string_view sql, std::span<const SqlValue> values = {}) const;
    // Rows changed by the last statement.
    int changes() const;
    std::string lastError() const;

private:
    std::atomic<sqlite3 *> db_ { nullptr };
    std::string path_;
    // Held while db_ changes and while an interrupt reaches it, so an interrupt from another
    // thread never meets a connection being freed. Never held across a statement.
    mutable std::mutex handleMutex_;
};

// Opens a transaction on construction and rolls it back on destruction unless committed, so every
// early return of an operation of several statements leaves the database as it was. Inside a
// transaction the caller already opened it becomes a savepoint, so only its own work is undone.
class SqlTransaction
{
public:
    explicit SqlTransaction(const SqlConnection &connection);
    ~SqlTransaction();
    SqlTransaction(const SqlTransaction &) = delete;
    SqlTransaction &operator=(const SqlTransaction &) = delete;

    bool isActive() const { return active_; }
    bool commit();

private:
    const SqlConnection &connection_;
    bool active_ = false;
    bool nested_ = false;
};

} // namespace jurnith
