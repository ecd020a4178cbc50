// LawSqlRenovate: the keyword search in provision headings, captions and whole law texts.
#pragma once

#include "LawTypes.h"
#include "QueryConnection.h"
#include "SqlStatement.h"

#include <array>
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace jurnith {

// One provision (or, grouped by law, one law) found by a keyword search.
struct KeywordHit
{
    std::int64_t horeId = 0;
    std::int64_t recId = 0;
    int recType = 0;
    std::string titleNo;
    std::string titleSub;
    std::string anchor;
};

// The law information of a hit, as the result table shows it.
struct KeywordHoreInfo
{
    std::string name; // f_name and f_name_sub joined, cut at 1023 bytes
    std::array<std::string, 7> abbr; // f_abbr1 ... f_abbr7
    int pubInst1 = 0;
    int pubInst2 = 0;
    int pubNo = 0;
    int categoryId = 0;
    std::uint32_t horeType = 0; // HORE_TYPE bit
    std::string pubDesc;
    std::string pubDate;
    std::string lastDate;
    std::int64_t kanaOrder = 0;
};

class LawSqlRenovate
{
public:
    static constexpr std::size_t SqlBufferSize = 32768;
    static constexpr std::size_t WorkBufferSize = 1024;
    // A search over all laws is cut into this many row-id slices.
    static constexpr std::size_t SliceCount = 10;

    enum Slot : std::size_t {
        SlotHoreInfo,
        SlotMokujiHoreunit,
        SlotJyobunEither,
        SlotZenjyoEither,
        SlotCount
    };

    LawSqlRenovate() = default;
    virtual ~LawSqlRenovate();
    LawSqlRenovate(const LawSqlRenovate &) = delete;
    LawSqlRenovate &operator=(const LawSqlRenovate &) = delete;

    // Opens the file read-only; never creates it. An open object answers true and keeps its
    // connection.
    bool initSQL(const std::string &path);
    void terminateSQL();
    // Stops the statement sequence named by target (the sequence() of the guard its thread
    // holds) when it still runs; an interrupt for a sequence that has ended reaches nothing.
    // Safe from any thread; true when the interrupt was sent.
    bool interruptSQL(QuerySequence target) const { return query_.interrupt(target); }
    bool isOpen() const;
    // The file of the open connection, empty while closed (for a worker to open its own).
    const std::string &filePath() const { return query_.connection().path(); }
    // Every statement stops as an interrupt stops it once the flag is cleared (see
    // SqlConnection::stopWhenCleared): for a worker's own connection and its cancel flag.
    void stopWhenCleared(const std::atomic<bool> *keepRunning)
    {
        query_.connection().stopWhenCleared(keepRunning);
    }

    [[nodiscard]] QueryGuard guard() { return query_.guard(); }

    static int christianEraFromJapaneseEra(int era, int year)
    {
        return jurnith::christianEraFromJapaneseEra(era, year);
    }

    // ---- law information (horejo_base.db) ----
    // Prepared once; every procHoreInfo rebinds it.
    bool makeHoreInfo();
    // False when the law is not in t_hore.
    bool procHoreInfo(std::int64_t horeId, KeywordHoreInfo &info);
    void clearHoreInfo();

    // ---- heading search (t_horejo, provision rows only, one row per law) ----
    // Only the first word is searched. With a law id the categories and row-id bounds are not
    // used; without one the search covers rowidFrom <= rowid < rowidTo.
    bool makeMokujiHoreunit(std::span<const std::string> words, std::int64_t horeId,
                            std::span<const std::int32_t> categories, std::uint32_t typeMask,
                            const LAW_DATE &pubFrom, const LAW_DATE &pubTo,
                            const LAW_DATE &lastFrom, const LAW_DATE &lastTo,
                            std::int64_t rowidFrom, std::int64_t rowidTo);
    bool procMokujiHoreunit(KeywordHit &hit);
    void clearMokujiHoreunit();

    // ---- caption search (t_horejomi) ----
    bool makeJyobunEither(std::span<const std::string> words, std::int64_t horeId,
                          std::span<const std::int32_t> categories, std::uint32_t typeMask,
                          const LAW_DATE &pubFrom, const LAW_DATE &pubTo, const LAW_DATE &lastFrom,
                          const LAW_DATE &lastTo, bool groupByLaw);
    bool procJyobunEither(KeywordHit &hit);
    void clearJyobunEither();

    // ---- whole-text search (grouped: t_hore of hore_search_a.db; else t_horejo) ----
    bool makeZenjyoEither(std::span<const std::string> words, std::int64_t horeId,
                          std::span<const std::int32_t> categories, std::uint32_t typeMask,
                          const LAW_DATE &pubFrom, const LAW_DATE &pubTo, const LAW_DATE &lastFrom,
                          const LAW_DATE &lastTo, bool groupByLaw, std::int64_t rowidFrom,
                          std::int64_t rowidTo);
    // Grouped, a hit carries the law id alone: record id 0, record type 0 and empty texts.
    bool procZenjyoEither(KeywordHit &hit);
    void clearZenjyoEither();

    // ---- slicing ----
    // The largest rowid of t_horejo, 0 when the table is empty or cannot be read.
    std::int64_t maxRowidFromTHorejo();
    // The same for t_hore, the table the grouped whole-text search reads.
    std::int64_t maxRowidFromTHore();
    // The eleven bounds b0 ... b10 of the slices over rowids 1 to maxRowid: 1, q, 2q, ... 9q,
    // maxRowid + 1 with q = maxRowid / 10; slice k is b(k) <= rowid < b(k + 1).
    static std::array<std::int64_t, SliceCount + 1> sliceBounds(std::int64_t maxRowid);

    // The last step's outcome of a slot: a proc that answered false after an error or an
    // interrupt is told apart from the end of the rows.
    bool hasFailed(Slot which) const;

private:
    std::int64_t maxRowid(std::string_view sql);
    bool readHit(SqlStatement &statement, KeywordHit &hit);

    QueryConnection<SlotCount> query_;
    std::string workBuffer_;
    bool zenjyoGrouped_ = false;
};

} // namespace jurnith
