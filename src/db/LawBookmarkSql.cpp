// LawBookmarkSql: the statements over the older bookmark table.
#include "LawBookmarkSql.h"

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

constexpr const char *kListColumns = "SELECT f_sequence_no, f_hore_id, f_rec_id, f_name_full,"
                                     " f_title_no, f_title_sub, f_anchor, f_bookmark_text,"
                                     " f_bookmark_no FROM t_bookmark";

} // namespace

LawBookmarkSql::LawBookmarkSql()
    : lookup_(64, SqlLookup::Rows::First, SqlLookup::Columns::FirstOnly)
{
}

LawBookmarkSql::~LawBookmarkSql()
{
    terminateSQL();
}

bool LawBookmarkSql::initSQL(const std::string &path)
{
    const QueryGuard lock(mutex_);
    if (connection_.isOpen())
        return true;
    if (!connection_.open(path, SqlConnection::Mode::ReadWrite))
        return false;
    if (!tableHasColumns(connection_.handle(), "t_bookmark",
                         { "f_order", "f_sequence_no", "f_hore_id", "f_rec_id", "f_name_full",
                           "f_title_no", "f_title_sub", "f_anchor", "f_bookmark_text",
                           "f_bookmark_no" })) {
        connection_.close();
        return false;
    }
    return true;
}

void LawBookmarkSql::terminateSQL()
{
    const QueryGuard lock(mutex_);
    for (SqlStatement &statement : slots_)
        statement.finalize();
    lookup_.clear();
    listKind_ = AllKinds;
    connection_.close();
}

bool LawBookmarkSql::isOpen() const
{
    return connection_.isOpen();
}

bool LawBookmarkSql::run(std::string_view sql, std::span<const SqlValue> values)
{
    return connection_.isOpen() && connection_.run(sql, values);
}

bool LawBookmarkSql::prepareCached(Slot which, std::string_view sql)
{
    SqlStatement &statement = slots_[which];
    if (statement.isPrepared())
        return statement.reset();
    return connection_.isOpen() && statement.prepare(connection_.handle(), sql);
}

int LawBookmarkSql::count(int bookmarkNo)
{
    if (bookmarkNo == AllKinds)
        return lookup_.find(connection_.handle(), "SELECT COUNT (*) FROM t_bookmark;")
            ? lookup_.valueInt()
            : 0;
    const SqlValue values[] = { intValue(bookmarkNo) };
    return lookup_.find(connection_.handle(),
                        "SELECT COUNT (*) FROM t_bookmark WHERE f_bookmark_no = ?1;", values)
        ? lookup_.valueInt()
        : 0;
}

bool LawBookmarkSql::sequenceAtIndex(int index, std::int64_t &sequenceNo)
{
    if (index < 0)
        return false;
    const SqlValue values[] = { intValue(std::int64_t { index } + 1) };
    if (!lookup_.find(connection_.handle(),
                      "SELECT f_sequence_no FROM t_bookmark WHERE f_order = ?1;", values))
        return false;
    sequenceNo = lookup_.valueInt64();
    return sequenceNo > 0;
}

bool LawBookmarkSql::insertItem(std::int64_t horeId, std::int64_t recId, std::string_view nameFull,
                                std::string_view titleNo, std::string_view titleSub,
                                std::string_view anchor, std::string_view bookmarkText,
                                int bookmarkNo)
{
    const QueryGuard lock(mutex_);
    slots_[SlotList].finalize();
    SqlTransaction transaction(connection_);
    if (!transaction.isActive() || !run("UPDATE t_bookmark SET f_order = f_order + 1;"))
        return false;
    const SqlValue values[]
        = { intValue(horeId),    intValue(recId),   textValue(nameFull),     textValue(titleNo),
            textValue(titleSub), textValue(anchor), textValue(bookmarkText), intValue(bookmarkNo) };
    return run("INSERT INTO t_bookmark ( f_order, f_hore_id, f_rec_id, f_name_full,"
               " f_title_no, f_title_sub, f_anchor, f_bookmark_text, f_bookmark_no )"
               " VALUES ( COALESCE( ( SELECT MIN( f_order ) FROM t_bookmark ) - 1, 1 ),"
               " ?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8 );",
               values)
        && transaction.commit();
}

