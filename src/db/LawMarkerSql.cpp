// LawMarkerSql: the statements over the older marker table.
#include "LawMarkerSql.h"

#include "TableLayout.h"

namespace jurnith {

namespace {

SqlValue textValue(std::string_view value)
{
    return std::string(value);
}

SqlValue intValue(std::int64_t value)
{
    return value;
}

} // namespace

LawMarkerSql::LawMarkerSql()
    : lookup_(64, SqlLookup::Rows::First, SqlLookup::Columns::FirstOnly)
{
}

LawMarkerSql::~LawMarkerSql()
{
    terminateSQL();
}

bool LawMarkerSql::initSQL(const std::string &path)
{
    const QueryGuard lock(mutex_);
    if (connection_.isOpen())
        return true;
    if (!connection_.open(path, SqlConnection::Mode::ReadWrite))
        return false;
    if (!tableHasColumns(connection_.handle(), "t_marker",
                         { "f_order", "f_sequence_no", "f_hore_id", "f_rec_id", "f_name_full",
                           "f_title_no", "f_title_sub", "f_anchor", "f_text", "f_marker_text",
                           "f_time", "f_marker_no" })) {
        connection_.close();
        return false;
    }
    return true;
}

void LawMarkerSql::terminateSQL()
{
    const QueryGuard lock(mutex_);
    for (SqlStatement &statement : slots_)
        statement.finalize();
    lookup_.clear();
    listColour_ = AllColours;
    connection_.close();
}

bool LawMarkerSql::isOpen() const
{
    return connection_.isOpen();
}

bool LawMarkerSql::run(std::string_view sql, std::span<const SqlValue> values)
{
    return connection_.isOpen() && connection_.run(sql, values);
}

int LawMarkerSql::count(int markerNo)
{
    if (markerNo == AllColours)
        return lookup_.find(connection_.handle(), "SELECT COUNT (*) FROM t_marker;")
            ? lookup_.valueInt()
            : 0;
    const SqlValue values[] = { intValue(markerNo) };
    return lookup_.find(connection_.handle(),
                        "SELECT COUNT (*) FROM t_marker WHERE f_marker_no = ?1;", values)
        ? lookup_.valueInt()
        : 0;
}

bool LawMarkerSql::sequenceAtIndex(int index, std::int64_t &sequenceNo)
{
    if (index < 0)
        return false;
    const SqlValue values[] = { intValue(std::int64_t { index } + 1) };
    if (!lookup_.find(connection_.handle(),
                      "SELECT f_sequence_no FROM t_marker WHERE f_order = ?1;", values))
        return false;
    sequenceNo = lookup_.valueInt64();
    return sequenceNo > 0;
}

bool LawMarkerSql::insertItem(std::int64_t horeId, std::int64_t recId, std::string_view nameFull,
                              std::string_view titleNo, std::string_view titleSub,
                              std::string_view anchor, std::string_view provisionText,
                              std::string_view markerText, std::string_view time, int markerNo)
{
    const QueryGuard lock(mutex_);
    slots_[SlotList].finalize();
    SqlTransaction transaction(connection_);
    if (!transaction.isActive() || !run("UPDATE t_marker SET f_order = f_order + 1;"))
        return false;
    const SqlValue values[]
        = { intValue(horeId),    intValue(recId),   textValue(nameFull),      textValue(titleNo),
            textValue(titleSub), textValue(anchor), textValue(provisionText), textValue(markerText),
            textValue(time),     intValue(markerNo) };
    return run("INSERT INTO t_marker ( f_order, f_hore_id, f_rec_id, f_name_full,"
               " f_title_no, f_title_sub, f_anchor, f_text, f_marker_text, f_time, f_marker_no )"
               " VALUES ( COALESCE( ( SELECT MIN( f_order ) FROM t_marker ) - 1, 1 ),"
               " ?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8, ?9, ?10 );",
               values)
        && transaction.commit();
}

int LawMarkerSql::number(int markerNo)
{
    const QueryGuard lock(mutex_);
    slots_[SlotList].finalize();
    return count(markerNo);
}

bool LawMarkerSql::updateItem(std::int64_t horeId, std::int64_t recId,
                              std::string_view provisionText)
{
    const QueryGuard lock(mutex_);
    const SqlValue values[] = { intValue(horeId), intValue(recId), textValue(provisionText) };
    return run("UPDATE t_marker SET f_text = ?3 WHERE f_hore_id == ?1 AND f_rec_id == ?2;", values)
        && connection_.changes() > 0;
}

bool LawMarkerSql::updateItemSequenceNo(std::int64_t sequenceNo, int markerNo)
{
    const QueryGuard lock(mutex_);
    const SqlValue values[] = { intValue(markerNo), intValue(sequenceNo) };
    return run("UPDATE t_marker SET f_marker_no = ?1 WHERE f_sequence_no == ?2;", values)
        && connection_.changes() > 0;
}

bool LawMarkerSql::localItemAtSequence(int index, std::int64_t &sequenceNo)
{
    const QueryGuard lock(mutex_);
    return sequenceAtIndex(index, sequenceNo);
}

bool LawMarkerSql::deleteItem(int index)
{
    const QueryGuard lock(mutex_);
    SqlTransaction transaction(connection_);
    std::int64_t sequenceNo = 0;
    // The row's key is read before the orders shift, so the row deleted is the one asked for.
    if (!transaction.isActive() || !sequenceAtIndex(index, sequenceNo))
        return false;
    const SqlValue behind[] = { intValue(std::int64_t { index } + 2) };
    const SqlValue key[] = { intValue(sequenceNo) };
    return run("UPDATE t_marker SET f_order = f_order - 1 WHERE f_order >= ?1;", behind)
        && run("DELETE FROM t_marker WHERE f_sequence_no = ?1;", key) && connection_.changes() > 0
        && transaction.commit();
}

bool LawMarkerSql::deleteAll()
{
    const QueryGuard lock(mutex_);
    slots_[SlotList].finalize();
    return run("DELETE FROM t_marker;");
}

bool LawMarkerSql::moveItemAtSequence(int from, int to)
{
    const QueryGuard lock(mutex_);
    SqlTransaction transaction(connection_);
    if (!transaction.isActive())
        return false;
    const int rows = count(AllColours);
    if (from < 0 || to < 0 || from >= rows || to >= rows)
        return false;
    if (from == to)
        return true;
    std::int64_t sequenceNo = 0;
    if (!sequenceAtIndex(from, sequenceNo))
        return false;
    const std::int64_t fromOrder = std::int64_t { from } + 1;
    const std::int64_t toOrder = std::int64_t { to } + 1;
    const bool down = from < to;
    const SqlValue range[]
        = { intValue(down ? fromOrder : toOrder), intValue(down ? toOrder : fromOrder) };
    if (!run(
            down
                ? "UPDATE t_marker SET f_order = f_order - 1 WHERE f_order > ?1 AND f_order <= ?2;"
                : "UPDATE t_marker SET f_order = f_order + 1 WHERE f_order >= ?1 AND f_order < ?2;",
            range))
        return false;
    const SqlValue place[] = { intValue(toOrder), intValue(sequenceNo) };
    return run("UPDATE t_marker SET f_order = ?1 WHERE f_sequence_no = ?2;", place)
        && connection_.changes() == 1 && transaction.commit();
}

bool LawMarkerSql::itemAtSequence(int index, int markerNo, Item &item)
{
    const QueryGuard lock(mutex_);
    if (index < 0 || !connection_.isOpen())
        return false;
    SqlStatement &statement = slots_[SlotList];
    // A list prepared for another colour would answer rows of that colour.
    if (statement.isPrepared() && listColour_ != markerNo)
        statement.finalize();
    const bool filtered = markerNo != AllColours;
    if (statement.isPrepared()) {
        statement.reset();
    } else {
        const char *sql = filtered
            ? "SELECT f_sequence_no, f_hore_id, f_rec_id, f_name_full, f_title_no,"
              " f_title_sub, f_anchor, f_marker_text, f_time, f_marker_no FROM t_marker"
              " WHERE f_marker_no = ?1 ORDER BY f_order LIMIT 1 OFFSET ?2;"
            : "SELECT f_sequence_no, f_hore_id, f_rec_id, f_name_full, f_title_no,"
              " f_title_sub, f_anchor, f_marker_text, f_time, f_marker_no FROM t_marker"
              " ORDER BY f_order LIMIT 1 OFFSET ?1;";
        if (!statement.prepare(connection_.handle(), sql))
            return false;
        listColour_ = markerNo;
    }
    const bool bound = filtered ? statement.bindInt(1, markerNo) && statement.bindInt(2, index)
                                : statement.bindInt(1, index);
    if (!bound || !statement.step())
        return false;
    item.sequenceNo = statement.columnInt64(0);
    item.horeId = statement.columnInt64(1);
    item.recId = statement.columnInt64(2);
    item.nameFull.assign(statement.columnText(3));
    item.titleNo.assign(statement.columnText(4));
    item.titleSub.assign(statement.columnText(5));
    item.anchor.assign(statement.columnText(6));
    item.markerText.assign(statement.columnText(7));
    item.time.assign(statement.columnText(8));
    item.markerNo = statement.columnInt(9);
    statement.reset();
    return true;
}

void LawMarkerSql::resetItemAtSequence()
{
    const QueryGuard lock(mutex_);
    slots_[SlotList].finalize();
}

bool LawMarkerSql::narrowItemAtSequence(int index, std::int64_t &horeId, std::int64_t &recId,
                                        std::string &provisionText, std::string &time)
{
    const QueryGuard lock(mutex_);
    if (index < 0 || !connection_.isOpen())
        return false;
    SqlStatement &statement = slots_[SlotNarrowList];
    if (statement.isPrepared())
        statement.reset();
    else if (!statement.prepare(connection_.handle(),
                                "SELECT f_hore_id, f_rec_id, f_text, f_time FROM t_marker"
                                " ORDER BY f_order LIMIT 1 OFFSET ?1;"))
        return false;
    if (!statement.bindInt(1, index) || !statement.step())
        return false;
    horeId = statement.columnInt64(0);
    recId = statement.columnInt64(1);
    provisionText.assign(statement.columnText(2));
    time.assign(statement.columnText(3));
    statement.reset();
    return true;
}

void LawMarkerSql::resetNarrowItemAtSequence()
{
    const QueryGuard lock(mutex_);
    slots_[SlotNarrowList].finalize();
}

bool LawMarkerSql::findItem(std::int64_t horeId, std::int64_t recId, std::string &provisionText)
{
    const QueryGuard lock(mutex_);
    if (!connection_.isOpen())
        return false;
    SqlStatement &statement = slots_[SlotTextLookup];
    if (statement.isPrepared())
        statement.reset();
    else if (!statement.prepare(connection_.handle(),
                                "SELECT f_text FROM t_marker WHERE f_hore_id == ?1"
                                " AND f_rec_id == ?2;"))
        return false;
    if (!statement.bindInt64(1, horeId) || !statement.bindInt64(2, recId) || !statement.step())
        return false;
    provisionText.assign(statement.columnText(0));
    statement.reset();
    return true;
}

void LawMarkerSql::resetFindItem()
{
    const QueryGuard lock(mutex_);
    slots_[SlotTextLookup].finalize();
}

} // namespace jurnith
