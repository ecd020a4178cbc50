// A law database whose revision table is damaged part way: its first rows read, a later page
// of it is garbage, so a statement over it fails after giving rows.
#pragma once

#include <sqlite3.h>

#include <cstdint>
#include <fstream>
#include <string>

namespace jurnith::test {

// Writes the revision parts of one law at path, one part a page, and overwrites the last page
// with garbage. Answers whether the file was made.
inline bool writeDamagedRevisions(const std::string &path, std::int64_t horeID,
                                  std::int64_t revisionID, int parts = 3)
{
    sqlite3 *db = nullptr;
    if (sqlite3_open(path.c_str(), &db) != SQLITE_OK) {
        sqlite3_close(db);
        return false;
    }
    std::string sql = "PRAGMA page_size = 4096;"
                      "CREATE TABLE t_miseko_rev (f_hore_id INTEGER, f_revision_id INTEGER,"
                      " f_text TEXT, f_text_count INTEGER);";
    for (int part = 1; part <= parts; ++part)
        sql += "INSERT INTO t_miseko_rev VALUES (" + std::to_string(horeID) + ", "
            + std::to_string(revisionID) + ", '<p>part " + std::to_string(part) + "</p>' || "
            + "printf('%03000d', 0), 3000);";
    const bool written = sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr) == SQLITE_OK;
    sqlite3_close(db);
    if (!written)
        return false;
    std::fstream file(path, std::ios::in | std::ios::out | std::ios::binary);
    file.seekp(0, std::ios::end);
    const std::streamoff size = file.tellp();
    if (size < 3 * 4096)
        return false;
    file.seekp(size - 4096);
    const std::string garbage(4096, '\xff');
    file.write(garbage.data(), std::streamsize(garbage.size()));
    return bool(file);
}

} // namespace jurnith::test
