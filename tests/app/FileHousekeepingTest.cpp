// The cache folder's emptying and the user database file's installation and check.
#include "db/LawUserDBSql.h"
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

#include <sys/stat.h>

#include <vector>

namespace jurnith {
namespace {

// Makes the missing parent folders and replaces a file that is already there. A failed ASSERT
// leaves only this helper; the calling test goes on with the failure recorded.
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
    // Lays out six entries directly in the cache (a.html, .hidden, sub and three links) and,
    // beside it, a folder that two of the links lead to. Tests below rely on the count of six.
    void SetUp() override
    {
        // A fatal failure in SetUp keeps the test body from running, so nothing is emptied on
        // paths made from an invalid folder.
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
        // The target need not exist for the link to be made. QFileInfo::exists answers false for
        // such a link, so a removal that asks it first would leave the link behind.
        ASSERT_TRUE(QFile::link(root.filePath(QStringLiteral("gone")),
                                cache + QStringLiteral("/dangling")));
    }
    // Hidden is needed to list .hidden, and System to list the dangling link and pipes. Without
    // them the cache could look empty while entries remain.
    QStringList cacheEntries() const
    {
        return QDir(cache).entryList(QDir::AllEntries | QDir::Hidden | QDir::System
                                     | QDir::NoDotAndDotDot);
    }
    // One file at the top and one a level down, so that a removal that went through folderLink
    // shows at either depth.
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
    // The folder itself has to stay; only its content goes.
    EXPECT_TRUE(QFileInfo(cache).isDir());
    EXPECT_TRUE(cacheEntries().isEmpty()) << cacheEntries().join(u',').toStdString();
    EXPECT_TRUE(siblingIntact());
}

TEST_F(CacheFolderCleanerTest, RefusesEveryOtherFolder)
{
    // The link lies beside the cache, not in it, so the cache still has six entries at the end.
    const QString linkToCache = root.filePath(QStringLiteral("cacheLink"));
    ASSERT_TRUE(QFile::link(cache, linkToCache));
    // As text this path begins with the cache's own path, yet it leads to the sibling; comparing
    // beginnings would accept it.
    const QString viaParent = cache + QStringLiteral("/../sibling");
    // Each pair is the folder to empty and the application's own cache folder. Being equal is not
    // enough: the home folder, the root and a folder that does not exist are given on both sides
    // and are still refused. An empty path on either side is refused too, and so is the folder
    // above the cache.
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
    // Both spellings lead to the cache folder: one has a double slash and goes into sub and back,
    // the other ends in a slash. A path with ".." is thus judged by where it leads, unlike the one
    // to the sibling, which is refused.
    EXPECT_EQ(CacheFolderCleaner::empty(cache + QStringLiteral("//sub/.."), cache + u'/'),
              CacheFolderCleaner::Result::Emptied);
    EXPECT_TRUE(cacheEntries().isEmpty());
}

TEST_F(CacheFolderCleanerTest, OnlyAFolderMarkedByARunningProcessIsKept)
{
    // The test's own process runs for as long as the test does, so its mark holds throughout.
    const qint64 self = QCoreApplication::applicationPid();
    ASSERT_TRUE(FolderInUse::mark(cache + QStringLiteral("/sub"), self));
    // The mark is read back to serve as the pattern for the false ones. A file that cannot be
    // opened gives no bytes, which the count of fields below catches.
    const QByteArray mark = [&] {
        QFile file(cache + QStringLiteral("/sub/") + FolderInUse::markName());
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }();
    // The fields are the process id, its start time and the boot. Three of the marks below change
    // just one field and keep the other two, so each shows that this field alone is enough to make
    // a mark void. The nested mark is whole and differs only in its depth.
    const QList<QByteArray> fields = mark.trimmed().split(' ');
    // Must be an ASSERT: the fields are indexed right after it.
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
    // A pipe or a link in the mark's place holds nothing, and is never waited on.
    ASSERT_TRUE(QDir().mkpath(cache + QStringLiteral("/pipe")));
    // Opening a pipe for reading normally blocks until something opens it for writing. Nothing
    // does here, so a reader that waited would hang the test.
    ASSERT_EQ(::mkfifo(QFile::encodeName(cache + QStringLiteral("/pipe/") + FolderInUse::markName())
                           .constData(),
                       0600),
              0);
    ASSERT_TRUE(QDir().mkpath(cache + QStringLiteral("/link")));
    // The link leads to the mark that does hold, so following it would find a running process.
    // Only its being a link makes it count for nothing.
    ASSERT_TRUE(QFile::link(cache + QStringLiteral("/sub/") + FolderInUse::markName(),
                            cache + QStringLiteral("/link/") + FolderInUse::markName()));
    // Asked before the emptying, which removes the otherStart and link folders.
    EXPECT_TRUE(FolderInUse::isInUse(cache + QStringLiteral("/sub")));
    EXPECT_FALSE(FolderInUse::isInUse(cache + QStringLiteral("/otherStart")));
    EXPECT_FALSE(FolderInUse::isInUse(cache + QStringLiteral("/link")));

    // The result is Emptied although a folder in use stays behind.
    EXPECT_EQ(CacheFolderCleaner::empty(cache, cache), CacheFolderCleaner::Result::Emptied);
    EXPECT_EQ(cacheEntries(), QStringList { QStringLiteral("sub") });
    // A folder in use is kept with its whole content, not just its mark.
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
    // The permission bit is looked at as well, because isWritable can be true for a privileged
    // user whatever the bits say.
    EXPECT_TRUE(QFileInfo(path).permissions() & QFileDevice::WriteOwner);
    EXPECT_EQ(UserDatabaseFile::check(path).problem, UserDatabaseFile::Problem::None);
}

// The text "mine" is no database, and install still reports no problem: it leaves judging a file
// that is already there to check.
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
    // The parent folder does not exist, and install is expected to report that and not to make the
    // folder.
    EXPECT_EQ(UserDatabaseFile::install(folder.filePath(QStringLiteral("missing/USER.db"))),
              UserDatabaseFile::Problem::NotCopied);
}

