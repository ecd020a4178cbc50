// LawDetailSql: the related laws of one law and a word search in its page texts.
#pragma once

#include "QueryConnection.h"
#include "SqlStatement.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace jurnith {

// One law related to the law of the database.
struct RelatedLaw
{
    std::int64_t horeId = 0;
    std::string name;
    std::string pubDesc;
    bool strong = false;
};

// One page record whose plain text holds the searched word.
struct PageTextHit
{
    std::int64_t recId = 0;
    int recType = 0;
    std::string anchor;
    std::string textPlane;
};

class LawDetailSql
{
public:
    static constexpr std::size_t PatternBufferSize = 1024;
    // "%" + word + "%" and its terminator fit the pattern buffer.
    static constexpr std::size_t MaxWordBytes = PatternBufferSize - 3;

    enum Slot : std::size_t { SlotQuery, SlotLink, SlotCount };

    LawDetailSql() = default;
    virtual ~LawDetailSql();
    LawDetailSql(const LawDetailSql &) = delete;
    LawDetailSql &operator=(const LawDetailSql &) = delete;

    // Opens the per-law database read-only; never creates it. An open object keeps its
    // connection.
    bool initSQL(const std::string &path);
    void terminateSQL();
    bool isOpen() const;
    // Stops the statement sequence named by target (the sequence() of the guard its thread
    // holds) when it still runs; an interrupt for a sequence that has ended reaches nothing.
    // Safe from any thread; true when the interrupt was sent.
    bool interruptSQL(QuerySequence target) const { return query_.interrupt(target); }

    [[nodiscard]] QueryGuard guard() { return query_.guard(); }

    // Related laws, strong relations first, then kana order.
    bool makeLink();
    bool procLink(RelatedLaw &law);
    void clearLink();

    // Page records whose plain text holds the word; a word of more than MaxWordBytes is refused.
    bool setQuery(std::string_view word);
    bool procQuery(PageTextHit &hit);
    void clearQuery();

    // The number of related laws, 0 when it cannot be read.
    int countLink();

    // The last step of a slot failed (an error, not the end of the rows).
    bool hasFailed(Slot which) const;

private:
    QueryConnection<SlotCount> query_;
    std::string pattern_;
};

} // namespace jurnith
