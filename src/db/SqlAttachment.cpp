// A second database file attached to a connection for the length of one operation.
#include "SqlAttachment.h"

#include "SqlConnection.h"

namespace jurnith {

SqlAttachment::SqlAttachment(const SqlConnection &connection, const std::string &path,
                             std::string_view schema)
    : connection_(connection)
    , schema_(schema)
{
    if (path.empty() || !connection_.isOpen())
        return;
    const SqlValue values[] = { path };
    attached_ = connection_.run("ATTACH ? AS " + schema_ + ";", values);
}

SqlAttachment::~SqlAttachment()
{
    if (attached_)
        connection_.exec("DETACH " + schema_ + ";");
}

} // namespace jurnith