TEST_F(UserDatabaseFileTest, UnusableFilesAreTold)
{
    const QString text = folder.filePath(QStringLiteral("text.db"));
    // sqlite3_open alone does not read the file's header, so a text file opens without an error
    // and is found out only at the first read.
    writeFile(text, QByteArray(200, 'x'));
    EXPECT_EQ(UserDatabaseFile::check(text).problem, UserDatabaseFile::Problem::NotOpened);
    EXPECT_EQ(UserDatabaseFile::check(folder.path()).problem, UserDatabaseFile::Problem::NotOpened);
    // A plain sqlite3_open would create an absent file; the check has to report it as not opened.
    EXPECT_EQ(UserDatabaseFile::check(folder.filePath(QStringLiteral("absent.db"))).problem,
              UserDatabaseFile::Problem::NotOpened);

    // Every table but one.
    const QString partial = folder.filePath(QStringLiteral("partial.db"));
    // Starts from a complete database and drops one table, so that the missing table is the only
    // possible cause of the result.
    ASSERT_EQ(UserDatabaseFile::install(partial), UserDatabaseFile::Problem::None);
    sqlite3 *db = nullptr;
    ASSERT_EQ(sqlite3_open(partial.toUtf8().constData(), &db), SQLITE_OK);
    EXPECT_EQ(sqlite3_exec(db, "DROP TABLE t_marker;", nullptr, nullptr, nullptr), SQLITE_OK);
    sqlite3_close(db);
    EXPECT_EQ(UserDatabaseFile::check(partial).problem, UserDatabaseFile::Problem::LacksTables);
    EXPECT_STREQ(UserDatabaseFile::messageKey(UserDatabaseFile::Problem::LacksTables),
                 "UserDBNoTables %@");
    // There is no message for None, so a caller has to test the problem, or the pointer, before
    // using the key as text.
    EXPECT_EQ(UserDatabaseFile::messageKey(UserDatabaseFile::Problem::None), nullptr);
}

