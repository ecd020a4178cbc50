// ResultSortKeys: the keys a header sort orders result rows by, taken from the rows, ordered in
// passes that stop once the sort is no longer wanted.
#pragma once

#include "panes/common/LawResultRow.h"
#include "panes/common/ResultComparators.h"

#include <QList>
#include <QString>

#include <atomic>
#include <memory>
#include <optional>
#include <variant>
#include <vector>

namespace jurnith {

// Counts the key arrays alive on a shared counter while it is there.
class LiveCount
{
public:
    explicit LiveCount(std::shared_ptr<std::atomic<int>> counter = {});
    LiveCount(LiveCount &&other) noexcept;
    LiveCount &operator=(LiveCount &&other) noexcept;
    LiveCount(const LiveCount &) = delete;
    LiveCount &operator=(const LiveCount &) = delete;
    ~LiveCount();

private:
    void release();
    std::shared_ptr<std::atomic<int>> counter_;
};

class ResultSortKeys
{
public:
    // The keys of the rows for one of the column comparators (comparatorForColumn); nothing for
    // any other. The keys share the rows' texts and hold nothing else of them, so the rows may
    // change (or go) while the keys are ordered on another thread. live, when given, counts the
    // key arrays alive.
    static std::optional<ResultSortKeys> of(const QList<LawResultRow> &rows,
                                            RowComparator comparator,
                                            std::shared_ptr<std::atomic<int>> live = {});

    qsizetype size() const;
    // Orders the keys as the comparator orders the rows, rows of equal keys in their order; the
    // first sortedHead keys are in that order already. Looks at wanted between its passes and
    // answers false as soon as it is cleared (the order is unfinished then).
    bool sort(qsizetype sortedHead, const std::atomic<bool> &wanted);
    // The row index of each place, in the order of the keys.
    std::vector<qsizetype> order() const;

private:
    template<typename Value> struct Key
    {
        Value value;
        qsizetype index;
    };
    using IntKeys = std::vector<Key<qint32>>;
    using TextKeys = std::vector<Key<QString>>;

    ResultSortKeys(std::variant<IntKeys, TextKeys> keys, bool descending, LiveCount live);

    std::variant<IntKeys, TextKeys> keys_;
    bool descending_ = false;
    LiveCount live_;
};

} // namespace jurnith
