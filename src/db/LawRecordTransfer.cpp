// Copies of whole t_hore rows from another database file.
#include "LawRecordTransfer.h"

#include "SqlAttachment.h"
#include "SqlConnection.h"

namespace jurnith {

bool LawRecordTransfer::copyItem(const SqlConnection &connection, const std::string &path,
                                 std::int64_t horeId)
{
    // The attachment outlives the transaction: a file cannot be detached inside one. Tables of
    // this file are named main., so a missing one never resolves into the attached file.
    const SqlAttachment foo(connection, path, "foo");
    if (!foo.isAttached())
        return false;
    SqlTransaction transaction(connection);
    if (!transaction.isActive())
        return false;
    const SqlValue id[] = { horeId };
    if (!connection.run("DELETE FROM main.t_hore WHERE f_hore_id = ?;", id))
        return false;
    // A file without the law would leave the law deleted: the transaction puts it back.
    if (!connection.run(
            "INSERT INTO main.t_hore SELECT * FROM foo.t_hore WHERE foo.t_hore.f_hore_id = ?;", id)
        || connection.changes() < 1)
        return false;
    return transaction.commit();
}

} // namespace jurnith
