// LawKanpouSql: the official-gazette records and the period the gazette data covers.
#pragma once

#include "QueryConnection.h"
#include "SqlLookup.h"
#include "SqlStatement.h"

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace jurnith {

// One gazette record found by a search.
struct KanpouRecord
{
    std::int64_t recId = 0;
    std::string title; // f_name
    std::string subTitle; // f_name_sub
    std::string pubDate;
};

// One kind of gazette record.
struct KanpouKind
{
    std::int64_t id = 0;
    std::string name;
};

class LawKanpouSql
{
public:
    static constexpr std::size_t ResultBufferSize = 1024;

    enum Slot : std::size_t { SlotKanpou, SlotText, SlotHoreType, SlotCount };

    LawKanpouSql();
    virtual ~LawKanpouSql();
    LawKanpouSql(const LawKanpouSql &) = delete;
    LawKanpouSql &operator=(const LawKanpouSql &) = delete;

    // Opens the file read-only; never creates it. An open object keeps its connection.
    bool initSQL(const std::string &path);
    void terminateSQL();
    bool isOpen() const;
    // The file of the open connection, empty while closed (for a worker to open its own).
    const std::string &filePath() const { return query_.connection().path(); }
    // Every statement stops as an interrupt stops it once the flag is cleared (see
    // SqlConnection::stopWhenCleared): for a worker's own connection and its cancel flag.
    void stopWhenCleared(const std::atomic<bool> *keepRunning)
    {
        query_.connection().stopWhenCleared(keepRunning);
    }
    // Stops the statement sequence named by target (the sequence() of the guard its thread
    // holds) when it still runs; an interrupt for a sequence that has ended reaches nothing.
    // Safe from any thread; true when the interrupt was sent.
    bool interruptSQL(QuerySequence target) const { return query_.interrupt(target); }

    [[nodiscard]] QueryGuard guard() { return query_.guard(); }

    // Records whose plain text holds the word; kind 0 is every kind. Storage order.
    bool makeKanpou(std::string_view word, int kind);
    bool procKanpou(KanpouRecord &record);
    void clearKanpou();

    // The HTML of one record.
    bool makeText(std::int64_t recId);
    bool procText(std::string &html);
    void clearText();

    // One kind per call in id order; after the last one it answers false, and the next call
    // starts again from the first. The first call reads the whole (small) table and lets go of
    // the statement, so no read stays open between calls.
    bool horeType(KanpouKind &kind);

    // The period the gazette data covers; nothing when it cannot be read.
    std::optional<std::string> horePeriodDate();

    // The last step of a slot failed (an error, not the end of the rows).
    bool hasFailed(Slot which) const;

private:
    QueryConnection<SlotCount> query_;
    std::vector<KanpouKind> kinds_;
    std::size_t nextKind_ = 0;
    bool kindsRead_ = false;
    SqlLookup lookup_;
};

} // namespace jurnith
