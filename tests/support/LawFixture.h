// A temporary law-data folder for tests: databases made from the schema and filled row by row.
#pragma once

#include "db/LawSchema.h"
#include "db/SqlValue.h"

#include <cstdint>
#include <filesystem>
#include <initializer_list>
#include <string>
#include <string_view>
#include <utility>

namespace jurnith {

class LawFixture
{
public:
    // Makes a fresh empty folder under the system's temporary folder; removed with the fixture.
    LawFixture();
    ~LawFixture();
    LawFixture(const LawFixture &) = delete;
    LawFixture &operator=(const LawFixture &) = delete;

    const std::filesystem::path &folder() const { return folder_; }
    // folder() / relative as a string.
    std::string path(std::string_view relative) const;

    // Creates a database of kind at folder()/relative (parent folders included); an empty
    // relative name takes the kind's own file name. Answers its path, or "" after a test failure.
    std::string createDatabase(LawSchema::Kind kind, std::string_view relative = {});
    // Creates the per-law database of a law id where the law-data folder keeps it:
    // folder()/<era letter><two-digit year>/<id>.db. Answers its path, or "" after a test failure.
    std::string createLawDatabase(std::int64_t horeId);
    // The per-law path of a law id under folder() (nothing is created).
    std::string lawDatabasePath(std::int64_t horeId) const;

    using Cell = std::pair<std::string_view, SqlValue>;
    // Inserts one row with the named columns bound; the other columns stay NULL.
    bool insert(const std::string &database, std::string_view table,
                std::initializer_list<Cell> cells);
    // Inserts one row binding values to the table's columns in order (fewer values leave the
    // last columns NULL).
    bool insertRow(const std::string &database, std::string_view table, const SqlValues &values);
    // Runs any statement with bound values on a database of the fixture.
    bool run(const std::string &database, std::string_view sql, const SqlValues &values = {});

private:
    std::filesystem::path folder_;
};

} // namespace jurnith
