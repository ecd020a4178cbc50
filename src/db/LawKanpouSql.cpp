// LawKanpouSql: statements over t_kanpou, t_hore_type and t_config of hore_kanpou.db.
#include "LawKanpouSql.h"

#include "SearchTermBuilder.h"

namespace jurnith {

// Searches the gazette records by word, fetches the HTML of one record, and reads the list of
// kinds and the covered period. A search or a text goes through its own slot in three stages: make
// prepares and binds, proc copies out one row per call, clear finalizes. Each stage takes the lock
// only for itself, so a thread that must keep others out of its whole sequence holds guard()
// around it. A false from proc means either the end of the rows or an error, and hasFailed tells
// them apart.
LawKanpouSql::LawKanpouSql()
    : lookup_(ResultBufferSize)
{
}

LawKanpouSql::~LawKanpouSql()
{
    terminateSQL();
}

bool LawKanpouSql::initSQL(const std::string &path)
{
    return query_.open(path, SqlConnection::Mode::ReadOnly);
}

void LawKanpouSql::terminateSQL()
{
    // Under the lock no step of another thread is inside the connection while it closes; the
    // lookup is emptied while the connection is still open.
    const QueryGuard lock(query_.mutex());
    lookup_.clear();
    query_.close();
}

bool LawKanpouSql::isOpen() const
{
    // Without the lock: a worker's running sequence must not hold up the question.
    return query_.connection().isOpen();
}

bool LawKanpouSql::makeKanpou(std::string_view word, int kind)
{
    const QueryGuard lock(query_.mutex());
    SqlStatement &statement = query_.slot(SlotKanpou);
    const char *sql = kind != 0
        ? "SELECT f_rec_id, f_name, f_name_sub, f_pub_date FROM t_kanpou WHERE f_text_plane "
          "LIKE ? AND f_hore_type = ?;"
        : "SELECT f_rec_id, f_name, f_name_sub, f_pub_date FROM t_kanpou WHERE f_text_plane "
          "LIKE ?;";
    // Finalized before the word is checked, so a refused word cannot leave the rows of the
    // previous search for procKanpou to hand out.
    statement.finalize();
    // The pattern must fit the result buffer, as every word pattern fits its object's buffer.
    const std::optional<std::string> pattern
        = SearchTermBuilder::containsPattern(word, ResultBufferSize);
    if (!pattern || !statement.prepare(query_.handle(), sql))
        return false;
    // The second parameter exists only in the filtered text: kind 0 binds the pattern alone, kind
    // 3 binds the pattern and then 3.
    if (!statement.bindText(1, *pattern) || (kind != 0 && !statement.bindInt(2, kind))) {
        statement.finalize();
        return false;
    }
    return true;
}

bool LawKanpouSql::procKanpou(KanpouRecord &record)
{
    const QueryGuard lock(query_.mutex());
    SqlStatement &statement = query_.slot(SlotKanpou);
    if (!statement.step())
        return false;
    record.recId = statement.columnInt64(0);
    record.title.assign(statement.columnText(1));
    record.subTitle.assign(statement.columnText(2));
    record.pubDate.assign(statement.columnText(3));
    return true;
}

void LawKanpouSql::clearKanpou()
{
    const QueryGuard lock(query_.mutex());
    query_.slot(SlotKanpou).finalize();
}

bool LawKanpouSql::makeText(std::int64_t recId)
{
    const QueryGuard lock(query_.mutex());
    SqlStatement &statement = query_.slot(SlotText);
    if (!statement.prepare(query_.handle(), "SELECT f_text FROM t_kanpou WHERE f_rec_id = ?;"))
        return false;
    if (!statement.bindInt64(1, recId)) {
        statement.finalize();
        return false;
    }
    return true;
}

bool LawKanpouSql::procText(std::string &html)
{
    const QueryGuard lock(query_.mutex());
    SqlStatement &statement = query_.slot(SlotText);
    if (!statement.step())
        return false;
    html.assign(statement.columnText(0));
    return true;
}

void LawKanpouSql::clearText()
{
    const QueryGuard lock(query_.mutex());
    query_.slot(SlotText).finalize();
}

bool LawKanpouSql::horeType(KanpouKind &kind)
{
    const QueryGuard lock(query_.mutex());
    // With three kinds, calls one to three answer true, the fourth answers false and drops the
    // flag, and the fifth reads the table again. An empty table answers false at once.
    if (!kindsRead_) {
        kinds_.clear();
        nextKind_ = 0;
        SqlStatement &statement = query_.slot(SlotHoreType);
        // After a failed read the statement is still prepared, only rewound, and is used again
        // here.
        if (!statement.isPrepared()
            && !statement.prepare(query_.handle(),
                                  "SELECT f_hore_type_id, f_hore_type_name FROM t_hore_type ORDER "
                                  "BY f_hore_type_id;"))
            return false;
        while (statement.step())
            kinds_.push_back({ statement.columnInt64(0), std::string(statement.columnText(1)) });
        // The loop also ends on an error, and a partly read list must not pass for the whole
        // table.
        if (statement.hasFailed()) {
            // The outcome stays in the slot for hasFailed; the next call reads afresh.
            statement.rewind();
            kinds_.clear();
            return false;
        }
        statement.finalize();
        kindsRead_ = true;
    }
    if (nextKind_ >= kinds_.size()) {
        kindsRead_ = false;
        return false;
    }
    kind = kinds_[nextKind_++];
    return true;
}

std::optional<std::string> LawKanpouSql::horePeriodDate()
{
    const QueryGuard lock(query_.mutex());
    if (!lookup_.find(query_.handle(), "SELECT f_hore_period FROM t_config;"))
        return std::nullopt;
    return lookup_.value();
}

bool LawKanpouSql::hasFailed(Slot which) const
{
    const QueryGuard lock(query_.mutex());
    return query_.slot(which).hasFailed();
}

} // namespace jurnith
