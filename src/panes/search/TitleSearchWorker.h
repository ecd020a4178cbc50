// TitleSearchWorker: the title search itself, as the pane's worker thread runs it.
#pragma once

#include "panes/search/KXLawDocumentSearch.h"

#include <QList>
#include <QString>
#include <QVariantMap>

#include <atomic>
#include <functional>

namespace jurnith {

class LawSql;
class LawUserDBSql;
class QueryInterruptTarget;

// Everything the worker needs, copied on the main thread.
struct TitleSearchInput
{
    SearchOptionValues options;
    QList<qint64> bunruiList;
    QList<qint64> jyouyakuList;
    QString oneSpace;
    // Runs on the worker thread after each row it keeps, with the number of rows kept so far.
    std::function<void(qsizetype)> rowKept;
};

// The rows found and how the search ended: a cancelled or failed search keeps the rows it found
// but must not be reported as complete.
struct TitleSearchResult
{
    enum class Outcome { Complete, Cancelled, Failed };
    QList<LawResultRow> rows;
    Outcome outcome = Outcome::Complete;
};

class TitleSearchWorker
{
public:
    // Runs the search over the law object (its guard held for each statement) and answers the
    // rows found, sorted by the shared column states. Stops early, keeping the rows found, when
    // flagThread is cleared. The interrupt target is aimed at each statement sequence while it
    // runs, so a cancel interrupts that sequence and never another thread's.
    static TitleSearchResult run(const TitleSearchInput &input, LawSql &lawSql,
                                 LawUserDBSql *userSql, const std::atomic<bool> &flagThread,
                                 QueryInterruptTarget *interruptTarget = nullptr);
};

} // namespace jurnith
