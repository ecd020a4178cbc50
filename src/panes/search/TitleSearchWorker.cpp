// TitleSearchWorker: the title search itself, as the pane's worker thread runs it.
#include "panes/search/TitleSearchWorker.h"

#include "panes/common/ColumnStatus.h"
#include "panes/search/LawResultRecord.h"
#include "panes/common/PaneRecordKeys.h"
#include "panes/common/ResultComparators.h"
#include "panes/common/SearchOptions.h"
#include "db/LawSql.h"
#include "db/QueryInterruptTarget.h"
#include "platform/LawRecordKeys.h"

#include <string>
#include <vector>

namespace jurnith {

namespace {

using Outcome = TitleSearchResult::Outcome;

// One statement of the search: the rows it gives are appended until the flag is cleared.
Outcome searchOneLaw(LawSql &lawSql, const std::vector<std::string> &words, std::int64_t lawId,
                     const std::vector<std::int32_t> &categories, std::uint32_t mask,
                     const TitleSearchInput &input, const std::atomic<bool> &flagThread,
                     QueryInterruptTarget *interruptTarget, QList<LawResultRow> &rows)
{
    const SearchOptionValues &options = input.options;
    const QueryGuard lock = lawSql.guard();
    if (interruptTarget)
        interruptTarget->aim(lawSql, lock);
    // A closed law object gives no rows, as before; only a statement that could not be made on
    // an open one is a failure.
    const bool made = lawSql.makeHoreSearchStatement_v2(words, true, false, lawId, categories, mask,
                                                        options.pubStart, options.pubEnd,
                                                        options.lastStart, options.lastEnd);
    bool stopped = false;
    if (made) {
        LawSearchRow row;
        while (lawSql.procHoreSearch_v2(row)) {
            if (!flagThread.load()) {
                stopped = true;
                break;
            }
            rows.append(lawResultRow(row));
            if (input.rowKept)
                input.rowKept(rows.size());
        }
    }
    const bool failed = made ? lawSql.hasFailed(LawSql::SlotHoreSearch) : lawSql.isOpen();
    lawSql.clearHoreSearchStatement_v2();
    if (interruptTarget)
        interruptTarget->clear();
    // An interrupt is a cancel, whether it stopped a step or came between two statements.
    if (stopped || lock.wasInterrupted() || !flagThread.load())
        return Outcome::Cancelled;
    return failed ? Outcome::Failed : Outcome::Complete;
}

} // namespace

TitleSearchResult TitleSearchWorker::run(const TitleSearchInput &input, LawSql &lawSql,
                                         LawUserDBSql *userSql, const std::atomic<bool> &flagThread,
                                         QueryInterruptTarget *interruptTarget)
{
    TitleSearchResult result;
    QList<LawResultRow> &rows = result.rows;
    const SearchOptionValues &options = input.options;

    const auto [categories, lawIds, rangeFailed]
        = searchRangeFor(options.rangeTag, input.bunruiList, input.jyouyakuList, userSql,
                         &flagThread);
    // A range that could not be read has no laws to search: the search failed, unless cancelled.
    if (rangeFailed) {
        result.outcome = flagThread.load() ? Outcome::Failed : Outcome::Cancelled;
        return result;
    }
    const std::vector<std::string> words = titleWords(options.query, input.oneSpace);
    const std::uint32_t mask = lawTypeMaskForTag(options.typeTag);

    if (mask != 0) {
        for (const std::int64_t lawId : lawIds) {
            if (!flagThread.load()) {
                result.outcome = Outcome::Cancelled;
                break;
            }
            result.outcome = searchOneLaw(lawSql, words, lawId, categories, mask, input, flagThread,
                                          interruptTarget, rows);
            if (result.outcome != Outcome::Complete)
                break;
        }
    }
    sortRows(rows,
             comparatorForColumnStates(columnStatusHoreName.load(), columnStatusHoreType.load(),
                                       columnStatusPubDate.load(), columnStatusLastDate.load()));
    return result;
}

} // namespace jurnith
