// Unpacking zip archives: separators, overwriting, single entries, folders, dates, and the entries
// that must never be written.
#include "platform/UnzipArchive.h"
#include "ZipFixture.h"
#include "platform/Localized.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gmock/gmock.h>

namespace jurnith {
namespace {

using test::writeZip;
using test::ZipEntry;

// A file that cannot be opened answers the marker "<missing>" instead of an empty array, so a
// comparison can tell a file that was not written from one that was written empty.
QByteArray contents(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
}

// Lists the tree depth first, sorted by name within a folder, as paths relative to the starting
// folder. A folder ends in "/" and stands before its contents, so "law/a/b.txt" gives "law/",
// "law/a/", "law/a/b.txt". Tests compare this list to show both what was written and that nothing
// else was.
QStringList filesBelow(const QString &folder)
{
    QStringList files;
    QDir base(folder);
    // The lambda has no name to call inside its own body, so it receives itself as an argument.
    // The stated void return type is needed too, as the recursive call comes before a return type
    // could be deduced.
    const auto walk = [&](const auto &self, const QString &path) -> void {
        // QDir::System makes Qt list links whose destination does not exist. Without it a dangling
        // link left in a target folder would go unseen.
        for (const QFileInfo &info : QDir(path).entryInfoList(
                 QDir::AllEntries | QDir::NoDotAndDotDot | QDir::System, QDir::Name)) {
            files.append(base.relativeFilePath(info.filePath()) + (info.isDir() ? "/" : ""));
            // isDir follows links, so a link to a folder would pass that test alone. It is listed
            // but not entered, which keeps files outside the tree out of the result and a looping
            // link from recursing for ever.
            if (info.isDir() && !info.isSymLink())
                self(self, info.filePath());
        }
    };
    walk(walk, folder);
    return files;
}

class UnzipArchiveTest : public ::testing::Test
{
protected:
    // Writes the entries to a new file in the test's folder: a1.zip, then a2.zip, and so on. A
    // failed write is reported but does not stop the test here; the path still comes back, and the
    // caller's ASSERT on openZipFile ends the test.
    QString archive(const QList<ZipEntry> &entries, const QByteArray &password = {})
    {
        const QString path = work.filePath(QStringLiteral("a%1.zip").arg(++count));
        EXPECT_TRUE(writeZip(path, entries, password));
        return path;
    }
    // Creates the folder with its missing parents, so "deep0/target" works in one call. A folder
    // that already exists is returned as it is, with its old files, so each case needs a name of
    // its own.
    QString target(const QString &name)
    {
        const QString path = work.filePath(name);
        QDir().mkpath(path);
        return path;
    }

