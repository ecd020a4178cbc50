// TitleSearchWorker: the title search itself, as the pane's worker thread runs it.
#include "TitleSearchWorker.h"

#include "ColumnStatus.h"
#include "LawResultRecord.h"
#include "ResultComparators.h"
#include "SearchOptions.h"
#include "db/LawSql.h"

#include <string>
#include <vector>

namespace jurnith {

namespace {

// One statement of the search: the rows it gives are appended until the flag is cleared.
void searchOneLaw(LawSql &lawSql, const std::vector<std::string> &words, std::int64_t lawId,
                  const std::vector<std::int32_t> &categories, std::uint32_t mask,
                  const TitleSearchInput &input, const std::atomic<bool> &flagThread,
                  std::atomic<LawSql *> *statementOwner, QList<QVariantMap> &rows)
{
    const SearchOptionValues &options = input.options;
    // The guard lasts to the end of the function, so making the statement, reading its rows and
    // clearing it happen under one hold. It is let go between two laws, and statementOwner is
    // already null again by then.
    auto lock = lawSql.guard();
    if (statementOwner)
        statementOwner->store(&lawSql);
    if (lawSql.makeHoreSearchStatement_v2(words, true, false, lawId, categories, mask,
                                          options.pubStart, options.pubEnd, options.lastStart,
                                          options.lastEnd)) {
        LawSearchRow row;
        while (lawSql.procHoreSearch_v2(row)) {
            // The flag is tested after a row was fetched and before it is kept, so the row in hand
            // when the flag is cleared is dropped and rowKept is not called for it.
            if (!flagThread.load())
                break;
            rows.append(lawResultRecord(row));
            // rows runs on across the laws, so the count does too: after 3 rows from the first
            // law, the first row of the second reports 4.
            if (input.rowKept)
                input.rowKept(rows.size());
        }
    }
    // Reached also when the statement could not be made or the loop broke off.
    lawSql.clearHoreSearchStatement_v2();
    if (statementOwner)
        statementOwner->store(nullptr);
}

} // namespace

QList<QVariantMap> TitleSearchWorker::run(const TitleSearchInput &input, LawSql &lawSql,
                                          LawUserDBSql *userSql,
                                          const std::atomic<bool> &flagThread,
                                          std::atomic<LawSql *> *statementOwner)
{
    QList<QVariantMap> rows;
    const SearchOptionValues &options = input.options;

    const auto [categories, lawIds]
        = searchRangeFor(options.rangeTag, input.bunruiList, input.jyouyakuList, userSql);
    const std::vector<std::string> words = titleWords(options.query, input.oneSpace);
    const std::uint32_t mask = lawTypeMaskForTag(options.typeTag);

    // A zero mask skips the laws, and the empty list goes through the sort below.
    if (mask != 0) {
        for (const std::int64_t lawId : lawIds) {
            if (!flagThread.load())
                break;
            searchOneLaw(lawSql, words, lawId, categories, mask, input, flagThread, statementOwner,
                         rows);
        }
    }
    // The column states are read here, after the last statement, so a sort order changed during
    // the search still counts. A stopped search is sorted as well.
    sortRows(rows,
             comparatorForColumnStates(columnStatusHoreName.load(), columnStatusHoreType.load(),
                                       columnStatusPubDate.load(), columnStatusLastDate.load()));
    return rows;
}

} // namespace jurnith
