// The name a law is shown by: its chosen abbreviation or its stored name.
#include "services/LawNaming.h"
#include "db/LawAbbrSql.h"
#include "db/LawSql.h"
#include "support/LawFixture.h"

#include <gtest/gtest.h>

namespace jurnith {
namespace {

// Checks which name LawNaming::chosenName gives a law, using real database files: a base with two
// laws and their abbreviations, and a store with the reader's choice per law. For each case the
// choice table is emptied and filled again, then the name is asked for with the same open
// connections.
TEST(LawNaming, TheChosenAbbreviationNamesALawOnlyWhenItIsUsable)
{
    LawFixture fixture;
    const std::string base = fixture.createDatabase(LawSchema::Kind::HoreBase);
    const std::string store = fixture.path("abbr.db");
    ASSERT_TRUE(LawAbbrSql::ensureStore(store));
    // Law 1 has abbreviations 1 and 2, law 2 has none.
    ASSERT_TRUE(fixture.insert(base, "t_hore",
                               { { "f_hore_id", std::int64_t { 1 } },
                                 { "f_name", "第一の法律" },
                                 { "f_abbr1", "一法" },
                                 { "f_abbr2", "第一法" } }));
    ASSERT_TRUE(fixture.insert(
        base, "t_hore", { { "f_hore_id", std::int64_t { 2 } }, { "f_name", "第二の法律" } }));
    LawSql baseSql;
    ASSERT_TRUE(baseSql.initSQL(base, false));
    LawAbbrSql abbrSql;
    ASSERT_TRUE(abbrSql.initSQL(store));

    struct Case
    {
        const char *what;
        bool abbrMode;
        std::int64_t horeID;
        std::optional<int> stored; // the choice in t_abbr, none for no row
        bool withStore;
        const char *expected;
    };
    // "stored" differs from the names in the base, 第一の法律 and 第二の法律. A result of "stored" thus
    // proves that the name handed in is used and not one read from the base.
    const Case cases[] = {
        { "naming off", false, 1, 2, true, "stored" },
        { "choice 0 is the full name", true, 1, 0, true, "stored" },
        { "no stored choice takes abbreviation 1", true, 1, std::nullopt, true, "一法" },
        { "choice 2", true, 1, 2, true, "第一法" },
        { "an empty abbreviation falls back", true, 2, std::nullopt, true, "stored" },
        { "choice 9 is no abbreviation", true, 1, 9, true, "stored" },
        { "no store counts as choice 1", true, 1, 2, false, "一法" },
    };
    for (const Case &c : cases) {
        // Without this a choice from an earlier case would still apply to the cases that expect no
        // row. As abbrSql stays open throughout, a choice remembered from an earlier case would
        // show up too.
        ASSERT_TRUE(fixture.run(store, "DELETE FROM t_abbr;"));
        if (c.stored) {
            ASSERT_TRUE(fixture.run(store, "INSERT INTO t_abbr VALUES (?, ?);",
                                    { c.horeID, std::int64_t { *c.stored } }));
        }
        // With a null store the row written above is out of reach: choice 2 is in the table, yet
        // abbreviation 1 is expected.
        const QString name = LawNaming::chosenName(&baseSql, c.withStore ? &abbrSql : nullptr,
                                                   c.abbrMode, c.horeID, QStringLiteral("stored"));
        EXPECT_EQ(name, QString::fromUtf8(c.expected)) << c.what;
    }
}

} // namespace
} // namespace jurnith
