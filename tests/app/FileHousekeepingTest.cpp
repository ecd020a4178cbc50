// The cache folder's emptying and the user database file's installation and check.
#include "services/CacheFolderCleaner.h"
#include "services/FolderInUse.h"
#include "services/UserDatabaseFile.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <sqlite3.h>

namespace jurnith {
namespace {

void writeFile(const QString &path, const QByteArray &content = "x")
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(content);
}

class CacheFolderCleanerTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(root.isValid());
        cache = root.filePath(QStringLiteral("cache"));
        sibling = root.filePath(QStringLiteral("sibling"));
        writeFile(cache + QStringLiteral("/a.html"));
        writeFile(cache + QStringLiteral("/.hidden"));
        writeFile(cache + QStringLiteral("/sub/deep/b.css"));
        writeFile(sibling + QStringLiteral("/keep.txt"));
        writeFile(sibling + QStringLiteral("/inner/keep2.txt"));
        // Links inside the cache: to a folder and to a file outside it, and a dangling one.
        ASSERT_TRUE(QFile::link(sibling, cache + QStringLiteral("/folderLink")));
        ASSERT_TRUE(QFile::link(sibling + QStringLiteral("/keep.txt"),
                                cache + QStringLiteral("/fileLink")));
        ASSERT_TRUE(QFile::link(root.filePath(QStringLiteral("gone")),
                                cache + QStringLiteral("/dangling")));
    }
    QStringList cacheEntries() const
    {
        return QDir(cache).entryList(QDir::AllEntries | QDir::Hidden | QDir::System
                                     | QDir::NoDotAndDotDot);
    }
    bool siblingIntact() const
    {
        return QFileInfo::exists(sibling + QStringLiteral("/keep.txt"))
            && QFileInfo::exists(sibling + QStringLiteral("/inner/keep2.txt"));
    }

    QTemporaryDir root;
    QString cache;
    QString sibling;
};

TEST_F(CacheFolderCleanerTest, EmptiesTheCacheAndFollowsNoLink)
{
    EXPECT_EQ(CacheFolderCleaner::empty(cache, cache), CacheFolderCleaner::Result::Emptied);
    EXPECT_TRUE(QFileInfo(cache).isDir());
    EXPECT_TRUE(cacheEntries().isEmpty()) << cacheEntries().join(u',').toStdString();
    EXPECT_TRUE(siblingIntact());
}

TEST_F(CacheFolderCleanerTest, RefusesEveryOtherFolder)
{
    const QString linkToCache = root.filePath(QStringLiteral("cacheLink"));
    ASSERT_TRUE(QFile::link(cache, linkToCache));
    const QString viaParent = cache + QStringLiteral("/../sibling");
    for (const auto &[folder, own] :
         { std::pair { sibling, cache }, std::pair { viaParent, cache },
           std::pair { linkToCache, cache }, std::pair { root.path(), cache },
           std::pair { QString(), cache }, std::pair { cache, QString() },
           std::pair { QDir::homePath(), QDir::homePath() },
           std::pair { QStringLiteral("/"), QStringLiteral("/") },
           std::pair { root.filePath(QStringLiteral("none")),
                       root.filePath(QStringLiteral("none")) } }) {
        EXPECT_EQ(CacheFolderCleaner::empty(folder, own), CacheFolderCleaner::Result::Refused)
            << folder.toStdString();
    }
    EXPECT_TRUE(siblingIntact());
    EXPECT_EQ(cacheEntries().size(), 6);
}

TEST_F(CacheFolderCleanerTest, ASpellingOfTheSameFolderIsAccepted)
{
    EXPECT_EQ(CacheFolderCleaner::empty(cache + QStringLiteral("//sub/.."), cache + u'/'),
              CacheFolderCleaner::Result::Emptied);
    EXPECT_TRUE(cacheEntries().isEmpty());
}

