// The columns a table of an opened database has.
#include "TableLayout.h"

#include "SqlStatement.h"

#include <set>
#include <string>

namespace jurnith {

// Collects the table's column names into a set, then looks each wanted name up in it. A table that
// does not exist yields no rows, so the first wanted column already fails; a failed query is false
// as well.
bool tableHasColumns(sqlite3 *db, std::string_view table,
                     std::initializer_list<std::string_view> columns)
{
    SqlStatement statement;
    if (!statement.prepare(db, "SELECT name FROM pragma_table_info(?1);")
        || !statement.bindText(1, table))
        return false;
    std::set<std::string, std::less<>> present;
    while (statement.step())
        present.emplace(statement.columnText(0));
    if (statement.hasFailed())
        return false;
    for (std::string_view column : columns) {
        if (!present.contains(column))
            return false;
    }
    return true;
}

} // namespace jurnith
