// LawMarkerSql: the statements over the older marker table.
#include "LawMarkerSql.h"

#include "TableLayout.h"

namespace jurnith {

namespace {

// Keeps an ordered list of markers in t_marker: rows are added on top, counted, recoloured, moved,
// deleted and read by position. Inserting, counting, moving and deleting go through list_, which
// shares the connection and the lookup, while the reads by position or record keep prepared
// statements in three slots. Those statements stay cached between calls until the matching reset
// method, or a call that changes or counts the list, finalizes them. Positions count from 0 in
// f_order, whereas f_sequence_no names a row wherever it stands. initSQL must succeed before the
// rest is of use.
SqlValue textValue(std::string_view value)
{
    return std::string(value);
}

SqlValue intValue(std::int64_t value)
{
    return value;
}

} // namespace

// list_ is built from query_ and lookup_, so both must stay declared before it in the class:
// members are initialized in declaration order, whatever the order written here.
LawMarkerSql::LawMarkerSql()
    : lookup_(64, SqlLookup::Rows::First, SqlLookup::Columns::FirstOnly)
    , list_("t_marker", "f_marker_no", query_.connection(), lookup_)
{
}

LawMarkerSql::~LawMarkerSql()
{
    terminateSQL();
}

bool LawMarkerSql::initSQL(const std::string &path)
{
    const QueryGuard lock(query_.mutex());
    // An open object answers true without looking at the path; to change files, call terminateSQL
    // first.
    if (query_.connection().isOpen())
        return true;
    if (!query_.open(path, SqlConnection::Mode::ReadWrite))
        return false;
    if (!tableHasColumns(query_.handle(), "t_marker",
                         { "f_order", "f_sequence_no", "f_hore_id", "f_rec_id", "f_name_full",
                           "f_title_no", "f_title_sub", "f_anchor", "f_text", "f_marker_text",
                           "f_time", "f_marker_no" })) {
        // Without the close the object would stay open on a refused file, and the next initSQL
        // would answer true at the early return above.
        query_.close();
        return false;
    }
    return true;
}

void LawMarkerSql::terminateSQL()
{
    const QueryGuard lock(query_.mutex());
    lookup_.clear();
    // Goes back to its initial value together with the cached list statement it describes.
    listColour_ = AllColours;
    query_.close();
}

bool LawMarkerSql::isOpen() const
{
    return query_.connection().isOpen();
}

bool LawMarkerSql::insertItem(std::int64_t horeId, std::int64_t recId, std::string_view nameFull,
                              std::string_view titleNo, std::string_view titleSub,
                              std::string_view anchor, std::string_view provisionText,
                              std::string_view markerText, std::string_view time, int markerNo)
{
    const QueryGuard lock(query_.mutex());
    query_.slot(SlotList).finalize();
    // The order must follow ?1 to ?10 in the statement below. f_order is computed there and
    // f_sequence_no is left to the table, so neither has a value here.
    const SqlValue values[]
        = { intValue(horeId),    intValue(recId),   textValue(nameFull),      textValue(titleNo),
            textValue(titleSub), textValue(anchor), textValue(provisionText), textValue(markerText),
            textValue(time),     intValue(markerNo) };
    // The new row gets the smallest f_order less one: with orders 1, 2 and 5 it gets 0, and the
    // next one -1. In an empty table MIN is NULL, so COALESCE gives 1. No other row has to be
    // renumbered.
    return list_.insertOnTop(
        "INSERT INTO t_marker ( f_order, f_hore_id, f_rec_id, f_name_full,"
        " f_title_no, f_title_sub, f_anchor, f_text, f_marker_text, f_time, f_marker_no )"
        " VALUES ( COALESCE( ( SELECT MIN( f_order ) FROM t_marker ) - 1, 1 ),"
        " ?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8, ?9, ?10 );",
        values);
}

int LawMarkerSql::number(int markerNo)
{
    const QueryGuard lock(query_.mutex());
    query_.slot(SlotList).finalize();
    return markerNo == AllColours ? list_.count() : list_.count(markerNo);
}

bool LawMarkerSql::updateItem(std::int64_t horeId, std::int64_t recId,
                              std::string_view provisionText)
{
    const QueryGuard lock(query_.mutex());
    const SqlValue values[] = { intValue(horeId), intValue(recId), textValue(provisionText) };
    // True needs a matched row as well as a run without error, so a record with no marker answers
    // false. The count is read under the same lock, before another call can change it.
    return list_.run("UPDATE t_marker SET f_text = ?3 WHERE f_hore_id == ?1 AND f_rec_id == ?2;",
                     values)
        && query_.connection().changes() > 0;
}

// Changes the colour of one row; the sequence number only selects the row and stays as it is.
bool LawMarkerSql::updateItemSequenceNo(std::int64_t sequenceNo, int markerNo)
{
    const QueryGuard lock(query_.mutex());
    const SqlValue values[] = { intValue(markerNo), intValue(sequenceNo) };
    return list_.run("UPDATE t_marker SET f_marker_no = ?1 WHERE f_sequence_no == ?2;", values)
        && query_.connection().changes() > 0;
}

bool LawMarkerSql::localItemAtSequence(int index, std::int64_t &sequenceNo)
{
    const QueryGuard lock(query_.mutex());
    // Turns a position, which shifts with inserts and moves, into the lasting number that
    // updateItemSequenceNo takes.
    return list_.sequenceAtIndex(index, sequenceNo);
}

bool LawMarkerSql::deleteItem(int index)
{
    // No colour goes with the index, so it is a position in the whole list. The first row of a
    // filtered list, index 0 there, may stand at 5 here.
    const QueryGuard lock(query_.mutex());
    return list_.removeAtIndex(index);
}

bool LawMarkerSql::deleteAll()
{
    const QueryGuard lock(query_.mutex());
    query_.slot(SlotList).finalize();
    return list_.removeAll();
}

bool LawMarkerSql::moveItemAtSequence(int from, int to)
{
    const QueryGuard lock(query_.mutex());
    return list_.move(from, to);
}

bool LawMarkerSql::itemAtSequence(int index, int markerNo, Item &item)
{
    const QueryGuard lock(query_.mutex());
    // SQLite treats a negative OFFSET as 0, so without this check index -1 would answer the first
    // row.
    if (index < 0 || !query_.connection().isOpen())
        return false;
    SqlStatement &statement = query_.slot(SlotList);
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
        if (!statement.prepare(query_.handle(), sql))
            return false;
        // Noted only once the prepare has succeeded, so the colour describes the statement that
        // the slot really holds.
        listColour_ = markerNo;
    }
    // The parameter numbers differ between the two texts: colour 3 with index 4 binds 3 and 4 and
    // reads the fifth row of that colour, while AllColours binds only the index, as ?1.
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
    // Ends the read but keeps the statement for the next position. It comes after the copies,
    // because column texts do not outlive a reset.
    statement.reset();
    return true;
}