    // Each test gets a new fixture and so a new folder, which is removed with its contents when
    // the fixture goes.
    QTemporaryDir work;
    // The number of archives made so far. Several loops also build folder names from it; whether
    // they read it before or after calling archive() decides the number they see.
    int count = 0;
};

TEST_F(UnzipArchiveTest, BackslashAndSlashArchivesUnpackAlike)
{
    const QList<ZipEntry> slash { { "law/", {} }, { "law/a/b.txt", "b" }, { "top.txt", "t" } };
    const QList<ZipEntry> backslash { { "law\\", {} },
                                      { "law\\a\\b.txt", "b" },
                                      { "top.txt", "t" } };
    QStringList trees;
    for (const auto &entries : { slash, backslash }) {
        UnzipArchive unzip;
        // archive() runs before count is read below, so the two rounds unpack into out1 and out2.
        ASSERT_TRUE(unzip.openZipFile(archive(entries)));
        const QString folder = target(QStringLiteral("out%1").arg(count));
        ASSERT_TRUE(unzip.unzipFileTo(folder, QString(), true)) << unzip.lastError().toStdString();
        EXPECT_EQ(contents(folder + "/law/a/b.txt"), "b");
        trees.append(filesBelow(folder).join(u','));
        EXPECT_TRUE(unzip.unzipCloseFile());
    }
    // The first check compares the two spellings with each other, the second pins the tree itself,
    // so two equally wrong results would not pass. "law/a/" has no entry in either archive and
    // must be made on the way to b.txt.
    EXPECT_EQ(trees[0], trees[1]);
    EXPECT_EQ(trees[0], QStringLiteral("law/,law/a/,law/a/b.txt,top.txt"));
}

TEST_F(UnzipArchiveTest, OverwritingFollowsTheFlagAndTheDelegate)
{
    const QString zip = archive({ { "one.txt", "new one" }, { "two.txt", "new two" } });
    struct Case
    {
        const char *name;
        bool overwrite;
        int delegateAnswer; // -1: no delegate
        QByteArray expectedOne;
    };
    // The first case sets the flag beside a delegate that would refuse: the flag wins and the
    // delegate is not asked. With the flag off, a missing delegate counts as consent, so just an
    // explicit refusal keeps "old".
    for (const Case &c : { Case { "flag on", true, 0, "new one" },
                           Case { "no delegate consents", false, -1, "new one" },
                           Case { "delegate refuses", false, 0, "old" },
                           Case { "delegate agrees", false, 1, "new one" } }) {
        SCOPED_TRACE(c.name);
        const QString folder = target(QString::fromLatin1(c.name));
        // Only one.txt is there beforehand; two.txt is new in each case, so it shows that a
        // question concerns existing files alone.
        QFile old(folder + "/one.txt");
        ASSERT_TRUE(old.open(QIODevice::WriteOnly) && old.write("old") == 3);
        old.close();
        UnzipArchive unzip;
        QStringList asked;
        if (c.delegateAnswer >= 0)
            unzip.setDelegate([&](const QString &path) {
                asked.append(QFileInfo(path).fileName());
                return c.delegateAnswer == 1;
            });
        ASSERT_TRUE(unzip.openZipFile(zip));
        // A refused file is a skip and not a failure, so the call answers true even in the case
        // where "old" stays.
        EXPECT_TRUE(unzip.unzipFileTo(folder, QString(), c.overwrite));
        EXPECT_EQ(contents(folder + "/one.txt"), c.expectedOne);
        EXPECT_EQ(contents(folder + "/two.txt"), "new two"); // the next entry is unpacked
        // One question at most, and none for two.txt, which has nothing to overwrite. With the
        // flag set the list stays empty although a delegate is there.
        EXPECT_EQ(asked,
                  c.delegateAnswer >= 0 && !c.overwrite ? QStringList { "one.txt" }
                                                        : QStringList {});
    }
}

TEST_F(UnzipArchiveTest, ANamedEntryIsTheOnlyOneWritten)
{
    UnzipArchive unzip;
    ASSERT_TRUE(
        unzip.openZipFile(archive({ { "a.txt", "a" }, { "sub/b.txt", "b" }, { "c.txt", "c" } })));
    const QString folder = target("named");
    EXPECT_TRUE(unzip.unzipFileTo(folder, QStringLiteral("sub/b.txt"), true));
    // The parent folder is made for the named entry, while a.txt and c.txt, which lie before and
    // after it in the archive, are left out.
    EXPECT_EQ(filesBelow(folder), QStringList({ "sub/", "sub/b.txt" }));
    // A name that matches no entry is a failure, not an empty success. The archive stays open
    // between these calls, so one object can unpack several names in turn.
    EXPECT_FALSE(unzip.unzipFileTo(folder, QStringLiteral("SUB/B.TXT"), true)); // case counts
    EXPECT_FALSE(unzip.unzipFileTo(folder, QStringLiteral("missing.txt"), true));
}

TEST_F(UnzipArchiveTest, EmptyFoldersAndStoredDatesAreKept)
{
    UnzipArchive unzip;
    // The classic zip date field counts seconds in steps of two. The even 58 can be stored
    // exactly, where 59 could not, so the equality check below holds without a tolerance.
    const QDateTime stamp(QDate(2019, 12, 30), QTime(23, 59, 58));
    ASSERT_TRUE(
        unzip.openZipFile(archive({ { "empty/", {} }, { "dated.txt", "d", false, stamp } })));
    const QString folder = target("dates");
    ASSERT_TRUE(unzip.unzipFileTo(folder, QString(), true));
    EXPECT_TRUE(QFileInfo(folder + "/empty").isDir());
    EXPECT_EQ(filesBelow(folder), QStringList({ "dated.txt", "empty/" }));
    EXPECT_EQ(QFileInfo(folder + "/dated.txt").lastModified(), stamp);
}

TEST_F(UnzipArchiveTest, EntriesThatLeaveTheFolderOrAreLinksAreRefused)
{
    // The names climb with either separator, start at the root, climb back out of a subfolder, or
    // carry a drive letter. The last entry is a link, its data being the path it points to.
    for (const ZipEntry &entry :
         { ZipEntry { "../x", "x" }, ZipEntry { "..\\x", "x" }, ZipEntry { "/etc/x", "x" },
           ZipEntry { "a/../../x", "x" }, ZipEntry { "C:/x", "x" },
           ZipEntry { "link", "/etc/passwd", true } }) {
        SCOPED_TRACE(entry.name.toStdString());
        // The target lies one level down, so "../x" would land in deepN, inside the temporary
        // folder, where the test can look for it. count is read before archive() raises it, so the
        // rounds use deep0, deep1 and so on, and a stray x from one round cannot affect the next.
        const QString folder = target(QStringLiteral("deep%1/target").arg(count));
        UnzipArchive unzip;
        ASSERT_TRUE(unzip.openZipFile(archive({ { "fine.txt", "f" }, entry })));
        // A single bad entry makes the whole call fail, even though fine.txt beside it is
        // acceptable.
        EXPECT_FALSE(unzip.unzipFileTo(folder, QString(), true));
        EXPECT_FALSE(unzip.lastError().isEmpty());
        // "a/../../x" resolves to this same place: one step undoes "a", the second leaves the
        // target.
        EXPECT_FALSE(QFileInfo::exists(QFileInfo(folder).path() + "/x"));
        // isSymLink looks at the link itself, where an existence test would follow it to its
        // destination.
        EXPECT_FALSE(QFileInfo(folder + "/link").isSymLink());
    }
}

TEST_F(UnzipArchiveTest, NothingIsWrittenThroughALinkInTheTarget)
{
    const QString folder = target("linked");
    const QString outside = target("outside");
    // Two kinds of link wait in the target: a folder on the way to an entry, and a link at the
    // entry's own place. The second points to a file that does not exist yet, so writing through
    // it would create victim.txt.
    ASSERT_TRUE(QFile::link(outside, folder + "/sub"));
    ASSERT_TRUE(QFile::link(outside + "/victim.txt", folder + "/file.txt"));
    for (const QString &name : { QStringLiteral("sub/x.txt"), QStringLiteral("file.txt") }) {
        UnzipArchive unzip;
        ASSERT_TRUE(unzip.openZipFile(archive({ { name, "x" } })));
        EXPECT_FALSE(unzip.unzipFileTo(folder, QString(), true)) << name.toStdString();
    }
    // One look covers both rounds: sub/x.txt would appear here as x.txt and file.txt as
    // victim.txt.
    EXPECT_TRUE(filesBelow(outside).isEmpty());
}

TEST_F(UnzipArchiveTest, ADamagedEntryOrAWrongPasswordFailsAndLeavesNoPartialFile)
{
    const QString damaged = work.filePath("damaged.zip");
    const QByteArray data(20000, 'q');
    ASSERT_TRUE(writeZip(damaged, { { "ok.txt", "fine" }, { "big.txt", data } }, {}, true));
    // The first 64 bytes of big.txt serve as the sample that picks the entry to damage; "fine" in
    // ok.txt does not match them.
    ASSERT_TRUE(test::damageStoredEntry(damaged, data.left(64)));
    UnzipArchive unzip;
    // Opening still succeeds, as the damage lies in an entry's data and comes to light when that
    // entry is unpacked.
    ASSERT_TRUE(unzip.openZipFile(damaged));
    const QString folder = target("crc");
    EXPECT_FALSE(unzip.unzipFileTo(folder, QString(), true));
    EXPECT_FALSE(QFileInfo::exists(folder + "/big.txt"));

    const QString locked = archive({ { "secret.txt", QByteArray(5000, 's') } }, "bixo");
    // A wrong password and an empty one must both fail. Opening succeeds in either case, so the
    // failure is expected from unzipFileTo. The lengths 5 and 0 keep the output folders apart.
    for (const QByteArray &password : { QByteArray("wrong"), QByteArray() }) {
        UnzipArchive wrong;
        wrong.setPassword(password);
        ASSERT_TRUE(wrong.openZipFile(locked));
        const QString out = target(QStringLiteral("locked%1").arg(password.size()));
        EXPECT_FALSE(wrong.unzipFileTo(out, QString(), true));
        EXPECT_FALSE(QFileInfo::exists(out + "/secret.txt"));
    }
    // The same archive opens with the right password, which shows that the failures above came
    // from the password and not from a badly made fixture.
    UnzipArchive right;
    right.setPassword("bixo");
    ASSERT_TRUE(right.openZipFile(locked));
    const QString out = target("unlocked");
    EXPECT_TRUE(right.unzipFileTo(out, QString(), true));
    EXPECT_EQ(contents(out + "/secret.txt"), QByteArray(5000, 's'));
}

TEST_F(UnzipArchiveTest, AnEntryThatFailsLeavesTheFileItWouldReplace)
{
    const QString damaged = work.filePath("damaged.zip");
    const QByteArray data(20000, 'q');
    // A different fill letter gives each entry its own 64-byte sample, so the two calls below each
    // find their own entry to damage.
    const QByteArray other(20000, 'r');
    ASSERT_TRUE(writeZip(damaged, { { "plain.txt", data }, { "locked.txt", other } }, {}, true));
    ASSERT_TRUE(test::damageStoredEntry(damaged, data.left(64)));
    ASSERT_TRUE(test::damageStoredEntry(damaged, other.left(64)));
    for (const QString &name : { QStringLiteral("plain.txt"), QStringLiteral("locked.txt") }) {
        SCOPED_TRACE(name.toStdString());
        const QString folder = target("keep" + name);
        QFile old(folder + "/" + name);
        ASSERT_TRUE(old.open(QIODevice::WriteOnly) && old.write("old") == 3);
        old.close();
        // A file its owner may read but not write is the harder case: it must survive a failed
        // replacement too, and must stay readable for the check of its contents.
        if (name == "locked.txt")
            old.setPermissions(QFile::ReadOwner);
        UnzipArchive unzip;
        ASSERT_TRUE(unzip.openZipFile(damaged));
        // Unpacking by name makes each round meet its own damaged entry, instead of stopping at
        // whichever comes first in the archive.
        EXPECT_FALSE(unzip.unzipFileTo(folder, name, true));
        EXPECT_EQ(contents(folder + "/" + name), "old");
        EXPECT_EQ(filesBelow(folder), QStringList { name }); // no temporary file stays
    }
    // A link in the target's place is refused and stays a link.
    const QString folder = target("keeplink");
    const QString outside = target("keepoutside");
    // The link dangles, since victim.txt was never made. Its appearance in the outside folder
    // would show that the entry was written through the link.
    ASSERT_TRUE(QFile::link(outside + "/victim.txt", folder + "/plain.txt"));
    UnzipArchive unzip;
    ASSERT_TRUE(unzip.openZipFile(archive({ { "plain.txt", "x" } })));
    EXPECT_FALSE(unzip.unzipFileTo(folder, QString(), true));
    EXPECT_TRUE(QFileInfo(folder + "/plain.txt").isSymLink());
    EXPECT_TRUE(filesBelow(outside).isEmpty());
}

TEST_F(UnzipArchiveTest, TwoEntriesForOnePathAreRefusedBeforeAnythingIsWritten)
{
    // The pairs differ in spelling but meet at one path: the same name twice, a backslash for a
    // slash, a doubled slash, and a folder "x/" against a file "x". Comparing raw names would
    // catch just the first pair.
    for (const QList<ZipEntry> &entries :
         { QList<ZipEntry> { { "a.txt", "one" }, { "a.txt", "two" } },
           QList<ZipEntry> { { "d/a.txt", "one" }, { "d\\a.txt", "two" } },
           QList<ZipEntry> { { "d//a.txt", "one" }, { "d/a.txt", "two" } },
           QList<ZipEntry> { { "x/", {} }, { "x", "file" } } }) {
        SCOPED_TRACE(entries[1].name.toStdString());
        const QString folder = target(QStringLiteral("twice%1").arg(count));
        UnzipArchive unzip;
        ASSERT_TRUE(unzip.openZipFile(archive(entries)));
        EXPECT_FALSE(unzip.unzipFileTo(folder, QString(), true));
        // The message names the second entry of the pair in the archive's own spelling, so
        // "d\a.txt" keeps its backslash.
        EXPECT_EQ(unzip.lastError(), localizedFormat("UnzipDuplicateEntry", { entries[1].name }));
        // The first entry of the pair must be absent as well, so the duplicate has to be found
        // before unpacking starts.
        EXPECT_TRUE(filesBelow(folder).isEmpty());
    }
}

TEST_F(UnzipArchiveTest, TheLimitsOnBytesAndEntriesAreNamedInTheFailure)
{
    const QString zip = archive({ { "a.txt", QByteArray(3000, 'a') },
                                  { "b.txt", QByteArray(3000, 'b') },
                                  { "c.txt", "c" } });
    struct Case
    {
        UnzipArchive::Limits limits;
        QString reason;
    };
    // The archive holds 3000 + 3000 + 1 = 6001 bytes in 3 entries. The first case breaks the byte
    // limit alone, the second the entry limit alone. The third sets both limits to exactly these
    // values and must pass, so a limit is the largest amount still allowed.
    for (const Case &c : { Case { { 5000, 10 }, localizedFormat("UnzipTooLarge", { 5000 }) },
                           Case { { 100000, 2 }, localizedFormat("UnzipTooManyEntries", { 2 }) },
                           Case { { 6001, 3 }, QString() } }) {
        SCOPED_TRACE(c.reason.toStdString());
        // maxEntries is 10, 2 and 3 in the three cases, which gives each its own folder.
        const QString folder = target(QStringLiteral("limits%1").arg(c.limits.maxEntries));
        UnzipArchive unzip;
        unzip.setLimits(c.limits);
        ASSERT_TRUE(unzip.openZipFile(zip));
        // The stated size is reported in full even when it exceeds the limit, so a caller can show
        // it before unpacking.
        EXPECT_EQ(unzip.statedTotalSize(), 6001);
        EXPECT_EQ(unzip.unzipFileTo(folder, QString(), true), c.reason.isEmpty());
        EXPECT_EQ(unzip.lastError(), c.reason);
        // Zero files remain even under the 5000-byte limit, where a.txt with its 3000 bytes would
        // have fitted. The totals are therefore judged before the first write.
        EXPECT_EQ(filesBelow(folder).size(), c.reason.isEmpty() ? 3 : 0);
    }
}

TEST_F(UnzipArchiveTest, AZip64EntryPastACapIsNamedAsTooLarge)
{
    constexpr qint64 GiB = qint64(1) << 30;
    struct Case
    {
        qint64 claimed;
        UnzipArchive::Limits limits;
        // Zero sets no cap of its own: those cases still name Readable as the entry's limit. The
        // case with 1 GiB shows that a smaller cap replaces it in the message.
        qint64 maxEntrySize;
        bool oneEntry; // unpacked by name, without the whole archive's scan
        QString reason;
    };
    const UnzipArchive::Limits standard;
    constexpr qint64 Readable = 0xFFFFFFFE; // the most the zip reader unpacks of one entry
    // Entry caps and total caps give different messages. 5 GiB is above Readable, about 4 GiB, so
    // the entry is named. 3 GiB fits under Readable but not under a total of 2 GiB, so the total
    // is named, also when the entry is unpacked by name.
    const Case cases[] = {
        { 20 * GiB, standard, 0, false,
          localizedFormat("UnzipEntryTooLarge", { "big.bin", Readable }) },
        { 5 * GiB, standard, 0, true, localizedFormat("UnzipEntryTooLarge", { "big.bin", Readable }) },
        { 5 * GiB, standard, GiB, false, localizedFormat("UnzipEntryTooLarge", { "big.bin", GiB }) },
        { 3 * GiB, { 2 * GiB, 10 }, 0, false, localizedFormat("UnzipTooLarge", { 2 * GiB }) },
        { 3 * GiB, { 2 * GiB, 10 }, 0, true, localizedFormat("UnzipTooLarge", { 2 * GiB }) },
        // Within every cap, an entry that holds far less than it claims is damaged.
        { GiB, standard, 0, false, localizedFormat("UnzipDamagedEntry", { "big.bin" }) },
    };
    int n = 0;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.reason.toStdString());
        const QString zip = work.filePath(QStringLiteral("zip64-%1.zip").arg(++n));
        // The archive holds just the three bytes "abc" and merely claims the large size, so these
        // cases need no gigabytes on disk.
        ASSERT_TRUE(test::writeZip64Claim(zip, "big.bin", "abc", quint64(c.claimed)));
        const QString folder = target(QStringLiteral("zip64-%1").arg(n));
        UnzipArchive unzip;
        unzip.setLimits(c.limits);
        unzip.setMaxEntrySize(c.maxEntrySize);
        ASSERT_TRUE(unzip.openZipFile(zip));
        const auto entries = unzip.entries();
        ASSERT_TRUE(entries.has_value());
        ASSERT_EQ(entries->size(), 1);
        EXPECT_EQ(entries->first().size, c.claimed); // the 64-bit size, not 0xFFFFFFFF
        EXPECT_EQ(unzip.statedTotalSize(), c.claimed);
        EXPECT_FALSE(unzip.unzipFileTo(folder, c.oneEntry ? QStringLiteral("big.bin") : QString(),
                                       true));
        EXPECT_EQ(unzip.lastError(), c.reason);
        EXPECT_THAT(filesBelow(folder), testing::IsEmpty());
    }
}

TEST_F(UnzipArchiveTest, UnreadableArchivesAndNamesInUtf8)
{
    UnzipArchive unzip;
    // A failed open leaves the object usable: unpacking then fails, closing still answers true,
    // and the same object goes on to open a good archive below.
    EXPECT_FALSE(unzip.openZipFile(work.filePath("none.zip")));
    EXPECT_FALSE(unzip.unzipFileTo(target("none"), QString(), true));
    EXPECT_TRUE(unzip.unzipCloseFile());
    ASSERT_TRUE(unzip.openZipFile(archive({ { "法令/民法.txt", "m" } })));
    const QString folder = target("utf8");
    EXPECT_TRUE(unzip.unzipFileTo(folder, QString(), true));
    // Both the folder and the file carry non-ASCII names, so each part of the path has to be
    // decoded correctly.
    EXPECT_EQ(contents(folder + "/法令/民法.txt"), "m");
}

} // namespace
} // namespace jurnith
