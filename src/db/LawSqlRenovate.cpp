// LawSqlRenovate: keyword search statements over hore_search_a.db and horejo_base.db.
#include "LawSqlRenovate.h"

#include "SearchTermBuilder.h"
#include "Utf8Text.h"

namespace jurnith {

namespace {

// Searches laws by keyword in headings, captions or whole text, and looks up the law behind a hit.
// A make call composes and binds the SQL in its slot, a proc call copies out one row at a time
// until it answers false, and a clear call finalizes the statement. The law id of a hit can then
// go to procHoreInfo, whose statement is prepared once and rebound. To search all laws in parts, a
// caller cuts the largest rowid with sliceBounds and passes neighbouring bounds as rowidFrom and
// rowidTo; the caption search takes no such bounds.
constexpr std::string_view ProvisionColumns
    = "SELECT f_hore_id, f_rec_id, f_rec_type, f_title_no, f_title_sub, f_anchor";

constexpr std::string_view HoreInfoSql
    = "SELECT f_hore_type, f_pub_inst1, f_pub_inst2, f_pub_no, f_pub_desc,"
      " f_pub_date, f_last_date, f_name, f_name_sub, f_abbr1, f_abbr2, f_abbr3,"
      " f_abbr4, f_abbr5, f_abbr6, f_abbr7, f_category_id, f_kana_ini, f_kana_order,"
      " f_abbr_user FROM t_hore WHERE f_hore_id == ?;";

} // namespace

LawSqlRenovate::~LawSqlRenovate()
{
    terminateSQL();
}

bool LawSqlRenovate::initSQL(const std::string &path)
{
    return query_.open(path, SqlConnection::Mode::ReadOnly);
}

// Closing under the mutex waits for whoever holds it, so the connection does not vanish in the
// middle of another thread's step. The destructor relies on this too.
void LawSqlRenovate::terminateSQL()
{
    const QueryGuard lock(query_.mutex());
    query_.close();
}

bool LawSqlRenovate::isOpen() const
{
    // Without the lock: a worker's running sequence must not hold up the question.
    return query_.connection().isOpen();
}

bool LawSqlRenovate::makeHoreInfo()
{
    const QueryGuard lock(query_.mutex());
    SqlStatement &statement = query_.slot(SlotHoreInfo);
    if (statement.isPrepared())
        return true;
    return statement.prepare(query_.handle(), HoreInfoSql);
}

bool LawSqlRenovate::procHoreInfo(std::int64_t horeId, KeywordHoreInfo &info)
{
    const QueryGuard lock(query_.mutex());
    SqlStatement &statement = query_.slot(SlotHoreInfo);
    // The order matters: SQLite takes no new binding until a stepped statement is reset, and the
    // step needs the new id. When one of the three fails, info keeps its old content.
    if (!statement.reset() || !statement.bindInt64(1, horeId) || !statement.step())
        return false;
    info.horeType = horeTypeFromCode(statement.columnInt(0));
    info.pubInst1 = statement.columnInt(1);
    info.pubInst2 = statement.columnInt(2);
    info.pubNo = statement.columnInt(3);
    info.pubDesc.assign(statement.columnText(4));
    info.pubDate.assign(statement.columnText(5));
    info.lastDate.assign(statement.columnText(6));
    workBuffer_.assign(statement.columnText(7));
    workBuffer_.append(statement.columnText(8));
    // The limit counts bytes, not characters: 342 characters of three bytes make 1026, so no more
    // than 341 of them fit. The size is worked out before resize touches the buffer.
    workBuffer_.resize(utf8Prefix(workBuffer_, WorkBufferSize - 1).size());
    info.name.assign(workBuffer_);
    // Entries 0 to 6 come from columns 9 to 15, and f_category_id follows at 16, so a longer array
    // would read into it.
    for (std::size_t i = 0; i < info.abbr.size(); ++i)
        info.abbr[i].assign(statement.columnText(9 + static_cast<int>(i)));
    info.categoryId = statement.columnInt(16);
    info.kanaOrder = statement.columnInt64(18);
    // Everything is copied: let go of the read at once rather than at the next law.
    statement.reset();
    return true;
}

void LawSqlRenovate::clearHoreInfo()
{
    const QueryGuard lock(query_.mutex());
    query_.slot(SlotHoreInfo).finalize();
}

bool LawSqlRenovate::makeMokujiHoreunit(std::span<const std::string> words, std::int64_t horeId,
                                        std::span<const std::int32_t> categories,
                                        std::uint32_t typeMask, const LAW_DATE &pubFrom,
                                        const LAW_DATE &pubTo, const LAW_DATE &lastFrom,
                                        const LAW_DATE &lastTo, std::int64_t rowidFrom,
                                        std::int64_t rowidTo)
{
    const QueryGuard lock(query_.mutex());
    SqlStatement &statement = query_.slot(SlotMokujiHoreunit);
    statement.finalize();
    // words.first(1) below is undefined for an empty span, so this check has to stand before it.
    if (words.empty())
        return false;
    SearchTermBuilder builder(std::string(ProvisionColumns) + " FROM t_horejo", SqlBufferSize,
                              WorkBufferSize);
    builder.addWordTerm(words.first(1), { "f_text_plane" });
    if (horeId == 0)
        builder.addCategoryTerm(categories);
    builder.addTypeTerm(typeMask);
    builder.addDateTerm("f_pub_date", pubFrom, pubTo);
    builder.addDateTerm("f_last_date", lastFrom, lastTo);
    builder.addTerm("(f_rec_type = 0)");
    // The rowid bounds are half-open so that neighbouring slices share no row. Grouping works
    // within one statement, though: a law with matching rows in two slices is returned once by
    // each.
    if (horeId != 0)
        builder.addTerm("(f_hore_id = ?)", { horeId });
    else
        builder.addTerm("(? <= rowid AND rowid < ?)", { rowidFrom, rowidTo });
    // The matching rows of a law collapse into one, and SQLite takes its record id, titles and
    // anchor from an arbitrary row of the group.
    builder.append(" GROUP BY f_hore_id ORDER BY f_kana_order;");
    return builder.prepare(query_.handle(), statement);
}

bool LawSqlRenovate::procMokujiHoreunit(KeywordHit &hit)
{
    const QueryGuard lock(query_.mutex());
    return readHit(query_.slot(SlotMokujiHoreunit), hit);
}

void LawSqlRenovate::clearMokujiHoreunit()
{
    const QueryGuard lock(query_.mutex());
    query_.slot(SlotMokujiHoreunit).finalize();
}

bool LawSqlRenovate::makeJyobunEither(std::span<const std::string> words, std::int64_t horeId,
                                      std::span<const std::int32_t> categories,
                                      std::uint32_t typeMask, const LAW_DATE &pubFrom,
                                      const LAW_DATE &pubTo, const LAW_DATE &lastFrom,
                                      const LAW_DATE &lastTo, bool groupByLaw)
{
    const QueryGuard lock(query_.mutex());
    SqlStatement &statement = query_.slot(SlotJyobunEither);
    statement.finalize();
    if (words.empty())
        return false;
    SearchTermBuilder builder(std::string(ProvisionColumns) + " FROM t_horejomi", SqlBufferSize,
                              WorkBufferSize);
    if (horeId != 0)
        builder.addTerm("f_hore_id = ?", { horeId });
    else
        builder.addCategoryTerm(categories);
    builder.addTypeTerm(typeMask);
    builder.addDateTerm("f_pub_date", pubFrom, pubTo);
    builder.addDateTerm("f_last_date", lastFrom, lastTo);
    builder.addWordTerm(words.first(1), { "f_title_sub" });
    // Ungrouped, a law gives one hit for each matching caption; grouped, it gives one hit in all.
    builder.append(groupByLaw ? " GROUP BY f_hore_id ORDER BY f_kana_order;"
                              : " ORDER BY f_kana_order;");
    return builder.prepare(query_.handle(), statement);
}

bool LawSqlRenovate::procJyobunEither(KeywordHit &hit)
{
    const QueryGuard lock(query_.mutex());
    return readHit(query_.slot(SlotJyobunEither), hit);
}

void LawSqlRenovate::clearJyobunEither()
{
    const QueryGuard lock(query_.mutex());
    query_.slot(SlotJyobunEither).finalize();
}

bool LawSqlRenovate::makeZenjyoEither(std::span<const std::string> words, std::int64_t horeId,
                                      std::span<const std::int32_t> categories,
                                      std::uint32_t typeMask, const LAW_DATE &pubFrom,
                                      const LAW_DATE &pubTo, const LAW_DATE &lastFrom,
                                      const LAW_DATE &lastTo, bool groupByLaw,
                                      std::int64_t rowidFrom, std::int64_t rowidTo)
{
    const QueryGuard lock(query_.mutex());
    SqlStatement &statement = query_.slot(SlotZenjyoEither);
    statement.finalize();
    // procZenjyoEither reads this flag to know the shape of the rows, so it has to match the
    // statement in the slot.
    zenjyoGrouped_ = groupByLaw;
    if (words.empty())
        return false;
    // The two forms read different tables with separate rowids. The bounds must therefore come
    // from maxRowidFromTHore when grouped and from maxRowidFromTHorejo otherwise, or rows could be
    // left out.
    SearchTermBuilder builder(groupByLaw ? std::string("SELECT f_hore_id FROM t_hore")
                                         : std::string(ProvisionColumns) + " FROM t_horejo",
                              SqlBufferSize, WorkBufferSize);
    builder.addWordTerm(words.first(1), { "f_text_plane" });
    if (horeId == 0)
        builder.addCategoryTerm(categories);
    builder.addTypeTerm(typeMask);
    builder.addDateTerm("f_pub_date", pubFrom, pubTo);
    builder.addDateTerm("f_last_date", lastFrom, lastTo);
    if (horeId != 0)
        builder.addTerm("(f_hore_id = ?)", { horeId });
    else
        builder.addTerm("(? <= rowid AND rowid < ?)", { rowidFrom, rowidTo });
    builder.append(groupByLaw ? " GROUP BY f_hore_id ORDER BY f_kana_order;"
                              : " ORDER BY f_kana_order;");
    return builder.prepare(query_.handle(), statement);
}

bool LawSqlRenovate::procZenjyoEither(KeywordHit &hit)
{
    const QueryGuard lock(query_.mutex());
    SqlStatement &statement = query_.slot(SlotZenjyoEither);
    if (!zenjyoGrouped_)
        return readHit(statement, hit);
    if (!statement.step())
        return false;
    hit.horeId = statement.columnInt64(0);
    // The grouped SELECT has just one column, so readHit cannot serve it. The other fields are
    // emptied by hand because the caller may pass a hit still filled from an earlier row.
    hit.recId = 0;
    hit.recType = 0;
    hit.titleNo.clear();
    hit.titleSub.clear();
    hit.anchor.clear();
    return true;
}

void LawSqlRenovate::clearZenjyoEither()
{
    const QueryGuard lock(query_.mutex());
    query_.slot(SlotZenjyoEither).finalize();
}

std::int64_t LawSqlRenovate::maxRowidFromTHorejo()
{
    return maxRowid("SELECT rowid FROM t_horejo WHERE rowid=(SELECT MAX(rowid) FROM t_horejo);");
}

std::int64_t LawSqlRenovate::maxRowidFromTHore()
{
    return maxRowid("SELECT rowid FROM t_hore WHERE rowid=(SELECT MAX(rowid) FROM t_hore);");
}

// For 1234, q is 123 and the bounds are 1, 123, 246 ... 1107, 1235, so the last slice also takes
// the remainder and covers 1107 to 1234. For 7, q is 0 and the bounds are 1, 0 ... 0, 8: the first
// nine slices are empty and the last covers everything.
std::array<std::int64_t, LawSqlRenovate::SliceCount + 1>
LawSqlRenovate::sliceBounds(std::int64_t maxRowid)
{
    std::array<std::int64_t, SliceCount + 1> bounds {};
    const std::int64_t step = maxRowid / static_cast<std::int64_t>(SliceCount);
    bounds[0] = 1;
    for (std::size_t k = 1; k < SliceCount; ++k)
        bounds[k] = static_cast<std::int64_t>(k) * step;
    bounds[SliceCount] = maxRowid + 1;
    return bounds;
}

bool LawSqlRenovate::hasFailed(Slot which) const
{
    const QueryGuard lock(query_.mutex());
    return query_.slot(which).hasFailed();
}

std::int64_t LawSqlRenovate::maxRowid(std::string_view sql)
{
    const QueryGuard lock(query_.mutex());
    // A local statement leaves the slots alone, so a search in progress keeps its place. Declared
    // after the lock, it is destroyed before the mutex is released.
    SqlStatement statement;
    // In an empty table MAX is null, which equals no rowid, so the step finds no row and the
    // answer is 0.
    if (!statement.prepare(query_.handle(), sql) || !statement.step())
        return 0;
    return statement.columnInt64(0);
}

// Expects the column order of ProvisionColumns and a caller that holds the mutex. The texts are
// copied, so they outlast the next step; on false, hit is unchanged.
bool LawSqlRenovate::readHit(SqlStatement &statement, KeywordHit &hit)
{
    if (!statement.step())
        return false;
    hit.horeId = statement.columnInt64(0);
    hit.recId = statement.columnInt64(1);
    hit.recType = statement.columnInt(2);
    hit.titleNo.assign(statement.columnText(3));
    hit.titleSub.assign(statement.columnText(4));
    hit.anchor.assign(statement.columnText(5));
    return true;
}

} // namespace jurnith
