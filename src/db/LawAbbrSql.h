// LawAbbrSql: the store of the abbreviation chosen per law (abbr.db in the user folder).
#pragma once

#include "QueryGuard.h"
#include "SqlConnection.h"
#include "SqlLookup.h"
#include "SqlStatement.h"

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace jurnith {

// The choice stored for one law.
struct AbbrChoice
{
    std::int64_t horeId = 0;
    int number = 0; // 0 for the full name, 1-7 for f_abbr1 ... f_abbr7
};

class LawAbbrSql
{
public:
    static constexpr std::string_view FileName = "abbr.db";
    static constexpr std::size_t ResultBufferSize = 1024;
    // The choice of a law that has none stored.
    static constexpr int DefaultChoice = 1;
    static constexpr int LastAbbreviation = 7;

    LawAbbrSql();
    virtual ~LawAbbrSql();
    LawAbbrSql(const LawAbbrSql &) = delete;
    LawAbbrSql &operator=(const LawAbbrSql &) = delete;

    // Makes the store file with its table when either is missing; an existing store is kept as
    // it is. On failure answers false and puts the reason into error when given.
    static bool ensureStore(const std::string &path, std::string *error = nullptr);

    // Opens an existing store read-write; never creates it. An open object keeps its connection.
    bool initSQL(const std::string &path);
    void terminateSQL();
    bool isOpen() const;

    [[nodiscard]] QueryGuard guard() { return QueryGuard(mutex_); }

    // The law's choice; DefaultChoice when it has none, the store is closed or cannot be read.
    int abbrSelect(std::int64_t horeId);
    // Stores the choice 0-7 of a law in place of any earlier one; false when nothing was stored.
    bool setSelectedAbbr(std::int64_t horeId, int number);
    // Counts the choices stored, so that names kept elsewhere know when to be made again.
    std::uint64_t choiceChanges() const { return choiceChanges_.load(); }

    // Every stored choice, in storage order.
    bool makeSeq();
    bool procSeq(AbbrChoice &choice);
    void clearSeq();

private:
    SqlConnection connection_;
    mutable QueryMutex mutex_;
    SqlStatement seq_;
    SqlLookup lookup_;
    std::atomic<std::uint64_t> choiceChanges_ { 0 };
};

} // namespace jurnith
