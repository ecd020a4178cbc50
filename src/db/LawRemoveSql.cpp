// LawRemoveSql: maintenance of the law rows of a law database.
#include "LawRemoveSql.h"

#include "LawRecordTransfer.h"
#include "SqlAttachment.h"
#include "SqlStatement.h"

#include <vector>

namespace jurnith {

namespace {
// Its statements are short; only counts pass through the result.
constexpr std::size_t ResultBufferSize = 1024;
} // namespace

LawRemoveSql::LawRemoveSql()
    : lookup_(ResultBufferSize, SqlLookup::Rows::First, SqlLookup::Columns::FirstOnly)
{
}

LawRemoveSql::~LawRemoveSql()
{
    terminateSQL();
}

bool LawRemoveSql::initSQL(const std::string &path)
{
    const QueryGuard lock(mutex_);
    return connection_.open(path, SqlConnection::Mode::ReadWrite);
}

void LawRemoveSql::terminateSQL()
{
    const QueryGuard lock(mutex_);
    lookup_.clear();
    connection_.close();
}

bool LawRemoveSql::removeItem(std::int64_t horeId)
{
    const QueryGuard lock(mutex_);
    const SqlValue id[] = { horeId };
    return connection_.run("DELETE FROM t_hore WHERE f_hore_id == ?;", id);
}

bool LawRemoveSql::copyItem(const std::string &path, std::int64_t horeId)
{
    const QueryGuard lock(mutex_);
    return LawRecordTransfer::copyItem(connection_, path, horeId);
}

bool LawRemoveSql::regenerateItem(const std::string &path)
{
    const QueryGuard lock(mutex_);
    // Attached first, so a file that cannot be attached leaves t_hore untouched.
    const SqlAttachment foo(connection_, path, "foo");
    if (!foo.isAttached())
        return false;
    SqlTransaction transaction(connection_);
    if (!transaction.isActive())
        return false;
    // Tables of this file are named main.: an unqualified name missing here would resolve into
    // the attached file. A work table left filled would put its rows into t_hore twice.
    if (!connection_.run("DELETE FROM main.t_hore_work;")
        || !connection_.run("INSERT INTO main.t_hore_work SELECT * FROM main.t_hore;")
        || !connection_.run("DELETE FROM main.t_hore;"))
        return false;

    std::vector<std::int64_t> horeIds;
    {
        SqlStatement ids;
        if (!ids.prepare(connection_.handle(), "SELECT f_hore_id FROM main.t_hore_work;"))
            return false;
        while (ids.step())
            horeIds.push_back(ids.columnInt64(0));
        if (!ids.isDone())
            return false;
    }

    for (const std::int64_t horeId : horeIds) {
        const SqlValue id[] = { horeId };
        if (!connection_.run("INSERT INTO main.t_hore SELECT * FROM foo.t_hore"
                             " WHERE foo.t_hore.f_hore_id = ?;",
                             id)
            || !lookup_.find(connection_.handle(),
                             "SELECT COUNT(f_hore_id) FROM main.t_hore WHERE f_hore_id = ?;", id))
            return false;
        const bool taken = lookup_.valueInt() >= 1;
        const bool done = taken
            ? connection_.run("DELETE FROM foo.t_hore WHERE foo.t_hore.f_hore_id = ?;", id)
            : connection_.run("INSERT INTO main.t_hore SELECT * FROM main.t_hore_work"
                              " WHERE f_hore_id = ?;",
                              id);
        if (!done)
            return false;
    }
    if (!connection_.run("DELETE FROM main.t_hore_work;"))
        return false;
    return transaction.commit();
}

} // namespace jurnith