int LawBookmarkSql::number(int bookmarkNo)
{
    const QueryGuard lock(mutex_);
    slots_[SlotList].finalize();
    return count(bookmarkNo);
}

bool LawBookmarkSql::updateItem(int index, std::string_view bookmarkText, int bookmarkNo)
{
    const QueryGuard lock(mutex_);
    std::int64_t sequenceNo = 0;
    return sequenceAtIndex(index, sequenceNo)
        && updateItemSequenceNo(sequenceNo, bookmarkText, bookmarkNo);
}

bool LawBookmarkSql::updateItemSequenceNo(std::int64_t sequenceNo, std::string_view bookmarkText,
                                          int bookmarkNo)
{
    const QueryGuard lock(mutex_);
    const SqlValue values[]
        = { textValue(bookmarkText), intValue(bookmarkNo), intValue(sequenceNo) };
    return run("UPDATE t_bookmark SET f_bookmark_text = ?1, f_bookmark_no = ?2"
               " WHERE f_sequence_no == ?3;",
               values)
        && connection_.changes() > 0;
}

bool LawBookmarkSql::localItemAtSequence(int index, std::int64_t &sequenceNo)
{
    const QueryGuard lock(mutex_);
    return sequenceAtIndex(index, sequenceNo);
}

bool LawBookmarkSql::localItemAtSequenceNo(std::int64_t sequenceNo, int &order)
{
    const QueryGuard lock(mutex_);
    const SqlValue values[] = { intValue(sequenceNo) };
    if (!lookup_.find(connection_.handle(),
                      "SELECT f_order FROM t_bookmark WHERE f_sequence_no = ?1;", values))
        return false;
    order = lookup_.valueInt();
    return true;
}

bool LawBookmarkSql::deleteSequence(std::int64_t sequenceNo)
{
    // The row's order is read before the orders behind it shift.
    const SqlValue key[] = { intValue(sequenceNo) };
    if (!lookup_.find(connection_.handle(),
                      "SELECT f_order FROM t_bookmark WHERE f_sequence_no = ?1;", key))
        return false;
    const SqlValue behind[] = { intValue(std::int64_t { lookup_.valueInt() } + 1) };
    return run("UPDATE t_bookmark SET f_order = f_order - 1 WHERE f_order >= ?1;", behind)
        && run("DELETE FROM t_bookmark WHERE f_sequence_no = ?1;", key)
        && connection_.changes() > 0;
}

bool LawBookmarkSql::deleteItemAtSequence(int index)
{
    const QueryGuard lock(mutex_);
    SqlTransaction transaction(connection_);
    std::int64_t sequenceNo = 0;
    return transaction.isActive() && sequenceAtIndex(index, sequenceNo)
        && deleteSequence(sequenceNo) && transaction.commit();
}

bool LawBookmarkSql::deleteItemAtSequenceNo(std::int64_t sequenceNo)
{
    const QueryGuard lock(mutex_);
    SqlTransaction transaction(connection_);
    return transaction.isActive() && deleteSequence(sequenceNo) && transaction.commit();
}

bool LawBookmarkSql::deleteAll()
{
    const QueryGuard lock(mutex_);
    slots_[SlotList].finalize();
    return run("DELETE FROM t_bookmark;");
}

bool LawBookmarkSql::moveItemAtSequence(int from, int to)
{
    const QueryGuard lock(mutex_);
    SqlTransaction transaction(connection_);
    if (!transaction.isActive())
        return false;
    const int rows = count(AllKinds);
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
    if (!run(down ? "UPDATE t_bookmark SET f_order = f_order - 1 WHERE f_order > ?1"
                    " AND f_order <= ?2;"
                  : "UPDATE t_bookmark SET f_order = f_order + 1 WHERE f_order >= ?1"
                    " AND f_order < ?2;",
             range))
        return false;
    const SqlValue place[] = { intValue(toOrder), intValue(sequenceNo) };
    return run("UPDATE t_bookmark SET f_order = ?1 WHERE f_sequence_no = ?2;", place)
        && connection_.changes() == 1 && transaction.commit();
}

