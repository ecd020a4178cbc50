// The searches of the gazette, repealed and not-yet-in-force panes, as their workers run them,
// and the stored texts their pages show.
#pragma once

#include "db/LawSearchRows.h"
#include "db/OwnConnection.h"

#include <QList>
#include <QString>
#include <QVariantMap>

#include <atomic>
#include <cstdint>
#include <optional>
#include <string>

namespace jurnith {

class LawKanpouSql;
class LawSql;
class QueryInterruptTarget;

// Keys of a gazette row besides REC_ID and CLMN_TYPE (which holds the entry's title there).
inline const QString KANPOU_TITLE = QStringLiteral("kanpouTitle");
inline const QString KANPOU_DATE = QStringLiteral("kanpouDate");
// Keys of a repealed law's row.
inline const QString HAISI_TYPE = QStringLiteral("haishiType");
inline const QString HAISI_DATE = QStringLiteral("haishiDate");

// The gazette kind of the kind pop-up's tag: 1 the kind -1, 2 the kind 1, any other tag itself
// (0: every kind).
int kanpouKindForTag(int tag);
// The law-type mask of the repealed pane's type pop-up (0: no search) and the kind of repeal of
// its kind pop-up.
std::uint32_t haishiMaskForTag(int tag);
HaishiKind haishiKindForTag(int tag);

// The rows found and how the search ended: a cancelled or failed search keeps the rows it found
// but is not reported as complete.
struct ListSearchResult
{
    enum class Outcome { Complete, Cancelled, Failed };
    QList<QVariantMap> rows;
    Outcome outcome = Outcome::Complete;
};

// Each search answers the rows found in the database's order. It checks flagThread between rows
// and stops, keeping the rows found, when it is cleared; interrupt is aimed at its statement
// while it runs, so a cancel also ends a long step.
struct ListSearch
{
    static ListSearchResult kanpou(LawKanpouSql &sql, const QString &query, int kind,
                                   const std::atomic<bool> &flagThread,
                                   QueryInterruptTarget &interrupt);
    static ListSearchResult haishi(LawSql &sql, const QString &query, int typeTag, int kindTag,
                                   const std::atomic<bool> &flagThread,
                                   QueryInterruptTarget &interrupt);
    static ListSearchResult mishikou(LawSql &sql, const QString &query,
                                     const std::atomic<bool> &flagThread,
                                     QueryInterruptTarget &interrupt);
};

// The file a search of the object reads: empty when there is no object, it is closed or its file
// has gone, so that the pane can say at once that it cannot search.
bool isDatabaseFile(const std::string &path);
template<class Sql>
std::string searchableFile(const Sql *sql)
{
    if (!sql || !sql->isOpen() || !isDatabaseFile(sql->filePath()))
        return {};
    return sql->filePath();
}

// Runs a search (run(Sql &)) on a connection of the worker's own to the file at path, opened and
// closed on the worker's thread and stopped once flagThread is cleared, so that the main thread's
// page reads on the shared object never wait for it. A file that cannot be opened (or no file)
// fails the search.
template<class Sql, class Run>
ListSearchResult onOwnConnection(const std::string &path, const std::atomic<bool> &flagThread,
                                 Run run)
{
    const std::unique_ptr<Sql> own = openOwnConnection<Sql>(path, &flagThread);
    if (!own)
        return ListSearchResult { {}, ListSearchResult::Outcome::Failed };
    return run(*own);
}

// The stored HTML of one entry; nothing when the statement cannot be prepared or no row comes.
struct ListPageText
{
    static std::optional<QString> kanpou(LawKanpouSql &sql, std::int64_t recId);
    static std::optional<QString> haishi(LawSql &sql, std::int64_t horeId);
    static std::optional<QString> mishikou(LawSql &sql, std::int64_t horeId);
};

} // namespace jurnith
