// LawRemoveSql: maintenance of the law rows of a law database (removal and rebuilding of t_hore).
#pragma once

#include "QueryGuard.h"
#include "SqlConnection.h"
#include "SqlLookup.h"

#include <cstdint>
#include <string>

namespace jurnith {

class LawRemoveSql
{
public:
    LawRemoveSql();
    virtual ~LawRemoveSql();
    LawRemoveSql(const LawRemoveSql &) = delete;
    LawRemoveSql &operator=(const LawRemoveSql &) = delete;

    // Opens the file read-write; never creates it. An open object keeps its connection.
    bool initSQL(const std::string &path);
    void terminateSQL();
    bool isOpen() const { return connection_.isOpen(); }

    bool removeItem(std::int64_t horeId);
    // Replaces the law's rows by those of the file at path; true only when a row was written.
    bool copyItem(const std::string &path, std::int64_t horeId);
    // Rebuilds t_hore from the file at path for the laws t_hore holds (through t_hore_work): a law
    // the file has is taken from it (and removed there), any other keeps its row. One
    // transaction over both files: on any failure both stay as they were and the answer is false.
    bool regenerateItem(const std::string &path);

private:
    SqlConnection connection_;
    QueryMutex mutex_;
    SqlLookup lookup_;
};

} // namespace jurnith