TEST_F(CacheFolderCleanerTest, OnlyAFolderMarkedByARunningProcessIsKept)
{
    const qint64 self = QCoreApplication::applicationPid();
    ASSERT_TRUE(FolderInUse::mark(cache + QStringLiteral("/sub"), self));
    const QByteArray mark = [&] {
        QFile file(cache + QStringLiteral("/sub/") + FolderInUse::markName());
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }();
    const QList<QByteArray> fields = mark.trimmed().split(' ');
    ASSERT_EQ(fields.size(), 3);
    // Marks that hold nothing: another start time (a reused process id), another boot, a
    // process that does not run, text, and a running process's mark one level further down.
    for (const auto &[folder, text] :
         { std::pair { "otherStart", fields[0] + " 1 " + fields[2] },
           std::pair { "otherBoot", fields[0] + ' ' + fields[1] + " 0-0-0" },
           std::pair { "notRunning", "999999999 " + fields[1] + ' ' + fields[2] },
           std::pair { "text", QByteArray("in use") },
           std::pair { "nested/deeper", mark } })
        writeFile(cache + u'/' + QString::fromLatin1(folder) + u'/' + FolderInUse::markName(),
                  text);
    EXPECT_TRUE(FolderInUse::isInUse(cache + QStringLiteral("/sub")));
    EXPECT_FALSE(FolderInUse::isInUse(cache + QStringLiteral("/otherStart")));

    EXPECT_EQ(CacheFolderCleaner::empty(cache, cache), CacheFolderCleaner::Result::Emptied);
    EXPECT_EQ(cacheEntries(), QStringList { QStringLiteral("sub") });
    EXPECT_TRUE(QFileInfo::exists(cache + QStringLiteral("/sub/deep/b.css")));
    EXPECT_TRUE(siblingIntact());
}

class UserDatabaseFileTest : public ::testing::Test
{
protected:
    void SetUp() override { ASSERT_TRUE(folder.isValid()); }
    QTemporaryDir folder;
};

TEST_F(UserDatabaseFileTest, TheEmptyDatabaseIsCopiedWritableAndComplete)
{
    const QString path = folder.filePath(QStringLiteral("USER.db"));
    EXPECT_EQ(UserDatabaseFile::install(path), UserDatabaseFile::Problem::None);
    EXPECT_TRUE(QFileInfo(path).isWritable());
    EXPECT_TRUE(QFileInfo(path).permissions() & QFileDevice::WriteOwner);
    EXPECT_EQ(UserDatabaseFile::check(path).problem, UserDatabaseFile::Problem::None);
}

TEST_F(UserDatabaseFileTest, AnExistingFileIsLeftAsItIs)
{
    const QString path = folder.filePath(QStringLiteral("USER.db"));
    writeFile(path, "mine");
    EXPECT_EQ(UserDatabaseFile::install(path), UserDatabaseFile::Problem::None);
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), QByteArray("mine"));
}

TEST_F(UserDatabaseFileTest, ACopyThatCannotBeMadeIsReported)
{
    EXPECT_EQ(UserDatabaseFile::install(folder.filePath(QStringLiteral("missing/USER.db"))),
              UserDatabaseFile::Problem::NotCopied);
}

TEST_F(UserDatabaseFileTest, UnusableFilesAreTold)
{
    const QString text = folder.filePath(QStringLiteral("text.db"));
    writeFile(text, QByteArray(200, 'x'));
    EXPECT_EQ(UserDatabaseFile::check(text).problem, UserDatabaseFile::Problem::NotOpened);
    EXPECT_EQ(UserDatabaseFile::check(folder.path()).problem, UserDatabaseFile::Problem::NotOpened);
    EXPECT_EQ(UserDatabaseFile::check(folder.filePath(QStringLiteral("absent.db"))).problem,
              UserDatabaseFile::Problem::NotOpened);

    // Every table but one.
    const QString partial = folder.filePath(QStringLiteral("partial.db"));
    ASSERT_EQ(UserDatabaseFile::install(partial), UserDatabaseFile::Problem::None);
    sqlite3 *db = nullptr;
    ASSERT_EQ(sqlite3_open(partial.toUtf8().constData(), &db), SQLITE_OK);
    EXPECT_EQ(sqlite3_exec(db, "DROP TABLE t_marker;", nullptr, nullptr, nullptr), SQLITE_OK);
    sqlite3_close(db);
    EXPECT_EQ(UserDatabaseFile::check(partial).problem, UserDatabaseFile::Problem::LacksTables);
    EXPECT_STREQ(UserDatabaseFile::messageKey(UserDatabaseFile::Problem::LacksTables),
                 "UserDBNoTables %@");
    EXPECT_EQ(UserDatabaseFile::messageKey(UserDatabaseFile::Problem::None), nullptr);
}

} // namespace
} // namespace jurnith
