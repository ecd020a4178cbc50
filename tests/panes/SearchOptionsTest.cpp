// Law-type masks, era year menus, range category lists, title words and the row comparators.
#include "panes/common/SearchOptions.h"
#include "db/LawTypes.h"
#include "panes/common/ResultComparators.h"
#include "platform/LawRecordKeys.h"

#include <gtest/gtest.h>

namespace jurnith {
namespace {

TEST(LawTypeMask, TableOfTags)
{
    const std::pair<int, std::uint32_t> cases[] = {
        { 0, 60047 }, { 1, 5 },    { 2, 136 },   { 3, 512 }, { 4, 2 },
        { 5, 16384 }, { 6, 2048 }, { 7, 32768 }, { 8, 0 },   { -1, 0 },
    };
    for (const auto &[tag, mask] : cases)
        EXPECT_EQ(lawTypeMaskForTag(tag), mask) << tag;
}

TEST(EraYears, CurrentEraRunsToTodaysYear)
{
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
    EXPECT_EQ(categoryListForRange({ 1, 3 }, { 52 }), (List { -1, 1, 3, 52, 0 }));
    EXPECT_EQ(categoryListForRange({}, { 52 }), (List { 52, 0 }));
    EXPECT_EQ(categoryListForRange({}, {}), (List { 0 }));
    QList<qint64> many;
    for (int id = 1; id <= 150; ++id)
        many.append(id);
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
    EXPECT_EQ(comparatorForColumnStates(3, 1, 1, 1), &intSortHoreNameUp);
    EXPECT_EQ(comparatorForColumnStates(3, 1, 2, 1), &intSortPubDateDown);
    EXPECT_EQ(comparatorForColumnStates(2, 3, 1, 3), &intSortLastDateUp);
    EXPECT_EQ(comparatorForColumnStates(1, 0, 1, 1), nullptr);
}

} // namespace
} // namespace jurnith
