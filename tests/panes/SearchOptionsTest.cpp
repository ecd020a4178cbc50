// Law-type masks, era year menus, range category lists, title words and the row comparators.
#include "panes/common/SearchOptions.h"
#include "db/LawTypes.h"
#include "panes/common/ResultComparators.h"
#include "panes/common/ResultSortKeys.h"
#include "platform/LawRecordKeys.h"

#include <gtest/gtest.h>

namespace jurnith {
namespace {

// Checks the helpers behind a title search with fixed tables of input and result, then the sorting
// of its rows in two forms. The comparators and sortRows set the reference order, and
// ResultSortKeys must reach that same order through of, sort and order, after which applyOrder
// moves the rows. The builders row and repeatingRows make the input, and the law ids they set show
// afterwards where a row went. No test here needs a database.
TEST(LawTypeMask, TableOfTags)
{
    // The masks are sums of bits. Those of tags 1 to 7 add up to 51855, and tag 0 has 8192 more, a
    // bit that none of the other tags selects. A tag outside 0 to 7 gives 0.
    const std::pair<int, std::uint32_t> cases[] = {
        { 0, 60047 }, { 1, 5 },    { 2, 136 },   { 3, 512 }, { 4, 2 },
        { 5, 16384 }, { 6, 2048 }, { 7, 32768 }, { 8, 0 },   { -1, 0 },
    };
    for (const auto &[tag, mask] : cases)
        EXPECT_EQ(lawTypeMaskForTag(tag), mask) << tag;
}

TEST(EraYears, CurrentEraRunsToTodaysYear)
{
    // The day is passed in, so the counts do not depend on the clock. Era 5 follows it: 2026 -
    // 2018 = 8, and 2020 gives 2. Eras 1 to 4 are over and have fixed lengths; 0 and 6 are no eras
    // and have no years.
    const QDate day(2026, 12, 18);
    EXPECT_EQ(eraYearCount(1, day), 45);
    EXPECT_EQ(eraYearCount(2, day), 15);
    EXPECT_EQ(eraYearCount(3, day), 64);
    EXPECT_EQ(eraYearCount(4, day), 31);
    EXPECT_EQ(eraYearCount(5, day), 8);
    EXPECT_EQ(eraYearCount(5, QDate(2020, 1, 1)), 2);
    EXPECT_EQ(eraYearCount(0, day), 0);
    EXPECT_EQ(eraYearCount(6, day), 0);
}

TEST(RangeCategories, ListsInOrderWithinCapacity)
{
    using List = std::vector<std::int32_t>;
    // A leading -1 goes with the ids of the first list, those of the second follow, and 0 ends the
    // list. Without ids in the first list the -1 is left out too.
    EXPECT_EQ(categoryListForRange({ 1, 3 }, { 52 }), (List { -1, 1, 3, 52, 0 }));
    EXPECT_EQ(categoryListForRange({}, { 52 }), (List { 52, 0 }));
    EXPECT_EQ(categoryListForRange({}, {}), (List { 0 }));
    QList<qint64> many;
    for (int id = 1; id <= 150; ++id)
        many.append(id);
    // With the -1, the 200 and the final 0, these ids would need 153 places. Whatever is cut, the
    // last place stays with the 0, so a reader that stops at 0 finds an end. Index 98 holds 98
    // because the -1 takes index 0.
    const List capped = categoryListForRange(many, { 200 });
    ASSERT_EQ(capped.size(), std::size_t(CategoryListCapacity));
    EXPECT_EQ(capped.front(), -1);
    EXPECT_EQ(capped[98], 98);
    EXPECT_EQ(capped.back(), 0);
}

TEST(TitleWords, SpacesOneSpaceAndTheNineWordLimit)
{
    const QString oneSpace = QString(QChar(0x3000));
    using Words = std::vector<std::string>;
    EXPECT_EQ(titleWords(u"法律 施行"_qs, oneSpace), (Words { "法律", "施行" }));
    EXPECT_EQ(titleWords(QString("法律") + oneSpace + "施行", oneSpace),
              (Words { "法律", "施行" }));
    // Runs of spaces, also at the ends, give no empty words.
    EXPECT_EQ(titleWords("  a   b  ", oneSpace), (Words { "a", "b" }));
    EXPECT_TRUE(titleWords("", oneSpace).empty());
    const Words ten = titleWords("1 2 3 4 5 6 7 8 9 10", oneSpace);
    ASSERT_EQ(ten.size(), 9u);
    EXPECT_EQ(ten.back(), "9");
}

QVariantMap row(int kana, int type, const QString &pub, const QString &last, int id)
{
    return { { KANA_ORDER, kana },
             { CLMN_TYPE, type },
             { PUB_DATE, pub },
             { LAST_DATE, last },
             { HORE_ID, id } };
}

TEST(Comparators, StrictOrderingsAndStableSort)
{
    const QVariantMap a = row(1, 4, "2001-01-01", "", 1);
    const QVariantMap b = row(1, 2, "1999-05-05", "2020-01-01", 2);
    // Equal keys must be Same in both directions, or a stable sort could not keep such rows in
    // place.
    EXPECT_EQ(intSortHoreNameUp(a, b, nullptr), RowOrder::Same);
    EXPECT_EQ(intSortHoreNameDown(a, b, nullptr), RowOrder::Same);
    EXPECT_EQ(intSortHoreTypeUp(a, b, nullptr), RowOrder::Descending);
    EXPECT_EQ(intSortHoreTypeDown(a, b, nullptr), RowOrder::Ascending);
    EXPECT_EQ(intSortPubDateUp(b, a, nullptr), RowOrder::Ascending);
    EXPECT_EQ(intSortPubDateDown(b, a, nullptr), RowOrder::Descending);
    EXPECT_EQ(intSortLastDateUp(a, b, nullptr), RowOrder::Ascending) << "an empty date first";

    QList<QVariantMap> rows = { row(2, 0, "", "", 1), row(1, 0, "", "", 2), row(2, 0, "", "", 3),
                                row(1, 0, "", "", 4) };
    sortRows(rows, intSortHoreNameDown);
    QList<int> ids;
    for (const QVariantMap &r : rows)
        ids.append(r.value(HORE_ID).toInt());
    EXPECT_EQ(ids, (QList<int> { 1, 3, 2, 4 })) << "equal rows keep their order";
}

TEST(Comparators, ChoiceByColumnStatesLaterColumnsWin)
{
    // The states stand for name, type, publication date and last date; 3 sorts up, 2 sorts down, 0
    // and 1 do not sort. In the third case name, type and last date all ask for a sort, and the
    // last date wins.
    EXPECT_EQ(comparatorForColumnStates(3, 1, 1, 1), &intSortHoreNameUp);
    EXPECT_EQ(comparatorForColumnStates(3, 1, 2, 1), &intSortPubDateDown);
    EXPECT_EQ(comparatorForColumnStates(2, 3, 1, 3), &intSortLastDateUp);
    EXPECT_EQ(comparatorForColumnStates(1, 0, 1, 1), nullptr);
}

// Rows whose keys repeat often, with ids of their first places.
QList<LawResultRow> repeatingRows(qsizetype count)
{
    QList<LawResultRow> rows(count);
    // A fixed seed and unsigned wrap-around give the same rows in each run, so a failure can be
    // repeated.
    quint32 seed = 99;
    for (qsizetype i = 0; i < count; ++i) {
        seed = seed * 1664525u + 1013904223u;
        rows[i].horeId = i;
        // Values run from -48 to 48, so large lists share 97 keys and negative ones occur.
        rows[i].kanaOrder = qint32(seed % 97) - 48;
        // The shift goes up to 31, the bit at which signed and unsigned order part.
        rows[i].horeType = 1u << ((seed >> 8) % 32);
        rows[i].pubDate = QString::number(1900 + (seed >> 12) % 50);
        // About one row in five has no date. The others hold 0 to 59 without padding, where text
        // order puts 10 before 9.
        rows[i].lastDate = (seed >> 20) % 5 == 0 ? QString() : QString::number((seed >> 14) % 60);
    }
    return rows;
}

QList<qint64> idsOfRows(const QList<LawResultRow> &rows)
{
    QList<qint64> ids;
    for (const LawResultRow &row : rows)
        ids.append(row.horeId);
    return ids;
}

// The keys order the rows as the stable sort of the comparators does, over several runs and merge
// passes, with rows in order ahead of them or not; placed, the rows are in that order.
TEST(SortKeys, OrderAsTheStableSortWithOrWithoutAnOrderedHead)
{
    const RowComparator comparators[]
        = { intSortHoreNameUp, intSortHoreNameDown, intSortHoreTypeUp, intSortHoreTypeDown,
            intSortPubDateUp,  intSortPubDateDown,  intSortLastDateUp, intSortLastDateDown };
    const std::atomic<bool> wanted { true };
    for (const RowComparator comparator : comparators) {
        for (const qsizetype count : { 0, 1, 300, 4096, 13001 }) {
            for (const qsizetype head : { qsizetype(0), count / 3, count }) {
                QList<LawResultRow> rows = repeatingRows(count);
                // The head in order already, as rows ordered before more arrived.
                QList<LawResultRow> first = rows.mid(0, head);
                sortRows(first, comparator);
                std::copy(first.begin(), first.end(), rows.begin());
                QList<LawResultRow> expected = rows;
                sortRows(expected, comparator);

                std::optional<ResultSortKeys> keys = ResultSortKeys::of(rows, comparator);
                ASSERT_TRUE(keys);
                EXPECT_EQ(keys->size(), count);
                // The first head rows are taken as ordered already, which is why they were sorted
                // by the same comparator above.
                ASSERT_TRUE(keys->sort(head, wanted));
                const std::vector<qsizetype> order = keys->order();
                // order gives the old index for a place, and placeOf gives the place for an old
                // index: for { 2, 0, 1 } it is { 1, 2, 0 }.
                const std::vector<qsizetype> placeOf = applyOrder(rows, order);
                EXPECT_EQ(idsOfRows(rows), idsOfRows(expected)) << count << "/" << head;
                for (qsizetype place = 0; place < qsizetype(order.size()); ++place)
                    ASSERT_EQ(placeOf[std::size_t(order[std::size_t(place)])], place);
            }
        }
    }
    EXPECT_FALSE(ResultSortKeys::of(repeatingRows(3), nullptr));
}

TEST(SortKeys, StopWhenNoLongerWantedAndCountWhileAlive)
{
    auto live = std::make_shared<std::atomic<int>>(0);
    const QList<LawResultRow> rows = repeatingRows(20000);
    {
        std::optional<ResultSortKeys> keys = ResultSortKeys::of(rows, intSortPubDateDown, live);
        ASSERT_TRUE(keys);
        EXPECT_EQ(live->load(), 1);
        // The flag says whether the sort is still wanted, so false cancels it and sort returns
        // false.
        const std::atomic<bool> cancelled { false };
        EXPECT_FALSE(keys->sort(0, cancelled));
        // keys still holds a moved-from value, and both are destroyed at the end of the block. The
        // count must then fall by one, not by two.
        std::optional<ResultSortKeys> moved = std::move(keys);
        EXPECT_EQ(live->load(), 1) << "a moved array counts once";
    }
    EXPECT_EQ(live->load(), 0);
}

// An order that is not one of the rows' leaves them as they are.
TEST(SortKeys, AnOrderOfOtherRowsPlacesNothing)
{
    // None of these fits four rows: two are too short and one is too long. The first also repeats
    // row 0, and the second names a row 5.
    for (const std::vector<qsizetype> &order :
         { std::vector<qsizetype> { 0, 0, 1 }, std::vector<qsizetype> { 2, 5, 0 },
           std::vector<qsizetype> { 3, 2, 1, 0, 4 } }) {
        QList<LawResultRow> rows = repeatingRows(4);
        applyOrder(rows, order);
        EXPECT_EQ(idsOfRows(rows), (QList<qint64> { 0, 1, 2, 3 }));
    }
}

} // namespace
} // namespace jurnith
