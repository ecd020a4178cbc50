// Copies of whole t_hore rows from another database file, shared by the law-record classes.
#pragma once

#include <cstdint>
#include <string>

namespace jurnith {

class SqlConnection;

class LawRecordTransfer
{
public:
    // Replaces the law's rows of t_hore by those of the file at path (attached as foo), in one
    // transaction: true only when at least one row was written; otherwise nothing changes.
    static bool copyItem(const SqlConnection &connection, const std::string &path,
                         std::int64_t horeId);
};

} // namespace jurnith
