// A second database file attached to a connection for the length of one operation.
#include "SqlAttachment.h"

#include "SqlConnection.h"

#include <sqlite3.h>

namespace jurnith {

SqlAttachment::SqlAttachment(const SqlConnection &connection, const std::string &path,
                             std::string_view schema)
    : connection_(connection)
    , schema_(schema)
{
    if (path.empty() || !connection_.isOpen())
        return;
    // A statement left between its rows keeps the file locked, so the detach would fail and the
    // file would stay attached under the fixed name: refuse instead.
    for (sqlite3_stmt *statement = sqlite3_next_stmt(connection_.handle(), nullptr); statement;
         statement = sqlite3_next_stmt(connection_.handle(), statement)) {
        if (sqlite3_stmt_busy(statement))
            return;
    }
    const SqlValue values[] = { path };
    attached_ = connection_.run("ATTACH ? AS " + schema_ + ";", values);
}

SqlAttachment::~SqlAttachment()
{
    if (attached_)
        connection_.exec("DETACH " + schema_ + ";");
}

} // namespace jurnith
