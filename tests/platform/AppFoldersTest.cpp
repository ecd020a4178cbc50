// The application's folders and where the law data is found.
#include "platform/AppFolders.h"
#include "platform/UserDefaults.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

#include <gtest/gtest.h>

namespace jurnith {
namespace {

// Checks which folders the application uses and which source wins when several could give the law
// data. A folder set in the settings comes first, then the user's library folder if it holds the
// database, then the share folder beside the executable. The settings outlast a single test, so
// TearDown() removes the keys the tests set and writes that out.
class AppFoldersTest : public ::testing::Test
{
protected:
    void TearDown() override
    {
        UserDefaults defaults;
        for (const char *key : { "HoreDB", "KanpouDB", "MakerPrefix" })
            defaults.remove(QString::fromLatin1(key));
        defaults.synchronize();
    }
};

TEST_F(AppFoldersTest, LibraryCacheAndUserFoldersAreMadeInTheHome)
{
    const QString home = QDir::homePath();
    const QString library = AppFolders::filePathAppLibrary();
    const QString cache = AppFolders::filePathAppLibraryCaches();
    const QString user = AppFolders::filePathDocumentLAW();
    for (const QString &folder : { library, cache, user }) {
        EXPECT_TRUE(folder.startsWith(home)) << folder.toStdString();
        EXPECT_TRUE(QFileInfo(folder).isDir()) << folder.toStdString();
    }
    // Both paths end alike, so the check that they differ is needed to show that cached files do
    // not land among the library's own.
    EXPECT_TRUE(library.endsWith(u"Kestrion/JurnithBrowser"));
    EXPECT_TRUE(cache.endsWith(u"Kestrion/JurnithBrowser"));
    EXPECT_NE(library, cache);
    EXPECT_EQ(user,
              QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation)
                  + QStringLiteral("/Kestrion/LAW"));
    EXPECT_EQ(AppFolders::filePathDocument(),
              QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation)
                  + QStringLiteral("/Kestrion"));
}

TEST_F(AppFoldersTest, LawDataIsBesideTheExecutableUnlessSet)
{
    const QString share
        = QDir::cleanPath(QCoreApplication::applicationDirPath() + "/../share/JurnithBrowser");
    EXPECT_EQ(AppFolders::lawDataFolder(), share + QStringLiteral("/HoreDB"));
    EXPECT_EQ(AppFolders::gazetteFolder(), share + QStringLiteral("/KanpouDB"));
    // The test relies on its build layout: the share folder beside the executable has to be the
    // sample library.
    EXPECT_EQ(QDir::cleanPath(share), QDir::cleanPath(QStringLiteral(JB_SAMPLE_DIR)));

    // The user's library folder serves once a law-data update put its database there.
    const QString library = AppFolders::filePathAppLibrary();
    ASSERT_TRUE(QDir().mkpath(library + "/HoreDB") && QDir().mkpath(library + "/KanpouDB"));
    // Empty folders do not count, so the share folder still serves.
    EXPECT_EQ(AppFolders::lawDataFolder(), share + QStringLiteral("/HoreDB"));
    for (const char *file : { "/HoreDB/hore_base.db", "/KanpouDB/hore_kanpou.db" }) {
        QFile database(library + QLatin1String(file));
        // Opening for writing creates an empty file, and that is enough: the choice depends on the
        // file being there, not on its content.
        ASSERT_TRUE(database.open(QIODevice::WriteOnly));
    }
    EXPECT_EQ(AppFolders::lawDataFolder(), library + QStringLiteral("/HoreDB"));
    EXPECT_EQ(AppFolders::gazetteFolder(), library + QStringLiteral("/KanpouDB"));
    {
        UserDefaults defaults;
        defaults.setString(QStringLiteral("HoreDB"), QStringLiteral("/srv/law"));
        defaults.setString(QStringLiteral("KanpouDB"), QStringLiteral("/srv/gazette"));
        defaults.synchronize();
    }
    // The test never creates /srv/law, and the library folder still holds a database, yet the
    // setting wins.
    EXPECT_EQ(AppFolders::lawDataFolder(), QStringLiteral("/srv/law"));
    EXPECT_EQ(AppFolders::gazetteFolder(), QStringLiteral("/srv/gazette"));
    // The library folder outlives the test; databases left in it would make the first checks fail
    // on the next run.
    QDir(library + "/HoreDB").removeRecursively();
    QDir(library + "/KanpouDB").removeRecursively();
}

TEST_F(AppFoldersTest, MakerPrefixIsASetting)
{
    // With no setting stored, the built-in prefix is the answer.
    EXPECT_EQ(AppFolders::makerPrefix(), QStringLiteral("jp.co.kestrion"));
    {
        UserDefaults defaults;
        defaults.setString(QStringLiteral("MakerPrefix"), QStringLiteral("org.example"));
        defaults.synchronize();
    }
    EXPECT_EQ(AppFolders::makerPrefix(), QStringLiteral("org.example"));
}

} // namespace
} // namespace jurnith
