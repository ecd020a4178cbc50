// Opening and closing the app-wide query objects, and the path of a law's own database.
#include "db/KXLawGlobal.h"
#include "db/LawGlobals.h"
#include "support/LawFixture.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <string>

using namespace jurnith;

namespace {

// Sets the path globals for one test and empties them afterwards.
class KXLawGlobalTest : public ::testing::Test
{
protected:
    // The paths are process-wide and would outlive the test. A path left set would point the next
    // test at a folder of this fixture, and the tests that expect no law data would find one.
    void TearDown() override
    {
        for (std::string *path :
             { &gHoreSqlPath, &gHoreSearchSqlPath, &gHoreJoSqlPath, &gOutlileSqlPath,
               &gKanpouSqlPath, &gHoreDbPath, &gUserSqlPath, &gImageFolder })
            path->clear();
    }

    // New for each test, so databases created by one test are not seen by another.
    LawFixture fixture;
};

// The folder is an era letter and a two-digit year. The letter comes from the first character of
// the id in a field 18 wide, the year from the second and third digits of the id itself:
// 405000000000000001 gives H and 05, while 123 gives no letter and 23.
TEST_F(KXLawGlobalTest, PerLawPathOfAnId)
{
    gHoreDbPath = "/data/HoreDB";
    struct Case
    {
        std::int64_t id;
        // Empty when the id gives no path: zero, negative, or fewer than three digits.
        std::optional<std::string> path;
    };
    const Case cases[] = {
        { 0, std::nullopt },
        { -5, std::nullopt },
        { 1, std::nullopt },
        { 99, std::nullopt },
        { 405000000000000001, "/data/HoreDB/H05/405000000000000001.db" },
        { 199000000000000001, "/data/HoreDB/M99/199000000000000001.db" },
        { 210000000000000007, "/data/HoreDB/T10/210000000000000007.db" },
        { 364000000000000002, "/data/HoreDB/S64/364000000000000002.db" },
        { 501000000000000003, "/data/HoreDB/R01/501000000000000003.db" },
        // A first digit above 5 has no era letter.
        { 612000000000000001, "/data/HoreDB/12/612000000000000001.db" },
        // A 17-digit id: the 18-wide field begins with a space, so no letter.
        { 12300000000000001, "/data/HoreDB/23/12300000000000001.db" },
        // Three digits are the shortest id with a year.
        { 123, "/data/HoreDB/23/123.db" },
        // A 19-digit id's field is its own digits.
        { 1230000000000000001, "/data/HoreDB/M23/1230000000000000001.db" },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.id);
        EXPECT_EQ(KXLawGlobal::createExtractHoreDB(c.id), c.path);
    }
    // Without a library folder even a valid id has no path.
    gHoreDbPath.clear();
    EXPECT_EQ(KXLawGlobal::createExtractHoreDB(405000000000000001), std::nullopt);
}

TEST_F(KXLawGlobalTest, APathInAMissingEraFolderOpensNothingAndCreatesNothing)
{
    gHoreDbPath = fixture.folder().string();
    const std::string present = fixture.createLawDatabase(405000000000000001);
    ASSERT_EQ(KXLawGlobal::createExtractHoreDB(405000000000000001), present);
    LawSql law;
    EXPECT_TRUE(law.initSQL(present));

    // The path is worked out from the id alone, so it is returned although the folder S20 does not
    // exist; the failure comes when it is opened.
    const std::optional<std::string> missing = KXLawGlobal::createExtractHoreDB(320000000000000001);
    ASSERT_TRUE(missing);
    LawSql other;
    EXPECT_FALSE(other.initSQL(*missing));
    EXPECT_FALSE(std::filesystem::exists(fixture.folder() / "S20"));
}

// With every path empty the objects are still made, just closed, so callers find an object to ask
// and get an empty answer such as nullptr.
TEST_F(KXLawGlobalTest, OpenHoreDBWithoutLawDataMakesFiveClosedObjects)
{
    LawAppDatabases databases;
    int recovered = 0;
    KXLawGlobal global(databases, [&recovered] { ++recovered; });
    global.openHoreDB();
    // The callback runs once per openHoreDB, even when no database could be opened.
    EXPECT_EQ(recovered, 1);
    ASSERT_TRUE(databases.lawSql && databases.searchSql && databases.horejyoSql
                && databases.outlineSql && databases.kanpouSql);
    EXPECT_FALSE(databases.lawSql->isOpen());
    EXPECT_FALSE(databases.searchSql->isOpen());
    EXPECT_FALSE(databases.horejyoSql->isOpen());
    EXPECT_FALSE(databases.outlineSql->isOpen());
    EXPECT_FALSE(databases.kanpouSql->isOpen());
    EXPECT_FALSE(databases.userSql) << "the user database is opened on its own";
    EXPECT_EQ(databases.lawSql->horeIDtoName(405000000000000001), nullptr);
    EXPECT_TRUE(gImageFolder.empty());
}

