// KeywordSearchWorker: the keyword search itself, as the keyword pane's worker thread runs it.
#pragma once

#include "panes/common/AimedInterrupt.h"
#include "panes/search/KXLawDocumentSearch.h"

#include <QList>
#include <QString>
#include <QVariantMap>

#include <atomic>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace jurnith {

class LawSqlRenovate;
class LawUserDBSql;

// Where the word is looked for (the target radio's tags) and what one row stands for.
enum KeywordTarget { TargetHeading = 1, TargetCaption = 2, TargetWholeText = 3 };
enum KeywordUnit { UnitByLaw = 1, UnitByProvision = 2 };

// Everything the worker needs, copied on the main thread.
struct KeywordSearchInput
{
    SearchOptionValues options;
    int target = TargetHeading;
    int unit = UnitByLaw;
    QList<qint64> bunruiList;
    QList<qint64> jyouyakuList;
    QString oneSpace;
};

// One row found, as the worker collects it: plain values, so that the worker spends its time on
// the statements and the pane makes its result record on the main thread.
struct KeywordRow
{
    std::int64_t horeId = 0;
    std::int64_t recId = 0; // 0 in the grouped whole-text search
    std::uint32_t horeType = 0; // HORE_TYPE bit
    std::string pubDesc;
    std::string pubDate;
    std::string lastDate;
    std::string titleNo; // empty in the grouped whole-text search
    std::string anchor; // empty in the grouped whole-text search
    std::int64_t kanaOrder = 0;
};
using KeywordRows = std::vector<KeywordRow>;

// The result table's row of a row found, with the keyword text that travels with it.
LawResultRow keywordResultRow(const KeywordRow &row, const QString &keyword);
// The keyword text of a query: its first word, or an empty text.
QString keywordOfQuery(const QString &query, const QString &oneSpace);

// What the worker hands on while it runs, from its own thread; neither may wait for the main
// thread.
struct KeywordSearchSinks
{
    // The progress bar's value, 0 to 100.
    std::function<void(double)> progress;
    // The rows found since the last hand-over: every HandOverRows rows and once at the end.
    std::function<void(KeywordRows)> handOver;
};

struct KeywordSearchOutcome
{
    qsizetype rowCount = 0;
    // A statement ended in an error that no cancel caused: the rows are not the whole answer.
    bool failed = false;
};

class KeywordSearchWorker
{
public:
    static constexpr int HandOverRows = 10;
    // The value the progress bar shows before the first slice ends.
    static constexpr double StartProgress = 3.0;

    // The objects: horejyoSql on horejo_base.db (law details, headings, captions, provisions),
    // searchSql on hore_search_a.db (the whole text grouped by law). Stops early, keeping what
    // was handed over, when flagThread is cleared.
    static KeywordSearchOutcome run(const KeywordSearchInput &input, LawSqlRenovate &horejyoSql,
                                    LawSqlRenovate *searchSql, LawUserDBSql *userSql,
                                    const std::atomic<bool> &flagThread,
                                    QueryInterruptTarget &interrupt,
                                    const KeywordSearchSinks &sinks);
};

} // namespace jurnith
