// OrderedListTable: the shifts that keep an older list table's orders whole.
#include "OrderedListTable.h"

namespace jurnith {

namespace {

// Keeps the f_order values of one table running 1..n while rows are added, removed and moved. The
// constructor builds each SQL text once from the table name, reads go through the shared lookup,
// and writes go through run(). Inserting, removing one row and moving each pair a shift of the
// other rows with a change to one row inside a SqlTransaction, and commit only as the last step,
// so a failed step leaves no half-shifted list.
std::string statement(std::string_view head, std::string_view table, std::string_view tail = ";")
{
    std::string text(head);
    text += table;
    text += tail;
    return text;
}

} // namespace

// Table and column names cannot be bound as SQL parameters, so they are spliced into the texts
// here, while values stay as ?1 and ?2.
OrderedListTable::OrderedListTable(std::string_view table, std::string_view kindColumn,
                                   SqlConnection &connection, SqlLookup &lookup)
    : connection_(connection)
    , lookup_(lookup)
    , countAll_(statement("SELECT COUNT (*) FROM ", table))
    , countKind_(statement("SELECT COUNT (*) FROM ", table,
                           std::string(" WHERE ") + std::string(kindColumn) + " = ?1;"))
    , sequenceAtOrder_(statement("SELECT f_sequence_no FROM ", table, " WHERE f_order = ?1;"))
    , orderOfSequence_(statement("SELECT f_order FROM ", table, " WHERE f_sequence_no = ?1;"))
    , shiftUp_(statement("UPDATE ", table, " SET f_order = f_order + 1;"))
    , closeGap_(statement("UPDATE ", table, " SET f_order = f_order - 1 WHERE f_order >= ?1;"))
    , deleteSequence_(statement("DELETE FROM ", table, " WHERE f_sequence_no = ?1;"))
    , deleteAll_(statement("DELETE FROM ", table))
    , moveDown_(statement("UPDATE ", table,
                          " SET f_order = f_order - 1 WHERE f_order > ?1 AND f_order <= ?2;"))
    , moveUp_(statement("UPDATE ", table,
                        " SET f_order = f_order + 1 WHERE f_order >= ?1 AND f_order < ?2;"))
    , place_(statement("UPDATE ", table, " SET f_order = ?1 WHERE f_sequence_no = ?2;"))
{
}

bool OrderedListTable::run(std::string_view sql, std::span<const SqlValue> values)
{
    return connection_.isOpen() && connection_.run(sql, values);
}

int OrderedListTable::count()
{
    // A failed lookup also counts as 0, which makes move() refuse every index.
    return lookup_.find(connection_.handle(), countAll_) ? lookup_.valueInt() : 0;
}

int OrderedListTable::count(int kind)
{
    const SqlValue values[] = { std::int64_t { kind } };
    return lookup_.find(connection_.handle(), countKind_, values) ? lookup_.valueInt() : 0;
}

bool OrderedListTable::sequenceAtIndex(int index, std::int64_t &sequenceNo)
{
    if (index < 0)
        return false;
    // Widened before adding, so the largest int cannot overflow; index 0 looks for order 1.
    const SqlValue values[] = { std::int64_t { index } + 1 };
    if (!lookup_.find(connection_.handle(), sequenceAtOrder_, values))
        return false;
    sequenceNo = lookup_.valueInt64();
    // A sequence number of zero or below is treated as no row.
    return sequenceNo > 0;
}

bool OrderedListTable::orderOfSequence(std::int64_t sequenceNo, int &order)
{
    const SqlValue values[] = { sequenceNo };
    if (!lookup_.find(connection_.handle(), orderOfSequence_, values))
        return false;
    order = lookup_.valueInt();
    return true;
}

bool OrderedListTable::insertOnTop(std::string_view insertSql, std::span<const SqlValue> values)
{
    SqlTransaction transaction(connection_);
    // Orders 1, 2, 3 become 2, 3, 4 before the insert, whose own text has to supply order 1.
    return transaction.isActive() && run(shiftUp_) && run(insertSql, values)
        && transaction.commit();
}

bool OrderedListTable::deleteSequence(std::int64_t sequenceNo)
{
    int order = 0;
    if (!orderOfSequence(sequenceNo, order))
        return false;
    const SqlValue behind[] = { std::int64_t { order } + 1 };
    const SqlValue key[] = { sequenceNo };
    // Removing order 2 of 1..4 turns 3 and 4 into 2 and 3, so two rows briefly share order 2; the
    // delete therefore goes by sequence number. changes() is read after the delete, so it tells
    // whether the row itself went.
    return run(closeGap_, behind) && run(deleteSequence_, key) && connection_.changes() > 0;
}

bool OrderedListTable::removeAtIndex(int index)
{
    SqlTransaction transaction(connection_);
    std::int64_t sequenceNo = 0;
    return transaction.isActive() && sequenceAtIndex(index, sequenceNo)
        && deleteSequence(sequenceNo) && transaction.commit();
}

bool OrderedListTable::removeSequence(std::int64_t sequenceNo)
{
    SqlTransaction transaction(connection_);
    return transaction.isActive() && deleteSequence(sequenceNo) && transaction.commit();
}

bool OrderedListTable::removeAll()
{
    return run(deleteAll_);
}

bool OrderedListTable::move(int from, int to)
{
    SqlTransaction transaction(connection_);
    if (!transaction.isActive())
        return false;
    const int rows = count();
    if (from < 0 || to < 0 || from >= rows || to >= rows)
        return false;
    if (from == to)
        return true;
    // Fetched before the shift, since afterwards a neighbour can hold the same order as the moving
    // row.
    std::int64_t sequenceNo = 0;
    if (!sequenceAtIndex(from, sequenceNo))
        return false;
    const std::int64_t fromOrder = std::int64_t { from } + 1;
    const std::int64_t toOrder = std::int64_t { to } + 1;
    const bool down = from < to;
    // Lower order first. move(1, 3) binds 2 and 4: orders 3 and 4 drop to 2 and 3, and the row
    // goes to 4. move(3, 1) binds the same pair, but orders 2 and 3 rise to 3 and 4, and the row
    // goes to 2.
    const SqlValue range[] = { down ? fromOrder : toOrder, down ? toOrder : fromOrder };
    if (!run(down ? moveDown_ : moveUp_, range))
        return false;
    const SqlValue place[] = { toOrder, sequenceNo };
    return run(place_, place) && connection_.changes() == 1 && transaction.commit();
}

} // namespace jurnith