// The lists at work on a file: every list takes new rows on top, moves and removes them, and the
// folders take a folder and a law.
void expectListsWork(const QString &path)
{
    LawUserDBSql user;
    ASSERT_TRUE(user.initSQL(path.toStdString()));
    // Eleven rows bring the orders to two digits. Sorted as text, 10 and 11 would come before 2,
    // which the checks on the first and last note would show.
    for (int i = 1; i <= 11; ++i) {
        const std::string anchor = std::to_string(i) + ":1";
        ASSERT_TRUE(user.appendToHistory(i, "law", 1000 + i, anchor));
        ASSERT_TRUE(user.appendToNote(i, "law", "art", anchor, "note " + std::to_string(i)));
        ASSERT_TRUE(user.appendToMarker(i, "law", "art", anchor, 2, "marker", 1, 2000 + i));
        ASSERT_TRUE(user.appendToBookmark(i, "law", "art", anchor, "bookmark"));
    }
    EXPECT_TRUE(user.moveForNote(11, 1));
    EXPECT_TRUE(user.moveForMarker(1, 5));
    // New rows go on top, so law 11 has order 1 and law 1 has order 11. The move from 11 to 1 puts
    // law 1 first and law 11 second, and this removal takes law 11. What remains is 1, 10, 9 and
    // so on down to 2: ten rows, the first of law 1 and the last of law 2.
    EXPECT_TRUE(user.removeAtOrderFromNote(2));
    // The history is addressed by an index from 0, the notes above by an order from 1.
    EXPECT_TRUE(user.removeAtIndexFromHistory(0));
    std::vector<LawUserDBSql::ListRow> notes;
    ASSERT_TRUE(user.listRows(LawUserDBSql::UserList::Note, LawUserDBSql::AllColours, notes));
    ASSERT_EQ(notes.size(), 10u);
    // The oldest note moved to the top; orders sort as numbers (10 and 11 after 9).
    EXPECT_EQ(notes.front().horeId, 1);
    EXPECT_EQ(notes.back().horeId, 2);
    EXPECT_EQ(user.countOfHistory(), 10);
    EXPECT_TRUE(user.addMyCategory("マイカテゴリ:a", "マイカテゴリ", "a", 1));
}

