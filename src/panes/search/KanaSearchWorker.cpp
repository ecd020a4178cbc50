// KanaSearchWorker: the kana-index search, as the kana pane's worker thread runs it.
#include "panes/search/KanaSearchWorker.h"

#include "panes/search/LawResultRecord.h"
#include "panes/common/SearchOptions.h"
#include "db/LawSql.h"

namespace jurnith {

KanaSearchOutcome KanaSearchWorker::run(const KanaSearchInput &input, LawSql &lawSql,
                                        LawUserDBSql *userSql, const std::atomic<bool> &flagThread,
                                        QueryInterruptTarget &interrupt)
{
    KanaSearchOutcome outcome;
    const SearchRange range
        = searchRangeFor(input.rangeTag, input.bunruiList, input.jyouyakuList, userSql,
                         &flagThread);
    // A range that could not be read has no laws to search: the search failed, unless cancelled.
    if (range.failed) {
        outcome.failed = flagThread.load();
        return outcome;
    }
    const std::uint32_t mask = lawTypeMaskForTag(input.typeTag);
    if (mask == 0)
        return outcome;
    const std::string pattern = input.kanaPattern.toStdString();
    for (const std::int64_t lawId : range.lawIds) {
        if (!flagThread.load())
            break;
        auto lock = lawSql.guard();
        const AimedInterrupt aimed(interrupt, lawSql, lock);
        if (!lawSql.makeKanaSearchStatement(lawId, range.categories, mask, false, pattern)) {
            // A statement that could not be made on an open database leaves the rows incomplete.
            if (flagThread.load() && !lock.wasInterrupted() && lawSql.isOpen())
                outcome.failed = true;
        } else {
            LawSearchRow row;
            bool stopped = false;
            while (lawSql.procKanaSearch(row)) {
                if (!flagThread.load()) {
                    stopped = true;
                    break;
                }
                outcome.rows.append(lawResultRecord(row));
            }
            // A step that failed is not the end of the rows, unless the user's cancel caused it.
            if (!stopped && flagThread.load() && !lock.wasInterrupted()
                && lawSql.hasFailed(LawSql::SlotKanaSearch))
                outcome.failed = true;
        }
        lawSql.clearKanaSearchStatement();
        if (outcome.failed)
            break;
    }
    return outcome;
}

} // namespace jurnith
