// KeywordSearchWorker: the keyword search itself, as the keyword pane's worker thread runs it.
#include "panes/search/KeywordSearchWorker.h"

#include "panes/common/PaneRecordKeys.h"
#include "panes/common/SearchOptions.h"
#include "db/LawSqlRenovate.h"
#include "platform/LawRecordKeys.h"

#include <algorithm>
#include <set>
#include <string>
#include <vector>

namespace jurnith {

namespace {

QString fromUtf8(const std::string &text)
{
    return QString::fromUtf8(text.data(), qsizetype(text.size()));
}

// The search terms every statement of one search shares.
struct Terms
{
    std::vector<std::string> words;
    std::vector<std::int32_t> categories;
    std::uint32_t mask = 0;
    LAW_DATE pubFrom, pubTo, lastFrom, lastTo;
};

// One search run: the rows found, the laws already listed and the hand-overs.
class KeywordRun
{
public:
    KeywordRun(const KeywordSearchInput &input, LawSqlRenovate &horejyoSql,
               const std::atomic<bool> &flagThread, QueryInterruptTarget &interrupt,
               const KeywordSearchSinks &sinks)
        : input_(input)
        , horejyoSql_(horejyoSql)
        , flagThread_(flagThread)
        , interrupt_(interrupt)
        , sinks_(sinks)
    {
    }

    // A failed statement ends the search as a cancel does, but its end is reported as a failure.
    bool running() const { return flagThread_.load() && !failed_; }
    void progress(double value) const
    {
        if (sinks_.progress)
            sinks_.progress(value);
    }

    // Makes one statement on sql (make answers whether it was made), steps it with proc and
    // clears it, all under the object's guard.
    template<class Make, class Proc, class Clear>
    void runStatement(LawSqlRenovate &sql, LawSqlRenovate::Slot slot, Make make, Proc proc,
                      Clear clear, bool blankPlace)
    {
        auto lock = sql.guard();
        const AimedInterrupt aimed(interrupt_, sql, lock);
        if (!make()) {
            // A slice whose statement could not be made on an open database leaves the rows
            // incomplete; one that merely gives no rows does not.
            if (running() && !lock.wasInterrupted())
                failed_ = true;
        } else {
            KeywordHit hit;
            bool stopped = false;
            while (proc(hit)) {
                if (!running()) {
                    stopped = true;
                    break;
                }
                addRow(hit, blankPlace);
            }
            // A step that failed is not the end of the rows, unless the user's cancel caused it.
            if (!stopped && running() && !lock.wasInterrupted() && sql.hasFailed(slot))
                failed_ = true;
        }
        clear();
    }

    // Hands over what is not handed over yet.
    void handOverRest()
    {
        if (pending_.empty())
            return;
        if (sinks_.handOver)
            sinks_.handOver(std::move(pending_));
        pending_ = KeywordRows();
    }

    qsizetype rowCount() const { return rowCount_; }
    bool failed() const { return failed_; }
    void markFailed() { failed_ = true; }

private:
    void addRow(const KeywordHit &hit, bool blankPlace)
    {
        // Grouped rows come once per slice: a law whose rows lie on both sides of a slice bound
        // is listed at its first place only.
        if (input_.unit == UnitByLaw && !listedLaws_.insert(hit.horeId).second)
            return;
        {
            auto lock = horejyoSql_.guard();
            const bool made = horejyoSql_.makeHoreInfo();
            if (!made || !horejyoSql_.procHoreInfo(hit.horeId, info_)) {
                if (input_.unit == UnitByLaw)
                    listedLaws_.erase(hit.horeId);
                // A law missing from t_hore is skipped; a read that failed is not, unless a
                // cancel stopped it.
                if (flagThread_.load()
                    && (!made || horejyoSql_.hasFailed(LawSqlRenovate::SlotHoreInfo)))
                    failed_ = true;
                return;
            }
        }
        KeywordRow &row = pending_.emplace_back();
        row.horeId = hit.horeId;
        row.recId = blankPlace ? 0 : hit.recId;
        row.horeType = info_.horeType;
        // Copied, not moved: the law details keep their buffers for the next row.
        row.pubDesc = info_.pubDesc;
        row.pubDate = info_.pubDate;
        row.lastDate = info_.lastDate;
        if (!blankPlace) {
            row.titleNo = hit.titleNo;
            row.anchor = hit.anchor;
        }
        row.kanaOrder = info_.kanaOrder;
        if (++rowCount_ % KeywordSearchWorker::HandOverRows == 0)
            handOverRest();
    }

