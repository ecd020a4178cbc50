// QueryConnection: the connection, lock and statement slots that one query object owns.
#pragma once

#include "QueryGuard.h"
#include "SqlConnection.h"
#include "SqlStatement.h"

#include <array>
#include <cstddef>
#include <string>

struct sqlite3;

namespace jurnith {

// The slots are finalized before the connection closes, on close() and on destruction alike.
template<std::size_t SlotCount> class QueryConnection
{
public:
    QueryConnection() = default;
    ~QueryConnection() { close(); }
    QueryConnection(const QueryConnection &) = delete;
    QueryConnection &operator=(const QueryConnection &) = delete;

    // An open connection stays as it is and answers true.
    bool open(const std::string &path, SqlConnection::Mode mode)
    {
        const QueryGuard lock(mutex_);
        return connection_.open(path, mode);
    }

    // Finalizes every slot, then closes the connection; it can be opened again.
    void close()
    {
        const QueryGuard lock(mutex_);
        for (SqlStatement &statement : slots_)
            statement.finalize();
        connection_.close();
    }

    [[nodiscard]] QueryGuard guard() const { return QueryGuard(mutex_); }

    // Stops the statement sequence target (QueryGuard::sequence of the guard that runs it) if it
    // still runs; an interrupt for a sequence that has ended does nothing, so it never reaches
    // the next sequence, whichever thread runs it. Safe from any thread; true when it was sent.
    bool interrupt(QuerySequence target) const
    {
        return mutex_.interruptIf(target, [this] { connection_.interrupt(); });
    }
    bool wasInterrupted(QuerySequence sequence) const { return mutex_.wasInterrupted(sequence); }
    QueryMutex &mutex() const { return mutex_; }

    SqlConnection &connection() { return connection_; }
    const SqlConnection &connection() const { return connection_; }
    sqlite3 *handle() const { return connection_.handle(); }

    SqlStatement &slot(std::size_t which) { return slots_[which]; }
    const SqlStatement &slot(std::size_t which) const { return slots_[which]; }

private:
    SqlConnection connection_;
    mutable QueryMutex mutex_;
    std::array<SqlStatement, SlotCount> slots_;
};

} // namespace jurnith
