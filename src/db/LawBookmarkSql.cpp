// LawBookmarkSql: the statements over the older bookmark table.
#include "LawBookmarkSql.h"

#include "TableLayout.h"

namespace jurnith {

namespace {

// Runs the statements over t_bookmark, where f_order gives the place in the list and f_sequence_no
// identifies a row. initSQL lets a file in only after checking its columns. Inserting, counting,
// moving and deleting go through list_, while reads use statements kept prepared in the slots of
// query_. Both work on the same connection, and the methods that touch the table hold its mutex.
// Lookups answer in one call; the anchors of a record are walked with makeFindAnchor,
// procFindAnchor and clearFindAnchor.
SqlValue textValue(std::string_view value)
{
    // A view without data becomes an empty string here, not a NULL.
    return std::string(value);
}

SqlValue intValue(std::int64_t value)
{
    return value;
}

// readItem fetches these columns by position, so their order must match it. The text ends without
// a semicolon because callers append their own WHERE and ORDER BY.
constexpr const char *kListColumns = "SELECT f_sequence_no, f_hore_id, f_rec_id, f_name_full,"
                                     " f_title_no, f_title_sub, f_anchor, f_bookmark_text,"
                                     " f_bookmark_no FROM t_bookmark";

} // namespace

// list_ is handed the connection of query_ and lookup_, so both must stay declared before it in
// the class.
LawBookmarkSql::LawBookmarkSql()
    : lookup_(64, SqlLookup::Rows::First, SqlLookup::Columns::FirstOnly)
    , list_("t_bookmark", "f_bookmark_no", query_.connection(), lookup_)
{
}

LawBookmarkSql::~LawBookmarkSql()
{
    terminateSQL();
}

bool LawBookmarkSql::initSQL(const std::string &path)
{
    const QueryGuard lock(query_.mutex());
    // An open object answers true without looking at path; to change to another file, terminateSQL
    // has to come first.
    if (query_.connection().isOpen())
        return true;
    if (!query_.open(path, SqlConnection::Mode::ReadWrite))
        return false;
    if (!tableHasColumns(query_.handle(), "t_bookmark",
                         { "f_order", "f_sequence_no", "f_hore_id", "f_rec_id", "f_name_full",
                           "f_title_no", "f_title_sub", "f_anchor", "f_bookmark_text",
                           "f_bookmark_no" })) {
        // Closing again makes isOpen() answer false for a refused file, and later calls find no
        // connection to work on.
        query_.close();
        return false;
    }
    return true;
}

void LawBookmarkSql::terminateSQL()
{
    const QueryGuard lock(query_.mutex());
    lookup_.clear();
    listKind_ = AllKinds;
    query_.close();
}

bool LawBookmarkSql::isOpen() const
{
    return query_.connection().isOpen();
}

bool LawBookmarkSql::prepareCached(Slot which, std::string_view sql)
{
    SqlStatement &statement = query_.slot(which);
    // The sql argument is ignored once the slot is prepared. A slot whose text can vary, as that
    // of SlotList does, must be finalized by the caller before the text changes.
    if (statement.isPrepared())
        return statement.reset();
    return query_.connection().isOpen() && statement.prepare(query_.handle(), sql);
}

bool LawBookmarkSql::insertItem(std::int64_t horeId, std::int64_t recId, std::string_view nameFull,
                                std::string_view titleNo, std::string_view titleSub,
                                std::string_view anchor, std::string_view bookmarkText,
                                int bookmarkNo)
{
    const QueryGuard lock(query_.mutex());
    // Lets go of the cached list statement before the table changes; the next itemAtSequence
    // prepares it anew.
    query_.slot(SlotList).finalize();
    const SqlValue values[]
        = { intValue(horeId),    intValue(recId),   textValue(nameFull),     textValue(titleNo),
            textValue(titleSub), textValue(anchor), textValue(bookmarkText), intValue(bookmarkNo) };
    // The new row gets an f_order one below the smallest: with 1, 2 and 3 present it gets 0, and
    // the next one -1. In an empty table MIN gives NULL, so COALESCE supplies 1. f_sequence_no is
    // not named and is left to the table.
    return list_.insertOnTop(
        "INSERT INTO t_bookmark ( f_order, f_hore_id, f_rec_id, f_name_full,"
        " f_title_no, f_title_sub, f_anchor, f_bookmark_text, f_bookmark_no )"
        " VALUES ( COALESCE( ( SELECT MIN( f_order ) FROM t_bookmark ) - 1, 1 ),"
        " ?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8 );",
        values);
}

int LawBookmarkSql::number(int bookmarkNo)
{
    const QueryGuard lock(query_.mutex());
    query_.slot(SlotList).finalize();
    // AllKinds selects the unfiltered count, so 99 cannot serve as the number of a real kind: its
    // rows could not be counted or listed apart.
    return bookmarkNo == AllKinds ? list_.count() : list_.count(bookmarkNo);
}

bool LawBookmarkSql::updateItem(int index, std::string_view bookmarkText, int bookmarkNo)
{
    // Held over both steps, so that no other thread can change the list through this object
    // between finding the sequence number and updating its row. updateItemSequenceNo locks again
    // on the same thread, so the mutex must allow that.
    const QueryGuard lock(query_.mutex());
    std::int64_t sequenceNo = 0;
    return list_.sequenceAtIndex(index, sequenceNo)
        && updateItemSequenceNo(sequenceNo, bookmarkText, bookmarkNo);
}

bool LawBookmarkSql::updateItemSequenceNo(std::int64_t sequenceNo, std::string_view bookmarkText,
                                          int bookmarkNo)
{
    const QueryGuard lock(query_.mutex());
    const SqlValue values[]
        = { textValue(bookmarkText), intValue(bookmarkNo), intValue(sequenceNo) };
    // An UPDATE that matches no row still succeeds in SQL; the count of changed rows is what
    // reveals an unknown sequence number.
    return list_.run("UPDATE t_bookmark SET f_bookmark_text = ?1, f_bookmark_no = ?2"
                     " WHERE f_sequence_no == ?3;",
                     values)
        && query_.connection().changes() > 0;
}

bool LawBookmarkSql::localItemAtSequence(int index, std::int64_t &sequenceNo)
{
    const QueryGuard lock(query_.mutex());
    return list_.sequenceAtIndex(index, sequenceNo);
}

bool LawBookmarkSql::localItemAtSequenceNo(std::int64_t sequenceNo, int &order)
{
    const QueryGuard lock(query_.mutex());
    return list_.orderOfSequence(sequenceNo, order);
}

bool LawBookmarkSql::deleteItemAtSequence(int index)
{
    const QueryGuard lock(query_.mutex());
    return list_.removeAtIndex(index);
}

bool LawBookmarkSql::deleteItemAtSequenceNo(std::int64_t sequenceNo)
{
    const QueryGuard lock(query_.mutex());
    return list_.removeSequence(sequenceNo);
}

bool LawBookmarkSql::deleteAll()
{
    const QueryGuard lock(query_.mutex());
    query_.slot(SlotList).finalize();
    return list_.removeAll();
}

bool LawBookmarkSql::moveItemAtSequence(int from, int to)
{
    const QueryGuard lock(query_.mutex());
    return list_.move(from, to);
}

void LawBookmarkSql::readItem(const SqlStatement &statement, Item &item)
{
    item.sequenceNo = statement.columnInt64(0);
    item.horeId = statement.columnInt64(1);
    item.recId = statement.columnInt64(2);
    // Texts are copied into the item because column data ends when the statement is stepped, reset
    // or finalized, and the callers reset it right after this.
    item.nameFull.assign(statement.columnText(3));
    item.titleNo.assign(statement.columnText(4));
    item.titleSub.assign(statement.columnText(5));
    item.anchor.assign(statement.columnText(6));
    item.bookmarkText.assign(statement.columnText(7));
    item.bookmarkNo = statement.columnInt(8);
}

bool LawBookmarkSql::itemAtSequence(int index, int bookmarkNo, Item &item)
{
    const QueryGuard lock(query_.mutex());
    // SQLite treats a negative OFFSET as 0, so without this check -1 would answer the first row.
    if (index < 0)
        return false;
    SqlStatement &statement = query_.slot(SlotList);
    // A list prepared for another kind would answer rows of that kind.
    if (listKind_ != bookmarkNo)
        statement.finalize();
    listKind_ = bookmarkNo;
    const bool filtered = bookmarkNo != AllKinds;
    // The index counts within the chosen kind: kind 2 with index 3 skips three rows of kind 2 and
    // reads the fourth. For AllKinds it counts over the whole list, and the index becomes the
    // first parameter.
    const std::string sql = std::string(kListColumns)
        + (filtered ? " WHERE f_bookmark_no = ?1 ORDER BY f_order LIMIT 1 OFFSET ?2;"
                    : " ORDER BY f_order LIMIT 1 OFFSET ?1;");
    if (!prepareCached(SlotList, sql))
        return false;
    const bool bound = filtered ? statement.bindInt(1, bookmarkNo) && statement.bindInt(2, index)
                                : statement.bindInt(1, index);
    if (!bound || !statement.step())
        return false;
    readItem(statement, item);
    // Ends the read after its single row but keeps the statement prepared, so that stepping
    // through a list by index does not compile the SQL each time.
    statement.reset();
    return true;
}

void LawBookmarkSql::resetItemAtSequence()
{
    const QueryGuard lock(query_.mutex());
    query_.slot(SlotList).finalize();
}

int LawBookmarkSql::findItem(std::int64_t horeId, std::string_view anchor)
{
    const QueryGuard lock(query_.mutex());
    SqlStatement &statement = query_.slot(SlotKindLookup);
    // No match, a closed store and a failed binding all end in -1. If several rows match, the
    // first one SQLite delivers decides.
    if (!prepareCached(SlotKindLookup,
                       "SELECT f_bookmark_no FROM t_bookmark WHERE f_hore_id = ?1"
                       " AND f_anchor = ?2;")
        || !statement.bindInt64(1, horeId) || !statement.bindText(2, anchor) || !statement.step())
        return -1;
    // Read before the reset, which ends access to the row.
    const int kind = statement.columnInt(0);
    statement.reset();
    return kind;
}

bool LawBookmarkSql::findItemAtHoreIdAnchor(std::int64_t horeId, std::string_view anchor,
                                            Item &item)
{
    const QueryGuard lock(query_.mutex());
    SqlStatement &statement = query_.slot(SlotAnchorLookup);
    const std::string sql = std::string(kListColumns) + " WHERE f_hore_id = ?1 AND f_anchor = ?2;";
    // On false the item is left as the caller passed it, since it is filled only after a row was
    // found.
    if (!prepareCached(SlotAnchorLookup, sql) || !statement.bindInt64(1, horeId)
        || !statement.bindText(2, anchor) || !statement.step())
        return false;
    readItem(statement, item);
    statement.reset();
    return true;
}

void LawBookmarkSql::resetFindItemAtHoreIdAnchor()
{
    const QueryGuard lock(query_.mutex());
    query_.slot(SlotAnchorLookup).finalize();
}

bool LawBookmarkSql::makeFindAnchor(std::int64_t horeId, std::int64_t recId)
{
    const QueryGuard lock(query_.mutex());
    SqlStatement &statement = query_.slot(SlotRecordAnchors);
    // Unlike the cached lookups, this statement keeps its position between calls. Each start
    // therefore drops the walk before it, even if that one was not finished.
    statement.finalize();
    if (!query_.connection().isOpen()
        || !statement.prepare(query_.handle(),
                              "SELECT f_anchor FROM t_bookmark WHERE f_hore_id = ?1"
                              " AND f_rec_id = ?2;"))
        return false;
    if (!statement.bindInt64(1, horeId) || !statement.bindInt64(2, recId)) {
        // A statement with a missing parameter must not stay in the slot, where procFindAnchor
        // would step it.
        statement.finalize();
        return false;
    }
    return true;
}

bool LawBookmarkSql::procFindAnchor(std::string &anchor)
{
    const QueryGuard lock(query_.mutex());
    SqlStatement &statement = query_.slot(SlotRecordAnchors);
    // On false the anchor keeps its last text, so callers must go by the answer and not by the
    // string.
    if (!statement.step())
        return false;
    anchor.assign(statement.columnText(0));
    return true;
}

void LawBookmarkSql::clearFindAnchor()
{
    const QueryGuard lock(query_.mutex());
    query_.slot(SlotRecordAnchors).finalize();
}

} // namespace jurnith
