// Related-law links, the page-text search of one law and the store of chosen abbreviations.
#include "db/LawAbbrSql.h"
#include "db/LawDetailSql.h"
#include "db/SqlConnection.h"
#include "support/LawFixture.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <vector>

using namespace jurnith;

namespace {

// Exercises the reader of one law's own database and the small store that remembers which
// abbreviation was chosen for a law. The list readers share one pattern: take the guard, make or
// set the statement, step it until it returns false, then clear it, all under the same lock. This
// helper and the next wrap that pattern and release the lock on return, so tests that step by hand
// take a guard of their own. The store tests go through creation, defaults, overwriting and a
// locked file.
std::vector<RelatedLaw> links(LawDetailSql &sql)
{
    auto lock = sql.guard();
    std::vector<RelatedLaw> laws;
    if (!sql.makeLink())
        return laws;
    RelatedLaw law;
    while (sql.procLink(law))
        laws.push_back(law);
    // procLink returns false both at the end of the rows and on an error; only hasFailed tells the
    // two apart.
    EXPECT_FALSE(sql.hasFailed(LawDetailSql::SlotLink));
    sql.clearLink();
    return laws;
}

// Collects the record ids of the pages that match a word, in the order they are stepped. The word
// must be one that setQuery accepts, since a refusal is reported here as a test failure.
std::vector<std::int64_t> query(LawDetailSql &sql, std::string_view word)
{
    auto lock = sql.guard();
    std::vector<std::int64_t> records;
    EXPECT_TRUE(sql.setQuery(word));
    PageTextHit hit;
    while (sql.procQuery(hit))
        records.push_back(hit.recId);
    sql.clearQuery();
    return records;
}

} // namespace

TEST(LawDetailSql, RelatedLawsStrongBeforeWeak)
{
    LawFixture fixture;
    const std::string db = fixture.createLawDatabase(417010000000000001);
    // Kana order alone would put the weak ones first.
    const SqlValues rows[] = {
        { std::int64_t { 11 }, "弱い関係の法", "令和元年法律第一号", std::int64_t { 0 },
          std::int64_t { 1 } },
        { std::int64_t { 12 }, "強い関係の法", "令和元年法律第二号", std::int64_t { 2 },
          std::int64_t { 9 } },
        { std::int64_t { 13 }, "もう一つの弱い法", nullptr, std::int64_t { 0 },
          std::int64_t { 3 } },
        { std::int64_t { 14 }, "強い関係の令", "令和元年政令第一号", std::int64_t { 1 },
          std::int64_t { 5 } },
    };
    for (const SqlValues &row : rows)
        ASSERT_TRUE(fixture.insertRow(db, "t_LINK_hore", row));

    LawDetailSql sql;
    ASSERT_TRUE(sql.initSQL(db));
    EXPECT_EQ(sql.countLink(), 4);
    const std::vector<RelatedLaw> laws = links(sql);
    // Must be an ASSERT, because the lines below index the vector.
    ASSERT_EQ(laws.size(), 4u);
    // Strong relations sort by their value first (2 before 1), then kana order within each.
    EXPECT_EQ(laws[0].horeId, 12);
    EXPECT_EQ(laws[1].horeId, 14);
    EXPECT_EQ(laws[2].horeId, 11);
    EXPECT_EQ(laws[3].horeId, 13);
    EXPECT_TRUE(laws[0].strong);
    EXPECT_TRUE(laws[1].strong);
    EXPECT_FALSE(laws[2].strong);
    EXPECT_EQ(laws[0].name, "強い関係の法");
    EXPECT_EQ(laws[0].pubDesc, "令和元年法律第二号");
    // Law 13 was stored with a NULL here, which is read as an empty string.
    EXPECT_EQ(laws[3].pubDesc, "");

    // countLink does not disturb a list being read.
    {
        auto lock = sql.guard();
        ASSERT_TRUE(sql.makeLink());
        RelatedLaw law;
        ASSERT_TRUE(sql.procLink(law));
        // Called between two steps of the open list. If counting restarted the list, the next step
        // would give law 12 again instead of 14.
        EXPECT_EQ(sql.countLink(), 4);
        ASSERT_TRUE(sql.procLink(law));
        EXPECT_EQ(law.horeId, 14);
        sql.clearLink();
    }
}

