// LawUserDBSql: the statements over USER.db and the rules of its ordered lists.
#include "LawUserDBSql.h"

#include "UserDbLayout.h"

#include <sqlite3.h>

#include <algorithm>

namespace jurnith {

// Every statement below holds only fixed names; the user's texts and all numbers are bound.
struct LawUserDBSql::ListTable
{
    // Puts the list back to 1..n. Orders 2, 2, 5 become 1, 2, 3: the rowid decides which of the
    // equal rows comes first, and the second row, already 2, is not written. IS NOT rather than <>
    // also catches a NULL order.
    const char *renumber;
    // ?1 is a position counted from 0. The rowid comes back with the order because
    // removeItemAtIndex deletes by the one and closes up by the other.
    const char *rowAtIndex;
    const char *deleteRow;
    const char *count;
    const char *orderAtIndex;
    // Sorted ascending, so with several rows on one anchor the highest order comes last; lookup_,
    // which reads this, is set up with Rows::Last.
    const char *orderOfAnchor;
    // Takes every row that has this order, which is one row only while the orders are unique.
    const char *deleteOrder;
    // Run after a row has gone: with order 2 removed from 1..4, the rows 3 and 4 become 2 and 3.
    const char *closeGap;
    const char *deleteAll;
    // Frees order 1 for a new row by raising every order by one. It belongs in one transaction
    // with the insert that fills the gap.
    const char *shiftUp;
    // Sets the moving row aside at -1. The ranges of moveDown and moveUp begin at 1 or higher, so
    // the shift between park and unpark cannot touch it.
    const char *park;
    // For a move from 2 to 4, ?1 is 2 and ?2 is 4: the rows 3 and 4 become 2 and 3, which leaves 4
    // free.
    const char *moveDown;
    // For a move from 4 to 2, ?1 is 2 and ?2 is 4: the rows 2 and 3 become 3 and 4, which leaves 2
    // free.
    const char *moveUp;
    // Finds the moving row by its parked order, so at most one row may be parked at a time.
    const char *unpark;
};

// The strings fill ListTable by position, so their order must match the order of its fields; since
// all are const char pointers, a swap would still compile. The argument must be a string literal
// because it is joined to its neighbours at compile time; SQL cannot bind a table name.
#define JB_LIST_TABLE(table)                                                                       \
    {                                                                                              \
        "UPDATE " table " SET f_order = ranked.n FROM (SELECT rowid AS r, ROW_NUMBER() OVER"       \
        " (ORDER BY f_order, rowid) AS n FROM " table ") AS ranked"                                \
        " WHERE " table ".rowid = ranked.r AND " table ".f_order IS NOT ranked.n;",                \
            "SELECT rowid, f_order FROM " table " ORDER BY f_order, rowid LIMIT 1 OFFSET ?1;",     \
            "DELETE FROM " table " WHERE rowid = ?1;", "SELECT COUNT(*) FROM " table ";",          \
            "SELECT f_order FROM " table " ORDER BY f_order, rowid LIMIT 1 OFFSET ?1;",            \
            "SELECT f_order FROM " table " WHERE f_hore_id = ?1 AND f_anchor = ?2"                 \
            " ORDER BY f_order;",                                                                  \
            "DELETE FROM " table " WHERE f_order = ?1;",                                           \
            "UPDATE " table " SET f_order = f_order - 1 WHERE f_order > ?1;",                      \
            "DELETE FROM " table ";", "UPDATE " table " SET f_order = f_order + 1;",               \
            "UPDATE " table " SET f_order = -1 WHERE f_order = ?1;",                               \
            "UPDATE " table " SET f_order = f_order - 1 WHERE ?1 < f_order AND f_order <= ?2;",    \
            "UPDATE " table " SET f_order = f_order + 1 WHERE ?1 <= f_order AND f_order < ?2;",    \
            "UPDATE " table " SET f_order = ?1 WHERE f_order = -1;",                               \
    }

namespace {

// A folder's descendants: the keys that begin with the folder's key and ":", compared literally
// and case-sensitively (titles may hold "%" or "_", so LIKE and GLOB would misread them). Written
// as the key range [key ":", key ";") (";" follows ":" in every encoding), which an index on the
// column serves (numbers sort before any text, blobs after, so neither falls in it).
#define JB_BELOW(column) "(" column " >= ?1 || ':' AND " column " < ?1 || ';')"

// A stored marker colour outside the palette (NULL, a text, a number out of range) reads as the
// first colour, in the lists, their filter and the page alike.
#define JB_COLOUR                                                                                  \
    "(CASE WHEN typeof(f_marker_no) = 'integer' AND f_marker_no BETWEEN 0 AND 5 THEN f_marker_no"  \
    " ELSE 0 END)"

// A stored history time is a visit when it is a number that gives a date from year 1 to 9999
// (as UTC, the nine hours included); any other sorts after every visit and reads as unknown.
// The index i_history_visit holds this expression, so the list order is read from it.
#define JB_VISIT                                                                                   \
    "(typeof(f_time_int) IN ('integer', 'real') AND f_time_int BETWEEN -62135596800 AND"           \
    " 253402300799)"
// NULL for a time that is no visit, which the readers turn into UnknownTime.
#define JB_VISIT_TIME "(CASE WHEN " JB_VISIT " THEN f_time_int END)"

// Rows of an older file may share a time and a sequence number; the rowid tells them apart, in
// the order of the time index, which ends in it.
constexpr const char *kHistoryOrder
    = " ORDER BY " JB_VISIT " DESC, f_time_int DESC, f_sequence_no ASC, rowid ASC";

// Copies the view into a string that the value owns, so the bound text does not depend on how long
// the caller's buffer lives.
SqlValue text(std::string_view value)
{
    return std::string(value);
}

} // namespace

// One set of rules serves the three lists kept by f_order. The history is not among them: it is
// sorted by time, and its f_sequence_no only separates equal times.
const LawUserDBSql::ListTable LawUserDBSql::NoteTable = JB_LIST_TABLE("t_note");
const LawUserDBSql::ListTable LawUserDBSql::MarkerTable = JB_LIST_TABLE("t_marker");
const LawUserDBSql::ListTable LawUserDBSql::BookmarkTable = JB_LIST_TABLE("t_bookmark");

#undef JB_LIST_TABLE

LawUserDBSql::LawUserDBSql()
    : lookup_(ResultBufferSize, SqlLookup::Rows::Last, SqlLookup::Columns::FirstAndSecond)
{
}

// Closes through terminateSQL, which takes the guard, so destruction waits for a statement still
// running on another thread.
LawUserDBSql::~LawUserDBSql()
{
    terminateSQL();
}

bool LawUserDBSql::initSQL(const std::string &path)
{
    // Taken before open(), because afterwards a first opening could not be told from a repeated
    // one.
    const bool wasOpen = isOpen();
    if (!query_.open(path, SqlConnection::Mode::ReadWrite))
        return false;
    // Only a fresh opening renumbers the lists. The result is not passed on: if the repair cannot
    // be written, the file still counts as open and keeps its stored orders.
    if (!wasOpen)
        repairOrders();
    return true;
}

bool LawUserDBSql::repairOrders()
{
    // The older program did not shift and insert in one transaction, so its files may hold
    // repeated orders, gaps or orders below 1; a removal by order would then take every row
    // sharing it. The lists are renumbered 1..n in the order they show, in one transaction;
    // an intact list is not written.
    const QueryGuard lock(query_.mutex());
    // A return before commit() leaves the renumbering uncommitted, so one list failing also
    // discards the lists already done.
    SqlTransaction transaction(query_.connection());
    if (!transaction.isActive())
        return false;
    for (const ListTable *table : { &NoteTable, &MarkerTable, &BookmarkTable }) {
        if (!run(table->renumber))
            return false;
    }
    return transaction.commit();
}

// May be called again at any time, since existing indexes are left alone. initSQL does not call
// it, so the caller chooses when to pay for building them. SQLite uses an index on an expression
// only where the query holds the same expression, so the index and kHistoryOrder must both go on
// using JB_VISIT.
bool LawUserDBSql::addIndexes()
{
    const QueryGuard lock(query_.mutex());
    return query_.connection().exec(
        "CREATE INDEX IF NOT EXISTS i_favo_info_hierarchy ON t_favo_info (f_hierarchy);"
        "CREATE INDEX IF NOT EXISTS i_history_visit ON t_history (" JB_VISIT
        " DESC, f_time_int DESC, f_sequence_no);");
}

// Drops everything read from the file before the connection closes. Rows left in buffered_, or a
// find key still marked active, would otherwise be answered from the old file after another one is
// opened.
void LawUserDBSql::terminateSQL()
{
    const QueryGuard lock(query_.mutex());
    lookup_.clear();
    buffered_ = {};
    // Goes with the marker list statement: itemAtIndexFromMarker compares it to decide whether a
    // prepared statement still fits the filter.
    markerListColour_ = AllColours;
    markerFind_ = {};
    bookmarkFind_ = {};
    query_.close();
}

bool LawUserDBSql::isOpen() const
{
    return query_.connection().isOpen();
}

// Answers with an SQLite result code, so success is SQLITE_OK, which is 0, and not true. Passing
// false commits, as END is SQLite's other word for COMMIT; there is no rollback here. The guard is
// held for the one statement only, so a caller that must keep other threads out between begin and
// end has to hold it across both calls.
int LawUserDBSql::transaction(bool begin)
{
    const QueryGuard lock(query_.mutex());
    if (!query_.connection().isOpen())
        return SQLITE_MISUSE;
    return sqlite3_exec(query_.handle(), begin ? "BEGIN TRANSACTION;" : "END TRANSACTION;", nullptr,
                        nullptr, nullptr);
}

namespace {

// What is left until end, none once it passed.
std::chrono::milliseconds leftUntil(std::chrono::steady_clock::time_point end)
{
    // The cast cuts off fractions, so less than one millisecond left counts as zero, and the
    // maximum keeps a passed end from giving a negative wait.
    return std::max(std::chrono::duration_cast<std::chrono::milliseconds>(
                        end - std::chrono::steady_clock::now()),
                    std::chrono::milliseconds(0));
}

// Takes the guard by the end; with a flag in steps, giving up once the flag is cleared. The
// thread that holds the guard already takes it again at once.
QueryGuard guardBy(QueryMutex &mutex, std::chrono::steady_clock::time_point end,
                   const std::atomic<bool> *keepWaiting)
{
    // The clock is part of the condition because this form has no time limit of its own: either a
    // cleared flag or the passed end stops the wait.
    if (keepWaiting) {
        return cancellableGuard(
            mutex, [&] { return keepWaiting->load() && std::chrono::steady_clock::now() < end; });
    }
    QueryGuard guard(mutex, std::defer_lock);
    // The result is not tested here. The guard comes back either way, and the caller asks it with
    // owns_lock(). With no time left the mutex is still tried once.
    guard.try_lock_for(leftUntil(end));
    return guard;
}

} // namespace

// Turns the budget into a fixed end before any waiting begins, so that the wait for the guard and
// the wait for the file draw on the same time. With 500 ms, of which the guard took 200, the
// statements have 300 left.
LawUserDBSql::Action::Action(LawUserDBSql &sql, std::chrono::milliseconds budget,
                             const std::atomic<bool> *keepWaiting)
    : Action(sql, std::chrono::steady_clock::now() + budget, keepWaiting)
{
}

LawUserDBSql::Action::Action(LawUserDBSql &sql, std::chrono::steady_clock::time_point end,
                             const std::atomic<bool> *keepWaiting)
    : sql_(sql)
    , lock_(guardBy(sql.query_.mutex(), end, keepWaiting))
{
    // Without the guard deadline_ stays empty and the connection is not touched; users of the
    // action have to ask held() first.
    if (!lock_.owns_lock())
        return;
    // Under the guard, so no other thread's statements meet this deadline. What the wait for
    // the guard took is gone from the budget: the action waits it in all.
    const bool pausing = std::chrono::steady_clock::now() < sql.busyPauseEnd_;
    deadline_.emplace(sql.query_.connection(),
                      pausing ? std::chrono::milliseconds(0) : leftUntil(end), keepWaiting);
}

// The body runs before the members are destroyed, so lock_ is still held while the shared
// busyPauseEnd_ is written.
LawUserDBSql::Action::~Action()
{
    // deadline_ is empty when the guard was not obtained. That was a wait for another thread, not
    // for the file, and so it starts no pause.
    if (deadline_ && deadline_->expired())
        sql_.busyPauseEnd_ = std::chrono::steady_clock::now() + BusyPause;
}

// Takes the guard and the deadline first and begins afterwards, so the wait for the file at BEGIN
// is bounded too. Without a budget the action deadline set on sql applies.
LawUserDBSql::Transaction::Transaction(LawUserDBSql &sql,
                                       std::optional<std::chrono::milliseconds> budget)
    : action_(sql, budget.value_or(sql.actionDeadline()))
{
    // Leaves transaction_ empty, which is how a transaction that did not start shows itself.
    if (!action_.held() || !sql.query_.connection().isOpen())
        return;
    transaction_.emplace(sql.query_.connection());
}

// Counts the rows of the last INSERT, UPDATE or DELETE. A SELECT leaves the number as it was, so
// it has to be read before the next write.
int LawUserDBSql::changes() const
{
    return query_.connection().changes();
}

// ---- statement helpers ----

bool LawUserDBSql::find(std::string_view sql, std::span<const SqlValue> values)
{
    // The answer stays in lookup_, which all finds share: a value needed later must be copied out
    // before the next find, and the guard must be held from the find to the reading.
    return lookup_.find(query_.handle(), sql, values);
}

bool LawUserDBSql::run(std::string_view sql, std::span<const SqlValue> values)
{
    // True means the statement ran, not that a row was changed; an UPDATE or DELETE that matches
    // nothing succeeds as well. Callers that depend on a row look at changes() right after.
    return query_.connection().isOpen() && query_.connection().run(sql, values);
}

// Replaces whatever the slot held, so a reading still open in it ends here. On failure nothing
// stays prepared with half its values bound.
bool LawUserDBSql::prepareSlot(Slot which, std::string_view sql, std::span<const SqlValue> values)
{
    SqlStatement &statement = query_.slot(which);
    statement.finalize();
    if (!query_.connection().isOpen() || !statement.prepare(query_.handle(), sql))
        return false;
    if (!statement.bindAll(values)) {
        statement.finalize();
        return false;
    }
    return true;
}

// A statement already in the slot is reused without comparing the text, so a slot must be given
// the same SQL each time or be finalized before a change.
bool LawUserDBSql::prepareCached(Slot which, std::string_view sql)
{
    SqlStatement &statement = query_.slot(which);
    // SQLite refuses to bind to a statement that has been stepped and not reset, so the rewind
    // comes before the caller's bindAll.
    if (statement.isPrepared())
        return statement.reset();
    return query_.connection().isOpen() && statement.prepare(query_.handle(), sql);
}

// On true the slot stands on the row: the caller copies the columns out and then resets the
// statement. A missing row and a failed step both give false and drop the statement, so the next
// call prepares it afresh.
bool LawUserDBSql::stepListRow(Slot which, std::string_view sql, std::span<const SqlValue> values)
{
    SqlStatement &statement = query_.slot(which);
    if (!prepareCached(which, sql) || !statement.bindAll(values))
        return false;
    if (!statement.step()) {
        statement.finalize();
        return false;
    }
    return true;
}

bool LawUserDBSql::startFind(Slot which, std::string_view sql, std::int64_t horeId,
                             std::string_view anchor)
{
    // Only the marker and bookmark lookups have a key; a slot other than SlotMarkerLookup is taken
    // for the bookmark one.
    FindKey &key = which == SlotMarkerLookup ? markerFind_ : bookmarkFind_;
    // The same law and anchor again means the next row of the running lookup. With two rows on an
    // anchor the calls give true, true, false; the finder then clears the slot, so a fourth call
    // begins again with the first row. Changes made in between are not seen, because the rows were
    // read at the first call.
    if (buffered_[which].active && key.horeId == horeId && key.anchor == anchor)
        return true;
    const SqlValue values[] = { horeId, text(anchor) };
    if (!fillSlot(which, sql, values))
        return false;
    // Set only after the rows are in. When the filling fails the old key remains, but the buffer
    // is inactive, so it cannot match.
    key.horeId = horeId;
    key.anchor.assign(anchor);
    return true;
}

// Reads the whole result at once and closes the statement. The walk that follows holds no read on
// the file, and the caller may change the same table while taking the rows one by one, as renaming
// a folder's descendants needs.
bool LawUserDBSql::fillSlot(Slot which, std::string_view sql, std::span<const SqlValue> values)
{
    BufferedRows &buffer = buffered_[which];
    // Emptied before anything can fail, so a failed call leaves no rows of the former query for
    // nextRow.
    buffer = {};
    if (!prepareSlot(which, sql, values))
        return false;
    SqlStatement &statement = query_.slot(which);
    const int columns = statement.columnCount();
    while (statement.step()) {
        BufferedRow row(static_cast<std::size_t>(columns));
        // Each column is kept both as number and as text, as the buffer does not know which one
        // the reader wants; the matching proc method picks by column position.
        for (int column = 0; column < columns; ++column) {
            row[std::size_t(column)].number = statement.columnInt64(column);
            row[std::size_t(column)].text.assign(statement.columnText(column));
        }
        buffer.rows.push_back(std::move(row));
    }
    // step() ends with false both at the last row and on an error. The difference has to be taken
    // before the statement is finalized.
    const bool ended = statement.isDone();
    statement.finalize();
    // A read that broke off yields no rows at all, so a partial list cannot pass for a complete
    // one.
    if (!ended) {
        buffer = {};
        return false;
    }
    // Also set when the query found no row: an empty result is an answer, unlike a failed read.
    buffer.active = true;
    return true;
}

// The pointer leads into the buffer and holds until the slot is filled or cleared again. At the
// end, or for a slot without rows, it is null. Rows already handed out stay in memory until then.
const LawUserDBSql::BufferedRow *LawUserDBSql::nextRow(Slot which)
{
    BufferedRows &buffer = buffered_[which];
    if (buffer.next >= buffer.rows.size())
        return nullptr;
    return &buffer.rows[buffer.next++];
}

void LawUserDBSql::clearSlot(Slot which)
{
    buffered_[which] = {};
    query_.slot(which).finalize();
}

// ---- folders ----

bool LawUserDBSql::makeMyCategory()
{
    // First step of a walk: make reads the rows, proc hands out one per call until it answers
    // false, clear frees them. The other make, proc and clear groups work the same way.
    const QueryGuard lock(query_.mutex());
    return fillSlot(SlotMyCategory,
                    "SELECT f_hierarchy, f_belong, f_title, f_order, f_searchf, f_searchs,"
                    " f_searchn FROM t_favo_info ORDER BY f_belong, f_order;");
}

// The arguments are left as they were when there is no further row, so the result has to be tested
// before they are used.
bool LawUserDBSql::procMyCategory(std::string &hierarchy, std::string &belong, std::string &title,
                                  int &order, int &searchf, int &searchs, int &searchn)
{
    const QueryGuard lock(query_.mutex());
    const BufferedRow *row = nextRow(SlotMyCategory);
    if (!row)
        return false;
    // The positions follow the column list in makeMyCategory; a column added there shifts these
    // numbers.
    hierarchy = (*row)[0].text;
    belong = (*row)[1].text;
    title = (*row)[2].text;
    order = static_cast<int>((*row)[3].number);
    searchf = static_cast<int>((*row)[4].number);
    searchs = static_cast<int>((*row)[5].number);
    searchn = static_cast<int>((*row)[6].number);
    return true;
}

void LawUserDBSql::clearMyCategory()
{
    const QueryGuard lock(query_.mutex());
    clearSlot(SlotMyCategory);
}

// The separator joins the levels of a folder key, so a title holding it would make keys ambiguous:
// "B:C" under "A" would get the key "A:B:C", the same as "C" under "A:B". An empty title passes.
bool LawUserDBSql::isFolderTitle(std::string_view title)
{
    return title.find(UserDbLayout::FolderKeySeparator) == std::string_view::npos;
}

// The key is stored as passed: it is not built here from belong and title, so the caller has to
// hand in parts that agree. The new folder starts outside the search range, with f_searchf 0.
bool LawUserDBSql::addMyCategory(std::string_view hierarchy, std::string_view belong,
                                 std::string_view title, int order)
{
    if (!isFolderTitle(title))
        return false;
    const QueryGuard lock(query_.mutex());
    const SqlValue values[]
        = { text(hierarchy), text(belong), text(title), std::int64_t { order } };
    return run("INSERT INTO t_favo_info (f_hierarchy, f_belong, f_title, f_order, f_searchf,"
               " f_searchs, f_searchn) VALUES (?1, ?2, ?3, ?4, 0, 0, 0);",
               values);
}

// Sets this one folder only. Its siblings are not shifted, so the caller has to give them matching
// orders itself.
bool LawUserDBSql::updateOrder(std::string_view hierarchy, int order)
{
    const QueryGuard lock(query_.mutex());
    const SqlValue values[] = { text(hierarchy), std::int64_t { order } };
    return run("UPDATE t_favo_info SET f_order = ?2 WHERE f_hierarchy = ?1;", values);
}

// Removes the folder and everything below it, or nothing. The laws filed in these folders are in
// t_favo_list and stay there until removeHoreWithBelong is called.
bool LawUserDBSql::removeMyCategory(std::string_view hierarchy)
{
    const QueryGuard lock(query_.mutex());
    SqlTransaction transaction(query_.connection());
    if (!transaction.isActive())
        return false;
    const SqlValue values[] = { text(hierarchy) };
    if (!run("DELETE FROM t_favo_info WHERE f_hierarchy = ?1;", values))
        return false;
    // With the key "A" this takes "A:B" and "A:B:C" but not "AB", which sorts after "A;". The
    // folder's own key lies outside the range, hence the separate statement before.
    if (!run("DELETE FROM t_favo_info WHERE " JB_BELOW("f_hierarchy") ";", values))
        return false;
    return transaction.commit();
}

// Gives the direct children only, as f_belong names the immediate parent, and in no fixed order;
// the order is handed out with each row for the caller to sort by.
bool LawUserDBSql::makeBelong(std::string_view belong)
{
    const QueryGuard lock(query_.mutex());
    const SqlValue values[] = { text(belong) };
    return fillSlot(SlotBelong, "SELECT f_hierarchy, f_order FROM t_favo_info WHERE f_belong = ?1;",
                    values);
}

bool LawUserDBSql::procBelong(std::string &hierarchy, int &order)
{
    const QueryGuard lock(query_.mutex());
    const BufferedRow *row = nextRow(SlotBelong);
    if (!row)
        return false;
    hierarchy = (*row)[0].text;
    order = static_cast<int>((*row)[1].number);
    return true;
}

void LawUserDBSql::clearBelong()
{
    const QueryGuard lock(query_.mutex());
    clearSlot(SlotBelong);
}

// Builds the new key from parent and title: belong "A" and title "New" give "A:New". Only the
// folder's own row changes. Its descendants keep keys that begin with the old one until they are
// rewritten with makeRenameChild and renameChild, and its laws until renameHoreBelong.
bool LawUserDBSql::renameCurrent(std::string_view oldHierarchy, std::string_view belong,
                                 std::string_view title)
{
    if (!isFolderTitle(title))
        return false;
    const QueryGuard lock(query_.mutex());
    const SqlValue values[] = { text(oldHierarchy), text(belong), text(title) };
    return run("UPDATE t_favo_info SET f_hierarchy = ?2 || ':' || ?3, f_title = ?3"
               " WHERE f_hierarchy = ?1;",
               values);
}

// Wants the old key, even after renameCurrent, because the descendants still carry it. All levels
// below come in one walk, each with its key and its parent's key.
bool LawUserDBSql::makeRenameChild(std::string_view oldHierarchy)
{
    const QueryGuard lock(query_.mutex());
    const SqlValue values[] = { text(oldHierarchy) };
    return fillSlot(
        SlotRenameChild,
        "SELECT f_hierarchy, f_belong FROM t_favo_info WHERE " JB_BELOW("f_hierarchy") ";", values);
}

bool LawUserDBSql::procRenameChild(std::string &hierarchy, std::string &belong)
{
    const QueryGuard lock(query_.mutex());
    const BufferedRow *row = nextRow(SlotRenameChild);
    if (!row)
        return false;
    hierarchy = (*row)[0].text;
    belong = (*row)[1].text;
    return true;
}

void LawUserDBSql::clearRenameChild()
{
    const QueryGuard lock(query_.mutex());
    clearSlot(SlotRenameChild);
}

// Rewrites one descendant with keys the caller worked out. When "A" becomes "X", the row "A:B:C"
// with the parent "A:B" gets "X:B:C" and "X:B". The title stays, since only the part above it
// changed.
bool LawUserDBSql::renameChild(std::string_view hierarchy, std::string_view newHierarchy,
                               std::string_view newBelong)
{
    const QueryGuard lock(query_.mutex());
    const SqlValue values[] = { text(hierarchy), text(newHierarchy), text(newBelong) };
    return run("UPDATE t_favo_info SET f_hierarchy = ?2, f_belong = ?3 WHERE f_hierarchy = ?1;",
               values);
}

// Lets a caller test a key before adding, renaming or moving to it, as those statements do not
// look for a folder that already has it. A query that fails answers false, like a missing key.
bool LawUserDBSql::hasMyCategory(std::string_view hierarchy)
{
    const QueryGuard lock(query_.mutex());
    const SqlValue values[] = { text(hierarchy) };
    return find("SELECT 1 FROM t_favo_info WHERE f_hierarchy = ?1 LIMIT 1;", values);
}

// Like renameChild, but also gives the place among the new siblings. The descendants are not moved
// along; they need the makeRenameChild walk with the old key.
bool LawUserDBSql::moveCurrent(std::string_view hierarchy, std::string_view newHierarchy,
                               std::string_view newBelong, int order)
{
    const QueryGuard lock(query_.mutex());
    const SqlValue values[]
        = { text(hierarchy), text(newHierarchy), text(newBelong), std::int64_t { order } };
    return run("UPDATE t_favo_info SET f_hierarchy = ?2, f_belong = ?3, f_order = ?4"
               " WHERE f_hierarchy = ?1;",
               values);
}

// ---- folder laws and the search range ----

bool LawUserDBSql::makeHoreID(std::string_view belong)
{
    // Only the laws filed directly in this folder; those of its subfolders have their own
    // f_belong.
    const QueryGuard lock(query_.mutex());
    const SqlValue values[] = { text(belong) };
    return fillSlot(SlotHoreID, "SELECT f_hore_id FROM t_favo_list WHERE f_belong = ?1;", values);
}

bool LawUserDBSql::procHoreID(std::int64_t &horeId)
{
    const QueryGuard lock(query_.mutex());
    const BufferedRow *row = nextRow(SlotHoreID);
    if (!row)
        return false;
    horeId = (*row)[0].number;
    return true;
}

void LawUserDBSql::clearHoreID()
{
    const QueryGuard lock(query_.mutex());
    clearSlot(SlotHoreID);
}

// True also when the law was already in the folder. Then nothing is written and the stored name,
// anchor and order stay as they were; changes() tells the cases apart, giving 1 for a new row and
// 0 for one that existed.
bool LawUserDBSql::insertHore(std::string_view belong, std::int64_t horeId,
                              std::string_view nameFull, std::string_view abbrUser,
                              std::string_view anchor, std::string_view titleNo, int folderOrder)
{
    const QueryGuard lock(query_.mutex());
    // The test for a row already filed and the insert are one statement, so they cannot part.
    const SqlValue values[] = { text(belong),
                                horeId,
                                text(nameFull),
                                text(abbrUser),
                                text(anchor),
                                text(titleNo),
                                std::int64_t { folderOrder } };
    return run("INSERT INTO t_favo_list (f_belong, f_hore_id, f_name_full, f_abbr_user, f_anchor,"
               " f_title_no, f_folder_order) SELECT ?1, ?2, ?3, ?4, ?5, ?6, ?7"
               " WHERE NOT EXISTS (SELECT 1 FROM t_favo_list WHERE f_belong = ?1"
               " AND f_hore_id = ?2);",
               values);
}

// Takes the law out of this folder only; the same law filed elsewhere is not affected.
bool LawUserDBSql::removeHore(std::string_view belong, std::int64_t horeId)
{
    const QueryGuard lock(query_.mutex());
    const SqlValue values[] = { text(belong), horeId };
    return run("DELETE FROM t_favo_list WHERE f_belong = ?1 AND f_hore_id = ?2;", values);
}

// Covers the folder and all levels below in one statement, so the laws go together or not at all.
// It is the counterpart of removeMyCategory, which removes the folders themselves.
bool LawUserDBSql::removeHoreWithBelong(std::string_view belong)
{
    const QueryGuard lock(query_.mutex());
    const SqlValue values[] = { text(belong) };
    return run("DELETE FROM t_favo_list WHERE f_belong = ?1 OR " JB_BELOW("f_belong") ";", values);
}

// Matches the one folder exactly. The laws of each descendant need a call of their own with that
// descendant's old and new key.
bool LawUserDBSql::renameHoreBelong(std::string_view oldBelong, std::string_view newBelong)
{
    const QueryGuard lock(query_.mutex());
    const SqlValue values[] = { text(oldBelong), text(newBelong) };
    return run("UPDATE t_favo_list SET f_belong = ?2 WHERE f_belong = ?1;", values);
}

bool LawUserDBSql::stateHore(std::string_view hierarchy)
{
    const QueryGuard lock(query_.mutex());
    const SqlValue values[] = { text(hierarchy) };
    // The value is read only after a successful find, so an unknown folder counts as switched off
    // instead of answering with what an earlier find left in lookup_.
    return find("SELECT f_searchf FROM t_favo_info WHERE f_hierarchy = ?1;", values)
        && lookup_.valueInt() == 1;
}

bool LawUserDBSql::setStateHore(std::string_view hierarchy, bool searchf)
{
    const QueryGuard lock(query_.mutex());
    // Stored as exactly 1 or 0, because stateHore and makeStateInfo take only the value 1 as
    // switched on.
    const SqlValue values[] = { text(hierarchy), std::int64_t { searchf ? 1 : 0 } };
    return run("UPDATE t_favo_info SET f_searchf = ?2 WHERE f_hierarchy = ?1;", values);
}

bool LawUserDBSql::makeStateInfo()
{
    const QueryGuard lock(query_.mutex());
    return fillSlot(SlotStateInfo, "SELECT f_hierarchy FROM t_favo_info WHERE f_searchf=1;");
}

bool LawUserDBSql::procStateInfo(std::string &hierarchy)
{
    const QueryGuard lock(query_.mutex());
    const BufferedRow *row = nextRow(SlotStateInfo);
    if (!row)
        return false;
    hierarchy = (*row)[0].text;
    return true;
}

void LawUserDBSql::clearStateInfo()
{
    const QueryGuard lock(query_.mutex());
    clearSlot(SlotStateInfo);
}

// The same rows as makeHoreID but in a slot of its own, so that one walk does not discard the rows
// of another that is still running.
bool LawUserDBSql::makeStateList(std::string_view belong)
{
    const QueryGuard lock(query_.mutex());
    const SqlValue values[] = { text(belong) };
    return fillSlot(SlotStateList, "SELECT f_hore_id FROM t_favo_list WHERE f_belong = ?1;",
                    values);
}

bool LawUserDBSql::procStateList(std::int64_t &horeId)
{
    const QueryGuard lock(query_.mutex());
    const BufferedRow *row = nextRow(SlotStateList);
    if (!row)
        return false;
    horeId = (*row)[0].number;
    return true;
}

void LawUserDBSql::clearStateList()
{
    const QueryGuard lock(query_.mutex());
    clearSlot(SlotStateList);
}

// ---- history ----

int LawUserDBSql::countOfHistory()
{
    const QueryGuard lock(query_.mutex());
    // Zero stands for an empty history and for a failed count alike.
    return find("SELECT COUNT(*) FROM t_history;") ? lookup_.valueInt() : 0;
}

bool LawUserDBSql::itemAtIndexFromHistory(int index, std::int64_t &horeId, std::string &nameFull,
                                          std::int64_t &time, std::string &anchor)
{
    const QueryGuard lock(query_.mutex());
    if (index < 0)
        return false; // SQLite reads a negative OFFSET as none, which would answer row 0
    // Built once and kept. The statement in the slot is reused from call to call and only the
    // position is bound anew, which suits a view asking for row after row.
    static const std::string sql
        = std::string("SELECT f_hore_id, f_name_full, " JB_VISIT_TIME ", f_anchor FROM t_history")
        + kHistoryOrder + " LIMIT 1 OFFSET ?1;";
    const SqlValue position[] = { std::int64_t { index } };
    if (!stepListRow(SlotHistoryList, sql, position))
        return false;
    SqlStatement &statement = query_.slot(SlotHistoryList);
    horeId = statement.columnInt64(0);
    nameFull.assign(statement.columnText(1));
    // The time comes back as stored, with the offset that appendToHistory added; it is not
    // subtracted here.
    time = statement.columnIsNull(2) ? UnknownTime : statement.columnInt64(2);
    anchor.assign(statement.columnText(3));
    // The row is copied out; rewinding now releases the read the statement holds.
    statement.reset();
    return true;
}

// The time is shifted by TimeOffset before storing, and trimHistory shifts its own clock in the
// same way, so the two can be compared.
bool LawUserDBSql::appendToHistory(std::int64_t horeId, std::string_view nameFull,
                                   std::int64_t time, std::string_view anchor)
{
    const QueryGuard lock(query_.mutex());
    const SqlValue values[] = { horeId, text(nameFull), text(anchor), time + TimeOffset };
    // Sequence numbers 1, 2, 3 become 2, 3, 4 and the new row gets 1. As the list sorts by time
    // first, this puts the row above others with the same time, not above later ones.
    return insertOnTop("UPDATE t_history SET f_sequence_no = f_sequence_no + 1;",
                       "INSERT INTO t_history (f_sequence_no, f_hore_id, f_name_full, f_anchor,"
                       " f_time_int) VALUES (MAX(1, COALESCE((SELECT MIN(f_sequence_no) FROM"
                       " t_history) - 1, 1)), ?1, ?2, ?3, ?4);",
                       values);
}

bool LawUserDBSql::removeAtIndexFromHistory(int index)
{
    const QueryGuard lock(query_.mutex());
    // As for reading, a negative position would otherwise count as 0 and delete the newest row.
    if (index < 0)
        return false;
    // The lookup and the deletion share a transaction, so no other writer can change the list
    // between finding the row and removing it.
    SqlTransaction transaction(query_.connection());
    if (!transaction.isActive())
        return false;
    // Exactly the row at that position: older files may hold two rows with one sequence number.
    static const std::string sql
        = std::string("SELECT rowid FROM t_history") + kHistoryOrder + " LIMIT 1 OFFSET ?1;";
    // The position counts in kHistoryOrder, as in itemAtIndexFromHistory, so the index of a row
    // shown there names the same row here.
    const SqlValue position[] = { std::int64_t { index } };
    if (!find(sql, position))
        return false;
    const SqlValue row[] = { lookup_.valueInt64() };
    if (!run("DELETE FROM t_history WHERE rowid = ?1;", row) || query_.connection().changes() != 1)
        return false;
    return transaction.commit();
}

// Keeps the maxCount newest rows and deletes the rest; rows without a usable time go first, and 0
// empties the table. A time in the future counts as now: with now at 250, rows stamped 300 and 900
// both rank as 250 and their sequence numbers decide, so a wrong clock does not keep the row
// stamped furthest ahead in front.
bool LawUserDBSql::trimHistory(int maxCount, std::int64_t now)
{
    const QueryGuard lock(query_.mutex());
    // SQLite takes a negative LIMIT as no limit, which would keep every row.
    if (maxCount < 0)
        return false;
    const SqlValue values[] = { std::int64_t { maxCount }, now + TimeOffset };
    return run("DELETE FROM t_history WHERE rowid NOT IN (SELECT rowid FROM t_history"
               " ORDER BY " JB_VISIT " DESC, MIN(f_time_int, ?2) DESC, f_sequence_no ASC,"
               " rowid ASC LIMIT ?1);",
               values);
}

// Gives an SQLite result code, as transaction() does: 0 is success, and an empty table is success
// too.
int LawUserDBSql::removeAllHistory()
{
    const QueryGuard lock(query_.mutex());
    if (!query_.connection().isOpen())
        return SQLITE_MISUSE;
    return sqlite3_exec(query_.handle(), "DELETE FROM t_history;", nullptr, nullptr, nullptr);
}

// ---- the ordered lists ----

bool LawUserDBSql::insertOnTop(std::string_view shiftSql, std::string_view insertSql,
                               std::span<const SqlValue> values)
{
    // The shift and the insert stand or fall together, so no order is lost or doubled. The new
    // row takes the smallest value less one: the old smallest after the shift, 1 in an empty table.
    SqlTransaction transaction(query_.connection());
    if (!transaction.isActive())
        return false;
    // The insert works out its order from the shifted rows, so the shift must run first: orders 1,
    // 2, 3 become 2, 3, 4, and the smallest less one gives 1.
    if (!run(shiftSql) || !run(insertSql, values))
        return false;
    return transaction.commit();
}

// Zero also when the count fails, which makes moveItem refuse every move in that case.
int LawUserDBSql::countItem(const ListTable &table)
{
    return find(table.count) ? lookup_.valueInt() : 0;
}

// -1 means that no row is at this position. It cannot be taken for a place in a renumbered list,
// where orders start at 1.
int LawUserDBSql::orderItemWithIndex(const ListTable &table, int index)
{
    if (index < 0)
        return -1;
    const SqlValue values[] = { std::int64_t { index } };
    return find(table.orderAtIndex, values) ? lookup_.valueInt() : -1;
}

// Opens no transaction itself. The caller must hold one, or a failure after the delete would leave
// the gap open.
bool LawUserDBSql::deleteOrder(const ListTable &table, int order)
{
    // Also stops the -1 that orderItemWithIndex gives for a missing row.
    if (order < 1)
        return false;
    const SqlValue values[] = { std::int64_t { order } };
    // The count is read between the two statements, as the second one replaces it. When nothing
    // was deleted there is no gap, and closing up would give two rows one order.
    return run(table.deleteOrder, values) && query_.connection().changes() > 0
        && run(table.closeGap, values);
}

bool LawUserDBSql::removeItemWithOrder(const ListTable &table, int order)
{
    if (order < 1)
        return false;
    SqlTransaction transaction(query_.connection());
    // The steps run from left to right and stop at the first failure, so commit() is reached only
    // after the row is gone and the gap closed.
    return transaction.isActive() && deleteOrder(table, order) && transaction.commit();
}

bool LawUserDBSql::removeItemAtIndex(const ListTable &table, int index)
{
    if (index < 0)
        return false;
    SqlTransaction transaction(query_.connection());
    if (!transaction.isActive())
        return false;
    // The row itself is deleted by its rowid, so a repeated order cannot take a second row.
    SqlStatement row;
    // Uses a local statement, which leaves the slots and lookup_ untouched.
    if (!row.prepare(query_.handle(), table.rowAtIndex) || !row.bindInt64(1, index) || !row.step())
        return false;
    const SqlValue rowid[] = { row.columnInt64(0) };
    const std::int64_t order = row.columnInt64(1);
    // Both values are copied out by now; the read is closed before the table it stands on is
    // changed.
    row.finalize();
    if (order < 1)
        return false;
    // The rows behind move up by one: removing position 1 of the orders 1, 2, 3 turns 3 into 2.
    const SqlValue behind[] = { order };
    return run(table.deleteRow, rowid) && query_.connection().changes() == 1
        && run(table.closeGap, behind) && transaction.commit();
}

bool LawUserDBSql::removeItemWithHoreID(const ListTable &table, std::int64_t horeId,
                                        std::string_view anchor)
{
    SqlTransaction transaction(query_.connection());
    if (!transaction.isActive())
        return false;
    const SqlValue values[] = { horeId, text(anchor) };
    if (!find(table.orderOfAnchor, values))
        return false;
    // Goes by the order just found, and the transaction keeps that order valid until the row is
    // deleted. One call takes one order, so an anchor with several rows needs one call for each.
    return deleteOrder(table, lookup_.valueInt()) && transaction.commit();
}

bool LawUserDBSql::removeAllItem(const ListTable &table)
{
    // A single statement is a transaction of its own, and with no rows left there is no order to
    // mend. An empty list gives true.
    return run(table.deleteAll);
}

// Moves one row and shifts those between. With a, b, c, d at 1 to 4, moving 2 to 4 parks b at -1,
// turns c and d into 2 and 3, and puts b at 4, so the result is a, c, d, b.
bool LawUserDBSql::moveItem(const ListTable &table, int fromOrder, int toOrder)
{
    // Begun before counting, so the bounds are tested against the same rows that are then shifted.
    SqlTransaction transaction(query_.connection());
    if (!transaction.isActive())
        return false;
    // Both ends must be rows of the list: a move to or from outside it would leave a gap or
    // a doubled order behind.
    const int count = countItem(table);
    // The number of rows serves as the highest order, which holds because the list runs 1..n
    // without gaps.
    if (fromOrder < 1 || toOrder < 1 || fromOrder > count || toOrder > count)
        return false;
    // Already in place: true, without writing or committing anything.
    if (fromOrder == toOrder)
        return true;
    const SqlValue from[] = { std::int64_t { fromOrder } };
    // Any count other than one means the order is missing or repeated; giving up here leaves the
    // parking uncommitted.
    if (!run(table.park, from) || query_.connection().changes() != 1)
        return false;
    const bool down = fromOrder < toOrder;
    // Both shift statements expect the smaller order first, whichever way the row moves.
    const SqlValue range[] = { std::int64_t { down ? fromOrder : toOrder },
                               std::int64_t { down ? toOrder : fromOrder } };
    if (!run(down ? table.moveDown : table.moveUp, range))
        return false;
    const SqlValue to[] = { std::int64_t { toOrder } };
    // Exactly one row has to come back from -1. More would mean that another row was parked there
    // before, and both would land on the same order.
    if (!run(table.unpark, to) || query_.connection().changes() != 1)
        return false;
    return transaction.commit();
}

// ---- notes ----

int LawUserDBSql::countOfNote()
{
    const QueryGuard lock(query_.mutex());
    return countItem(NoteTable);
}

bool LawUserDBSql::itemAtIndexFromNote(int index, std::int64_t &horeId, std::string &nameFull,
                                       std::string &titleNo, std::string &anchor,
                                       std::string &noteText)
{
    const QueryGuard lock(query_.mutex());
    if (index < 0)
        return false;
    const SqlValue position[] = { std::int64_t { index } };
    if (!stepListRow(SlotNoteList,
                     "SELECT f_hore_id, f_name_full, f_title_no, f_anchor, f_note_text"
                     " FROM t_note ORDER BY f_order LIMIT 1 OFFSET ?1;",
                     position))
        return false;
    // The columns are read by their position in the SELECT above. They are copied before the
    // reset, as SQLite's text is valid only while the statement stays on the row.
    SqlStatement &statement = query_.slot(SlotNoteList);
    horeId = statement.columnInt64(0);
    nameFull.assign(statement.columnText(1));
    titleNo.assign(statement.columnText(2));
    anchor.assign(statement.columnText(3));
    noteText.assign(statement.columnText(4));
    statement.reset();
    return true;
}

bool LawUserDBSql::appendToNote(std::int64_t horeId, std::string_view nameFull,
                                std::string_view titleNo, std::string_view anchor,
                                std::string_view noteText)
{
    const QueryGuard lock(query_.mutex());
    // The values follow the placeholders, not the parameters: the note text is ?3, the anchor ?4
    // and the title number ?5.
    const SqlValue values[]
        = { horeId, text(nameFull), text(noteText), text(anchor), text(titleNo) };
    return insertOnTop(
        NoteTable.shiftUp,
        "INSERT INTO t_note (f_order, f_hore_id, f_name_full, f_note_text,"
        " f_sequence_no, f_note_no, f_anchor, f_abbr_user, f_title_no, f_update)"
        " VALUES (MAX(1, COALESCE((SELECT MIN(f_order) FROM t_note) - 1, 1)), ?1, ?2, ?3,"
        " 0, 0, ?4, '', ?5, 0);",
        values);
}

// Changes every note on this anchor, and gives true when there is none; a caller that wants to add
// the note in that case has to look at changes() or findNote first.
bool LawUserDBSql::updateToNote(std::int64_t horeId, std::string_view anchor,
                                std::string_view noteText)
{
    const QueryGuard lock(query_.mutex());
    const SqlValue values[] = { horeId, text(anchor), text(noteText) };
    return run("UPDATE t_note SET f_note_text = ?3 WHERE f_hore_id = ?1 AND f_anchor = ?2;",
               values);
}

int LawUserDBSql::orderAtIndexFromNote(int index)
{
    const QueryGuard lock(query_.mutex());
    return orderItemWithIndex(NoteTable, index);
}

bool LawUserDBSql::removeAtIndexFromNote(int index)
{
    const QueryGuard lock(query_.mutex());
    // The list helpers take no guard themselves; each public method takes it and holds it for the
    // whole operation.
    return removeItemAtIndex(NoteTable, index);
}

bool LawUserDBSql::removeAtOrderFromNote(int order)
{
    const QueryGuard lock(query_.mutex());
    return removeItemWithOrder(NoteTable, order);
}

bool LawUserDBSql::removeAtHoreIDFromNote(std::int64_t horeId, std::string_view anchor)
{
    const QueryGuard lock(query_.mutex());
    return removeItemWithHoreID(NoteTable, horeId, anchor);
}

bool LawUserDBSql::removeAllFromNote()
{
    const QueryGuard lock(query_.mutex());
    return removeAllItem(NoteTable);
}

bool LawUserDBSql::moveForNote(int fromOrder, int toOrder)
{
    const QueryGuard lock(query_.mutex());
    return moveItem(NoteTable, fromOrder, toOrder);
}

// Gives the first note in list order. Each call starts afresh, so repeated calls return the same
// note, unlike findMarker, which goes on to the next row.
bool LawUserDBSql::findNote(std::int64_t horeId, std::string_view anchor, std::string &noteText)
{
    const QueryGuard lock(query_.mutex());
    const SqlValue values[] = { horeId, text(anchor) };
    if (!prepareSlot(SlotNoteLookup,
                     "SELECT f_note_text FROM t_note WHERE f_hore_id = ?1 AND f_anchor = ?2"
                     " ORDER BY f_order;",
                     values))
        return false;
    SqlStatement &statement = query_.slot(SlotNoteLookup);
    if (!statement.step())
        return false;
    noteText.assign(statement.columnText(0));
    // Rewound, not finalized: the statement remains in the slot until the next lookup or
    // clearFindNote.
    statement.reset();
    return true;
}

void LawUserDBSql::clearFindNote()
{
    const QueryGuard lock(query_.mutex());
    query_.slot(SlotNoteLookup).finalize();
}

// ---- markers ----

int LawUserDBSql::countOfMarker(int colour)
{
    const QueryGuard lock(query_.mutex());
    if (colour == AllColours)
        return countItem(MarkerTable);
    // Compares the colour as read, not as stored, so a row with a NULL or unknown colour counts
    // under the first one, just where the filtered list shows it.
    const SqlValue values[] = { std::int64_t { colour } };
    return find("SELECT COUNT(*) FROM t_marker WHERE " JB_COLOUR " = ?1;", values)
        ? lookup_.valueInt()
        : 0;
}

// The index counts within the chosen colour, while the order handed out is the place in the whole
// list. From a filtered view it is therefore the order, not the index, that names the row for
// removing or moving.
bool LawUserDBSql::itemAtIndexFromMarker(int index, int colour, std::int64_t &horeId,
                                         std::string &nameFull, std::string &titleNo,
                                         std::string &anchor, int &markerNo,
                                         std::string &markerText, int &sequenceNo, int &order)
{
    const QueryGuard lock(query_.mutex());
    if (index < 0)
        return false;
    SqlStatement &statement = query_.slot(SlotMarkerList);
    // The filtered and the unfiltered statement differ in text and in parameters, and
    // prepareCached does not compare texts, so another colour drops the prepared one.
    if (colour != markerListColour_)
        statement.finalize();
    markerListColour_ = colour;
    const bool filtered = colour != AllColours;
    const char *sql = filtered
        ? "SELECT f_hore_id, f_name_full, f_title_no, f_anchor, " JB_COLOUR ", f_marker_text,"
          " f_sequence_no, f_order FROM t_marker WHERE " JB_COLOUR " = ?1"
          " ORDER BY f_order LIMIT 1 OFFSET ?2;"
        : "SELECT f_hore_id, f_name_full, f_title_no, f_anchor, " JB_COLOUR ", f_marker_text,"
          " f_sequence_no, f_order FROM t_marker ORDER BY f_order LIMIT 1 OFFSET ?1;";
    const SqlValue colourAndIndex[] = { std::int64_t { colour }, std::int64_t { index } };
    // The unfiltered statement knows only the index. For colour 2 and index 5 the filtered one
    // binds 2 and 5, the other just the last value, 5, as its ?1.
    const std::span<const SqlValue> values(colourAndIndex);
    if (!stepListRow(SlotMarkerList, sql, filtered ? values : values.last(1)))
        return false;
    horeId = statement.columnInt64(0);
    nameFull.assign(statement.columnText(1));
    titleNo.assign(statement.columnText(2));
    anchor.assign(statement.columnText(3));
    markerNo = statement.columnInt(4);
    markerText.assign(statement.columnText(5));
    sequenceNo = statement.columnInt(6);
    order = statement.columnInt(7);
    statement.reset();
    return true;
}

// The colour is stored as passed; one outside the palette is accepted here and reads as the first
// colour. The time gets the same offset as in the history.
bool LawUserDBSql::appendToMarker(std::int64_t horeId, std::string_view nameFull,
                                  std::string_view titleNo, std::string_view anchor, int markerNo,
                                  std::string_view markerText, int sequenceNo, std::int64_t time)
{
    const QueryGuard lock(query_.mutex());
    const SqlValue values[] = { horeId,
                                text(nameFull),
                                text(titleNo),
                                text(anchor),
                                std::int64_t { markerNo },
                                text(markerText),
                                std::int64_t { sequenceNo },
                                time + TimeOffset };
    return insertOnTop(
        MarkerTable.shiftUp,
        "INSERT INTO t_marker (f_order, f_hore_id, f_name_full, f_title_no, f_anchor,"
        " f_marker_no, f_marker_text, f_sequence_no, f_time_int, f_abbr_user,"
        " f_update) VALUES (MAX(1, COALESCE((SELECT MIN(f_order) FROM t_marker) - 1, 1)),"
        " ?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8, '', 0);",
        values);
}

// Addresses the marker by its order, so the order must be current: an insert or removal since it
// was read may have given it to another row.
bool LawUserDBSql::updateToMarker(int order, int markerNo)
{
    const QueryGuard lock(query_.mutex());
    const SqlValue values[] = { std::int64_t { order }, std::int64_t { markerNo } };
    return run("UPDATE t_marker SET f_marker_no = ?2 WHERE f_order = ?1;", values);
}

int LawUserDBSql::orderAtIndexFromMarker(int index)
{
    const QueryGuard lock(query_.mutex());
    return orderItemWithIndex(MarkerTable, index);
}

bool LawUserDBSql::removeAtIndexFromMarker(int index)
{
    const QueryGuard lock(query_.mutex());
    // The index counts over all colours, unlike the one of a filtered itemAtIndexFromMarker.
    return removeItemAtIndex(MarkerTable, index);
}

bool LawUserDBSql::removeAtOrderFromMarker(int order)
{
    const QueryGuard lock(query_.mutex());
    return removeItemWithOrder(MarkerTable, order);
}

bool LawUserDBSql::removeAtHoreIDFromMarker(std::int64_t horeId, std::string_view anchor)
{
    const QueryGuard lock(query_.mutex());
    return removeItemWithHoreID(MarkerTable, horeId, anchor);
}

bool LawUserDBSql::removeAllFromMarker()
{
    const QueryGuard lock(query_.mutex());
    return removeAllItem(MarkerTable);
}

bool LawUserDBSql::moveForMarker(int fromOrder, int toOrder)
{
    const QueryGuard lock(query_.mutex());
    return moveItem(MarkerTable, fromOrder, toOrder);
}

bool LawUserDBSql::findMarker(std::int64_t horeId, std::string_view anchor, int &markerNo,
                              std::string &markerText, int &sequenceNo)
{
    const QueryGuard lock(query_.mutex());
    // An anchor can have several markers, handed out one per call and sorted by their text and
    // sequence number, not by their place in the list.
    if (!startFind(SlotMarkerLookup,
                   "SELECT " JB_COLOUR ", f_marker_text, f_sequence_no FROM t_marker"
                   " WHERE f_hore_id = ?1 AND f_anchor = ?2 ORDER BY f_marker_text, f_sequence_no;",
                   horeId, anchor))
        return false;
    const BufferedRow *row = nextRow(SlotMarkerLookup);
    if (!row) {
        // After the last row the lookup is closed, so the same anchor can be asked again from the
        // start. A caller that stops earlier has to use clearFindMarker, or the next search for
        // this anchor goes on in the middle.
        clearSlot(SlotMarkerLookup);
        return false;
    }
    markerNo = static_cast<int>((*row)[0].number);
    markerText = (*row)[1].text;
    sequenceNo = static_cast<int>((*row)[2].number);
    return true;
}

void LawUserDBSql::clearFindMarker()
{
    const QueryGuard lock(query_.mutex());
    clearSlot(SlotMarkerLookup);
}

// ---- bookmarks ----

int LawUserDBSql::countOfBookmark()
{
    const QueryGuard lock(query_.mutex());
    return countItem(BookmarkTable);
}

bool LawUserDBSql::itemAtIndexFromBookmark(int index, std::int64_t &horeId, std::string &nameFull,
                                           std::string &titleNo, std::string &anchor,
                                           std::string &bookmarkText)
{
    const QueryGuard lock(query_.mutex());
    if (index < 0)
        return false;
    const SqlValue position[] = { std::int64_t { index } };
    if (!stepListRow(SlotBookmarkList,
                     "SELECT f_hore_id, f_name_full, f_title_no, f_anchor, f_bookmark_text"
                     " FROM t_bookmark ORDER BY f_order LIMIT 1 OFFSET ?1;",
                     position))
        return false;
    SqlStatement &statement = query_.slot(SlotBookmarkList);
    horeId = statement.columnInt64(0);
    nameFull.assign(statement.columnText(1));
    titleNo.assign(statement.columnText(2));
    anchor.assign(statement.columnText(3));
    bookmarkText.assign(statement.columnText(4));
    statement.reset();
    return true;
}

bool LawUserDBSql::appendToBookmark(std::int64_t horeId, std::string_view nameFull,
                                    std::string_view titleNo, std::string_view anchor,
                                    std::string_view bookmarkText)
{
    const QueryGuard lock(query_.mutex());
    // As in appendToNote, the values follow the placeholders: bookmark text ?3, anchor ?4, title
    // number ?5.
    const SqlValue values[]
        = { horeId, text(nameFull), text(bookmarkText), text(anchor), text(titleNo) };
    return insertOnTop(
        BookmarkTable.shiftUp,
        "INSERT INTO t_bookmark (f_order, f_hore_id, f_name_full, f_bookmark_text,"
        " f_sequence_no, f_bookmark_no, f_anchor, f_abbr_user, f_title_no,"
        " f_update) VALUES (MAX(1, COALESCE((SELECT MIN(f_order) FROM t_bookmark) - 1, 1)),"
        " ?1, ?2, ?3, 0, 0, ?4, '', ?5, 0);",
        values);
}

// Changes all bookmarks on this anchor; none found is still success.
bool LawUserDBSql::updateToBookmark(std::int64_t horeId, std::string_view anchor,
                                    std::string_view bookmarkText)
{
    const QueryGuard lock(query_.mutex());
    const SqlValue values[] = { horeId, text(anchor), text(bookmarkText) };
    return run("UPDATE t_bookmark SET f_bookmark_text = ?3 WHERE f_hore_id = ?1 AND f_anchor = ?2;",
               values);
}

int LawUserDBSql::orderAtIndexFromBookmark(int index)
{
    const QueryGuard lock(query_.mutex());
    return orderItemWithIndex(BookmarkTable, index);
}

bool LawUserDBSql::removeAtIndexFromBookmark(int index)
{
    const QueryGuard lock(query_.mutex());
    return removeItemAtIndex(BookmarkTable, index);
}

bool LawUserDBSql::removeAtOrderFromBookmark(int order)
{
    const QueryGuard lock(query_.mutex());
    return removeItemWithOrder(BookmarkTable, order);
}

bool LawUserDBSql::removeAtHoreIDFromBookmark(std::int64_t horeId, std::string_view anchor)
{
    const QueryGuard lock(query_.mutex());
    return removeItemWithHoreID(BookmarkTable, horeId, anchor);
}

bool LawUserDBSql::removeAllFromBookmark()
{
    const QueryGuard lock(query_.mutex());
    return removeAllItem(BookmarkTable);
}

bool LawUserDBSql::moveForBookmark(int fromOrder, int toOrder)
{
    const QueryGuard lock(query_.mutex());
    return moveItem(BookmarkTable, fromOrder, toOrder);
}

bool LawUserDBSql::findBookmark(std::int64_t horeId, std::string_view anchor,
                                std::string &bookmarkText)
{
    const QueryGuard lock(query_.mutex());
    // Runs like findMarker: one bookmark per call for the same anchor, in list order, until false
    // ends the lookup.
    if (!startFind(SlotBookmarkLookup,
                   "SELECT f_bookmark_text FROM t_bookmark WHERE f_hore_id = ?1 AND f_anchor = ?2"
                   " ORDER BY f_order;",
                   horeId, anchor))
        return false;
    const BufferedRow *row = nextRow(SlotBookmarkLookup);
    if (!row) {
        clearSlot(SlotBookmarkLookup);
        return false;
    }
    bookmarkText = (*row)[0].text;
    return true;
}

void LawUserDBSql::clearFindBookmark()
{
    const QueryGuard lock(query_.mutex());
    clearSlot(SlotBookmarkLookup);
}

// ---- every annotation of one law ----

bool LawUserDBSql::readRowsOfLaw(std::string_view sql, std::int64_t horeId,
                                 const std::function<void(const SqlStatement &)> &row)
{
    const QueryGuard lock(query_.mutex());
    // A statement of its own: the slots' lookups of a sheet may be open meanwhile.
    SqlStatement statement;
    // ?1 is the law in each statement passed in; other parameters are not bound here.
    if (!query_.connection().isOpen() || !statement.prepare(query_.handle(), sql)
        || !statement.bindInt64(1, horeId))
        return false;
    // The callback runs with the guard held and the statement open, so a slow one keeps other
    // threads waiting. The texts it gets point into the current row and must be copied to outlive
    // the call.
    while (statement.step())
        row(statement);
    // False can come after rows were already delivered, so the caller should discard what it
    // collected.
    return statement.isDone();
}

bool LawUserDBSql::readNotesOfLaw(std::int64_t horeId, const NoteRow &row)
{
    return readRowsOfLaw(
        "SELECT f_anchor, f_note_text FROM t_note WHERE f_hore_id = ?1 ORDER BY f_order;", horeId,
        [&](const SqlStatement &statement) {
            row(statement.columnText(0), statement.columnText(1));
        });
}

bool LawUserDBSql::readBookmarksOfLaw(std::int64_t horeId, const BookmarkRow &row)
{
    // The rows come in no fixed order; only the anchors are handed out.
    return readRowsOfLaw("SELECT f_anchor FROM t_bookmark WHERE f_hore_id = ?1;", horeId,
                         [&](const SqlStatement &statement) { row(statement.columnText(0)); });
}

bool LawUserDBSql::readMarkersOfLaw(std::int64_t horeId, const MarkerRow &row)
{
    // Sorted by anchor and then as findMarker sorts, so the markers of one anchor arrive together
    // and in the same sequence as from single lookups.
    return readRowsOfLaw("SELECT f_anchor, " JB_COLOUR
                         ", f_marker_text, f_sequence_no FROM t_marker"
                         " WHERE f_hore_id = ?1 ORDER BY f_anchor, f_marker_text, f_sequence_no;",
                         horeId, [&](const SqlStatement &statement) {
                             row(statement.columnText(0), statement.columnInt(1),
                                 statement.columnText(2), statement.columnInt(3));
                         });
}

// Tells a failure from an absence: nullopt means the file could not be read, while an empty note
// or bookmarkText inside the result means there is none on this anchor.
std::optional<LawUserDBSql::AnchorAnnotations> LawUserDBSql::annotationsAt(std::int64_t horeId,
                                                                           std::string_view anchor)
{
    const QueryGuard lock(query_.mutex());
    if (!query_.connection().isOpen())
        return std::nullopt;
    // The first row of a statement of its own; false when it could not be read.
    const auto first = [&](std::string_view sql, std::optional<std::string> &into) {
        SqlStatement statement;
        const SqlValue values[] = { horeId, text(anchor) };
        if (!statement.prepare(query_.handle(), sql) || !statement.bindAll(values))
            return false;
        // Only the first row counts, which is the topmost in list order, the same that findNote
        // gives and findBookmark gives first.
        if (statement.step()) {
            into.emplace(statement.columnText(0));
            return true;
        }
        // No row: true if the read ended properly, with the target left empty, and false after an
        // error.
        return statement.isDone();
    };
    AnchorAnnotations found;
    if (!first("SELECT f_note_text FROM t_note WHERE f_hore_id = ?1 AND f_anchor = ?2"
               " ORDER BY f_order LIMIT 1;",
               found.note)
        || !first("SELECT f_bookmark_text FROM t_bookmark WHERE f_hore_id = ?1 AND f_anchor = ?2"
                  " ORDER BY f_order LIMIT 1;",
                  found.bookmarkText))
        return std::nullopt;
    return found;
}

// ---- rows by identity ----

namespace {

struct UserListStatements
{
    // Joined into the statements of removeAtRowid. It comes from the fixed entries below, so no
    // text of the user gets into the SQL.
    const char *table;
    // rowid, law id, name, title number, anchor, text, time, marker number, sequence, order.
    const char *rows;
    // Null for a list without colours; listRows then ignores the colour it is given.
    const char *rowsOfColour;
};

const UserListStatements &userListStatements(LawUserDBSql::UserList list)
{
    // The orders are those of the row-at-position reads, with the rowid settling ties.
    static const std::string history
        = std::string("SELECT rowid, f_hore_id, f_name_full, '', f_anchor, '', " JB_VISIT_TIME
                      ", 0, 0, 0 FROM t_history")
        + kHistoryOrder + ", rowid;";
    // The column order is the same in each entry, with '' or 0 where a table lacks the column, so
    // that listRows can read them all by fixed positions. The history entry points into the static
    // string above, which must therefore be built first and live as long.
    static const UserListStatements statements[] = {
        { "t_history", history.c_str(), nullptr },
        { "t_note",
          "SELECT rowid, f_hore_id, f_name_full, f_title_no, f_anchor, f_note_text, 0, 0, 0,"
          " f_order FROM t_note ORDER BY f_order, rowid;",
          nullptr },
        { "t_marker",
          "SELECT rowid, f_hore_id, f_name_full, f_title_no, f_anchor, f_marker_text, f_time_int,"
          " " JB_COLOUR ", f_sequence_no, f_order FROM t_marker ORDER BY f_order, rowid;",
          "SELECT rowid, f_hore_id, f_name_full, f_title_no, f_anchor, f_marker_text, f_time_int,"
          " " JB_COLOUR ", f_sequence_no, f_order FROM t_marker WHERE " JB_COLOUR " = ?1"
          " ORDER BY f_order, rowid;" },
        { "t_bookmark",
          "SELECT rowid, f_hore_id, f_name_full, f_title_no, f_anchor, f_bookmark_text, 0, 0, 0,"
          " f_order FROM t_bookmark ORDER BY f_order, rowid;",
          nullptr },
    };
    // The enumerator's number is the index, so the entries must stand in the order in which
    // UserList declares its values.
    return statements[static_cast<int>(list)];
}

} // namespace

// Reads a whole list in one statement, so its rows belong to one state of the file, which asking
// position by position cannot promise while others write.
bool LawUserDBSql::listRows(UserList list, int colour, std::vector<ListRow> &rows)
{
    const QueryGuard lock(query_.mutex());
    // Emptied first: after any failure the caller holds no rows, neither old ones nor part of the
    // new.
    rows.clear();
    const UserListStatements &statements = userListStatements(list);
    // A colour filter applies only to a list that has a statement for it; otherwise the plain
    // statement runs and nothing is bound.
    const bool filtered = statements.rowsOfColour && colour != AllColours;
    SqlStatement statement;
    const SqlValue values[] = { std::int64_t { colour } };
    if (!query_.connection().isOpen()
        || !statement.prepare(query_.handle(), filtered ? statements.rowsOfColour : statements.rows)
        || (filtered && !statement.bindAll(values)))
        return false;
    while (statement.step()) {
        ListRow &row = rows.emplace_back();
        row.rowid = statement.columnInt64(0);
        row.horeId = statement.columnInt64(1);
        row.nameFull.assign(statement.columnText(2));
        row.titleNo.assign(statement.columnText(3));
        row.anchor.assign(statement.columnText(4));
        row.text.assign(statement.columnText(5));
        // NULL becomes UnknownTime. Notes and bookmarks select the constant 0 here, so their time
        // reads as 0 and not as unknown.
        row.time = statement.columnIsNull(6) ? UnknownTime : statement.columnInt64(6);
        row.markerNo = statement.columnInt(7);
        row.sequenceNo = statement.columnInt(8);
        row.order = statement.columnInt(9);
    }
    if (!statement.isDone()) {
        rows.clear();
        return false;
    }
    return true;
}

// Identifies the row itself and not its place, so a list that has shifted since it was shown
// cannot make it hit a neighbour.
bool LawUserDBSql::removeAtRowid(UserList list, std::int64_t rowid)
{
    const QueryGuard lock(query_.mutex());
    const std::string table = userListStatements(list).table;
    SqlTransaction transaction(query_.connection());
    if (!transaction.isActive())
        return false;
    const SqlValue row[] = { rowid };
    if (list == UserList::History) {
        // The history has no order to close up, so the deletion is the whole work.
        return run("DELETE FROM t_history WHERE rowid = ?1;", row)
            && query_.connection().changes() == 1 && transaction.commit();
    }
    // The order must be read before the row is gone, since it decides what to close up.
    if (!find("SELECT f_order FROM " + table + " WHERE rowid = ?1;", row))
        return false;
    // Copied out at once, because the count below overwrites lookup_.
    const SqlValue order[] = { lookup_.valueInt64() };
    if (!run("DELETE FROM " + table + " WHERE rowid = ?1;", row)
        || query_.connection().changes() != 1)
        return false;
    // A repeated order leaves no gap behind: closing up would merge the next rows' orders.
    if (!find("SELECT COUNT(*) FROM " + table + " WHERE f_order = ?1;", order))
        return false;
    // From 1, 2, 3 without the 2, no row has that order any more and 3 becomes 2. From 1, 2, 2, 3
    // without one 2, the other still holds the place and the rest stays as it is.
    if (lookup_.valueInt() == 0
        && !run("UPDATE " + table
                    + " SET f_order = f_order - 1"
                      " WHERE f_order > ?1;",
                order))
        return false;
    return transaction.commit();
}

#undef JB_BELOW
#undef JB_COLOUR
#undef JB_VISIT_TIME
#undef JB_VISIT

} // namespace jurnith
