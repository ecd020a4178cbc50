// The columns a table of an opened database has, to tell one file layout from another.
#pragma once

#include <initializer_list>
#include <string_view>

struct sqlite3;

namespace jurnith {

// True when the table exists and has every one of the columns (names compared exactly).
bool tableHasColumns(sqlite3 *db, std::string_view table,
                     std::initializer_list<std::string_view> columns);

} // namespace jurnith
