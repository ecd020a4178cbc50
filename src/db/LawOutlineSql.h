// LawOutlineSql: the summaries of the amendments of a law (hore_aramashi.db).
#pragma once

#include "QueryConnection.h"
#include "SqlStatement.h"

#include <cstddef>
#include <cstdint>
#include <string>

namespace jurnith {

// One summary in the list of a law.
struct OutlineEntry
{
    std::string pubDate;
    std::int64_t recId = 0; // the summary id
};

class LawOutlineSql
{
public:
    enum Slot : std::size_t { SlotOutline, SlotGetText, SlotCount };

    LawOutlineSql() = default;
    virtual ~LawOutlineSql();
    LawOutlineSql(const LawOutlineSql &) = delete;
    LawOutlineSql &operator=(const LawOutlineSql &) = delete;

    // Opens the file read-only; never creates it. An open object keeps its connection.
    bool initSQL(const std::string &path);
    void terminateSQL();
    bool isOpen() const;
    // Stops the statement sequence named by target (the sequence() of the guard its thread
    // holds) when it still runs; an interrupt for a sequence that has ended reaches nothing.
    // Safe from any thread; true when the interrupt was sent.
    bool interruptSQL(QuerySequence target) const { return query_.interrupt(target); }

    [[nodiscard]] QueryGuard guard() { return query_.guard(); }

    // The summaries of a law, largest summary id (newest) first.
    bool makeOutline(std::int64_t horeId);
    bool procOutline(OutlineEntry &entry);
    void clearOutline();

    // The HTML of one summary.
    bool makeGetText(std::int64_t recId);
    bool procGetText(std::string &html);
    void clearGetText();

    // The last step of a slot failed (an error, not the end of the rows).
    bool hasFailed(Slot which) const;

private:
    QueryConnection<SlotCount> query_;
};

} // namespace jurnith
