// The comparators that order result rows by kana order, law type, publication or last-change date.
#include "panes/common/ResultComparators.h"

#include "panes/common/ColumnStatus.h"
#include "platform/LawRecordKeys.h"

#include <algorithm>
#include <type_traits>
#include <utility>
#include <vector>

namespace jurnith {

namespace {

// A missing key reads as 0. The values are compared instead of subtracted, so that far-apart
// numbers cannot overflow.
RowOrder compareInt(const QVariantMap &first, const QVariantMap &second, const QString &key)
{
    const qint32 a = first.value(key).toInt();
    const qint32 b = second.value(key).toInt();
    if (a < b)
        return RowOrder::Ascending;
    if (a > b)
        return RowOrder::Descending;
    return RowOrder::Same;
}

// Compares by character code, with case and without regard to locale. Dates are ordered as text
// too: "10" comes before "9", so they sort by time only where their fields have a fixed width. A
// missing value is an empty string and comes first when ascending.
RowOrder compareText(const QVariantMap &first, const QVariantMap &second, const QString &key)
{
    const int result = QString::compare(first.value(key).toString(), second.value(key).toString());
    if (result < 0)
        return RowOrder::Ascending;
    if (result > 0)
        return RowOrder::Descending;
    return RowOrder::Same;
}

} // namespace

RowOrder intSortHoreNameUp(const QVariantMap &first, const QVariantMap &second, void *)
{
    return compareInt(first, second, KANA_ORDER);
}

RowOrder intSortHoreNameDown(const QVariantMap &first, const QVariantMap &second, void *)
{
    // The descending comparators swap the arguments instead of negating the result, so equal rows
    // still answer Same and a stable sort keeps their order.
    return compareInt(second, first, KANA_ORDER);
}

RowOrder intSortHoreTypeUp(const QVariantMap &first, const QVariantMap &second, void *)
{
    return compareInt(first, second, CLMN_TYPE);
}

RowOrder intSortHoreTypeDown(const QVariantMap &first, const QVariantMap &second, void *)
{
    return compareInt(second, first, CLMN_TYPE);
}

RowOrder intSortPubDateUp(const QVariantMap &first, const QVariantMap &second, void *)
{
    return compareText(first, second, PUB_DATE);
}

RowOrder intSortPubDateDown(const QVariantMap &first, const QVariantMap &second, void *)
{
    return compareText(second, first, PUB_DATE);
}

RowOrder intSortLastDateUp(const QVariantMap &first, const QVariantMap &second, void *)
{
    return compareText(first, second, LAST_DATE);
}

RowOrder intSortLastDateDown(const QVariantMap &first, const QVariantMap &second, void *)
{
    return compareText(second, first, LAST_DATE);
}

namespace {

// The order by a key read once per row; the order is the comparator's, rows of equal keys keep
// theirs.
template<typename Rows, typename Read>
std::vector<qsizetype> orderByKey(const Rows &rows, bool descending, Read read)
{
    using Key = std::decay_t<decltype(read(rows.at(0)))>;
    // The rows.at(0) in the key type is never evaluated, so an empty list is fine here. Each key
    // is paired with its row's old index.
    std::vector<std::pair<Key, qsizetype>> keys;
    keys.reserve(std::size_t(rows.size()));
    for (qsizetype i = 0; i < rows.size(); ++i)
        keys.emplace_back(read(rows.at(i)), i);
    // Descending swaps the operands instead of reversing an ascending result, which would also
    // reverse equal rows. Keys 5, 9, 5 give the order 1, 0, 2 when descending; reversing would
    // give 1, 2, 0.
    std::stable_sort(keys.begin(), keys.end(), [descending](const auto &a, const auto &b) {
        return descending ? b.first < a.first : a.first < b.first;
    });
    std::vector<qsizetype> order;
    order.reserve(keys.size());
    for (const auto &key : keys)
        order.push_back(key.second);
    return order;
}

std::vector<qsizetype> identityOrder(qsizetype count)
{
    std::vector<qsizetype> order(static_cast<std::size_t>(count));
    for (qsizetype i = 0; i < count; ++i)
        order[std::size_t(i)] = i;
    return order;
}

// order[new place] holds the old index, and the result is the inverse: placeOf[old index] holds
// the new place. Rows A, B, C with order 2, 0, 1 become C, A, B, and the result is 1, 2, 0, so a
// remembered row number can be carried across the sort.
template<typename Row>
std::vector<qsizetype> applyOrderOf(QList<Row> &rows, const std::vector<qsizetype> &order)
{
    // An order longer than the list is refused and the rows stay put. A shorter one rearranges
    // only that many leading rows, and the result covers only these.
    const qsizetype count = std::min(qsizetype(order.size()), rows.size());
    if (qsizetype(order.size()) > rows.size())
        return identityOrder(rows.size());
    // A place of -1 means that the old row has not been named yet. The whole order is checked
    // before a row moves: with count entries in range and none repeated, each cycle below is sure
    // to return to its start.
    std::vector<qsizetype> placeOf(std::size_t(count), -1);
    for (qsizetype place = 0; place < count; ++place) {
        const qsizetype old = order[std::size_t(place)];
        // Not an order of these rows: they stay as they are.
        if (old < 0 || old >= count || placeOf[std::size_t(old)] >= 0)
            return identityOrder(count);
        placeOf[std::size_t(old)] = place;
    }
    // In place, one cycle of the order at a time, so that no second list of the rows is made;
    // the rows a few steps ahead in the cycle are fetched meanwhile.
    constexpr int Ahead = 8;
    // Taking the pointer once detaches a shared list here; it stays valid because the list is not
    // resized while rows move.
    Row *data = rows.data();
    const auto fetch = [data](qsizetype index) {
        // Prefetching is only a hint to the processor, with 1 announcing a write; it has no effect
        // on the resulting order.
        const char *row = reinterpret_cast<const char *>(data + index);
        for (std::size_t line = 0; line < sizeof(Row); line += 64)
            __builtin_prefetch(row + line, 1);
    };
    std::vector<bool> placed(std::size_t(count), false);
    for (qsizetype start = 0; start < count; ++start) {
        if (placed[std::size_t(start)])
            continue;
        placed[std::size_t(start)] = true;
        qsizetype from = order[std::size_t(start)];
        // A row already in its place is a cycle of one and is not moved.
        if (from == start)
            continue;
        // Runs up to Ahead steps in front of the row being moved and stops when the cycle closes.
        qsizetype ahead = from;
        for (int step = 0; step < Ahead && ahead != start; ++step) {
            fetch(ahead);
            ahead = order[std::size_t(ahead)];
        }
        // Lifting out the first row leaves a gap that each following row fills in turn. With A, B,
        // C and order 2, 0, 1: A is set aside, C moves to place 0, B to place 2, and A ends in
        // place 1.
        Row first = std::move(data[start]);
        qsizetype place = start;
        while (from != start) {
            // One step per moved row keeps the lead constant until the end of the cycle.
            if (ahead != start) {
                fetch(ahead);
                ahead = order[std::size_t(ahead)];
            }
            data[place] = std::move(data[from]);
            place = from;
            placed[std::size_t(place)] = true;
            from = order[std::size_t(place)];
        }
        // The loop stops when the next source is the start, whose row was moved out at the
        // beginning, so the last gap takes the saved row.
        data[place] = std::move(first);
    }
    return placeOf;
}

qint32 readInt(const QVariant &value)
{
    return value.toInt();
}

QString readText(const QVariant &value)
{
    return value.toString();
}

} // namespace

// Returns the old indices in their new order and leaves the rows alone; applyOrder does the
// moving. The comparators are recognised by function address, and the shortcut must read the same
// key as the comparator, or both ways would sort differently. A null comparator gives the present
// order.
std::vector<qsizetype> sortOrder(const QList<QVariantMap> &rows, RowComparator comparator)
{
    // The known comparators compare one value of each row: read it once per row.
    if (comparator == intSortHoreNameUp || comparator == intSortHoreNameDown)
        return orderByKey(rows, comparator == intSortHoreNameDown,
                          [](const QVariantMap &row) { return readInt(row.value(KANA_ORDER)); });
    if (comparator == intSortHoreTypeUp || comparator == intSortHoreTypeDown)
        return orderByKey(rows, comparator == intSortHoreTypeDown,
                          [](const QVariantMap &row) { return readInt(row.value(CLMN_TYPE)); });
    if (comparator == intSortPubDateUp || comparator == intSortPubDateDown)
        return orderByKey(rows, comparator == intSortPubDateDown,
                          [](const QVariantMap &row) { return readText(row.value(PUB_DATE)); });
    if (comparator == intSortLastDateUp || comparator == intSortLastDateDown)
        return orderByKey(rows, comparator == intSortLastDateDown,
                          [](const QVariantMap &row) { return readText(row.value(LAST_DATE)); });
    std::vector<qsizetype> order = identityOrder(rows.size());
    if (comparator) {
        // Only Ascending counts as "before"; Same and Descending both answer false, as the strict
        // ordering of std::stable_sort requires.
        std::stable_sort(order.begin(), order.end(), [&rows, comparator](qsizetype a, qsizetype b) {
            return comparator(rows.at(a), rows.at(b), nullptr) == RowOrder::Ascending;
        });
    }
    return order;
}

std::vector<qsizetype> applyOrder(QList<QVariantMap> &rows, const std::vector<qsizetype> &order)
{
    return applyOrderOf(rows, order);
}

std::vector<qsizetype> sortOrder(const QList<LawResultRow> &rows, RowComparator comparator)
{
    // The same keys as the comparators read from a record, taken from the row itself; the type
    // bit compares as the record's signed value does.
    if (comparator == intSortHoreNameUp || comparator == intSortHoreNameDown)
        return orderByKey(rows, comparator == intSortHoreNameDown,
                          [](const LawResultRow &row) { return row.kanaOrder; });
    // With the signed cast a type with its highest bit set is negative and sorts before all others
    // when ascending.
    if (comparator == intSortHoreTypeUp || comparator == intSortHoreTypeDown)
        return orderByKey(rows, comparator == intSortHoreTypeDown,
                          [](const LawResultRow &row) { return qint32(row.horeType); });
    if (comparator == intSortPubDateUp || comparator == intSortPubDateDown)
        return orderByKey(rows, comparator == intSortPubDateDown,
                          [](const LawResultRow &row) { return row.pubDate; });
    if (comparator == intSortLastDateUp || comparator == intSortLastDateDown)
        return orderByKey(rows, comparator == intSortLastDateDown,
                          [](const LawResultRow &row) { return row.lastDate; });
    std::vector<qsizetype> order = identityOrder(rows.size());
    if (comparator) {
        // Another comparator reads records: each row's record is made once.
        const QList<QVariantMap> records = lawRowRecords(rows);
        // Sorting the indices leaves records untouched, so an index refers to the same law in rows
        // and records throughout.
        std::stable_sort(order.begin(), order.end(),
                         [&records, comparator](qsizetype a, qsizetype b) {
                             return comparator(records.at(a), records.at(b), nullptr)
                                 == RowOrder::Ascending;
                         });
    }
    return order;
}

std::vector<qsizetype> applyOrder(QList<LawResultRow> &rows, const std::vector<qsizetype> &order)
{
    return applyOrderOf(rows, order);
}

void sortRows(QList<LawResultRow> &rows, RowComparator comparator)
{
    // Without a comparator the rows are left untouched and no order is computed.
    if (!comparator)
        return;
    applyOrder(rows, sortOrder(rows, comparator));
}

void sortRows(QList<QVariantMap> &rows, RowComparator comparator)
{
    if (!comparator)
        return;
    applyOrder(rows, sortOrder(rows, comparator));
}

// Picks one comparator from the four column states; nullptr when no column is sorted, which
// sortRows takes as "leave the rows alone".
RowComparator comparatorForColumnStates(int nameState, int typeState, int pubDateState,
                                        int lastDateState)
{
    RowComparator chosen = nullptr;
    // A state other than the two sorted ones leaves the earlier choice standing, so the last
    // sorted column wins: name ascending together with publication date descending gives
    // intSortPubDateDown.
    auto pick = [&chosen](int state, RowComparator up, RowComparator down) {
        if (state == ColumnState::Ascending)
            chosen = up;
        else if (state == ColumnState::Descending)
            chosen = down;
    };
    pick(nameState, intSortHoreNameUp, intSortHoreNameDown);
    pick(typeState, intSortHoreTypeUp, intSortHoreTypeDown);
    pick(pubDateState, intSortPubDateUp, intSortPubDateDown);
    pick(lastDateState, intSortLastDateUp, intSortLastDateDown);
    return chosen;
}

// The identifier must match exactly, including case; an unknown one gives nullptr, meaning that
// the column does not sort.
RowComparator comparatorForColumn(QStringView identifier, bool ascending)
{
    if (identifier == u"horeName")
        return ascending ? intSortHoreNameUp : intSortHoreNameDown;
    if (identifier == u"horeType")
        return ascending ? intSortHoreTypeUp : intSortHoreTypeDown;
    if (identifier == u"pubDate")
        return ascending ? intSortPubDateUp : intSortPubDateDown;
    if (identifier == u"lastDate")
        return ascending ? intSortLastDateUp : intSortLastDateDown;
    return nullptr;
}

} // namespace jurnith