    const KeywordSearchInput &input_;
    LawSqlRenovate &horejyoSql_;
    const std::atomic<bool> &flagThread_;
    QueryInterruptTarget &interrupt_;
    const KeywordSearchSinks &sinks_;
    KeywordHoreInfo info_;
    KeywordRows pending_;
    qsizetype rowCount_ = 0;
    std::set<std::int64_t> listedLaws_;
    bool failed_ = false;
};

} // namespace

LawResultRow keywordResultRow(const KeywordRow &row, const QString &keyword)
{
    LawResultRow result;
    result.horeId = qint64(row.horeId);
    result.recId = qint64(row.recId);
    result.horeType = quint32(row.horeType);
    result.kanaOrder = qint32(row.kanaOrder);
    result.provision = true;
    result.pubDesc = fromUtf8(row.pubDesc);
    result.pubDate = fromUtf8(row.pubDate);
    result.lastDate = fromUtf8(row.lastDate);
    result.titleNo = fromUtf8(row.titleNo);
    result.anchor = fromUtf8(row.anchor);
    result.keyword = keyword;
    return result;
}

QString keywordOfQuery(const QString &query, const QString &oneSpace)
{
    const std::vector<std::string> words = titleWords(query, oneSpace);
    return words.empty() ? QString() : QString::fromStdString(words.front());
}

KeywordSearchOutcome KeywordSearchWorker::run(const KeywordSearchInput &input,
                                              LawSqlRenovate &horejyoSql, LawSqlRenovate *searchSql,
                                              LawUserDBSql *userSql,
                                              const std::atomic<bool> &flagThread,
                                              QueryInterruptTarget &interrupt,
                                              const KeywordSearchSinks &sinks)
{
    const SearchOptionValues &options = input.options;
    SearchRange range
        = searchRangeFor(options.rangeTag, input.bunruiList, input.jyouyakuList, userSql,
                         &flagThread);
    Terms terms;
    terms.words = titleWords(options.query, input.oneSpace);
    terms.categories = std::move(range.categories);
    terms.mask = lawTypeMaskForTag(options.typeTag);
    terms.pubFrom = options.pubStart;
    terms.pubTo = options.pubEnd;
    terms.lastFrom = options.lastStart;
    terms.lastTo = options.lastEnd;

    KeywordRun run(input, horejyoSql, flagThread, interrupt, sinks);
    // A range that could not be read has no laws to search: the search failed, unless cancelled.
    if (range.failed && flagThread.load())
        run.markFailed();
    const bool grouped = input.unit == UnitByLaw;
    // The grouped whole text is read from t_hore of the search database, the rest from the
    // provision tables of horejo_base.db.
    LawSqlRenovate *wholeTextSql = grouped ? searchSql : &horejyoSql;
    if (terms.mask != 0 && !terms.words.empty() && !range.lawIds.empty()
        && (input.target != TargetWholeText || wholeTextSql)) {
        bool infoMade = false;
        {
            auto lock = horejyoSql.guard();
            infoMade = horejyoSql.makeHoreInfo();
        }
        if (!infoMade)
            run.markFailed();
        const bool allLaws = range.lawIds.front() == 0;
        std::array<std::int64_t, LawSqlRenovate::SliceCount + 1> bounds {};
        std::size_t passCount = 1;
        if (allLaws) {
            // The slices cut the table the statement reads, so that each one takes its share.
            const bool readsLawTable = input.target == TargetWholeText && grouped;
            bounds = LawSqlRenovate::sliceBounds(readsLawTable ? wholeTextSql->maxRowidFromTHore()
                                                               : horejyoSql.maxRowidFromTHorejo());
            passCount = LawSqlRenovate::SliceCount;
        }
        const Terms &t = terms;
        for (const std::int64_t lawId : range.lawIds) {
            if (!run.running())
                break;
            if (input.target == TargetHeading || input.target == TargetWholeText) {
                LawSqlRenovate &sql = input.target == TargetHeading ? horejyoSql : *wholeTextSql;
                const bool blank = input.target == TargetWholeText && grouped;
                run.progress(StartProgress);
                for (std::size_t k = 0; k < passCount; ++k) {
                    if (!run.running())
                        break;
                    const std::int64_t from = bounds[k];
                    const std::int64_t to = bounds[k + 1];
                    if (input.target == TargetHeading) {
                        run.runStatement(
                            sql, LawSqlRenovate::SlotMokujiHoreunit,
                            [&] {
                                return sql.makeMokujiHoreunit(t.words, lawId, t.categories, t.mask,
                                                              t.pubFrom, t.pubTo, t.lastFrom,
                                                              t.lastTo, from, to);
                            },
                            [&](KeywordHit &hit) { return sql.procMokujiHoreunit(hit); },
                            [&] { sql.clearMokujiHoreunit(); }, false);
                    } else {
                        run.runStatement(
                            sql, LawSqlRenovate::SlotZenjyoEither,
                            [&] {
                                return sql.makeZenjyoEither(t.words, lawId, t.categories, t.mask,
                                                            t.pubFrom, t.pubTo, t.lastFrom,
                                                            t.lastTo, grouped, from, to);
                            },
                            [&](KeywordHit &hit) { return sql.procZenjyoEither(hit); },
                            [&] { sql.clearZenjyoEither(); }, blank);
                    }
                    run.progress(std::max(StartProgress, 10.0 * double(k)));
                }
            } else if (input.target == TargetCaption) {
                run.runStatement(
                    horejyoSql, LawSqlRenovate::SlotJyobunEither,
                    [&] {
                        return horejyoSql.makeJyobunEither(t.words, lawId, t.categories, t.mask,
                                                           t.pubFrom, t.pubTo, t.lastFrom, t.lastTo,
                                                           grouped);
                    },
                    [&](KeywordHit &hit) { return horejyoSql.procJyobunEither(hit); },
                    [&] { horejyoSql.clearJyobunEither(); }, false);
            }
        }
        horejyoSql.clearHoreInfo();
    }
    run.handOverRest();
    return KeywordSearchOutcome { run.rowCount(), run.failed() };
}

} // namespace jurnith