void LawBookmarkSql::readItem(const SqlStatement &statement, Item &item)
{
    item.sequenceNo = statement.columnInt64(0);
    item.horeId = statement.columnInt64(1);
    item.recId = statement.columnInt64(2);
    item.nameFull.assign(statement.columnText(3));
    item.titleNo.assign(statement.columnText(4));
    item.titleSub.assign(statement.columnText(5));
    item.anchor.assign(statement.columnText(6));
    item.bookmarkText.assign(statement.columnText(7));
    item.bookmarkNo = statement.columnInt(8);
}

bool LawBookmarkSql::itemAtSequence(int index, int bookmarkNo, Item &item)
{
    const QueryGuard lock(mutex_);
    if (index < 0)
        return false;
    SqlStatement &statement = slots_[SlotList];
    // A list prepared for another kind would answer rows of that kind.
    if (listKind_ != bookmarkNo)
        statement.finalize();
    listKind_ = bookmarkNo;
    const bool filtered = bookmarkNo != AllKinds;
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
    statement.reset();
    return true;
}

void LawBookmarkSql::resetItemAtSequence()
{
    const QueryGuard lock(mutex_);
    slots_[SlotList].finalize();
}

int LawBookmarkSql::findItem(std::int64_t horeId, std::string_view anchor)
{
    const QueryGuard lock(mutex_);
    SqlStatement &statement = slots_[SlotKindLookup];
    if (!prepareCached(SlotKindLookup,
                       "SELECT f_bookmark_no FROM t_bookmark WHERE f_hore_id = ?1"
                       " AND f_anchor = ?2;")
        || !statement.bindInt64(1, horeId) || !statement.bindText(2, anchor) || !statement.step())
        return -1;
    const int kind = statement.columnInt(0);
    statement.reset();
    return kind;
}

bool LawBookmarkSql::findItemAtHoreIdAnchor(std::int64_t horeId, std::string_view anchor,
                                            Item &item)
{
    const QueryGuard lock(mutex_);
    SqlStatement &statement = slots_[SlotAnchorLookup];
    const std::string sql = std::string(kListColumns) + " WHERE f_hore_id = ?1 AND f_anchor = ?2;";
    if (!prepareCached(SlotAnchorLookup, sql) || !statement.bindInt64(1, horeId)
        || !statement.bindText(2, anchor) || !statement.step())
        return false;
    readItem(statement, item);
    statement.reset();
    return true;
}

void LawBookmarkSql::resetFindItemAtHoreIdAnchor()
{
    const QueryGuard lock(mutex_);
    slots_[SlotAnchorLookup].finalize();
}

bool LawBookmarkSql::makeFindAnchor(std::int64_t horeId, std::int64_t recId)
{
    const QueryGuard lock(mutex_);
    SqlStatement &statement = slots_[SlotRecordAnchors];
    statement.finalize();
    if (!connection_.isOpen()
        || !statement.prepare(connection_.handle(),
                              "SELECT f_anchor FROM t_bookmark WHERE f_hore_id = ?1"
                              " AND f_rec_id = ?2;"))
        return false;
    if (!statement.bindInt64(1, horeId) || !statement.bindInt64(2, recId)) {
        statement.finalize();
        return false;
    }
    return true;
}

bool LawBookmarkSql::procFindAnchor(std::string &anchor)
{
    const QueryGuard lock(mutex_);
    SqlStatement &statement = slots_[SlotRecordAnchors];
    if (!statement.step())
        return false;
    anchor.assign(statement.columnText(0));
    return true;
}

void LawBookmarkSql::clearFindAnchor()
{
    const QueryGuard lock(mutex_);
    slots_[SlotRecordAnchors].finalize();
}

} // namespace jurnith