// An empty link table and a database that cannot be opened both count 0 links, but only the first
// lets makeLink succeed.
TEST(LawDetailSql, EmptyAndMissingDatabases)
{
    LawFixture fixture;
    const std::string db = fixture.createLawDatabase(417010000000000002);
    LawDetailSql sql;
    ASSERT_TRUE(sql.initSQL(db));
    EXPECT_TRUE(links(sql).empty());
    EXPECT_EQ(sql.countLink(), 0);
    sql.terminateSQL();

    const std::string missing = fixture.lawDatabasePath(417010000000000003);
    // The object was closed just before, so after this failed open it has no database and the
    // calls below must all be refused.
    EXPECT_FALSE(sql.initSQL(missing));
    // Opening must not leave an empty file behind, as SQLite does by default when it may create
    // one.
    EXPECT_FALSE(std::filesystem::exists(missing));
    EXPECT_FALSE(sql.makeLink());
    EXPECT_EQ(sql.countLink(), 0);
    EXPECT_FALSE(sql.setQuery("法"));
}

TEST(LawDetailSql, PageTextSearch)
{
    LawFixture fixture;
    const std::string db = fixture.createLawDatabase(417010000000000001);
    ASSERT_TRUE(fixture.insert(db, "t_page",
                               { { "f_hore_id", std::int64_t { 417010000000000001 } },
                                 { "f_rec_id", std::int64_t { 1 } },
                                 { "f_rec_type", std::int64_t { 0 } },
                                 { "f_anchor", "1:1" },
                                 { "f_text_plane", "この法律は、租税について定める。" } }));
    ASSERT_TRUE(fixture.insert(db, "t_page",
                               { { "f_hore_id", std::int64_t { 417010000000000001 } },
                                 { "f_rec_id", std::int64_t { 2 } },
                                 { "f_rec_type", std::int64_t { 11 } },
                                 { "f_anchor", "11:1" },
                                 { "f_text_plane", "第一章　総則" } }));
    LawDetailSql sql;
    ASSERT_TRUE(sql.initSQL(db));
    EXPECT_EQ(query(sql, "租税"), (std::vector<std::int64_t> { 1 }));
    // The quote is part of the searched text. No page contains a quote followed by this word, so
    // the result is empty and not an error.
    EXPECT_EQ(query(sql, "'租税"), (std::vector<std::int64_t> {}));

    // Taken only now, after the query helper has released its own guard, and held to the end of
    // the test so that setting, stepping and clearing stay in one sequence.
    auto lock = sql.guard();
    ASSERT_TRUE(sql.setQuery("総則"));
    PageTextHit hit;
    ASSERT_TRUE(sql.procQuery(hit));
    EXPECT_EQ(hit.recId, 2);
    EXPECT_EQ(hit.recType, 11);
    EXPECT_EQ(hit.anchor, "11:1");
    EXPECT_EQ(hit.textPlane, "第一章　総則");
    // Only one page holds the word, so the second step ends the list.
    EXPECT_FALSE(sql.procQuery(hit));
    sql.clearQuery();

    // The two lengths mark the exact limit in bytes: 1021 is accepted and 1022 refused.
    EXPECT_TRUE(sql.setQuery(std::string(1021, 'a')));
    EXPECT_FALSE(sql.setQuery(std::string(1022, 'a')));
    EXPECT_FALSE(sql.procQuery(hit)); // the refused word left nothing to step
}

