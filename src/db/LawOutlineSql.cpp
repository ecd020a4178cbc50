// LawOutlineSql: statements over t_aramashi.
#include "LawOutlineSql.h"

namespace jurnith {

LawOutlineSql::~LawOutlineSql()
{
    terminateSQL();
}

bool LawOutlineSql::initSQL(const std::string &path)
{
    const QueryGuard lock(mutex_);
    return connection_.open(path, SqlConnection::Mode::ReadOnly);
}

void LawOutlineSql::terminateSQL()
{
    const QueryGuard lock(mutex_);
    for (SqlStatement &statement : slots_)
        statement.finalize();
    connection_.close();
}

bool LawOutlineSql::isOpen() const
{
    const QueryGuard lock(mutex_);
    return connection_.isOpen();
}

bool LawOutlineSql::makeOutline(std::int64_t horeId)
{
    const QueryGuard lock(mutex_);
    SqlStatement &statement = slots_[SlotOutline];
    if (!statement.prepare(connection_.handle(),
                           "SELECT f_pub_date, f_rec_id FROM t_aramashi WHERE f_hore_id = ? ORDER "
                           "BY f_rec_id DESC;"))
        return false;
    if (!statement.bindInt64(1, horeId)) {
        statement.finalize();
        return false;
    }
    return true;
}

bool LawOutlineSql::procOutline(OutlineEntry &entry)
{
    const QueryGuard lock(mutex_);
    SqlStatement &statement = slots_[SlotOutline];
    if (!statement.step())
        return false;
    entry.pubDate.assign(statement.columnText(0));
    entry.recId = statement.columnInt64(1);
    return true;
}

void LawOutlineSql::clearOutline()
{
    const QueryGuard lock(mutex_);
    slots_[SlotOutline].finalize();
}

bool LawOutlineSql::makeGetText(std::int64_t recId)
{
    const QueryGuard lock(mutex_);
    SqlStatement &statement = slots_[SlotGetText];
    if (!statement.prepare(connection_.handle(),
                           "SELECT f_text FROM t_aramashi WHERE f_rec_id = ?;"))
        return false;
    if (!statement.bindInt64(1, recId)) {
        statement.finalize();
        return false;
    }
    return true;
}

bool LawOutlineSql::procGetText(std::string &html)
{
    const QueryGuard lock(mutex_);
    SqlStatement &statement = slots_[SlotGetText];
    if (!statement.step())
        return false;
    html.assign(statement.columnText(0));
    return true;
}

void LawOutlineSql::clearGetText()
{
    const QueryGuard lock(mutex_);
    slots_[SlotGetText].finalize();
}

bool LawOutlineSql::hasFailed(Slot which) const
{
    const QueryGuard lock(mutex_);
    return slots_[which].hasFailed();
}

} // namespace jurnith
