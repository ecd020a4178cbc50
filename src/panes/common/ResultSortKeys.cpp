// ResultSortKeys: the keys a header sort orders result rows by, taken from the rows, ordered in
// passes that stop once the sort is no longer wanted.
#include "panes/common/ResultSortKeys.h"

#include <algorithm>
#include <iterator>
#include <type_traits>
#include <utility>

namespace jurnith {

LiveCount::LiveCount(std::shared_ptr<std::atomic<int>> counter)
    : counter_(std::move(counter))
{
    if (counter_)
        counter_->fetch_add(1);
}

LiveCount::LiveCount(LiveCount &&other) noexcept
    : counter_(std::move(other.counter_))
{
}

LiveCount &LiveCount::operator=(LiveCount &&other) noexcept
{
    if (this != &other) {
        release();
        counter_ = std::move(other.counter_);
    }
    return *this;
}

LiveCount::~LiveCount()
{
    release();
}

void LiveCount::release()
{
    if (counter_)
        counter_->fetch_sub(1);
    counter_.reset();
}

namespace {

int compareValues(qint32 a, qint32 b)
{
    return a < b ? -1 : (a > b ? 1 : 0);
}

int compareValues(const QString &a, const QString &b)
{
    // The comparators' default comparison of the texts.
    return QString::compare(a, b);
}

// Rows in runs of this many are sorted between two looks at the flag; the runs are then merged
// in pairs, a look at the flag before each pair.
constexpr std::size_t RunKeys = 4096;

template<typename Keys>
bool sortKeys(Keys &keys, std::size_t sortedHead, bool descending, const std::atomic<bool> &wanted)
{
    using KeyType = typename Keys::value_type;
    // Equal values keep the order of their rows: the index decides, which makes the order strict
    // and the same as a stable sort's.
    const auto before = [descending](const KeyType &a, const KeyType &b) {
        const int order = compareValues(a.value, b.value);
        if (order != 0)
            return descending ? order > 0 : order < 0;
        return a.index < b.index;
    };
    const std::size_t count = keys.size();
    const std::size_t head = std::min(sortedHead, count);
    if (head == count)
        return wanted.load();
    const auto tail = keys.begin() + std::ptrdiff_t(head);
    for (std::size_t from = head; from < count; from += RunKeys) {
        if (!wanted.load())
            return false;
        std::sort(keys.begin() + std::ptrdiff_t(from),
                  keys.begin() + std::ptrdiff_t(std::min(from + RunKeys, count)), before);
    }
    // Merge passes over the tail, between the keys and a buffer of the tail's size.
    const std::size_t tailCount = count - head;
    if (tailCount > RunKeys) {
        Keys buffer(tailCount);
        auto source = tail;
        auto target = buffer.begin();
        bool inBuffer = false;
        for (std::size_t width = RunKeys; width < tailCount; width *= 2) {
            for (std::size_t from = 0; from < tailCount; from += 2 * width) {
                if (!wanted.load())
                    return false;
                const std::size_t middle = std::min(from + width, tailCount);
                const std::size_t to = std::min(from + 2 * width, tailCount);
                std::merge(std::make_move_iterator(source + std::ptrdiff_t(from)),
                           std::make_move_iterator(source + std::ptrdiff_t(middle)),
                           std::make_move_iterator(source + std::ptrdiff_t(middle)),
                           std::make_move_iterator(source + std::ptrdiff_t(to)),
                           target + std::ptrdiff_t(from), before);
            }
            inBuffer = !inBuffer;
            std::swap(source, target);
        }
        if (inBuffer)
            std::move(buffer.begin(), buffer.end(), tail);
    }
    if (!wanted.load())
        return false;
    // The rows ordered before come first among equal values: their indexes are the smaller.
    if (head > 0)
        std::inplace_merge(keys.begin(), tail, keys.end(), before);
    return wanted.load();
}

} // namespace

ResultSortKeys::ResultSortKeys(std::variant<IntKeys, TextKeys> keys, bool descending,
                               LiveCount live)
    : keys_(std::move(keys))
    , descending_(descending)
    , live_(std::move(live))
{
}

std::optional<ResultSortKeys> ResultSortKeys::of(const QList<LawResultRow> &rows,
                                                 RowComparator comparator,
                                                 std::shared_ptr<std::atomic<int>> live)
{
    // The key of each row, of the type read gives (qint32 or QString).
    const auto keysOf = [&rows](auto read) {
        std::vector<Key<std::decay_t<decltype(read(std::declval<const LawResultRow &>()))>>> keys;
        keys.reserve(std::size_t(rows.size()));
        for (qsizetype i = 0; i < rows.size(); ++i)
            keys.push_back({ read(rows.at(i)), i });
        return keys;
    };
    // The values the comparators read from a row's record, taken from the row itself; the type
    // bit compares as the record's signed value does.
    if (comparator == intSortHoreNameUp || comparator == intSortHoreNameDown)
        return ResultSortKeys(keysOf([](const LawResultRow &row) { return row.kanaOrder; }),
                              comparator == intSortHoreNameDown, LiveCount(std::move(live)));
    if (comparator == intSortHoreTypeUp || comparator == intSortHoreTypeDown)
        return ResultSortKeys(keysOf([](const LawResultRow &row) { return qint32(row.horeType); }),
                              comparator == intSortHoreTypeDown, LiveCount(std::move(live)));
    if (comparator == intSortPubDateUp || comparator == intSortPubDateDown)
        return ResultSortKeys(keysOf([](const LawResultRow &row) { return row.pubDate; }),
                              comparator == intSortPubDateDown, LiveCount(std::move(live)));
    if (comparator == intSortLastDateUp || comparator == intSortLastDateDown)
        return ResultSortKeys(keysOf([](const LawResultRow &row) { return row.lastDate; }),
                              comparator == intSortLastDateDown, LiveCount(std::move(live)));
    return std::nullopt;
}

qsizetype ResultSortKeys::size() const
{
    return std::visit([](const auto &keys) { return qsizetype(keys.size()); }, keys_);
}

bool ResultSortKeys::sort(qsizetype sortedHead, const std::atomic<bool> &wanted)
{
    const std::size_t head = sortedHead > 0 ? std::size_t(sortedHead) : 0;
    return std::visit(
        [this, head, &wanted](auto &keys) { return sortKeys(keys, head, descending_, wanted); },
        keys_);
}

std::vector<qsizetype> ResultSortKeys::order() const
{
    return std::visit(
        [](const auto &keys) {
            std::vector<qsizetype> order;
            order.reserve(keys.size());
            for (const auto &key : keys)
                order.push_back(key.index);
            return order;
        },
        keys_);
}

} // namespace jurnith
