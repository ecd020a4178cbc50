// LawSql: provision lists, record and head-block texts, revisions, and the laws not yet in force
// and repealed.
#include "LawSql.h"

#include "SearchTermBuilder.h"

#include <sqlite3.h>

#include <string>

namespace jurnith {

namespace {

// Reads law texts and law lists from SQLite in sequences of three calls: a make call prepares and
// binds a query, a proc call hands out one row at a time until it answers false, and a clear call
// finalizes the statement. The three share one slot of query_, so a second make on that slot ends
// the sequence before it. Fixed SQL mostly goes through prepareWithIds, page texts reuse a
// prepared statement where they can, and the filtered lists are composed by SearchTermBuilder.
// These calls take the query mutex one by one, which alone does not keep a whole sequence
// together.
constexpr std::string_view kTitle
    = "SELECT f_rec_id, f_rec_type, f_title_no, f_title_sub, f_text_head,"
      " f_anchor, f_text_plane_count FROM t_page"
      " WHERE f_hore_id == ? ORDER BY f_rec_id ;";
constexpr std::string_view kContentAll
    = "SELECT f_rec_id, f_anchor, f_text, f_text_count FROM t_page WHERE f_hore_id == ?"
      " ORDER BY f_rec_id;";
constexpr std::string_view kContentOne
    = "SELECT f_rec_id, f_anchor, f_text, f_text_count FROM t_page WHERE f_hore_id == ?"
      " AND f_rec_id == ? ORDER BY f_rec_id;";
constexpr std::string_view kHeadBlock
    = "SELECT f_text, f_text_count FROM t_page WHERE ( f_hore_id == ? )"
      " AND ( f_rec_type == 9 ) AND ( f_fusoku1 == 1 ) ORDER BY f_rec_id;";
// Several rows make up one revision; rowid keeps them in the order they were stored.
constexpr std::string_view kRevision
    = "SELECT f_text, f_text_count FROM t_miseko_rev WHERE ( f_hore_id == ? ) AND"
      " ( f_revision_id == ? ) ORDER BY rowid ;";
constexpr std::string_view kMishikouHore = "SELECT f_text FROM t_miseko WHERE f_hore_id == ?;";
constexpr std::string_view kHaishiHore = "SELECT f_text FROM t_haishi WHERE f_hore_id == ?;";

// The SQL is compared by content, not by address, with the text SQLite keeps. isPrepared comes
// first because sqlite3_sql gives null for a null handle, and a null pointer cannot be compared
// with a string_view.
bool holds(const SqlStatement &statement, std::string_view sql)
{
    return statement.isPrepared() && sqlite3_sql(statement.handle()) == sql;
}

// An empty query leaves the rows unfiltered.
void addPlainTextTerm(SearchTermBuilder &builder, std::string_view query)
{
    if (query.empty())
        return;
    // The query goes in whole as a single word, so "a b" is passed on as one search word, blank
    // included.
    const std::string word[] = { std::string(query) };
    builder.addWordTerm(word, { "f_text_plane" });
}

void readHtml(const SqlStatement &statement, LawHtmlRow &row)
{
    row.text = statement.columnText(0);
    row.textCount = statement.columnInt64(1);
}

} // namespace

// Replaces whatever the slot held and binds ids in list order: { horeId, revisionId } puts horeId
// in the first ? and revisionId in the second. It takes no lock, so the caller must already hold
// the query mutex.
bool LawSql::prepareWithIds(Slot which, std::string_view sql,
                            std::initializer_list<std::int64_t> ids)
{
    SqlStatement &statement = slot(which);
    // Done before anything can fail, so that after a false answer the slot no longer serves rows
    // of the previous query.
    statement.finalize();
    if (!isOpen() || !statement.prepare(db(), sql))
        return false;
    int index = 1;
    for (const std::int64_t id : ids) {
        if (!statement.bindInt64(index++, id))
            return false;
    }
    return true;
}

// makeHaishiSearchStatement compares this wording for equality with f_haishi_type, so changing a
// character here changes which rows are found. All yields an empty view.
std::string_view haishiKindText(HaishiKind kind)
{
    switch (kind) {
    case HaishiKind::Haishi:
        return "廃止";
    case HaishiKind::Sikkou:
        return "失効";
    case HaishiKind::Soushitsu:
        return "効力喪失";
    case HaishiKind::All:
        break;
    }
    return {};
}

// ---- provision list ----

bool LawSql::makeTitleStatement(std::int64_t horeId)
{
    const QueryGuard lock(query_.mutex());
    return prepareWithIds(SlotTitle, kTitle, { horeId });
}

// Columns are read by their position in kTitle, so the SELECT list and these indexes have to
// change together. False comes at the end of the rows and also when the step fails; row then keeps
// its old content.
bool LawSql::procTitle(LawProvisionRow &row)
{
    const QueryGuard lock(query_.mutex());
    SqlStatement &statement = slot(SlotTitle);
    if (!statement.step())
        return false;
    row.recId = statement.columnInt64(0);
    row.recType = statement.columnInt(1);
    row.titleNo = statement.columnText(2);
    row.titleSub = statement.columnText(3);
    row.textHead = statement.columnText(4);
    row.anchor = statement.columnText(5);
    row.textPlaneCount = statement.columnInt(6);
    return true;
}

void LawSql::clearTitleStatement()
{
    const QueryGuard lock(query_.mutex());
    slot(SlotTitle).finalize();
}

// ---- page texts ----

bool LawSql::makeContentSearchStatement(bool allRecords, std::int64_t horeId, std::int64_t recId)
{
    const QueryGuard lock(query_.mutex());
    SqlStatement &statement = slot(SlotContentSearch);
    const std::string_view sql = allRecords ? kContentAll : kContentOne;
    // A statement of the other shape would hand out another record's text, so it is replaced.
    if (holds(statement, sql)) {
        // SQLite refuses new bindings on a statement that has been stepped and not reset, so this
        // has to precede the binds below.
        statement.reset();
    } else {
        statement.finalize();
        if (!isOpen() || !statement.prepare(db(), sql))
            return false;
    }
    // kContentAll has a single parameter, so binding recId as a second one would fail; it is
    // skipped there.
    if (!statement.bindInt64(1, horeId) || (!allRecords && !statement.bindInt64(2, recId))) {
        // A reset keeps earlier bindings, so a statement left here after a failed bind could still
        // carry the previous law or record id.
        statement.finalize();
        return false;
    }
    return true;
}

bool LawSql::procContentSearch(LawContentRow &row)
{
    const QueryGuard lock(query_.mutex());
    SqlStatement &statement = slot(SlotContentSearch);
    if (!statement.step())
        return false;
    row.recId = statement.columnInt64(0);
    row.anchor = statement.columnText(1);
    row.text = statement.columnText(2);
    row.textCount = statement.columnInt64(3);
    return true;
}

void LawSql::clearContentStatement()
{
    const QueryGuard lock(query_.mutex());
    slot(SlotContentSearch).finalize();
}

// ---- head block ----

bool LawSql::makeHoreSearchStatementHTML(std::int64_t horeId)
{
    const QueryGuard lock(query_.mutex());
    return prepareWithIds(SlotHoreSearchHTML, kHeadBlock, { horeId });
}

bool LawSql::procHoreSearchHTML(LawHtmlRow &row)
{
    const QueryGuard lock(query_.mutex());
    SqlStatement &statement = slot(SlotHoreSearchHTML);
    if (!statement.step())
        return false;
    readHtml(statement, row);
    return true;
}

void LawSql::clearHoreSearchStatementHTML()
{
    const QueryGuard lock(query_.mutex());
    slot(SlotHoreSearchHTML).finalize();
}

// ---- revisions not yet in force ----

bool LawSql::makeRevisionSearchStatement(std::int64_t horeId, std::int64_t revisionId)
{
    const QueryGuard lock(query_.mutex());
    return prepareWithIds(SlotRevisionSearch, kRevision, { horeId, revisionId });
}

bool LawSql::procRevisionSearch(LawHtmlRow &row)
{
    const QueryGuard lock(query_.mutex());
    SqlStatement &statement = slot(SlotRevisionSearch);
    if (!statement.step())
        return false;
    readHtml(statement, row);
    return true;
}

void LawSql::clearRevisionStatement()
{
    const QueryGuard lock(query_.mutex());
    slot(SlotRevisionSearch).finalize();
}

// ---- laws not yet in force ----

bool LawSql::makeMishikouSearchStatement(std::string_view query)
{
    const QueryGuard lock(query_.mutex());
    SqlStatement &statement = slot(SlotMishikouSearch);
    statement.finalize();
    if (!isOpen())
        return false;
    SearchTermBuilder builder("SELECT f_hore_id, f_hore_type, f_name, f_pub_desc, f_pub_date,"
                              " f_last_date FROM t_miseko",
                              SqlBufferSize, WorkBufferSize);
    addPlainTextTerm(builder, query);
    // The sort clause must come last, because SQL accepts no filter after ORDER BY.
    builder.append(" ORDER BY f_kana_order;");
    return builder.prepare(db(), statement);
}

bool LawSql::procMishikouSearch(LawMishikouRow &row)
{
    const QueryGuard lock(query_.mutex());
    SqlStatement &statement = slot(SlotMishikouSearch);
    if (!statement.step())
        return false;
    // The id is handed out as text here, while makeMishikouHore takes an integer, so a caller
    // going from the list to the law's text has to convert it.
    row.horeId = statement.columnText(0);
    row.horeType = horeTypeFromCode(statement.columnInt(1));
    row.name = statement.columnText(2);
    row.pubDesc = statement.columnText(3);
    row.pubDate = statement.columnText(4);
    row.lastDate = statement.columnText(5);
    return true;
}

void LawSql::clearMishikouStatement()
{
    const QueryGuard lock(query_.mutex());
    slot(SlotMishikouSearch).finalize();
}

bool LawSql::makeMishikouHore(std::int64_t horeId)
{
    const QueryGuard lock(query_.mutex());
    return prepareWithIds(SlotMishikouHore, kMishikouHore, { horeId });
}

// The view owns nothing. Copy the text before the next step or clearMishikouHore, since SQLite's
// column text does not outlive either.
bool LawSql::procMishikouHore(std::string_view &text)
{
    const QueryGuard lock(query_.mutex());
    SqlStatement &statement = slot(SlotMishikouHore);
    if (!statement.step())
        return false;
    text = statement.columnText(0);
    return true;
}

void LawSql::clearMishikouHore()
{
    const QueryGuard lock(query_.mutex());
    slot(SlotMishikouHore).finalize();
}

// ---- repealed laws ----

bool LawSql::makeHaishiSearchStatement(std::uint32_t typeMask, HaishiKind kind,
                                       std::string_view query)
{
    const QueryGuard lock(query_.mutex());
    SqlStatement &statement = slot(SlotHaishiSearch);
    statement.finalize();
    if (!isOpen())
        return false;
    SearchTermBuilder builder("SELECT f_hore_id, f_hore_type, f_name, f_pub_desc, f_haishi_type,"
                              " f_haishi_date FROM t_haishi",
                              SqlBufferSize, WorkBufferSize);
    addPlainTextTerm(builder, query);
    builder.addTypeTerm(typeMask);
    // Sikkou, for example, adds the term with 失効 bound to it. All gets no term, since comparing
    // with an empty text would not select every kind.
    if (kind != HaishiKind::All)
        builder.addTerm("f_haishi_type == ?", { std::string(haishiKindText(kind)) });
    builder.append(" ORDER BY f_hore_type;");
    return builder.prepare(db(), statement);
}

bool LawSql::procHaishiSearch(LawHaishiRow &row)
{
    const QueryGuard lock(query_.mutex());
    SqlStatement &statement = slot(SlotHaishiSearch);
    if (!statement.step())
        return false;
    row.horeId = statement.columnText(0);
    row.horeType = horeTypeFromCode(statement.columnInt(1));
    row.name = statement.columnText(2);
    row.pubDesc = statement.columnText(3);
    row.haishiType = statement.columnText(4);
    row.haishiDate = statement.columnText(5);
    return true;
}

void LawSql::clearHaishiStatement()
{
    const QueryGuard lock(query_.mutex());
    slot(SlotHaishiSearch).finalize();
}

// An id missing from t_haishi still gives true here; the lack shows when the first procHaishiHore
// answers false.
bool LawSql::makeHaishiHore(std::int64_t horeId)
{
    const QueryGuard lock(query_.mutex());
    return prepareWithIds(SlotHaishiHore, kHaishiHore, { horeId });
}

bool LawSql::procHaishiHore(std::string_view &text)
{
    const QueryGuard lock(query_.mutex());
    SqlStatement &statement = slot(SlotHaishiHore);
    if (!statement.step())
        return false;
    text = statement.columnText(0);
    return true;
}

void LawSql::clearHaishiHore()
{
    const QueryGuard lock(query_.mutex());
    slot(SlotHaishiHore).finalize();
}

} // namespace jurnith
