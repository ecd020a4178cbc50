// The law-data update: the merged list, an installation from two password-protected archives and
// failures that leave the law data as it was (the swap and its recovery: tests/app).
#include "LoopbackServer.h"
#include "ZipFixture.h"
#include "platform/Localized.h"
#include "platform/UserDefaults.h"
#include "update/KXLawHoreUpdateController.h"
#include "update/KXLawUpdateCheck.h"
#include "update/LawDataHost.h"
#include "db/LawSchema.h"
#include "support/qt/FolderFiles.h"
#include "update/PropertyList.h"

#include <QDir>
#include <QElapsedTimer>
#include <QMap>
#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>

#include <functional>

#include <gmock/gmock.h>

namespace jurnith {
namespace {

using test::contents;
using test::entriesOf;
using test::snapshot;
using test::writeFile;

// The bytes of a new database file of a kind, as an archive carries it.
QByteArray databaseOf(LawSchema::Kind kind, const QByteArray &note = {})
{
    QTemporaryDir folder;
    const QString path = folder.filePath("x.db");
    // A failure here does not stop the function; contents() would then hand on its placeholder
    // text in place of a database.
    EXPECT_TRUE(LawSchema::createDatabase(path.toStdString(), kind));
    QByteArray bytes = contents(path);
    // A note after the file's pages tells two databases apart without changing them.
    return bytes + note;
}

// Stands in for the application that holds the law data open. It notes the order of the calls, and
// onReopen lets a test look at the folders or queue work at the moment the new data is in place.
struct RecordingHost : LawDataHost
{
    void closeLawData() override { calls.append("close"); }
    void reopenLawData() override
    {
        calls.append("reopen");
        // The callback is optional; it runs inside the controller's own call, so whatever it does
        // happens before the installation goes on.
        if (onReopen)
            onReopen();
    }
    QStringList calls;
    std::function<void()> onReopen;
};

// The two archive paths default to the good archives, so a test names just the one it wants to
// spoil. The detail address ends in the title, which lets a test tell whose page was opened.
QVariantMap entry(const QString &title, const QString &base, const QString &hore = "/hore.zip",
                  const QString &kanpo = "/kanpo.zip")
{
    return { { "hore title", title },
             { "hore URL", base + hore },
             { "kanpo URL", base + kanpo },
             { "detail URL", "https://example.invalid/" + title } };
}

// The fixture keeps served archives in work and the installed law data in library, so a listing of
// library shows just what an installation left there. Each test serves a list, makes a controller
// from hooks and drives it through fetchList() and install(), which wait for its signals.
class LawDataUpdateTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        UserDefaults defaults;
        defaults.setString(QStringLiteral("BaseURL"), server.base());
        defaults.synchronize();
        // The law data in use: an old library.
        writeFile(library.filePath("HoreDB/hore_base.db"), "old law");
        writeFile(library.filePath("KanpouDB/hore_kanpou.db"), "old gazette");
        // This archive holds its database below a HoreDB folder, while the gazette's and the
        // spoiled ones have theirs at the top. Both layouts must be found.
        serveArchive("/hore.zip",
                     { { "HoreDB/hore_base.db", newLaw }, { "HoreDB/image/a.png", "png" } },
                     "bixo");
        serveArchive("/kanpo.zip", { { "hore_kanpou.db", newGazette } }, "bixo");
        serveArchive("/wrong.zip", { { "hore_base.db", newLaw } }, "other");
        serveArchive("/nodata.zip", { { "readme.txt", "no data" } }, "bixo");
        // The bytes start with the signature of a ZIP entry, so a glance at the first four bytes
        // is not enough to notice the damage.
        server.answer("/corrupt.zip", QByteArrayLiteral("PK\x03\x04 this is no archive"));
        // The default targets lie below the library folder. Hooks are handed over when a
        // controller is made, so a test changes them before that.
        hooks = KXLawHoreUpdateController::defaultTargets(library.path());
        hooks.host = &host;
        hooks.openUrl = [this](const QUrl &url) { opened.append(url); };
    }
    void TearDown() override
    {
        UserDefaults defaults;
        // The limits are removed here too, although one test sets them, so that they do not reach
        // the next test even when that one stops at a failed ASSERT.
        for (const char *key : { "BaseURL", "UpdateArchiveMaxBytes", "UpdateMinimumRate",
                                 "UpdateMinimumRateSeconds", "UpdateListDeadline" })
            defaults.remove(QString::fromLatin1(key));
        defaults.synchronize();
    }

