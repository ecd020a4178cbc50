// The SQLite connection of a query object: opened without ever creating the file.
#pragma once

#include "SqlValue.h"

#include <atomic>
#include <chrono>
#include <cstdint>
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

    // How long a statement waits for a lock another connection holds: each wait ends after
    // BusyTimeout, unless a deadline is set, which then bounds every wait until it ends. A
    // large transaction meets many waits (each spill of its page cache is one), so only a
    // deadline bounds the whole of it.
    static constexpr std::chrono::milliseconds BusyTimeout { 2000 };
    // Set by whoever runs the connection's statements (under its query object's lock) for the
    // scope of one sequence, and put back as it was when the scope ends.
    class BusyDeadline
    {
    public:
        // Waits end at now + budget; a deadline already set and earlier stays. With a flag, a
        // wait also ends as soon as the flag is cleared (a worker's cancel), and so does every
        // wait of an inner scope; the flag must outlive the scope.
        BusyDeadline(SqlConnection &connection, std::chrono::milliseconds budget,
                     const std::atomic<bool> *keepWaiting = nullptr);
        ~BusyDeadline();
        BusyDeadline(const BusyDeadline &) = delete;
        BusyDeadline &operator=(const BusyDeadline &) = delete;
        // Whether a lock wait in the scope gave up at the deadline (not at a cleared flag).
        bool expired() const { return connection_.deadlineEnds_.load() != deadlineEnds_; }

    private:
        SqlConnection &connection_;
        std::int64_t previous_;
        const std::atomic<bool> *previousFlag_;
        std::uint64_t deadlineEnds_;
    };

private:
    static int waitWhileBusy(void *connection, int attempts);

    std::atomic<sqlite3 *> db_ { nullptr };
    // Steady-clock nanoseconds at which every lock wait ends; 0: none, each wait has BusyTimeout.
    std::atomic<std::int64_t> busyDeadline_ { 0 };
    // How many lock waits gave up at a deadline.
    std::atomic<std::uint64_t> deadlineEnds_ { 0 };
    // While set and cleared, every lock wait ends at once.
    std::atomic<const std::atomic<bool> *> busyFlag_ { nullptr };
    // When the current wait began; touched only by the thread running the statement.
    std::atomic<std::int64_t> waitStart_ { 0 };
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