// Keeps apart the two ways to reach the store: initSQL only opens a file that exists, while
// ensureStore creates the file or adds the table and leaves stored choices alone.
TEST(LawAbbrSql, StoreIsMadeWhenMissingAndKept)
{
    LawFixture fixture;
    const std::string path = fixture.path(LawAbbrSql::FileName);
    LawAbbrSql store;
    EXPECT_FALSE(store.initSQL(path)); // never made by opening
    EXPECT_FALSE(std::filesystem::exists(path));

    std::string error;
    ASSERT_TRUE(LawAbbrSql::ensureStore(path, &error)) << error;
    ASSERT_TRUE(store.initSQL(path));
    // Choice 2 differs from the 1 that a law without a row gives, so the read after the second
    // ensureStore would show it if the store had been made anew.
    ASSERT_TRUE(store.setSelectedAbbr(5, 2));
    store.terminateSQL();
    ASSERT_TRUE(LawAbbrSql::ensureStore(path, &error)) << error; // an existing store is kept
    ASSERT_TRUE(store.initSQL(path));
    EXPECT_EQ(store.abbrSelect(5), 2);
    store.terminateSQL();

    // A file without the table gets it.
    const std::string bare = fixture.path("bare.db");
    {
        // Made with the tables of another kind, so the file is a valid database but has no table
        // for the choices yet.
        ASSERT_TRUE(fixture.createDatabase(LawSchema::Kind::Aramashi, "bare.db") == bare);
    }
    ASSERT_TRUE(LawAbbrSql::ensureStore(bare, &error)) << error;
    ASSERT_TRUE(store.initSQL(bare));
    // Succeeds only if ensureStore has added the table, since the write needs it.
    EXPECT_TRUE(store.setSelectedAbbr(1, 0));
    store.terminateSQL();

    // The parent folder does not exist and is not created, so the call fails and fills in the
    // error text.
    EXPECT_FALSE(LawAbbrSql::ensureStore(fixture.path("no-folder/abbr.db"), &error));
    EXPECT_FALSE(error.empty());
}

TEST(LawAbbrSql, ChoiceDefaultAndStored)
{
    LawFixture fixture;
    const std::string path = fixture.path(LawAbbrSql::FileName);
    ASSERT_TRUE(LawAbbrSql::ensureStore(path));

    LawAbbrSql store;
    // Closed: the default, and nothing is stored.
    EXPECT_EQ(store.abbrSelect(417), LawAbbrSql::DefaultChoice);
    EXPECT_FALSE(store.setSelectedAbbr(417, 3));

    ASSERT_TRUE(store.initSQL(path));
    EXPECT_EQ(store.abbrSelect(417), 1);
    ASSERT_TRUE(store.setSelectedAbbr(417, 3));
    EXPECT_EQ(store.abbrSelect(417), 3);
    // 0 is a real choice and must not be confused with "nothing stored", which reads as 1.
    ASSERT_TRUE(store.setSelectedAbbr(417, 0)); // the full name
    EXPECT_EQ(store.abbrSelect(417), 0);
    ASSERT_TRUE(store.setSelectedAbbr(900, 7));
    EXPECT_EQ(store.abbrSelect(900), 7);
    EXPECT_EQ(store.abbrSelect(901), 1);
    // Choices run from 0 to 7. The values just outside, 8 and -1, are refused, and the 7 stored
    // before stays.
    EXPECT_FALSE(store.setSelectedAbbr(900, 8)); // no such column
    EXPECT_FALSE(store.setSelectedAbbr(900, -1));
    EXPECT_EQ(store.abbrSelect(900), 7);

    // One row per law, holding the last choice.
    std::vector<std::pair<std::int64_t, int>> rows;
    {
        auto lock = store.guard();
        ASSERT_TRUE(store.makeSeq());
        AbbrChoice choice;
        while (store.procSeq(choice))
            rows.emplace_back(choice.horeId, choice.number);
        store.clearSeq();
    }
    // Law 417 was written twice, 3 and then 0, yet has one row with the later value; plain inserts
    // would have left two.
    EXPECT_EQ(rows, (std::vector<std::pair<std::int64_t, int>> { { 417, 0 }, { 900, 7 } }));
}

// Checks that a write which cannot get the lock reports failure and leaves the earlier choice in
// place.
TEST(LawAbbrSql, LockedStoreStoresNothing)
{
    LawFixture fixture;
    const std::string path = fixture.path(LawAbbrSql::FileName);
    ASSERT_TRUE(LawAbbrSql::ensureStore(path));
    LawAbbrSql store;
    ASSERT_TRUE(store.initSQL(path));
    ASSERT_TRUE(store.setSelectedAbbr(1, 4));
    // A second connection holds the write lock, so the upsert cannot run: it must say so.
    SqlConnection other;
    ASSERT_TRUE(other.open(path, SqlConnection::Mode::ReadWrite));
    ASSERT_TRUE(other.exec("BEGIN EXCLUSIVE"));
    EXPECT_FALSE(store.setSelectedAbbr(1, 5));
    // The lock goes before the read below, since an exclusive transaction can keep readers out as
    // well as writers.
    ASSERT_TRUE(other.exec("ROLLBACK"));
    EXPECT_EQ(store.abbrSelect(1), 4);
}