TEST_F(KXLawGlobalTest, OpenHoreDBOpensWhatExistsAndASecondRunKeepsTheObjects)
{
    gHoreDbPath = fixture.folder().string();
    gHoreSqlPath = fixture.createDatabase(LawSchema::Kind::HoreBase);
    gHoreSearchSqlPath = fixture.createDatabase(LawSchema::Kind::HoreSearch);
    gKanpouSqlPath = fixture.createDatabase(LawSchema::Kind::Kanpou);
    // Together with the outline path, which stays empty, this covers both ways for an object to
    // stay closed.
    gHoreJoSqlPath = fixture.path("horejo_base.db"); // set but missing
    LawAppDatabases databases;
    int recovered = 0;
    KXLawGlobal global(databases, [&recovered] { ++recovered; });
    global.openHoreDB();
    EXPECT_TRUE(databases.lawSql->isOpen());
    EXPECT_TRUE(databases.searchSql->isOpen());
    EXPECT_FALSE(databases.horejyoSql->isOpen());
    // SQLite can create a missing file on opening; this shows that the law databases are not
    // opened that way.
    EXPECT_FALSE(std::filesystem::exists(gHoreJoSqlPath));
    EXPECT_FALSE(databases.outlineSql->isOpen());
    EXPECT_TRUE(databases.kanpouSql->isOpen());
    EXPECT_EQ(gImageFolder, gHoreDbPath + "/image/");

    // Raw pointers to compare with after the second run: code that holds them must not be left
    // with a deleted object.
    const LawSql *first = databases.lawSql.get();
    const LawSqlRenovate *search = databases.searchSql.get();
    global.openHoreDB();
    EXPECT_EQ(databases.lawSql.get(), first);
    EXPECT_EQ(databases.searchSql.get(), search);
    EXPECT_EQ(recovered, 2);

    global.closeHoreDB();
    EXPECT_FALSE(databases.lawSql);
    EXPECT_TRUE(databases.searchSql && databases.searchSql->isOpen()) << "closes lawSql alone";
    // Closing again with lawSql already gone must do no harm, and the next open has to make it
    // anew.
    global.closeHoreDB();
    global.openHoreDB();
    ASSERT_TRUE(databases.lawSql);
    EXPECT_TRUE(databases.lawSql->isOpen());
}

TEST_F(KXLawGlobalTest, UserDatabaseOpensAndClosesAgain)
{
    LawAppDatabases databases;
    // Made without the callback, which is optional.
    KXLawGlobal global(databases);
    global.closeUserDB(); // nothing open: nothing happens
    EXPECT_FALSE(databases.userSql);

    // Without a file the object is made and stays closed.
    global.openUserDB();
    ASSERT_TRUE(databases.userSql);
    EXPECT_FALSE(databases.userSql->isOpen());
    global.closeUserDB();
    EXPECT_FALSE(databases.userSql);

    // The path is now set but no file lies there, unlike the empty path above; both give a closed
    // object.
    gUserSqlPath = fixture.path("USER.db");
    global.openUserDB();
    ASSERT_TRUE(databases.userSql);
    EXPECT_FALSE(databases.userSql->isOpen());
    EXPECT_FALSE(std::filesystem::exists(gUserSqlPath)) << "the user database is never created";
    global.closeUserDB();

    // An existing file opens read-write; a second open keeps the object.
    gUserSqlPath = fixture.createDatabase(LawSchema::Kind::Abbr, "USER.db");
    global.openUserDB();
    ASSERT_TRUE(databases.userSql);
    EXPECT_TRUE(databases.userSql->isOpen());
    const LawUserDBSql *first = databases.userSql.get();
    global.openUserDB();
    EXPECT_EQ(databases.userSql.get(), first);
    global.closeUserDB();
    EXPECT_FALSE(databases.userSql);
    // After a close the next open makes a new object on the same file, which is what replacing the
    // user database relies on.
    global.openUserDB();
    EXPECT_TRUE(databases.userSql && databases.userSql->isOpen());
}

} // namespace