    void serveArchive(const QString &path, const QList<test::ZipEntry> &entries,
                      const QByteArray &password)
    {
        // The leading slash of the server path is dropped to get the file name: "/hore.zip" is
        // written as hore.zip in work.
        const QString file = work.filePath(path.mid(1));
        ASSERT_TRUE(test::writeZip(file, entries, password));
        server.answer(path, contents(file));
    }
    void serveList(const QVariantList &entries)
    {
        // The entries are served as a property list, at the path where the controller asks for its
        // list.
        server.answer(PathLawUpdater, PropertyList::serialize(entries).value());
    }
    void fetchList(KXLawHoreUpdateController &controller)
    {
        QSignalSpy loaded(&controller, &KXLawHoreUpdateController::listLoaded);
        controller.orderFront();
        // The signal may come while orderFront() still runs, and wait() reacts just to signals
        // that arrive after it is called. The count is therefore looked at first, else the wait
        // would run out.
        ASSERT_TRUE(loaded.count() > 0 || loaded.wait(5000));
    }
    bool install(KXLawHoreUpdateController &controller, int row)
    {
        QSignalSpy ended(&controller, &KXLawHoreUpdateController::installationEnded);
        controller.installRow(row);
        // The count is looked at first for the same reason as in fetchList(). A row that starts
        // nothing sends no signal, so this helper would fail after 30 seconds; such rows are
        // tested through installRow() directly.
        EXPECT_TRUE(ended.count() > 0 || ended.wait(30000))
            << controller.downloadMessage().toStdString();
        // The signal's first argument tells whether the installation succeeded. No signal counts
        // as a failure.
        return !ended.isEmpty() && ended.first().first().toBool();
    }
    // An installed entry gets a star, so one comparison checks the order and the state together:
    // "B*" is B with Status true. An entry without Status reads as not installed.
    QStringList titles(const KXLawHoreUpdateController &controller) const
    {
        QStringList list;
        for (const QVariant &e : controller.updateArray())
            list.append(e.toMap().value("hore title").toString()
                        + (e.toMap().value("Status").toBool() ? "*" : ""));
        return list;
    }

    // The databases are made with the fixture object, before SetUp packs them. The same bytes
    // later serve as the expected contents of the installed files.
    const QByteArray newLaw = databaseOf(LawSchema::Kind::HoreBase);
    const QByteArray newGazette = databaseOf(LawSchema::Kind::Kanpou);
    QTemporaryDir work;
    QTemporaryDir library;
    test::LoopbackServer server;
    RecordingHost host;
    KXLawHoreUpdateController::Hooks hooks;
    QList<QUrl> opened;
};

TEST_F(LawDataUpdateTest, NewServerEntriesComeFirstAndKnownOnesKeepTheirState)
{
    // The local list is written before the controller exists, because the controller shows it
    // before any fetch.
    PropertyList::write(library.filePath("lawUpdater.plist"),
                        QVariantList { QVariantMap { { "hore title", "B" }, { "Status", true } },
                                       QVariantMap { { "hore title", "Z" } } });
    serveList(
        { entry("N1", server.base()), entry("B", server.base()), entry("N2", server.base()) });
    KXLawHoreUpdateController controller(hooks);
    EXPECT_EQ(titles(controller), QStringList({ "B*", "Z" }));
    fetchList(controller);
    // The server sends N1, B, N2. N1 and N2 are new and go first in the server's order; B keeps
    // its mark although the server's entry has no Status, and Z stays although the server no
    // longer names it.
    EXPECT_EQ(titles(controller), QStringList({ "N1", "N2", "B*", "Z" }));
    EXPECT_EQ(controller.buttonTitle(0), localized("Not Install"));
    EXPECT_EQ(controller.buttonTitle(2), localized("Already Install"));
    // Row 1 is counted in the merged list, where it is N2; in the server's list it would have been
    // B.
    controller.showInformation(1);
    EXPECT_THAT(opened, testing::ElementsAre(QUrl("https://example.invalid/N2")));
}