// Each case changes a freshly installed database with its statements, then compares three answers:
// the strict check of a candidate, the start-up check and, where the candidate is accepted, the
// lists at work on the file.
TEST_F(UserDatabaseFileTest, ACandidateMustDeclareItsListsAsTheListsCanUseThem)
{
    using Problem = UserDatabaseFile::Problem;
    // The columns of t_note without f_order, so that a case can declare that one in its own way
    // and insert the others with %1.
    const char *const note = "f_hore_id INTEGER, f_name_full TEXT, f_note_text TEXT,"
                             " f_sequence_no INTEGER, f_note_no INTEGER, f_anchor TEXT,"
                             " f_abbr_user TEXT, f_title_no TEXT, f_update INTEGER";
    // The columns of t_history without f_time_int, which the cases declare themselves.
    const char *const history = "f_sequence_no INTEGER, f_hore_id INTEGER, f_name_full TEXT,"
                                " f_anchor TEXT";
    struct Case
    {
        const char *name;
        QString sql; // run on the empty database
        // What checkCandidate must answer. It also decides what is expected of the start-up check
        // and whether the lists are tried on the file.
        Problem problem;
    };
    // SQLite goes by a column's affinity, not by the spelling of its type: BIGINT counts as
    // integer, VARCHAR(200) and CLOB as text, and an untyped column converts nothing. Affinities
    // that alter values are refused: text orders would sort 10 before 2, and a numeric column
    // would give the text 1.10 back as 1.1. An added NOT NULL column without a default fails an
    // insert that leaves it out, and with unique orders an update that shifts them by one can meet
    // a duplicate half-way.
    const Case cases[] = {
        { "as the browser writes it", QString(), Problem::None },
        { "untyped columns",
          QStringLiteral("DROP TABLE t_note; CREATE TABLE t_note (f_order, f_hore_id,"
                         " f_name_full, f_note_text, f_sequence_no, f_note_no, f_anchor,"
                         " f_abbr_user, f_title_no, f_update);"),
          Problem::None },
        { "other spellings of the types",
          QStringLiteral("DROP TABLE t_note; CREATE TABLE t_note (f_order NUMERIC,"
                         " f_hore_id BIGINT, f_name_full VARCHAR(200), f_note_text CLOB,"
                         " f_sequence_no INT, f_note_no SMALLINT, f_anchor NVARCHAR(20),"
                         " f_abbr_user BLOB, f_title_no CHARACTER(9), f_update BOOLEAN);"),
          Problem::None },
        { "added columns that need no value",
          QStringLiteral("DROP TABLE t_history; CREATE TABLE t_history (%1, f_time_int INTEGER,"
                         " f_visits INTEGER NOT NULL DEFAULT 1, f_tag TEXT UNIQUE,"
                         " f_twice INTEGER AS (f_hore_id * 2));")
              .arg(QLatin1String(history)),
          Problem::None },
        { "another table and index",
          QStringLiteral("CREATE TABLE mine (x INTEGER PRIMARY KEY, y NOT NULL);"
                         " CREATE INDEX i_mine ON t_note (f_note_text);"),
          Problem::None },
        { "orders as text",
          QStringLiteral("DROP TABLE t_note; CREATE TABLE t_note (f_order TEXT, %1);")
              .arg(QLatin1String(note)),
          Problem::UnfitLayout },
        { "orders as real numbers",
          QStringLiteral("DROP TABLE t_note; CREATE TABLE t_note (f_order REAL, %1);")
              .arg(QLatin1String(note)),
          Problem::UnfitLayout },
        { "anchors as numbers",
          QStringLiteral("DROP TABLE t_history; CREATE TABLE t_history (f_sequence_no INTEGER,"
                         " f_hore_id INTEGER, f_name_full TEXT, f_anchor NUMERIC,"
                         " f_time_int INTEGER);"),
          Problem::UnfitLayout },
        { "an added column that needs a value",
          QStringLiteral("DROP TABLE t_history; CREATE TABLE t_history (%1, f_time_int INTEGER,"
                         " f_visits INTEGER NOT NULL);")
              .arg(QLatin1String(history)),
          Problem::UnfitLayout },
        // Its column is none the lists can write: the start-up check misses it too.
        { "a computed column the lists write",
          QStringLiteral("DROP TABLE t_history; CREATE TABLE t_history (%1,"
                         " f_time_int INTEGER AS (f_hore_id));")
              .arg(QLatin1String(history)),
          Problem::OlderLayout },
        { "no row ids",
          QStringLiteral("DROP TABLE t_note; CREATE TABLE t_note (f_order INTEGER, %1,"
                         " PRIMARY KEY (f_order, f_hore_id)) WITHOUT ROWID;")
              .arg(QLatin1String(note)),
          Problem::UnfitLayout },
        { "a virtual table",
          QStringLiteral("DROP TABLE t_note; CREATE VIRTUAL TABLE t_note USING fts4(f_order,"
                         " f_hore_id, f_name_full, f_note_text, f_sequence_no, f_note_no,"
                         " f_anchor, f_abbr_user, f_title_no, f_update);"),
          Problem::UnfitLayout },
        { "a sequence number as primary key",
          QStringLiteral("DROP TABLE t_note; CREATE TABLE t_note (f_order INTEGER,"
                         " f_hore_id INTEGER, f_name_full TEXT, f_note_text TEXT,"
                         " f_sequence_no INTEGER PRIMARY KEY, f_note_no INTEGER, f_anchor TEXT,"
                         " f_abbr_user TEXT, f_title_no TEXT, f_update INTEGER);"),
          Problem::UnfitLayout },
        { "unique orders", QStringLiteral("CREATE UNIQUE INDEX u_order ON t_marker (f_order);"),
          Problem::UnfitLayout },
        { "a check of the values",
          QStringLiteral("DROP TABLE t_note; CREATE TABLE t_note (f_order INTEGER"
                         " CHECK (f_order > 0), %1);")
              .arg(QLatin1String(note)),
          Problem::UnfitLayout },
    };
    int number = 0;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // Each case needs a file of its own: install leaves an existing file as it is, so a shared
        // path would carry one case's tables into the next.
        const QString path = folder.filePath(QStringLiteral("candidate-%1.db").arg(++number));
        ASSERT_EQ(UserDatabaseFile::install(path), Problem::None);
        // Without statements the database is checked just as it was installed.
        if (!c.sql.isEmpty()) {
            sqlite3 *db = nullptr;
            ASSERT_EQ(sqlite3_open(QFile::encodeName(path).constData(), &db), SQLITE_OK);
            // sqlite3_exec runs the statements in turn and stops at the first error, so a failed
            // DROP or CREATE is reported here and not as a puzzling result of the check.
            EXPECT_EQ(sqlite3_exec(db, c.sql.toUtf8().constData(), nullptr, nullptr, nullptr),
                      SQLITE_OK)
                << sqlite3_errmsg(db);
            // Closed before the checks, so that they meet the file with no other connection open
            // on it.
            sqlite3_close(db);
        }
        const UserDatabaseFile::Check check = UserDatabaseFile::checkCandidate(path);
        EXPECT_EQ(check.problem, c.problem) << check.reason.toStdString();
        // The start-up check stays as lenient as it was: only a restore refuses these.
        EXPECT_EQ(UserDatabaseFile::check(path).usable(), c.problem != Problem::OlderLayout);
        // Comes last because the lists write to the file. It shows that an accepted layout does
        // take, move and remove rows, and is not merely declared acceptably.
        if (c.problem == Problem::None)
            expectListsWork(path);
    }
    EXPECT_STREQ(UserDatabaseFile::messageKey(Problem::UnfitLayout), "UserDBUnfitLayout %@");
}

} // namespace
} // namespace jurnith
