// A second database file attached to a connection for the length of one operation.
#pragma once

#include <string>
#include <string_view>

namespace jurnith {

class SqlConnection;

// Attaches on construction (the file name is a bound parameter) and detaches on destruction, so
// the file is detached whatever the operation gave. A transaction over the attached file must end
// before the attachment does: SQLite refuses to detach a file inside a transaction.
class SqlAttachment
{
public:
    // schema is a fixed name of the caller's statements, never outside text. An empty path is
    // refused (SQLite would attach a private temporary database instead), and so is a connection
    // with a statement left between its rows (the file could not be detached afterwards).
    SqlAttachment(const SqlConnection &connection, const std::string &path,
                  std::string_view schema);
    ~SqlAttachment();
    SqlAttachment(const SqlAttachment &) = delete;
    SqlAttachment &operator=(const SqlAttachment &) = delete;

    bool isAttached() const { return attached_; }

private:
    const SqlConnection &connection_;
    std::string schema_;
    bool attached_ = false;
};

} // namespace jurnith
