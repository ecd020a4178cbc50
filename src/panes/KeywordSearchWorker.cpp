// KeywordSearchWorker: the keyword search itself, as the keyword pane's worker thread runs it.
#include "KeywordSearchWorker.h"

#include "PaneRecordKeys.h"
#include "SearchOptions.h"
#include "db/LawSqlRenovate.h"
#include "platform/LawRecordKeys.h"

#include <algorithm>
#include <set>
#include <string>
#include <vector>

namespace jurnith {

namespace {

// Runs one keyword search on the worker thread and passes the rows to the sinks in batches. run()
// turns the options into terms and a list of law ids, picks the statement for the target and loops
// over laws and table slices; KeywordRun steps that statement, completes hits with a law lookup on
// horejyoSql and collects the rows. Cancelling is cooperative: flagThread turning false ends the
// loops, while the StatementInterrupt mark lets the cancelling side break a step still running.
// Rows found before a cancel are still delivered.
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
    // Everything is kept by reference, so the caller's input, connections, flag and sinks must
    // outlive the run.
    KeywordRun(const KeywordSearchInput &input, LawSqlRenovate &horejyoSql,
               const std::atomic<bool> &flagThread, StatementInterrupt<LawSqlRenovate> &interrupt,
               const KeywordSearchSinks &sinks)
        : input_(input)
        , horejyoSql_(horejyoSql)
        , flagThread_(flagThread)
        , interrupt_(interrupt)
        , sinks_(sinks)
    {
    }

    void setKeyword(const QString &keyword) { keyword_ = keyword; }
    bool running() const { return flagThread_.load(); }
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
        // The guard comes first and the mark second, so on leaving the mark is taken off before
        // the guard is released. In the other order a cancel could interrupt a statement that
        // another thread had meanwhile started on the same object.
        auto lock = sql.guard();
        const StatementInterrupt<LawSqlRenovate>::Scope marked(interrupt_, sql);
        if (make()) {
            KeywordHit hit;
            bool stopped = false;
            while (proc(hit)) {
                // The flag is read after a step has returned a row, so a row fetched while the
                // cancel came in is dropped.
                if (!running()) {
                    stopped = true;
                    break;
                }
                addRow(hit, blankPlace);
            }
            // A step that failed is not the end of the rows, unless the user's cancel caused it.
            if (!stopped && running() && sql.hasFailed(slot))
                failed_ = true;
        }
        // Runs also when make failed or the loop broke off, still under the guard, so clear must
        // cope with a statement that was not made.
        clear();
    }

    // Hands over what is not handed over yet.
    void handOverRest()
    {
        if (handedOver_ == found_.size())
            return;
        // With 230 rows found and 200 handed over, mid(200) passes the last 30. The count moves on
        // even without a sink.
        if (sinks_.handOver)
            sinks_.handOver(found_.mid(handedOver_));
        handedOver_ = found_.size();
    }

    qsizetype rowCount() const { return found_.size(); }
    bool failed() const { return failed_; }

private:
    void addRow(const KeywordHit &hit, bool blankPlace)
    {
        // Grouped rows come once per slice: a law whose rows lie on both sides of a slice bound
        // is listed at its first place only.
        if (input_.unit == UnitByLaw && !listedLaws_.insert(hit.horeId).second)
            return;
        KeywordHoreInfo info;
        {
            // The statement's own guard is already held here. When the statement runs on
            // horejyoSql itself, the same thread takes this guard a second time, so it has to be
            // re-entrant; on the search database the order is search object first, then
            // horejyoSql.
            auto lock = horejyoSql_.guard();
            // Another window's search may have cleared the shared statement meanwhile.
            if (!horejyoSql_.makeHoreInfo() || !horejyoSql_.procHoreInfo(hit.horeId, info)) {
                // The law was entered in listedLaws_ above but got no row, so it is taken out
                // again and a later hit of the same law can still list it.
                if (input_.unit == UnitByLaw)
                    listedLaws_.erase(hit.horeId);
                return;
            }
        }
        // With blankPlace the row stands for the law as a whole: record id 0, no title number and
        // no anchor.
        found_.append(QVariantMap {
            { HORE_ID, qint64(hit.horeId) },
            { REC_ID, qint64(blankPlace ? 0 : hit.recId) },
            { CLMN_TYPE, quint32(info.horeType) },
            { PUB_DESC, fromUtf8(info.pubDesc) },
            { PUB_DATE, fromUtf8(info.pubDate) },
            { LAST_DATE, fromUtf8(info.lastDate) },
            { TITLE_NO, blankPlace ? QString() : fromUtf8(hit.titleNo) },
            { ANCHOR, blankPlace ? QString() : fromUtf8(hit.anchor) },
            { KEY_WORD, keyword_ },
            { KANA_ORDER, qint32(info.kanaOrder) },
            { HORE_CHECK, false },
        });
        // Rows are added singly, so the size meets every multiple of HandOverRows. The sink is
        // called with the statement's guard held and must not wait for a thread that needs that
        // object.
        if (found_.size() % KeywordSearchWorker::HandOverRows == 0)
            handOverRest();
    }

