// LawSql: full law records, the ordered law copy of a my-category folder and merges from files.
#include "LawSql.h"

#include "LawRecordTransfer.h"
#include "LawSchema.h"
#include "SqlAttachment.h"

#include <filesystem>
#include <system_error>
#include <type_traits>

namespace jurnith {

namespace {

// "f_hore_id, f_hore_type, ..." of the 42 columns, in table order.
const std::string &recordColumns()
{
    // The list is built once, on the first call, from the visitor that readRecord and bindRecord
    // also use, so names, reads and binds share one order. The row is a throwaway: the visitor
    // needs an object, but the lambda ignores its fields.
    static const std::string columns = [] {
        std::string list;
        LawRecordRow row;
        visitLawRecordColumns(row, [&list](std::string_view column, const auto &) {
            if (!list.empty())
                list += ", ";
            list += column;
        });
        return list;
    }();
    return columns;
}

const std::string &recordSelect()
{
    // The columns start at index 0 of the result, which is where readRecord starts counting.
    static const std::string sql
        = "SELECT " + recordColumns() + " FROM t_hore WHERE f_hore_id == ?;";
    return sql;
}

// The new row takes the smallest f_order less one after every row moved down, which is 1 in a
// dense copy; an empty copy starts at 1.
const std::string &recordInsertOnTop()
{
    // Orders 2, 3, 4 give MIN 2, so the new row gets 1. In an empty table MIN is NULL, NULL - 1
    // stays NULL, and COALESCE falls back to 1.
    static const std::string sql = [] {
        std::string text = "INSERT INTO t_hore (f_order, " + recordColumns()
            + ") VALUES (COALESCE((SELECT MIN(f_order) FROM t_hore) - 1, 1)";
        // The 42 must equal the number of columns the visitor names. f_order is computed in the
        // text and takes no placeholder, so parameter 1 belongs to the first record column.
        for (int i = 0; i < 42; ++i)
            text += ", ?";
        text += ");";
        return text;
    }();
    return sql;
}

// A NULL column reads as a view without data; an empty text keeps a view with data.
std::string_view nullableText(const SqlStatement &statement, int column)
{
    // The default view has a null data(), which bindRecord later turns back into NULL. The literal
    // below gives an empty text a non-null pointer, so both cases survive a read and a save.
    if (statement.columnIsNull(column))
        return {};
    const std::string_view text = statement.columnText(column);
    return text.empty() ? std::string_view("") : text;
}

// Texts are set as views and not copied here, so the caller has to copy them before it rewinds or
// resets the statement.
void readRecord(const SqlStatement &statement, LawRecordRow &row)
{
    int column = 0;
    visitLawRecordColumns(row, [&statement, &column](std::string_view, auto &field) {
        using Field = std::remove_cvref_t<decltype(field)>;
        if constexpr (std::is_same_v<Field, std::int64_t>)
            field = statement.columnInt64(column);
        else if constexpr (std::is_same_v<Field, int>)
            field = statement.columnInt(column);
        else
            field = nullableText(statement, column);
        ++column;
    });
}

// Parameters count from 1, while the columns in readRecord count from 0. After the first failed
// bind the && skips the remaining ones, and the result is false.
bool bindRecord(SqlStatement &statement, const LawRecordRow &row)
{
    int parameter = 1;
    bool bound = true;
    visitLawRecordColumns(row, [&](std::string_view, const auto &field) {
        using Field = std::remove_cvref_t<decltype(field)>;
        if constexpr (std::is_same_v<Field, std::int64_t>)
            bound = bound && statement.bindInt64(parameter, field);
        else if constexpr (std::is_same_v<Field, int>)
            bound = bound && statement.bindInt(parameter, field);
        else
            bound = bound
                && (field.data() ? statement.bindText(parameter, field)
                                 : statement.bindNull(parameter));
        ++parameter;
    });
    return bound;
}

} // namespace

bool LawSql::initMyCategorySQL(const std::string &folderPath)
{
    // Methods here call one another with this lock held, as deleteItemByOrder does with
    // orderFromHoreID, so the mutex has to let the same thread lock it again.
    const QueryGuard lock(query_.mutex());
    if (folderPath.empty())
        return false;
    const std::filesystem::path file = std::filesystem::path(folderPath)
        / std::string(LawSchema::fileName(LawSchema::Kind::MyCategory));
    // With an error code these calls report trouble without throwing. The result of
    // create_directories is ignored because it is also false for a folder that already exists;
    // is_directory decides.
    std::error_code code;
    std::filesystem::create_directories(folderPath, code);
    if (!std::filesystem::is_directory(folderPath, code))
        return false;
    // Another writer may make the file between the test and the creation; both end up opening it.
    if (!std::filesystem::exists(file, code)
        && !LawSchema::createDatabase(file.string(), LawSchema::Kind::MyCategory)
        && !std::filesystem::exists(file, code))
        return false;
    if (!initSQL(file.string(), true))
        return false;
    // Opening a file does not prove that it holds the table, so the schema is asked before success
    // is reported.
    if (lookup_.find(db(),
                     "SELECT name FROM sqlite_master WHERE type = 'table' AND name = 't_hore';"))
        return true;
    // An empty file (made by something else) gets its table.
    if (query_.connection().exec(LawSchema::ddl(LawSchema::Kind::MyCategory)))
        return true;
    // A file that cannot get its table is given up, so a false result does not leave it in use.
    terminateSQL();
    return false;
}

// ---- the full record ----

bool LawSql::getItemWithHoreID(std::int64_t horeId, LawRecordRow &row)
{
    const QueryGuard lock(query_.mutex());
    // The row is cleared first, so a missing law or a failed query leaves no values from an
    // earlier call.
    row = LawRecordRow();
    SqlStatement &statement = slot(SlotItem);
    if (statement.isPrepared())
        statement.reset();
    else if (!statement.prepare(db(), recordSelect()))
        return false;
    if (!statement.bindInt64(1, horeId))
        return false;
    const bool found = statement.step();
    if (found) {
        readRecord(statement, row);
        // The views point into the statement, which is rewound below. Their texts are therefore
        // moved to itemTexts_, and the row's views stay good until the next call refills it.
        itemTexts_.begin(42);
        visitLawRecordColumns(row, [this](std::string_view, auto &field) {
            if constexpr (std::is_same_v<std::remove_cvref_t<decltype(field)>, std::string_view>)
                field = itemTexts_.keep(field);
        });
    }
    // No read stays open on the file between calls.
    statement.rewind();
    return found;
}

// Drops the kept statement; the next getItemWithHoreID finds it unprepared and prepares it again.
void LawSql::clearItem()
{
    const QueryGuard lock(query_.mutex());
    slot(SlotItem).finalize();
}

// ---- the ordered copy ----

bool LawSql::saveItemByOrder(const LawRecordRow &row)
{
    const QueryGuard lock(query_.mutex());
    // Removal, shift and insert belong together: a stop halfway would leave a gap or a doubled
    // f_order. Each failing path returns before commit().
    SqlTransaction transaction(query_.connection());
    if (!transaction.isActive())
        return false;
    const SqlValue id[] = { row.horeId };
    // With A 1, B 2, C 3, saving B deletes it and moves C to 2. The shift then gives A 2 and C 3,
    // and B goes in at 1.
    if (lookup_.find(db(), "SELECT f_order FROM t_hore WHERE f_hore_id = ?;", id)) {
        // Already in the copy: take it out and close its gap, so it comes back on top once.
        const SqlValue order[] = { std::int64_t { lookup_.valueInt() } };
        if (!query_.connection().run("DELETE FROM t_hore WHERE f_hore_id = ?;", id)
            || !query_.connection().run(
                "UPDATE t_hore SET f_order = f_order - 1 WHERE f_order > ?;", order))
            return false;
    }
    if (!query_.connection().run("UPDATE t_hore SET f_order = f_order + 1;"))
        return false;
    SqlStatement insert;
    if (!insert.prepare(db(), recordInsertOnTop()) || !bindRecord(insert, row))
        return false;
    // An INSERT yields no row, so the result of step() says nothing about success; isDone() does.
    insert.step();
    if (!insert.isDone())
        return false;
    return transaction.commit();
}

bool LawSql::saveItemWithHoreIDOrder(const LawRecordRow &row)
{
    return saveItemByOrder(row);
}

// A failed query also gives 0, which makes moveItemOrder refuse any position.
int LawSql::countHore()
{
    const QueryGuard lock(query_.mutex());
    if (!lookup_.find(db(), "SELECT COUNT (*) FROM t_hore;"))
        return 0;
    return lookup_.valueInt();
}

// Gives the stored f_order, which starts at 1 in a dense copy, whereas itemAtOrder and
// moveItemOrder take positions from 0. The -1 stands for a missing law and for a failed query
// alike.
int LawSql::orderFromHoreID(std::int64_t horeId)
{
    const QueryGuard lock(query_.mutex());
    const SqlValue id[] = { horeId };
    if (!lookup_.find(db(), "SELECT f_order FROM t_hore WHERE f_hore_id = ?;", id))
        return -1;
    return lookup_.valueInt();
}

// Takes a law id, not an order. The order is looked up first because the rows below the law must
// move up by one.
bool LawSql::deleteItemByOrder(std::int64_t horeId)
{
    const QueryGuard lock(query_.mutex());
    SqlTransaction transaction(query_.connection());
    if (!transaction.isActive())
        return false;
    const int order = orderFromHoreID(horeId);
    if (order == -1)
        return false;
    // With order 2 the bound is 3, so orders 3 and 4 become 2 and 3. The law itself still holds 2
    // until the DELETE, which is why that goes by id.
    const SqlValue below[] = { std::int64_t { order } + 1 };
    const SqlValue id[] = { horeId };
    if (!query_.connection().run("UPDATE t_hore SET f_order = f_order - 1 WHERE f_order >= ?;",
                                 below)
        || !query_.connection().run("DELETE FROM t_hore WHERE f_hore_id = ?;", id))
        return false;
    return transaction.commit();
}

// Leaves the f_order of the other rows alone, unlike deleteItemByOrder, which closes the gap.
bool LawSql::removeItemWithHoreID(std::int64_t horeId)
{
    const QueryGuard lock(query_.mutex());
    const SqlValue id[] = { horeId };
    return query_.connection().run("DELETE FROM t_hore WHERE f_hore_id = ?;", id);
}

// The position counts from 0 through the rows sorted by f_order, so gaps in the numbers do not
// matter to it.
bool LawSql::itemAtOrder(int position, LawOrderRow &row)
{
    const QueryGuard lock(query_.mutex());
    row = LawOrderRow();
    // SQLite treats a negative OFFSET as 0, so without this test -1 would return the top row.
    if (position < 0)
        return false;
    SqlStatement &statement = slot(SlotItemAtOrder);
    if (statement.isPrepared())
        statement.reset();
    else if (!statement.prepare(db(),
                                "SELECT f_hore_id, f_hore_type, f_pub_inst1, f_pub_inst2, f_pub_no,"
                                " f_pub_desc, f_pub_date, f_last_date, f_name, f_name_sub, f_abbr1,"
                                " f_abbr2, f_abbr3, f_abbr4, f_abbr5, f_abbr6, f_abbr7,"
                                " f_category_id, f_kana_order FROM t_hore ORDER BY f_order"
                                " LIMIT 1 OFFSET ?;"))
        return false;
    if (!statement.bindInt(1, position))
        return false;
    if (!statement.step()) {
        statement.rewind();
        return false;
    }
    // Ten texts are kept: pubDesc, pubDate, lastDate and the seven abbreviations. The name is put
    // together apart from them, from f_name and f_name_sub at columns 8 and 9.
    orderTexts_.begin(10);
    row.horeId = statement.columnInt64(0);
    row.horeType = horeTypeFromCode(statement.columnInt(1));
    row.pubInst1 = statement.columnInt(2);
    row.pubInst2 = statement.columnInt(3);
    row.pubNo = statement.columnInt(4);
    row.pubDesc = orderTexts_.keep(statement.columnText(5));
    row.pubDate = orderTexts_.keep(statement.columnText(6));
    row.lastDate = orderTexts_.keep(nullableText(statement, 7));
    row.name = joinName(statement, 8);
    for (int i = 0; i < 7; ++i)
        row.abbr[static_cast<std::size_t>(i)] = orderTexts_.keep(statement.columnText(10 + i));
    row.categoryId = statement.columnInt(17);
    row.kanaOrder = statement.columnInt(18);
    // A row kept here would hold a read lock on the copy, and a writer on another connection
    // would wait for it in vain.
    statement.rewind();
    return true;
}

void LawSql::clearItemAtOrder()
{
    const QueryGuard lock(query_.mutex());
    slot(SlotItemAtOrder).finalize();
}

// Both positions count from 0, and f_order from 1, hence the + 1 below. The rows between the two
// places shift by one to fill the old place and free the new one.
bool LawSql::moveItemOrder(int from, int to)
{
    const QueryGuard lock(query_.mutex());
    SqlTransaction transaction(query_.connection());
    if (!transaction.isActive())
        return false;
    const int count = countHore();
    // A target past the end would leave a gap in f_order.
    if (from < 0 || to < 0 || from >= count || to >= count)
        return false;
    // Nothing has been written yet, so there is nothing to commit.
    if (from == to)
        return true;
    const std::int64_t p = std::int64_t { from } + 1;
    const std::int64_t q = std::int64_t { to } + 1;
    const SqlValue position[] = { p };
    // The id is read before the shift, because afterwards a neighbour also holds order p.
    if (!lookup_.find(db(), "SELECT f_hore_id FROM t_hore WHERE f_order = ?;", position))
        return false;
    const std::int64_t horeId = lookup_.valueInt64();
    bool shifted;
    // Moving 0 to 2 in A, B, C gives p 1 and q 3: B and C drop to 1 and 2, then A takes 3. Moving
    // 2 to 0 raises A and B to 2 and 3, and C takes 1.
    if (p < q) {
        const SqlValue range[] = { p, q };
        shifted = query_.connection().run(
            "UPDATE t_hore SET f_order = f_order - 1 WHERE f_order > ? AND f_order <= ?;", range);
    } else {
        const SqlValue range[] = { q, p };
        shifted = query_.connection().run(
            "UPDATE t_hore SET f_order = f_order + 1 WHERE f_order >= ? AND f_order < ?;", range);
    }
    const SqlValue target[] = { q, horeId };
    if (!shifted
        || !query_.connection().run("UPDATE t_hore SET f_order = ? WHERE f_hore_id = ?;", target))
        return false;
    return transaction.commit();
}

// There is no ORDER BY, so the index follows SQLite's own row order and not f_order. A result of 0
// means no such row.
std::int64_t LawSql::horeIDwithIndex(int index)
{
    const QueryGuard lock(query_.mutex());
    if (index < 0)
        return 0;
    const SqlValue offset[] = { std::int64_t { index } };
    if (!lookup_.find(db(), "SELECT f_hore_id FROM t_hore LIMIT 1 OFFSET ?;", offset))
        return 0;
    return lookup_.valueInt64();
}

// ---- merges from another file ----

bool LawSql::copyItem(const std::string &path, std::int64_t horeId)
{
    const QueryGuard lock(query_.mutex());
    return LawRecordTransfer::copyItem(query_.connection(), path, horeId);
}

bool LawSql::mergeTHore(const std::string &path)
{
    const QueryGuard lock(query_.mutex());
    // SELECT * pairs columns by place, so both tables need the same columns in the same order. One
    // INSERT is atomic in SQLite: if a row fails, none of them stay.
    const SqlAttachment foo(query_.connection(), path, "foo");
    return foo.isAttached()
        && query_.connection().run("INSERT INTO main.t_hore SELECT * FROM foo.t_hore;");
}

bool LawSql::mergeDHore(const std::string &path)
{
    const QueryGuard lock(query_.mutex());
    // Declared before the transaction and so destroyed after it: SQLite refuses to detach a
    // database that an open transaction is still using.
    const SqlAttachment foo(query_.connection(), path, "foo");
    if (!foo.isAttached())
        return false;
    SqlTransaction transaction(query_.connection());
    if (!transaction.isActive())
        return false;
    // Tables of this file are named main., so a missing one never resolves into the attached
    // file. The dates are taken only from a file that has them, so a missing row never empties
    // them.
    if (!query_.connection().run("DELETE FROM main.t_hore WHERE f_hore_id IN"
                                 " (SELECT f_hore_id FROM foo.t_hore);")
        || !query_.connection().run("INSERT INTO main.t_hore SELECT * FROM foo.t_hore"
                                    " WHERE foo.t_hore.f_hore_type != -1;")
        || !query_.connection().run("UPDATE main.t_config SET f_hore_adopt_date ="
                                    " ( SELECT f_hore_adopt_date FROM foo.t_config )"
                                    " WHERE EXISTS ( SELECT 1 FROM foo.t_config );")
        || !query_.connection().run("UPDATE main.t_config SET f_hore_build_date ="
                                    " ( SELECT f_hore_build_date FROM foo.t_config )"
                                    " WHERE EXISTS ( SELECT 1 FROM foo.t_config );"))
        return false;
    return transaction.commit();
}

} // namespace jurnith
