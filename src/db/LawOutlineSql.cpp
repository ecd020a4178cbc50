// LawOutlineSql: statements over t_aramashi.
#include "LawOutlineSql.h"

namespace jurnith {

// Lists the amendment summaries of one law and fetches the HTML of a single summary. A caller runs
// makeOutline, then procOutline until it answers false, then clearOutline; the recId of an entry
// is what makeGetText takes for the same three stages in the other slot. Having two slots, a text
// can be read while the list is still being walked. The lock is released between calls, so guard()
// is needed to keep a sequence whole.
LawOutlineSql::~LawOutlineSql()
{
    terminateSQL();
}

bool LawOutlineSql::initSQL(const std::string &path)
{
    return query_.open(path, SqlConnection::Mode::ReadOnly);
}

void LawOutlineSql::terminateSQL()
{
    const QueryGuard lock(query_.mutex());
    // Closing under the lock waits for a step running on another thread.
    query_.close();
}

bool LawOutlineSql::isOpen() const
{
    // Without the lock: a worker's running sequence must not hold up the question.
    return query_.connection().isOpen();
}

bool LawOutlineSql::makeOutline(std::int64_t horeId)
{
    const QueryGuard lock(query_.mutex());
    SqlStatement &statement = query_.slot(SlotOutline);
    if (!statement.prepare(query_.handle(),
                           "SELECT f_pub_date, f_rec_id FROM t_aramashi WHERE f_hore_id = ? ORDER "
                           "BY f_rec_id DESC;"))
        return false;
    // A parameter left unbound counts as NULL and matches no row, so a failed bind would look like
    // a law without summaries; the statement is dropped and false returned instead.
    if (!statement.bindInt64(1, horeId)) {
        statement.finalize();
        return false;
    }
    return true;
}

bool LawOutlineSql::procOutline(OutlineEntry &entry)
{
    const QueryGuard lock(query_.mutex());
    SqlStatement &statement = query_.slot(SlotOutline);
    // On false the entry is left untouched; hasFailed(SlotOutline) then separates an error from
    // the end of the list.
    if (!statement.step())
        return false;
    entry.pubDate.assign(statement.columnText(0));
    entry.recId = statement.columnInt64(1);
    return true;
}

void LawOutlineSql::clearOutline()
{
    const QueryGuard lock(query_.mutex());
    query_.slot(SlotOutline).finalize();
}

bool LawOutlineSql::makeGetText(std::int64_t recId)
{
    const QueryGuard lock(query_.mutex());
    SqlStatement &statement = query_.slot(SlotGetText);
    if (!statement.prepare(query_.handle(), "SELECT f_text FROM t_aramashi WHERE f_rec_id = ?;"))
        return false;
    if (!statement.bindInt64(1, recId)) {
        statement.finalize();
        return false;
    }
    return true;
}

bool LawOutlineSql::procGetText(std::string &html)
{
    const QueryGuard lock(query_.mutex());
    SqlStatement &statement = query_.slot(SlotGetText);
    // An unknown id gives false at the first step, without an error, and html keeps its old
    // content.
    if (!statement.step())
        return false;
    html.assign(statement.columnText(0));
    return true;
}

void LawOutlineSql::clearGetText()
{
    const QueryGuard lock(query_.mutex());
    query_.slot(SlotGetText).finalize();
}

bool LawOutlineSql::hasFailed(Slot which) const
{
    const QueryGuard lock(query_.mutex());
    return query_.slot(which).hasFailed();
}

} // namespace jurnith