TEST_F(LawDataUpdateTest, InstallingSwapsInBothArchivesAndMarksOnlyThatEntry)
{
    serveList({ entry("A", server.base()), entry("B", server.base()), entry("C", server.base()) });
    {
        // The scope ends this controller before the second one is made, so that one can know the
        // marks just from the file.
        KXLawHoreUpdateController controller(hooks);
        fetchList(controller);
        ASSERT_TRUE(install(controller, 1)) << controller.downloadMessage().toStdString();
        EXPECT_EQ(contents(library.filePath("HoreDB/hore_base.db")), newLaw);
        EXPECT_EQ(contents(library.filePath("HoreDB/image/a.png")), "png");
        EXPECT_EQ(contents(library.filePath("KanpouDB/hore_kanpou.db")), newGazette);
        // The data must be closed before its folders are moved and reopened after that, once each
        // for both archives together.
        EXPECT_EQ(host.calls, QStringList({ "close", "reopen" }));
        EXPECT_EQ(titles(controller), QStringList({ "A", "B*", "C" }));
        EXPECT_EQ(controller.downloadMessage(), localized("Update completed"));
        EXPECT_EQ(controller.nowRowIndex(), -1);
        EXPECT_TRUE(controller.allowSelection());
        // Nothing of the staging or the download is left beside the data.
        EXPECT_THAT(entriesOf(library.path()),
                    testing::UnorderedElementsAre("HoreDB", "KanpouDB", "lawServer.plist",
                                                  "lawUpdater.plist"));
        controller.installRow(1); // an installed entry does nothing
        // The count is still two, so the click on the installed row neither closed nor reopened
        // anything.
        EXPECT_EQ(host.calls.size(), 2);
        ASSERT_TRUE(install(controller, 2));
        // One entry at a time carries the mark: installing C takes it from B.
        EXPECT_EQ(titles(controller), QStringList({ "A", "B", "C*" }));
    }
    KXLawHoreUpdateController again(hooks); // the local list was kept
    EXPECT_EQ(titles(again), QStringList({ "A", "B", "C*" }));
}

TEST_F(LawDataUpdateTest, TheInstallationEndsOnlyOnceTheOldLibraryIsGone)
{
    serveList({ entry("A", server.base()), entry("B", server.base()) });
    KXLawHoreUpdateController controller(hooks);
    fetchList(controller);
    // Queued right after the swap, so it runs while the old library is being removed on its own
    // thread: the sheet does not say it is done yet, and a click on another entry starts nothing.
    QStringList during;
    host.onReopen = [&] {
        // The queued call does not run inside reopenLawData() but at the next turn of the event
        // loop, when the controller has returned from the swap and would accept a click if it held
        // itself finished.
        QMetaObject::invokeMethod(
            &controller,
            [&] {
                during << controller.downloadMessage();
                controller.installRow(1);
                // The row is noted after the click on row 1. It has to be 0 still, the row whose
                // installation is running.
                during << QString::number(controller.nowRowIndex())
                       << (controller.allowSelection() ? "selectable" : "busy");
            },
            Qt::QueuedConnection);
    };
    QStringList atTheEnd;
    // The folder is listed in the signal's own slot. A listing after install() returns could miss
    // leftovers that were removed a moment after the signal.
    QObject::connect(&controller, &KXLawHoreUpdateController::installationEnded, &controller,
            [&] { atTheEnd = entriesOf(library.path()); });
    ASSERT_TRUE(install(controller, 0)) << controller.downloadMessage().toStdString();
    // The list has three parts from a single run of the queued call, so the comparison would also
    // fail if that call had never run.
    EXPECT_EQ(during, QStringList({ localized("Now Installing"), "0", "busy" }));
    EXPECT_EQ(controller.downloadMessage(), localized("Update completed"));
    EXPECT_THAT(atTheEnd, testing::UnorderedElementsAre("HoreDB", "KanpouDB", "lawServer.plist",
                                                        "lawUpdater.plist"));
    // The click during the removal left no trace: one close and one reopen belong to row 0.
    EXPECT_EQ(host.calls, QStringList({ "close", "reopen" }));
    // Without this the second installation would queue another click and add to the list that was
    // already checked.
    host.onReopen = nullptr;
    controller.cancelDownload();
    ASSERT_TRUE(install(controller, 1));
    EXPECT_EQ(titles(controller), QStringList({ "A", "B*" }));
}