    const KeywordSearchInput &input_;
    LawSqlRenovate &horejyoSql_;
    const std::atomic<bool> &flagThread_;
    StatementInterrupt<LawSqlRenovate> &interrupt_;
    const KeywordSearchSinks &sinks_;
    QString keyword_;
    QList<QVariantMap> found_;
    qsizetype handedOver_ = 0;
    std::set<std::int64_t> listedLaws_;
    bool failed_ = false;
};

} // namespace

KeywordSearchOutcome KeywordSearchWorker::run(const KeywordSearchInput &input,
                                              LawSqlRenovate &horejyoSql, LawSqlRenovate *searchSql,
                                              LawUserDBSql *userSql,
                                              const std::atomic<bool> &flagThread,
                                              StatementInterrupt<LawSqlRenovate> &interrupt,
                                              const KeywordSearchSinks &sinks)
{
    const SearchOptionValues &options = input.options;
    SearchRange range
        = searchRangeFor(options.rangeTag, input.bunruiList, input.jyouyakuList, userSql);
    Terms terms;
    terms.words = titleWords(options.query, input.oneSpace);
    // Moves the categories out of range; below, only range.lawIds may still be read.
    terms.categories = std::move(range.categories);
    terms.mask = lawTypeMaskForTag(options.typeTag);
    terms.pubFrom = options.pubStart;
    terms.pubTo = options.pubEnd;
    terms.lastFrom = options.lastStart;
    terms.lastTo = options.lastEnd;

    KeywordRun run(input, horejyoSql, flagThread, interrupt, sinks);
    const bool grouped = input.unit == UnitByLaw;
    // The grouped whole text is read from t_hore of the search database, the rest from the
    // provision tables of horejo_base.db.
    LawSqlRenovate *wholeTextSql = grouped ? searchSql : &horejyoSql;
    // A zero mask, no words or no law ids gives an outcome of zero rows without failure, as does a
    // grouped whole text search without the search database. The check also covers
    // range.lawIds.front() below.
    if (terms.mask != 0 && !terms.words.empty() && !range.lawIds.empty()
        && (input.target != TargetWholeText || wholeTextSql)) {
        run.setKeyword(QString::fromStdString(terms.words.front()));
        {
            auto lock = horejyoSql.guard();
            horejyoSql.makeHoreInfo();
        }
        // An id of 0 in first place means all laws, and that 0 is what the statements then get as
        // lawId.
        const bool allLaws = range.lawIds.front() == 0;
        // SliceCount + 1 bounds enclose SliceCount slices: pass k runs from bounds[k] to bounds[k
        // + 1]. For named laws the bounds stay zero and the single pass gets 0 and 0.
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
                    // k = 3 reports 30 unless StartProgress is higher, so early passes do not fall
                    // below the value set before the loop. With several laws the value starts
                    // again for each one.
                    run.progress(std::max(StartProgress, 10.0 * double(k)));
                }
            } else if (input.target == TargetCaption) {
                // Captions take one statement per law id, without slices or progress reports, also
                // when the id is 0.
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
