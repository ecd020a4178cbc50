// Circled-number references of law texts: one-time replacement for cells, full-width digits for
// the vertical page.
#include "services/CircledNumbers.h"

#include <QSet>

#include <gtest/gtest.h>

namespace jurnith {
namespace {

// Checks how circled-number references in law texts are converted, both to a single circled
// character for cells and to full-width digits behind a mark for the vertical page. The
// table-driven test sends each row through the static reference function, the lookup table and
// both conversions, so the four have to agree on a number. The plain tests cover what one row
// cannot show: distinct references, repeats within one text, and tables too short for the number
// asked.
struct MaruCase
{
    int number;
    const char *reference;
    const char *circled;
    const char *zen; // full-width digits after the "ZenHojoMaru" text
};

class CircledNumberTable : public ::testing::TestWithParam<MaruCase>
{
protected:
    const CircledNumbers tables; // the Japanese translation's tables
};

TEST_P(CircledNumberTable, ConvertsEachReference)
{
    const MaruCase &c = GetParam();
    const QString reference = QString::fromLatin1(c.reference);
    EXPECT_EQ(CircledNumbers::reference(c.number), reference);
    // Numbers start at 1 and the table at index 0, so 21 is looked up at index 20.
    EXPECT_EQ(tables.maruArray().at(c.number - 1), reference);
    const QString text = QStringLiteral("第") + reference + QStringLiteral("項");
    EXPECT_EQ(tables.convertMaru(text),
              QStringLiteral("第") + QString::fromUtf8(c.circled) + QStringLiteral("項"));
    EXPECT_EQ(tables.convertMaruToZen(text),
              QStringLiteral("第○") + QString::fromUtf8(c.zen) + QStringLiteral("項"));
}

// The rows sit on both sides of each change: 9 to 10 adds a second full-width digit, 10 to 11
// moves the hexadecimal reference from 2469 to 246a, and 20 to 21 jumps from 2473 to 3251.
INSTANTIATE_TEST_SUITE_P(Numbers, CircledNumberTable,
                         ::testing::Values(MaruCase { 1, "&#x2460;", "①", "１" },
                                           MaruCase { 9, "&#x2468;", "⑨", "９" },
                                           MaruCase { 10, "&#x2469;", "⑩", "１０" },
                                           MaruCase { 11, "&#x246a;", "⑪", "１１" },
                                           MaruCase { 15, "&#x246e;", "⑮", "１５" },
                                           MaruCase { 19, "&#x2472;", "⑲", "１９" },
                                           MaruCase { 20, "&#x2473;", "⑳", "２０" },
                                           MaruCase { 21, "&#x3251;", "㉑", "２１" },
                                           MaruCase { 27, "&#x3257;", "㉗", "２７" }));

TEST(CircledNumbers, EveryReferenceIsDistinct)
{
    const CircledNumbers tables;
    ASSERT_EQ(tables.maruArray().size(), CircledNumbers::Count);
    const QSet<QString> distinct(tables.maruArray().begin(), tables.maruArray().end());
    EXPECT_EQ(distinct.size(), CircledNumbers::Count);
    EXPECT_GE(tables.maruString().size(), CircledNumbers::Count);
}

TEST(CircledNumbers, CellsReplaceTheFirstOccurrencePagesEvery)
{
    const CircledNumbers tables;
    const QString text = QStringLiteral("&#x2462;と&#x2462;と&#x2468;&#x2469;");
    EXPECT_EQ(tables.convertMaru(text), QStringLiteral("③と&#x2462;と⑨⑩"));
    EXPECT_EQ(tables.convertMaruToZen(text), QStringLiteral("○３と○３と○９○１０"));
}

TEST(CircledNumbers, ShortTablesLeaveTheReferencesTheyLack)
{
    // A missing translation gives the key itself, shorter than the references.
    const CircledNumbers tables(QStringLiteral("①②"), QStringLiteral("12"), QStringLiteral("*"));
    EXPECT_EQ(tables.convertMaru(QStringLiteral("&#x2460;&#x2462;")), QStringLiteral("①&#x2462;"));
    // Ten takes two digits, but the short digit text yields only one: the mark and the 1 are
    // written, and the digit it lacks is dropped.
    EXPECT_EQ(tables.convertMaruToZen(QStringLiteral("&#x2469;")), QStringLiteral("*1"));
}

} // namespace
} // namespace jurnith