TEST_F(LawDataUpdateTest, AnInstallationKeepsItsWorkBesideATargetOutsideTheLibrary)
{
    // The setting puts the law data elsewhere: the work folder sits beside it, so that its
    // folders move by renames on its own file system, and goes with the installation.
    const QString elsewhere = work.filePath("ext/Laws");
    writeFile(elsewhere + "/hore_base.db", "old law");
    // The name is one that a swap might pick for the replaced folder. It belongs to the user here
    // and has to come through untouched.
    writeFile(work.filePath("ext/Laws.old/2023/notes.txt"), "the user's");
    hooks.lawTarget = elsewhere;
    serveList({ entry("A", server.base()) });
    KXLawHoreUpdateController controller(hooks);
    fetchList(controller);
    QStringList besideDuring;
    // The listing is taken while the work folder still exists, right after the new data took its
    // place.
    host.onReopen = [&] { besideDuring = entriesOf(work.filePath("ext")); };
    ASSERT_TRUE(install(controller, 0)) << controller.downloadMessage().toStdString();
    EXPECT_EQ(contents(elsewhere + "/hore_base.db"), newLaw);
    // The three entries are Laws, Laws.old and the work folder. The ASSERT also guards first(),
    // which must not be called on an empty list.
    ASSERT_EQ(besideDuring.size(), 3);
    // The entries are sorted by name and a dot sorts before a letter, so the hidden work folder
    // comes first.
    EXPECT_TRUE(besideDuring.first().startsWith(".jurnith-update-"));
    EXPECT_EQ(entriesOf(work.filePath("ext")), QStringList({ "Laws", "Laws.old" }));
    EXPECT_EQ(contents(work.filePath("ext/Laws.old/2023/notes.txt")), "the user's");
}

TEST_F(LawDataUpdateTest, AFailedInstallationLeavesTheLawDataAndTheEntryAsTheyWere)
{
    serveArchive("/notsqlite.zip", { { "hore_base.db", "this is no database" } }, "bixo");
    // SQLite opens a file of 0 bytes as an empty database, so opening it without an error proves
    // nothing about its contents.
    serveArchive("/empty.zip", { { "hore_base.db", "" } }, "bixo");
    // This is a sound SQLite file with the gazette's tables under the law database's name; the
    // next archive is the reverse. Just a look at the tables can refuse them.
    serveArchive("/otherschema.zip", { { "hore_base.db", newGazette } }, "bixo");
    serveArchive("/gazettetables.zip", { { "hore_kanpou.db", newLaw } }, "bixo");
    // The picture is 1 MiB of one letter, 1048576 bytes, and deflates to very little. The download
    // is small and the cap of 524288 bytes is passed only while unpacking.
    serveArchive("/inflating.zip",
                 { { "hore_base.db", newLaw }, { "image/big.png", QByteArray(1 << 20, 'z') } },
                 "bixo");
    struct Case
    {
        const char *name;
        QString hore, kanpo;
        QString reason; // a part of the message
    };
    // The reason is searched for inside the message. The last case has an empty one, which every
    // message contains, so there just the general failure text is checked.
    const QList<Case> cases {
        { "wrong password", "/wrong.zip", "/kanpo.zip", localized("UnzipWrongPassword") },
        { "not SQLite", "/notsqlite.zip", "/kanpo.zip", "hore_base.db" },
        { "0 bytes", "/empty.zip", "/kanpo.zip", "hore_base.db" },
        { "other schema", "/otherschema.zip", "/kanpo.zip", "hore_base.db" },
        { "missing gazette tables", "/hore.zip", "/gazettetables.zip", "hore_kanpou.db" },
        { "inflating past its cap", "/inflating.zip", "/kanpo.zip",
          localizedFormat("UnzipTooLarge", { 512 * 1024 }) },
        { "corrupt gazette", "/hore.zip", "/corrupt.zip", localized("UnzipDamaged") },
        { "no data", "/nodata.zip", "/kanpo.zip", localized("LawUpdateNoData") },
        { "missing", "/none.zip", "/kanpo.zip", "" },
    };
    QVariantList list;
    // There is no local list, so the merged list keeps the server's order and row n belongs to
    // cases[n].
    for (const Case &c : cases)
        list.append(entry(QString::fromLatin1(c.name), server.base(), c.hore, c.kanpo));
    serveList(list);
    hooks.unpackLimits.maxTotalBytes = 512 * 1024;
    KXLawHoreUpdateController controller(hooks);
    fetchList(controller);
    const auto law = snapshot(library.filePath("HoreDB"));
    const auto gazette = snapshot(library.filePath("KanpouDB"));
    for (int row = 0; row < int(cases.size()); ++row) {
        SCOPED_TRACE(cases[row].name);
        EXPECT_FALSE(install(controller, row));
        // Formatting with an empty reason and trimming leaves the fixed words that come before the
        // reason.
        EXPECT_TRUE(controller.downloadMessage().startsWith(
            localizedFormat("LawUpdateFailed", { "" }).trimmed()))
            << controller.downloadMessage().toStdString();
        EXPECT_TRUE(controller.downloadMessage().contains(cases[row].reason))
            << controller.downloadMessage().toStdString();
        EXPECT_EQ(snapshot(library.filePath("HoreDB")), law);
        EXPECT_EQ(snapshot(library.filePath("KanpouDB")), gazette);
        EXPECT_EQ(controller.buttonTitle(row), localized("Not Install"));
        EXPECT_TRUE(controller.allowSelection());
        controller.cancelDownload();
    }
    QStringList titles;
    for (const Case &c : cases)
        titles.append(QString::fromLatin1(c.name));
    // The local variable hides the method of the same name, hence this. No title carries a star,
    // so no failed entry was marked.
    EXPECT_EQ(this->titles(controller), titles);
    // The host was never called: each of these faults is found before the law data would have to
    // be closed.
    EXPECT_TRUE(host.calls.isEmpty());
    // The server's list is kept by the fetch, but no lawUpdater.plist appears, unlike after a
    // successful installation.
    EXPECT_THAT(entriesOf(library.path()),
                testing::UnorderedElementsAre("HoreDB", "KanpouDB", "lawServer.plist"));
}

