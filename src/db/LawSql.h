// LawSql: the query object over hore_base.db, a per-law database or a my-category copy.
#pragma once

#include "LawTypes.h"
#include "QueryGuard.h"
#include "SqlConnection.h"
#include "SqlLookup.h"
#include "SqlStatement.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace jurnith {

class LawSql
{
public:
    static constexpr std::size_t SqlBufferSize = 32768;
    static constexpr std::size_t WorkBufferSize = 32768;
    static constexpr std::size_t LinkRestBufferSize = 1024;

    // The statement slots, in their fixed order.
    enum Slot : std::size_t {
        SlotHoreSearch,
        SlotMyCategorySearch,
        SlotTermSearchV2,
        SlotTermSearchV3,
        SlotTermSearchV4,
        SlotHoreNameSearch,
        SlotTitleNumberSearch,
        SlotTermSearch,
        SlotTitle,
        SlotNumberSearch,
        SlotCategorySearch,
        SlotCategoryTable,
        SlotCategoryTableIdName,
        SlotCategoryTableCount,
        SlotContentSearch,
        SlotMishikouSearch,
        SlotMishikouHore,
        SlotHaishiSearch,
        SlotHaishiHore,
        SlotRevisionSearch,
        SlotKanaSearch,
        SlotItem,
        SlotItemAtOrder,
        SlotHoreSearchHTML,
        SlotCount
    };

    LawSql();
    virtual ~LawSql();
    LawSql(const LawSql &) = delete;
    LawSql &operator=(const LawSql &) = delete;

    // Opens the file read-only, or read-write when asked; never creates it. An open object
    // answers true and keeps its connection.
    bool initSQL(const std::string &path, bool writable = false);
    // Finalizes every slot, then closes the connection. The object can be opened again.
    void terminateSQL();
    void interruptSQL();
    bool isOpen() const { return connection_.isOpen(); }

    // Held by whoever runs a statement sequence on this object (make, every proc, clear).
    [[nodiscard]] QueryGuard guard() { return QueryGuard(mutex_); }

    static int christianEraFromJapaneseEra(int era, int year)
    {
        return jurnith::christianEraFromJapaneseEra(era, year);
    }
    static std::int64_t atolli(std::string_view text) { return jurnith::atolli(text); }

    // ---- law search statements (title, my-category, term, number, classification, kana) ----

    // ---- provision and page statements ----

    // ---- lookups, categories and link analysis ----

    // ---- law-record copies and maintenance ----

protected:
    SqlStatement &slot(Slot which) { return slots_[which]; }
    sqlite3 *db() const { return connection_.handle(); }
    // Joins f_name and f_name_sub (NULL as empty) into the work buffer and hands it out.
    const std::string &joinName(std::string_view name, std::string_view nameSub);

    SqlConnection connection_;
    QueryMutex mutex_;
    std::string workBuffer_;
    std::string linkRest_;
    std::int64_t foundHoreId_ = 0;
    std::int64_t foundRevisionId_ = 0;
    SqlLookup lookup_;
    std::array<SqlStatement, SlotCount> slots_;
};

} // namespace jurnith
