// LawSql: single-value lookups by id, the category iterators and the analysis of internal links.
#include "LawSql.h"

#include "Utf8Text.h"

#include <sqlite3.h>

namespace jurnith {

namespace {

// The pointer leads into the text held by the shared lookup_, so callers must copy it before the
// next lookup on this object. A null pointer means that nothing was found.
const char *textOf(const SqlLookup &lookup, bool found)
{
    return found ? lookup.value().c_str() : nullptr;
}

// The column that holds reading or abbreviation n: 2-7 name their own, anything else the first.
std::string_view abbreviationColumn(int n)
{
    // Column names cannot be bound as parameters, so they go into the SQL text; taking them from
    // this fixed list keeps caller input out of it.
    static constexpr std::string_view columns[] = {
        "f_abbr1", "f_abbr2", "f_abbr3", "f_abbr4", "f_abbr5", "f_abbr6", "f_abbr7",
    };
    // An n of 3 gives columns[2], f_abbr3; 0, 1 and 8 all give f_abbr1.
    return n >= 2 && n <= 7 ? columns[n - 1] : columns[0];
}

// Differs from abbreviationColumn at 0, which here means the reading of the full name.
std::string_view readingColumn(int n)
{
    static constexpr std::string_view columns[] = {
        "f_abbr1_kana", "f_abbr2_kana", "f_abbr3_kana", "f_abbr4_kana",
        "f_abbr5_kana", "f_abbr6_kana", "f_abbr7_kana",
    };
    if (n == 0)
        return "f_name_kana";
    return n >= 2 && n <= 7 ? columns[n - 1] : columns[0];
}

// A statement is kept in its slot between calls; a slot holding another text starts afresh.
bool holds(const SqlStatement &statement, std::string_view sql)
{
    // The preparation test must come first: SQLite returns a null text for a null statement, and a
    // string view cannot be made from that.
    return statement.isPrepared() && sqlite3_sql(statement.handle()) == sql;
}

} // namespace

// ---- lookups by law id ----

const char *LawSql::baseHoreIDtoName(LawTable table, std::int64_t horeId)
{
    const QueryGuard lock(query_.mutex());
    // Two columns: the lookup joins them, so a NULL f_name_sub leaves f_name alone.
    std::string_view sql;
    // A table name cannot be a bound parameter, so each table has its own complete statement, and
    // the id is the one value bound.
    switch (table) {
    case LawTable::Hore:
        sql = "SELECT f_name, f_name_sub FROM t_hore WHERE f_hore_id == ?;";
        break;
    case LawTable::Miseko:
        sql = "SELECT f_name, f_name_sub FROM t_miseko WHERE f_hore_id == ?;";
        break;
    case LawTable::Haishi:
        sql = "SELECT f_name, f_name_sub FROM t_haishi WHERE f_hore_id == ?;";
        break;
    }
    const SqlValue values[] = { horeId };
    return textOf(lookup_, lookup_.find(db(), sql, values));
}

// This and the two methods after it just fix the table; the lock and the life of the returned text
// are those of baseHoreIDtoName.
const char *LawSql::horeIDtoName(std::int64_t horeId)
{
    return baseHoreIDtoName(LawTable::Hore, horeId);
}

const char *LawSql::misekoHoreIDtoName(std::int64_t horeId)
{
    return baseHoreIDtoName(LawTable::Miseko, horeId);
}

const char *LawSql::haishiHoreIDtoName(std::int64_t horeId)
{
    return baseHoreIDtoName(LawTable::Haishi, horeId);
}

// Works as baseHoreIDtoName does, with a single column and so nothing to join.
const char *LawSql::baseHoreIDtoPubDesc(LawTable table, std::int64_t horeId)
{
    const QueryGuard lock(query_.mutex());
    std::string_view sql;
    switch (table) {
    case LawTable::Hore:
        sql = "SELECT f_pub_desc FROM t_hore WHERE f_hore_id == ?;";
        break;
    case LawTable::Miseko:
        sql = "SELECT f_pub_desc FROM t_miseko WHERE f_hore_id == ?;";
        break;
    case LawTable::Haishi:
        sql = "SELECT f_pub_desc FROM t_haishi WHERE f_hore_id == ?;";
        break;
    }
    const SqlValue values[] = { horeId };
    return textOf(lookup_, lookup_.find(db(), sql, values));
}

const char *LawSql::horeIDtoPubDesc(std::int64_t horeId)
{
    return baseHoreIDtoPubDesc(LawTable::Hore, horeId);
}

const char *LawSql::misekoHoreIDtoPubDesc(std::int64_t horeId)
{
    return baseHoreIDtoPubDesc(LawTable::Miseko, horeId);
}

const char *LawSql::haishiHoreIDtoPubDesc(std::int64_t horeId)
{
    return baseHoreIDtoPubDesc(LawTable::Haishi, horeId);
}

// An n outside 2 to 7 is not refused but reads f_abbr1.
const char *LawSql::horeIDtoAbbrevName(std::int64_t horeId, int n)
{
    const QueryGuard lock(query_.mutex());
    std::string sql = "SELECT ";
    sql += abbreviationColumn(n);
    sql += " FROM t_hore WHERE f_hore_id == ?;";
    const SqlValue values[] = { horeId };
    return textOf(lookup_, lookup_.find(db(), sql, values));
}

const char *LawSql::horeIDtoPubDate(std::int64_t horeId)
{
    const QueryGuard lock(query_.mutex());
    const SqlValue values[] = { horeId };
    return textOf(
        lookup_, lookup_.find(db(), "SELECT f_pub_date FROM t_hore WHERE f_hore_id == ?;", values));
}

const char *LawSql::horeIDtoLastDate(std::int64_t horeId)
{
    const QueryGuard lock(query_.mutex());
    const SqlValue values[] = { horeId };
    return textOf(
        lookup_,
        lookup_.find(db(), "SELECT f_last_date FROM t_hore WHERE f_hore_id == ?;", values));
}

// Uses its own statement and not lookup_, since it must tell a missing law (0) from a failed query
// (-1). The text returned by an earlier lookup stays intact as well.
int LawSql::horeIDtoHoreType(std::int64_t horeId)
{
    const QueryGuard lock(query_.mutex());
    SqlStatement statement;
    if (!statement.prepare(db(), "SELECT f_hore_type FROM t_hore WHERE f_hore_id == ?;")
        || !statement.bindInt64(1, horeId))
        return -1;
    if (statement.step())
        return statement.columnInt(0);
    // step() is false both at the end of the rows and on an error; isDone() separates the two.
    return statement.isDone() ? 0 : -1;
}

const char *LawSql::revisionIDtoTitle(std::int64_t revisionId)
{
    const QueryGuard lock(query_.mutex());
    const SqlValue values[] = { revisionId };
    return textOf(
        lookup_,
        lookup_.find(db(), "SELECT f_title FROM t_miseko_rev WHERE f_revision_id == ?;", values));
}

const char *LawSql::revisionIDtoRevDesc(std::int64_t revisionId)
{
    const QueryGuard lock(query_.mutex());
    const SqlValue values[] = { revisionId };
    return textOf(lookup_,
                  lookup_.find(db(),
                               "SELECT f_rev_desc FROM t_miseko_rev WHERE f_revision_id == ?;",
                               values));
}

// No WHERE is needed while t_config holds a single row. mergeDHore overwrites this date from the
// merged file.
const char *LawSql::horeAdoptDate()
{
    const QueryGuard lock(query_.mutex());
    return textOf(lookup_, lookup_.find(db(), "SELECT f_hore_adopt_date FROM t_config;"));
}

// ---- page records ----

const char *LawSql::horeIDRecordIDtoTitleNumber(std::int64_t horeId, std::int64_t recId)
{
    const QueryGuard lock(query_.mutex());
    const SqlValue values[] = { horeId, recId };
    return textOf(
        lookup_,
        lookup_.find(db(), "SELECT f_title_no FROM t_page WHERE f_hore_id == ? AND f_rec_id == ?;",
                     values));
}

const char *LawSql::horeIDRecordIDtoTitleSub(std::int64_t horeId, std::int64_t recId)
{
    const QueryGuard lock(query_.mutex());
    const SqlValue values[] = { horeId, recId };
    return textOf(
        lookup_,
        lookup_.find(db(), "SELECT f_title_sub FROM t_page WHERE f_hore_id == ? AND f_rec_id == ?;",
                     values));
}

const char *LawSql::horeIDRecordIDtoAnchor(std::int64_t horeId, std::int64_t recId)
{
    const QueryGuard lock(query_.mutex());
    const SqlValue values[] = { horeId, recId };
    return textOf(
        lookup_,
        lookup_.find(db(), "SELECT f_anchor FROM t_page WHERE f_hore_id == ? AND f_rec_id == ?;",
                     values));
}

// Despite its name it takes a record id, not an anchor; horeIDwithAnchortoContent is the one that
// searches by anchor.
const char *LawSql::horeIDAnchortoContent(std::int64_t horeId, std::int64_t recId)
{
    const QueryGuard lock(query_.mutex());
    const SqlValue values[] = { horeId, recId };
    return textOf(lookup_,
                  lookup_.find(db(),
                               "SELECT f_text FROM t_page WHERE f_hore_id == ? AND f_rec_id == ?;",
                               values));
}

// Several records of a law can share a type; the sort puts the lowest f_rec_id first.
const char *LawSql::horeIDwithRecord(std::int64_t horeId, int recordType)
{
    const QueryGuard lock(query_.mutex());
    const SqlValue values[] = { horeId, std::int64_t { recordType } };
    return textOf(lookup_,
                  lookup_.find(db(),
                               "SELECT f_text FROM t_page WHERE f_hore_id == ? AND f_rec_type == ?"
                               " ORDER BY f_rec_id;",
                               values));
}

// Compares the whole f_anchor column, unlike the two methods below, which look for the anchor
// inside the page text.
const char *LawSql::horeIDAnchortoTitleNumber(std::int64_t horeId, std::string_view anchor)
{
    const QueryGuard lock(query_.mutex());
    const SqlValue values[] = { horeId, std::string(anchor) };
    return textOf(
        lookup_,
        lookup_.find(db(),
                     "SELECT f_title_no FROM t_page WHERE f_hore_id == ? AND f_anchor == ?"
                     " ORDER BY f_rec_id;",
                     values));
}

namespace {

// The anchor is matched as it stands: anchors hold "_", which a LIKE pattern would read as any
// character.
std::string anchorMark(std::string_view anchor)
{
    // The quotes are part of the mark: a_1 becomes name="a_1", which does not match inside
    // name="a_10".
    return "name=\"" + std::string(anchor) + "\"";
}

} // namespace

// instr gives a position from 1, or 0 if the mark is absent. With several matches the lowest
// f_rec_id comes first, and a result of 0 means no match.
std::int64_t LawSql::horeIDwithAnchortoRecID(std::int64_t horeId, std::string_view anchor)
{
    const QueryGuard lock(query_.mutex());
    const SqlValue values[] = { horeId, anchorMark(anchor) };
    if (!lookup_.find(db(),
                      "SELECT f_rec_id FROM t_page WHERE f_hore_id == ? AND instr(f_text, ?) > 0"
                      " ORDER BY f_rec_id;",
                      values))
        return 0;
    return lookup_.valueInt64();
}

// Uses the same condition and sort as horeIDwithAnchortoRecID, so both pick the same record.
const char *LawSql::horeIDwithAnchortoContent(std::int64_t horeId, std::string_view anchor)
{
    const QueryGuard lock(query_.mutex());
    const SqlValue values[] = { horeId, anchorMark(anchor) };
    return textOf(lookup_,
                  lookup_.find(db(),
                               "SELECT f_text FROM t_page WHERE f_hore_id == ?"
                               " AND instr(f_text, ?) > 0 ORDER BY f_rec_id;",
                               values));
}

// Call this before a run of procTitleNumberSearch, which reuses the statement with new ids, and
// clearTitleNumberSearch after it. Calling it again while the statement is prepared changes
// nothing.
bool LawSql::makeTitleNumberSearchStatement()
{
    const QueryGuard lock(query_.mutex());
    SqlStatement &statement = slot(SlotTitleNumberSearch);
    if (statement.isPrepared())
        return true;
    return statement.prepare(
        db(), "SELECT f_title_no FROM t_page WHERE f_hore_id == ? AND f_rec_id == ?;");
}

// Does not prepare the slot itself. A missing record, a NULL title number and a failed bind all
// give a null pointer; an empty title number gives an empty text.
const char *LawSql::procTitleNumberSearch(std::int64_t horeId, std::int64_t recId)
{
    const QueryGuard lock(query_.mutex());
    SqlStatement &statement = slot(SlotTitleNumberSearch);
    if (!statement.reset() || !statement.bindInt64(1, horeId) || !statement.bindInt64(2, recId))
        return nullptr;
    const bool found = statement.step() && !statement.columnIsNull(0);
    // The text belongs to the statement, which is rewound next, so it is copied. It has its own
    // buffer, so lookups through lookup_ leave it alone until the next search that finds
    // something.
    if (found)
        titleNumber_.assign(statement.columnText(0));
    statement.rewind();
    return found ? titleNumber_.c_str() : nullptr;
}

void LawSql::clearTitleNumberSearch()
{
    const QueryGuard lock(query_.mutex());
    slot(SlotTitleNumberSearch).finalize();
}

// ---- categories ----

template<class Read>
const LawSql::CategoryEntry *LawSql::nextCategoryRow(Slot which, std::string_view sql,
                                                     CategoryRows &rows, Read read)
{
    // The caller must hold the lock. A different SQL text also forces a load, so lists that share
    // one cache restart when they alternate: switching from domestic to international begins at
    // the first international row.
    if (!rows.loaded || rows.sql != sql) {
        rows.loaded = false;
        rows.rows.clear();
        rows.next = 0;
        SqlStatement &statement = slot(which);
        // A statement of the same text can still be here after a failed read, which rewinds it but
        // does not finalize it.
        if (!holds(statement, sql) && !statement.prepare(db(), sql))
            return nullptr;
        // The table is read to its end (or its first stop row) at once; nothing stays open.
        while (statement.step()) {
            CategoryEntry entry;
            // The stop row is dropped along with the rows after it, and the list counts as
            // complete.
            if (!read(statement, entry))
                break;
            rows.rows.push_back(std::move(entry));
        }
        // step() also returns false on an error, and a partly read list must not pass for a whole
        // one.
        if (statement.hasFailed()) {
            // The outcome stays in the slot for hasFailed; the next call reads afresh.
            statement.rewind();
            rows.rows.clear();
            return nullptr;
        }
        statement.finalize();
        rows.sql.assign(sql);
        // Set last, so any earlier return leaves the list to be read again.
        rows.loaded = true;
    }
    // With three rows, calls 1 to 3 return them, call 4 returns null, and call 5 reads the table
    // again.
    if (rows.next >= rows.rows.size()) {
        // The texts stay until the next call, which starts again.
        rows.loaded = false;
        return nullptr;
    }
    // The pointer leads into the cached list and holds until that list is loaded again.
    return &rows.rows[rows.next++];
}

// Expects the caller to hold the lock. The name is a view into the cached entry, so it must be
// copied if it is to outlive the next load.
bool LawSql::stepCategoryIdName(std::string_view sql, int &categoryId, std::string_view &name)
{
    categoryId = 0;
    name = {};
    // A row of id 0 ends the list, as the end of the rows does.
    const CategoryEntry *entry
        = nextCategoryRow(SlotCategoryTableIdName, sql, categoryIdNames_,
                          [](const SqlStatement &statement, CategoryEntry &row) {
                              // The queries use SELECT *, so the id and the name have to be the
                              // first two columns of t_category.
                              row.id = statement.columnInt(0);
                              row.name.assign(statement.columnText(1));
                              return row.id != 0;
                          });
    if (!entry)
        return false;
    categoryId = entry->id;
    name = entry->name;
    return true;
}

// Call it until it returns false. A loop left early keeps its place, and the next call goes on
// from there.
bool LawSql::getCategoryTableIdName(int &categoryId, std::string_view &name)
{
    const QueryGuard lock(query_.mutex());
    return stepCategoryIdName("SELECT * FROM t_category ORDER BY f_category_id;", categoryId, name);
}

// Shares its slot and cache with the full and the international list, so finish one before
// starting another. Id 51 still belongs here and 52 to the other side.
bool LawSql::getCategoryDomesticTableIdName(int &categoryId, std::string_view &name)
{
    const QueryGuard lock(query_.mutex());
    return stepCategoryIdName("SELECT * FROM t_category WHERE f_category_id < 52"
                              " ORDER BY f_category_id;",
                              categoryId, name);
}

bool LawSql::getCategoryInternationalTableIdName(int &categoryId, std::string_view &name)
{
    const QueryGuard lock(query_.mutex());
    return stepCategoryIdName("SELECT * FROM t_category WHERE f_category_id >= 52"
                              " ORDER BY f_category_id;",
                              categoryId, name);
}

const char *LawSql::getCategoryTable()
{
    const QueryGuard lock(query_.mutex());
    // A NULL name ends the list.
    const CategoryEntry *entry = nextCategoryRow(
        SlotCategoryTable, "SELECT f_category_name FROM t_category ORDER BY f_category_id;",
        categoryNames_, [](const SqlStatement &statement, CategoryEntry &row) {
            // This list has its own slot and cache, so it can run alongside the id and name lists
            // without restarting them.
            if (statement.columnIsNull(0))
                return false;
            row.name.assign(statement.columnText(0));
            return true;
        });
    return entry ? entry->name.c_str() : nullptr;
}

// Counts come from t_hore, so a category without laws does not appear. Both outputs are 0 once the
// list ends.
bool LawSql::getCategoryTableCount(int &categoryId, int &count)
{
    const QueryGuard lock(query_.mutex());
    categoryId = 0;
    count = 0;
    const CategoryEntry *entry
        = nextCategoryRow(SlotCategoryTableCount,
                          "SELECT f_category_id, count(*) FROM t_hore GROUP BY f_category_id;",
                          categoryCounts_, [](const SqlStatement &statement, CategoryEntry &row) {
                              row.id = statement.columnInt(0);
                              row.count = statement.columnInt(1);
                              return row.id != 0;
                          });
    if (!entry)
        return false;
    categoryId = entry->id;
    count = entry->count;
    return true;
}

// ---- abbreviation reading ----

bool LawSql::abbrKanaIni(std::int64_t horeId, int n)
{
    const QueryGuard lock(query_.mutex());
    std::string sql = "SELECT ";
    sql += readingColumn(n);
    sql += " FROM t_hore WHERE f_hore_id == ?;";
    const SqlValue id[] = { horeId };
    // Without a reading nothing is written, and the temporary columns keep what they had.
    if (!lookup_.find(db(), sql, id) || lookup_.value().empty())
        return false;
    const std::string &reading = lookup_.value();
    // The initial is one whole character, so a reading never ends in a cut UTF-8 sequence.
    const SqlValue values[] = { reading, reading.substr(0, utf8CharacterLength(reading)), horeId };
    // An UPDATE that matches no row still succeeds, so the change count shows whether the law was
    // there.
    return query_.connection().run("UPDATE t_hore SET f_temp_kana = ?, f_temp_kana_ini = ?"
                                   " WHERE f_hore_id == ?;",
                                   values)
        && query_.connection().changes() > 0;
}

// ---- link analysis ----

bool LawSql::checkLinkAnalyze(std::string_view link)
{
    return link.starts_with("&&");
}

// On entry horeId is the current law, on return the target. The result is 0 for the same law or an
// unreadable link, 1 for another law and 2 for a revision. An unreadable link leaves horeId as it
// was, but rest is filled even then.
int LawSql::makeLinkAnalyzeStatement(std::string_view link, std::int64_t &horeId,
                                     std::int64_t &revisionId, std::string_view &rest)
{
    const QueryGuard lock(query_.mutex());
    revisionId = 0;
    linkRest_.clear();
    rest = linkRest_;
    foundHoreId_ = 0;
    foundRevisionId_ = 0;

    std::string_view text = link;
    if (text.starts_with('&'))
        text.remove_prefix(1);
    // With "&1:123&a_1" one "&" is dropped, the head is "1:123" and the rest "a_1". With "&&a_1"
    // the head is empty, so the result is 0 and just the rest counts.
    const std::size_t headEnd = text.find('&');
    const std::string_view head = text.substr(0, headEnd);
    // Cut to fit the buffer size less one byte, at a character boundary so that no UTF-8 sequence
    // is split.
    if (headEnd != std::string_view::npos)
        linkRest_.assign(utf8Prefix(text.substr(headEnd + 1), LinkRestBufferSize - 1));
    // Taken again after the assignment, which may have moved or resized the text the first view
    // pointed at.
    rest = linkRest_;

    // "kind:value", "4:law:revision"; a "-" drops what was read since the last separator.
    bool hasKind = false;
    std::int64_t kind = 0;
    std::size_t start = 0;
    // In "4:123:456" the first colon sets kind 4, the second stores law 123, and 456 is left as
    // the value. In "1:12-34" the dash moves start, so the value is 34. For kinds other than 4 a
    // second colon sets the kind anew.
    for (std::size_t i = 0; i < head.size(); ++i) {
        if (head[i] == ':') {
            const std::string_view token = head.substr(start, i - start);
            if (hasKind && kind == 4) {
                foundHoreId_ = atolli(token);
            } else {
                kind = atolli(token);
                hasKind = true;
            }
            start = i + 1;
        } else if (head[i] == '-') {
            start = i + 1;
        }
    }
    const std::string_view value = head.substr(start);
    // Without a colon there is no kind, so plain text ends here too, before horeId is touched.
    if (!hasKind || kind < 1 || kind > 4)
        return 0;

    // Kinds 1 to 3 find the law by number, name or abbreviation. Kind 4 already has its law from
    // the loop, so the value is the revision.
    switch (kind) {
    case 1:
        foundHoreId_ = atolli(value);
        break;
    case 2:
        foundHoreId_ = horeNametolli(value);
        break;
    case 3:
        foundHoreId_ = horeAbbrtolli(value);
        break;
    case 4:
        foundRevisionId_ = atolli(value);
        break;
    }

    // The comparison must come before horeId is overwritten. From law 10, "1:10" gives 0 and
    // "1:11" gives 1. A revision counts as a move even within the same law, while "4:123:0" is
    // treated as a plain link to law 123.
    bool sameLaw = false;
    if (foundRevisionId_ != 0)
        revisionId = foundRevisionId_;
    else
        sameLaw = horeId == foundHoreId_;
    horeId = foundHoreId_;
    if (sameLaw)
        return 0;
    return revisionId != 0 ? 2 : 1;
}

// Matches f_name exactly and ignores f_name_sub; 0 means that no law was found.
std::int64_t LawSql::horeNametolli(std::string_view name)
{
    const QueryGuard lock(query_.mutex());
    // An empty name would match every law whose name column is empty.
    if (name.empty())
        return 0;
    const SqlValue values[] = { std::string(name) };
    if (!lookup_.find(db(), "SELECT f_hore_id FROM t_hore WHERE f_name == ?;", values))
        return 0;
    return lookup_.valueInt64();
}

std::int64_t LawSql::horeAbbrtolli(std::string_view abbreviation)
{
    const QueryGuard lock(query_.mutex());
    // Laws with fewer than seven abbreviations may hold empty columns, which an empty text would
    // match.
    if (abbreviation.empty())
        return 0;
    const std::string text(abbreviation);
    // Each plain "?" is a parameter of its own, so the same text is passed seven times, once per
    // column.
    const SqlValue values[] = { text, text, text, text, text, text, text };
    if (!lookup_.find(db(),
                      "SELECT f_hore_id FROM t_hore WHERE f_abbr1 == ? OR f_abbr2 == ?"
                      " OR f_abbr3 == ? OR f_abbr4 == ? OR f_abbr5 == ? OR f_abbr6 == ?"
                      " OR f_abbr7 == ?;",
                      values))
        return 0;
    return lookup_.valueInt64();
}

} // namespace jurnith