TEST_F(LawDataUpdateTest, AFirstInstallationWithABadGazetteInstallsNothing)
{
    // With both folders gone there is no old data to fall back on, so a half-finished installation
    // would show as a new folder.
    QDir(library.filePath("HoreDB")).removeRecursively();
    QDir(library.filePath("KanpouDB")).removeRecursively();
    serveArchive("/badgazette.zip", { { "hore_kanpou.db", "no database" } }, "bixo");
    serveList({ entry("first", server.base(), "/hore.zip", "/badgazette.zip") });
    KXLawHoreUpdateController controller(hooks);
    fetchList(controller);
    EXPECT_FALSE(install(controller, 0));
    // The law archive is good, yet its folder is not there either: the two archives are installed
    // together or not at all.
    EXPECT_THAT(entriesOf(library.path()), testing::ElementsAre("lawServer.plist"));
}

TEST_F(LawDataUpdateTest, DownloadsAreBoundedBySizeRateAndAddress)
{
    UserDefaults defaults;
    // The body is 300 KiB against the limit of 200 KiB set below.
    const QByteArray big(300 * 1024, 'b');
    server.answer("/big.zip", big);
    // Without a stated length the size cannot be refused from the header; the limit has to be
    // applied to the bytes as they arrive.
    test::LoopbackServer::Answer unsized { big };
    unsized.withLength = false;
    server.answer("/unsized.zip", unsized);
    // Ten bytes each 50 milliseconds make 200 bytes a second, below the minimum of 1000 set below.
    // The whole body would take 500 seconds.
    test::LoopbackServer::Answer trickle { QByteArray(100000, 't') };
    trickle.trickleBytes = 10;
    trickle.trickleMilliseconds = 50;
    server.answer("/trickle.zip", trickle);
    // The target lies in a range reserved for documentation, another host than the one the list
    // came from. The next redirect stays on the same server and is allowed.
    server.redirect("/away.zip", "http://192.0.2.1/hore.zip");
    server.redirect("/here.zip", (server.base() + "/hore.zip").toLatin1());
    serveList({ entry("sized", server.base(), "/big.zip"),
                entry("unsized", server.base(), "/unsized.zip"),
                entry("trickle", server.base(), "/trickle.zip"),
                entry("away", server.base(), "/away.zip"),
                entry("here", server.base(), "/here.zip") });
    defaults.setInteger(QStringLiteral("UpdateArchiveMaxBytes"), 200 * 1024);
    defaults.setInteger(QStringLiteral("UpdateMinimumRate"), 1000);
    defaults.setInteger(QStringLiteral("UpdateMinimumRateSeconds"), 1);
    defaults.synchronize();
    KXLawHoreUpdateController controller(hooks);
    fetchList(controller);
    const auto law = snapshot(library.filePath("HoreDB"));
    const struct
    {
        int row;
        QString reason;
    } refused[] = { { 0, localizedFormat("UpdateTooLarge", { 200 * 1024 }) },
                    { 1, localizedFormat("UpdateTooLarge", { 200 * 1024 }) },
                    { 2, localizedFormat("UpdateTooSlow", { 1000 }) },
                    { 3, localized("UpdateAddressRefused") } };
    for (const auto &c : refused) {
        SCOPED_TRACE(c.row);
        QElapsedTimer clock;
        clock.start();
        EXPECT_FALSE(install(controller, c.row));
        // Eight seconds are far less than the slow body needs, so passing shows that the download
        // was broken off and not waited for.
        EXPECT_LT(clock.elapsed(), 8000);
        EXPECT_TRUE(controller.downloadMessage().contains(c.reason))
            << controller.downloadMessage().toStdString();
        EXPECT_EQ(snapshot(library.filePath("HoreDB")), law);
        controller.cancelDownload();
    }
    EXPECT_FALSE(server.requests().contains("/hore.zip")); // the redirect away was not followed
    // This row comes after the check of the requests, because its permitted redirect does ask for
    // /hore.zip.
    EXPECT_TRUE(install(controller, 4)) << controller.downloadMessage().toStdString();
    EXPECT_EQ(contents(library.filePath("HoreDB/hore_base.db")), newLaw);
}