void LawMarkerSql::resetItemAtSequence()
{
    const QueryGuard lock(query_.mutex());
    query_.slot(SlotList).finalize();
}

// Reads from the whole list, with no colour, and returns the provision text that Item lacks. Its
// own slot lets it alternate with itemAtSequence without either dropping the other's statement.
bool LawMarkerSql::narrowItemAtSequence(int index, std::int64_t &horeId, std::int64_t &recId,
                                        std::string &provisionText, std::string &time)
{
    const QueryGuard lock(query_.mutex());
    if (index < 0 || !query_.connection().isOpen())
        return false;
    SqlStatement &statement = query_.slot(SlotNarrowList);
    if (statement.isPrepared())
        statement.reset();
    else if (!statement.prepare(query_.handle(),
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
    const QueryGuard lock(query_.mutex());
    query_.slot(SlotNarrowList).finalize();
}

// Looks up by record rather than position. Several markers may share a record, and without an
// ORDER BY whichever row comes first supplies the text. When nothing matches, provisionText keeps
// its old content.
bool LawMarkerSql::findItem(std::int64_t horeId, std::int64_t recId, std::string &provisionText)
{
    const QueryGuard lock(query_.mutex());
    if (!query_.connection().isOpen())
        return false;
    SqlStatement &statement = query_.slot(SlotTextLookup);
    if (statement.isPrepared())
        statement.reset();
    else if (!statement.prepare(query_.handle(),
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
    const QueryGuard lock(query_.mutex());
    query_.slot(SlotTextLookup).finalize();
}

} // namespace jurnith
