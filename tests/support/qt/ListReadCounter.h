// Counts the reads of the user's lists on a connection: every SELECT run on t_history,
// t_bookmark, t_note or t_marker, whoever runs it, but for the lookups a removal of one row makes
// by its identity and order.
#pragma once

#include <sqlite3.h>

#include <QCoreApplication>
#include <QDeadlineTimer>

#include <array>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace jurnith::test {

class ListReadCounter
{
public:
    enum Table { History, Bookmark, Note, Marker };

    explicit ListReadCounter(sqlite3 *db)
        : db_(db)
    {
        sqlite3_trace_v2(db_, SQLITE_TRACE_STMT, &ListReadCounter::traced, this);
    }
    ~ListReadCounter() { sqlite3_trace_v2(db_, 0, nullptr, nullptr); }
    ListReadCounter(const ListReadCounter &) = delete;
    ListReadCounter &operator=(const ListReadCounter &) = delete;

    int reads(Table table) const { return reads_[table]; }
    int total() const { return reads_[0] + reads_[1] + reads_[2] + reads_[3]; }
    void reset() { reads_ = {}; }

private:
    static int traced(unsigned, void *context, void *statement, void *)
    {
        auto *self = static_cast<ListReadCounter *>(context);
        const char *sql = sqlite3_sql(static_cast<sqlite3_stmt *>(statement));
        if (!sql || std::strncmp(sql, "SELECT", 6) != 0 || std::strstr(sql, "WHERE rowid =")
            || std::strstr(sql, "WHERE f_order ="))
            return 0;
        static const char *const tables[]
            = { "FROM t_history", "FROM t_bookmark", "FROM t_note", "FROM t_marker" };
        for (int i = 0; i < 4; ++i) {
            if (std::strstr(sql, tables[i])) {
                ++self->reads_[i];
                if (std::getenv("JB_TRACE_LIST_READS"))
                    std::fprintf(stderr, "list read: %s\n", sql);
            }
        }
        return 0;
    }

    sqlite3 *db_;
    std::array<int, 4> reads_ {};
};

// Runs the event loop until the turn's queued work (zero timers among it) is done.
inline void settleEvents()
{
    const QDeadlineTimer deadline(50);
    while (!deadline.hasExpired())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
}

} // namespace jurnith::test
