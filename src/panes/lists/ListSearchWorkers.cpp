// The searches of the gazette, repealed and not-yet-in-force panes, as their workers run them,
// and the stored texts their pages show.
#include "panes/lists/ListSearchWorkers.h"

#include "panes/common/SearchOptions.h"
#include "db/LawKanpouSql.h"
#include "db/LawSql.h"
#include "db/QueryInterruptTarget.h"
#include "platform/LawRecordKeys.h"

#include <filesystem>
#include <string>
#include <system_error>

namespace jurnith {

namespace {

// Runs the three list searches and reads the stored page texts. Each search turns its pane's tags
// and query into arguments, then hands make, step and clear functions and a row converter to one
// shared routine, which does all the stepping under the database object's guard and decides how
// the search ended. The page readers follow the same make, step, clear order but take only the
// first row. What leaves here is Qt values, so callers hold nothing that belongs to a statement.
QString fromUtf8(std::string_view text)
{
    // The length is passed explicitly because a string_view need not end in a NUL.
    return QString::fromUtf8(text.data(), qsizetype(text.size()));
}

} // namespace

bool isDatabaseFile(const std::string &path)
{
    // With the error_code overload a path that cannot be examined gives false instead of throwing;
    // the code itself is not looked at.
    std::error_code error;
    return !path.empty() && std::filesystem::is_regular_file(path, error);
}

int kanpouKindForTag(int tag)
{
    // Tags and kinds are not the same numbering: tag 2 gives kind 1, while tag 3 falls through to
    // default and gives 3. No tag yields kind 2.
    switch (tag) {
    case 1:
        return -1;
    case 2:
        return 1;
    default:
        return tag;
    }
}

std::uint32_t haishiMaskForTag(int tag)
{
    return lawTypeMaskForTag(tag);
}

HaishiKind haishiKindForTag(int tag)
{
    // A tag outside 1 to 3, 0 included, widens the search to every kind instead of stopping it.
    switch (tag) {
    case 1:
        return HaishiKind::Haishi;
    case 2:
        return HaishiKind::Sikkou;
    case 3:
        return HaishiKind::Soushitsu;
    default:
        return HaishiKind::All;
    }
}

namespace {

using Outcome = ListSearchResult::Outcome;

// One make/proc/clear sequence with the object's guard held and the cancel aimed at it: a row
// per step, until the rows end or the flag is cleared. A closed object gives no rows; only a
// statement that could not be made on an open one, or a step that failed, is a failure.
template<class Sql, class Row, class Make, class ToMap>
ListSearchResult collect(Sql &sql, const std::atomic<bool> &flagThread,
                         QueryInterruptTarget &interrupt, Make make, bool (Sql::*proc)(Row &),
                         typename Sql::Slot slot, void (Sql::*clear)(), ToMap toMap)
{
    ListSearchResult result;
    // The guard comes first because aim() needs it, and it lasts to the return, so the clear and
    // the wasInterrupted() question below are still covered by it.
    const QueryGuard lock = sql.guard();
    interrupt.aim(sql, lock);
    // The flag is tested before make(), so a search cancelled while waiting for the guard prepares
    // no statement.
    const bool made = flagThread.load() && make();
    if (made) {
        // One Row is filled again by each step, so toMap has to copy out whatever it keeps.
        Row row;
        while (flagThread.load() && (sql.*proc)(row))
            result.rows.append(toMap(row));
    }
    // Read before the clear, while the statement still stands. If nothing was made, it is a
    // failure only when the object is open and the flag still set; a closed object therefore ends
    // as Complete with no rows. Cancellation is tested ahead of this value below, so a step that
    // failed because it was interrupted counts as Cancelled.
    const bool failed = made ? sql.hasFailed(slot) : sql.isOpen() && flagThread.load();
    (sql.*clear)();
    // The aim is withdrawn while the guard is still held, so a late cancel cannot reach whatever
    // statement runs next.
    interrupt.clear();
    // An interrupt is a cancel, whether it stopped a step or came between two statements.
    if (lock.wasInterrupted() || !flagThread.load())
        result.outcome = Outcome::Cancelled;
    else if (failed)
        result.outcome = Outcome::Failed;
    return result;
}

} // namespace

ListSearchResult ListSearch::kanpou(LawKanpouSql &sql, const QString &query, int kind,
                                    const std::atomic<bool> &flagThread,
                                    QueryInterruptTarget &interrupt)
{
    // The lambda captures this string by reference; that works because collect() makes, steps and
    // clears before it returns.
    const std::string word = query.toStdString();
    return collect(
        sql, flagThread, interrupt, [&] { return sql.makeKanpou(word, kind); },
        &LawKanpouSql::procKanpou, LawKanpouSql::SlotKanpou, &LawKanpouSql::clearKanpou,
        [](const KanpouRecord &record) {
            return QVariantMap {
                { REC_ID, qint64(record.recId) },
                { CLMN_TYPE, QString::fromStdString(record.title) },
                { KANPOU_TITLE, QString::fromStdString(record.subTitle) },
                { KANPOU_DATE, QString::fromStdString(record.pubDate) },
            };
        });
}

ListSearchResult ListSearch::haishi(LawSql &sql, const QString &query, int typeTag, int kindTag,
                                    const std::atomic<bool> &flagThread,
                                    QueryInterruptTarget &interrupt)
{
    // A zero mask returns the default result, Complete with no rows, without taking the guard or
    // touching the database.
    const std::uint32_t mask = haishiMaskForTag(typeTag);
    if (mask == 0)
        return {};
    const std::string words = query.toStdString();
    const HaishiKind kind = haishiKindForTag(kindTag);
    return collect(
        sql, flagThread, interrupt,
        [&] { return sql.makeHaishiSearchStatement(mask, kind, words); }, &LawSql::procHaishiSearch,
        LawSql::SlotHaishiSearch, &LawSql::clearHaishiStatement,
        [](const LawHaishiRow &row) {
            // Every text is converted to a QString of its own here, so the map stays valid when
            // the next step refills the row.
            return QVariantMap {
                { HORE_ID, fromUtf8(row.horeId) },        { CLMN_TYPE, quint32(row.horeType) },
                { HORE_NAME, fromUtf8(row.name) },        { PUB_DESC, fromUtf8(row.pubDesc) },
                { HAISI_TYPE, fromUtf8(row.haishiType) }, { HAISI_DATE, fromUtf8(row.haishiDate) },
            };
        });
}

ListSearchResult ListSearch::mishikou(LawSql &sql, const QString &query,
                                      const std::atomic<bool> &flagThread,
                                      QueryInterruptTarget &interrupt)
{
    // Kept in a local for the same reason as in the gazette search: make() reads it through a
    // reference.
    const std::string words = query.toStdString();
    return collect(
        sql, flagThread, interrupt, [&] { return sql.makeMishikouSearchStatement(words); },
        &LawSql::procMishikouSearch, LawSql::SlotMishikouSearch, &LawSql::clearMishikouStatement,
        [](const LawMishikouRow &row) {
            // The first four keys match those of a repealed law's row; only the two dates differ.
            return QVariantMap {
                { HORE_ID, fromUtf8(row.horeId) },   { CLMN_TYPE, quint32(row.horeType) },
                { HORE_NAME, fromUtf8(row.name) },   { PUB_DESC, fromUtf8(row.pubDesc) },
                { PUB_DATE, fromUtf8(row.pubDate) }, { LAST_DATE, fromUtf8(row.lastDate) },
            };
        });
}

std::optional<QString> ListPageText::kanpou(LawKanpouSql &sql, std::int64_t recId)
{
    // Stays empty unless a row comes, so a stored text of zero length can be told from a missing
    // entry.
    std::optional<QString> text;
    auto lock = sql.guard();
    std::string html;
    if (sql.makeText(recId) && sql.procText(html))
        text = QString::fromStdString(html);
    // Runs whether or not make or proc succeeded, and before the guard is released.
    sql.clearText();
    return text;
}

namespace {

// The first text of a law's page statement, the guard held for the sequence.
std::optional<QString> lawText(LawSql &sql, std::int64_t horeId, bool (LawSql::*make)(std::int64_t),
                               bool (LawSql::*proc)(std::string_view &), void (LawSql::*clear)())
{
    std::optional<QString> text;
    auto lock = sql.guard();
    // Only a view, so its bytes are copied into the QString before the clear runs; moving the
    // clear up could leave it dangling.
    std::string_view html;
    if ((sql.*make)(horeId) && (sql.*proc)(html))
        text = fromUtf8(html);
    (sql.*clear)();
    return text;
}

} // namespace

std::optional<QString> ListPageText::haishi(LawSql &sql, std::int64_t horeId)
{
    // The three member pointers must name the same statement, since lawText() cannot check that
    // they belong together.
    return lawText(sql, horeId, &LawSql::makeHaishiHore, &LawSql::procHaishiHore,
                   &LawSql::clearHaishiHore);
}

std::optional<QString> ListPageText::mishikou(LawSql &sql, std::int64_t horeId)
{
    return lawText(sql, horeId, &LawSql::makeMishikouHore, &LawSql::procMishikouHore,
                   &LawSql::clearMishikouHore);
}

} // namespace jurnith