TEST_F(LawDataUpdateTest, AFailedListFetchKeepsTheLocalListAndNoServerIsNamed)
{
    PropertyList::write(library.filePath("lawUpdater.plist"),
                        QVariantList { QVariantMap { { "hore title", "local" } } });
    // A server list from an earlier fetch: it is not merged again when the fetch fails.
    PropertyList::write(library.filePath("lawServer.plist"),
                        QVariantList { QVariantMap { { "hore title", "stale" } } });
    {
        KXLawHoreUpdateController controller(hooks);
        fetchList(controller); // the server has no list: 404
        EXPECT_EQ(titles(controller), QStringList({ "local" }));
        // A server that answers with an error gives no notice; that is kept for the case below,
        // where no server is set.
        EXPECT_TRUE(controller.noticeText().isEmpty());
    }
    UserDefaults defaults;
    defaults.remove(QStringLiteral("BaseURL"));
    defaults.synchronize();
    KXLawHoreUpdateController controller(hooks);
    // The signal comes even when there is no address to ask, so the helper does not time out here.
    fetchList(controller);
    EXPECT_EQ(controller.noticeText(), localized("UpdateNoServer"));
    // The text has to name the setting itself, so that the reader knows what to fill in.
    EXPECT_TRUE(controller.noticeText().contains("BaseURL"));
    EXPECT_EQ(titles(controller), QStringList({ "local" }));
}

TEST_F(LawDataUpdateTest, AnUnreadableLocalListIsKeptAside)
{
    // The file is broken before the controller is made, since the local list is read at that
    // point.
    writeFile(library.filePath("lawUpdater.plist"), "<plist><broken");
    serveList({ entry("A", server.base()) });
    {
        KXLawHoreUpdateController controller(hooks);
        fetchList(controller);
    }
    // The unreadable file is kept byte for byte under another name, so its contents are not lost
    // when a new list is written.
    EXPECT_EQ(contents(library.filePath("lawUpdater.plist.unreadable")), "<plist><broken");
    // A readable list stands under the usual name again, so the next start does not meet the
    // broken one.
    EXPECT_TRUE(PropertyList::read(library.filePath("lawUpdater.plist")));
}

} // namespace
} // namespace jurnith
