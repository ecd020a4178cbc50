// LawDetailSql: statements over t_LINK_hore and t_page of a per-law database.
#include "LawDetailSql.h"

#include "SearchTermBuilder.h"

namespace jurnith {

// Reads a law's own database, opened read-only, in two walks: the related laws of t_LINK_hore and
// the t_page rows whose text contains a word. Each walk starts with makeLink or setQuery, goes on
// with procLink or procQuery until the answer is false, and ends with its clear method. They use
// separate slots, so one does not disturb the other. After a false answer, hasFailed tells an
// error from the end of the rows.
LawDetailSql::~LawDetailSql()
{
    terminateSQL();
}

bool LawDetailSql::initSQL(const std::string &path)
{
    return query_.open(path, SqlConnection::Mode::ReadOnly);
}

void LawDetailSql::terminateSQL()
{
    const QueryGuard lock(query_.mutex());
    query_.close();
}

bool LawDetailSql::isOpen() const
{
    // Without the lock: a worker's running sequence must not hold up the question.
    return query_.connection().isOpen();
}

bool LawDetailSql::makeLink()
{
    const QueryGuard lock(query_.mutex());
    return query_.slot(SlotLink).prepare(query_.handle(),
                                         "SELECT f_hore_id, f_name, f_pub_desc, f_strong_link FROM "
                                         "t_LINK_hore ORDER BY f_strong_link DESC, f_kana_order;");
}

bool LawDetailSql::procLink(RelatedLaw &law)
{
    const QueryGuard lock(query_.mutex());
    SqlStatement &statement = query_.slot(SlotLink);
    if (!statement.step())
        return false;
    law.horeId = statement.columnInt64(0);
    law.name.assign(statement.columnText(1));
    law.pubDesc.assign(statement.columnText(2));
    // Any value but 0 counts as strong, while the sort order uses the number itself, so a 2 would
    // come before a 1.
    law.strong = statement.columnInt64(3) != 0;
    return true;
}

void LawDetailSql::clearLink()
{
    const QueryGuard lock(query_.mutex());
    query_.slot(SlotLink).finalize();
}

bool LawDetailSql::setQuery(std::string_view word)
{
    const QueryGuard lock(query_.mutex());
    SqlStatement &statement = query_.slot(SlotQuery);
    // Dropped before the pattern is built, so that a word without a usable pattern does not leave
    // the hits of the previous word to procQuery.
    statement.finalize();
    std::optional<std::string> pattern
        = SearchTermBuilder::containsPattern(word, PatternBufferSize);
    if (!pattern)
        return false;
    // Kept in a member because the statement is stepped after this method has returned. It may
    // change only here, where no statement is bound to it.
    pattern_ = std::move(*pattern);
    if (!statement.prepare(query_.handle(),
                           "SELECT f_rec_id, f_rec_type, f_anchor, f_text_plane FROM t_page WHERE "
                           "f_text_plane LIKE ?;"))
        return false;
    if (!statement.bindText(1, pattern_)) {
        // An unbound LIKE operand is NULL and matches nothing, which would look like a search
        // without hits.
        statement.finalize();
        return false;
    }
    return true;
}

bool LawDetailSql::procQuery(PageTextHit &hit)
{
    const QueryGuard lock(query_.mutex());
    SqlStatement &statement = query_.slot(SlotQuery);
    if (!statement.step())
        return false;
    hit.recId = statement.columnInt64(0);
    hit.recType = statement.columnInt(1);
    hit.anchor.assign(statement.columnText(2));
    hit.textPlane.assign(statement.columnText(3));
    return true;
}

void LawDetailSql::clearQuery()
{
    const QueryGuard lock(query_.mutex());
    query_.slot(SlotQuery).finalize();
}

int LawDetailSql::countLink()
{
    const QueryGuard lock(query_.mutex());
    // A statement of its own, so counting does not move a link walk in progress. The answer 0
    // stands for an empty table as well as for a failed query.
    SqlStatement statement;
    if (!statement.prepare(query_.handle(), "SELECT COUNT(*) FROM t_LINK_hore;")
        || !statement.step())
        return 0;
    return statement.columnInt(0);
}

bool LawDetailSql::hasFailed(Slot which) const
{
    const QueryGuard lock(query_.mutex());
    return query_.slot(which).hasFailed();
}

} // namespace jurnith
