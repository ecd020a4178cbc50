// The law-data update: the merged list, an installation from two password-protected archives,
// failures that leave the law data as it was, and a swap cut short, recovered at the next start.
#include "LoopbackServer.h"
#include "ZipFixture.h"
#include "platform/Localized.h"
#include "platform/UserDefaults.h"
#include "update/KXLawHoreUpdateController.h"
#include "update/KXLawUpdateCheck.h"
#include "update/LawDataHost.h"
#include "update/LawDataInstaller.h"
#include "update/PropertyList.h"

#include <QDir>
#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>

#include <gmock/gmock.h>

namespace jurnith {
namespace {

// Runs the law-data update controller against a loopback web server and a temporary library
// folder, then checks the files, list entries and host calls that result. The fixture puts old
// data in the library, serves good and bad archives, and builds the hooks that tie a controller to
// that folder and to the recording host. Tests publish a list, fetch it, and then install rows by
// index, so the merged order of the list decides which archives are requested. The last test needs
// no controller: it lays out folders by hand and calls the installer's recovery directly.
QByteArray contents(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
}

// Creates the parent folders first, because opening a file for writing does not create them. The
// ASSERT leaves only this helper on failure, so the calling test carries on with a failure
// recorded.
void writeFile(const QString &path, const QByteArray &data)
{
    QDir().mkpath(QFileInfo(path).path());
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly) && file.write(data) == data.size());
}

// Keeps close and reopen in one list, so a test can check their order as well as their number.
struct RecordingHost : LawDataHost
{
    void closeLawData() override { calls.append("close"); }
    void reopenLawData() override { calls.append("reopen"); }
    QStringList calls;
};

// The default paths name the two good archives. A test that needs a failure replaces just one of
// them, so the other archive cannot be the cause.
QVariantMap entry(const QString &title, const QString &base, const QString &hore = "/hore.zip",
                  const QString &kanpo = "/kanpo.zip")
{
    return { { "hore title", title },
             { "hore URL", base + hore },
             { "kanpo URL", base + kanpo },
             { "detail URL", "https://example.invalid/" + title } };
}

class LawDataUpdateTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        UserDefaults defaults;
        // The server listens on a port picked at run time, so its address has to be stored anew
        // for each test.
        defaults.setString(QStringLiteral("BaseURL"), server.base());
        defaults.synchronize();
        // The law data in use: an old library.
        writeFile(library.filePath("HoreDB/hore_base.db"), "old law");
        writeFile(library.filePath("KanpouDB/hore_kanpou.db"), "old gazette");
        // The two archives are laid out differently: this one carries its HoreDB folder inside,
        // while the gazette archive has its database at the top level. Both must still end up in
        // their own folder of the library.
        serveArchive("/hore.zip",
                     { { "HoreDB/hore_base.db", "new law" }, { "HoreDB/image/a.png", "png" } },
                     "bixo");
        serveArchive("/kanpo.zip", { { "hore_kanpou.db", "new gazette" } }, "bixo");
        // Locked with a different password from the other archives, so it downloads normally and
        // fails only when it is unpacked.
        serveArchive("/wrong.zip", { { "hore_base.db", "other law" } }, "other");
        serveArchive("/nodata.zip", { { "readme.txt", "no data" } }, "bixo");
        // Begins with the signature of a zip entry but has no archive structure behind it, so a
        // check of the first bytes alone would accept it.
        server.answer("/corrupt.zip", QByteArrayLiteral("PK\x03\x04 this is no archive"));
        // The default targets are placed inside the temporary library. The host and the URL opener
        // are then replaced, so closing the data is only recorded and a detail page is collected
        // in a list instead of being opened.
        hooks = KXLawHoreUpdateController::defaultTargets(library.path());
        hooks.host = &host;
        hooks.openUrl = [this](const QUrl &url) { opened.append(url); };
    }
    // Removes the stored address, which would otherwise outlive the server and point later users
    // of the defaults at a closed port.
    void TearDown() override
    {
        UserDefaults defaults;
        defaults.remove(QStringLiteral("BaseURL"));
        defaults.synchronize();
    }

    // Builds the archive on disk and serves its bytes; "/hore.zip" becomes the file "hore.zip". It
    // goes into the work folder, not the library, because tests compare the complete listing of
    // the library.
    void serveArchive(const QString &path, const QList<test::ZipEntry> &entries,
                      const QByteArray &password)
    {
        const QString file = work.filePath(path.mid(1));
        ASSERT_TRUE(test::writeZip(file, entries, password));
        server.answer(path, contents(file));
    }
    void serveList(const QVariantList &entries)
    {
        server.answer(PathLawUpdater, PropertyList::serialize(entries).value());
    }
    // The spy is attached before the request starts, so a signal sent at once is counted too;
    // waiting is needed only when none has arrived yet.
    void fetchList(KXLawHoreUpdateController &controller)
    {
        QSignalSpy loaded(&controller, &KXLawHoreUpdateController::listLoaded);
        controller.orderFront();
        ASSERT_TRUE(loaded.count() > 0 || loaded.wait(5000));
    }
    // Returns the success flag carried by the end signal. If no signal comes within ten seconds
    // the result is also false, but the expectation has failed by then, so a timeout cannot pass
    // for an expected failure.
    bool install(KXLawHoreUpdateController &controller, int row)
    {
        QSignalSpy ended(&controller, &KXLawHoreUpdateController::installationEnded);
        controller.installRow(row);
        EXPECT_TRUE(ended.count() > 0 || ended.wait(10000))
            << controller.downloadMessage().toStdString();
        return !ended.isEmpty() && ended.first().first().toBool();
    }
    // Folds title and state into one string, "B*" for an installed B, so that one comparison
    // covers order and marks.
    QStringList titles(const KXLawHoreUpdateController &controller) const
    {
        QStringList list;
        for (const QVariant &e : controller.updateArray())
            list.append(e.toMap().value("hore title").toString()
                        + (e.toMap().value("Status").toBool() ? "*" : ""));
        return list;
    }

    QTemporaryDir work;
    QTemporaryDir library;
    test::LoopbackServer server;
    RecordingHost host;
    KXLawHoreUpdateController::Hooks hooks;
    QList<QUrl> opened;
};

TEST_F(LawDataUpdateTest, NewServerEntriesComeFirstAndKnownOnesKeepTheirState)
{
    // B is known locally and also on the server, while Z is known only locally and must survive
    // the merge.
    PropertyList::write(library.filePath("lawUpdater.plist"),
                        QVariantList { QVariantMap { { "hore title", "B" }, { "Status", true } },
                                       QVariantMap { { "hore title", "Z" } } });
    serveList(
        { entry("N1", server.base()), entry("B", server.base()), entry("N2", server.base()) });
    KXLawHoreUpdateController controller(hooks);
    // Checked before the fetch: the local list is already shown without any answer from the
    // server.
    EXPECT_EQ(titles(controller), QStringList({ "B*", "Z" }));
    fetchList(controller);
    // The server sends N1, B, N2. The unknown N1 and N2 move to the front in server order, then
    // the local B* and Z follow in theirs, and B is not listed twice.
    EXPECT_EQ(titles(controller), QStringList({ "N1", "N2", "B*", "Z" }));
    // Rows count in the merged list: row 0 is N1, row 1 is N2 and row 2 is B.
    EXPECT_EQ(controller.buttonTitle(0), localized("Not Install"));
    EXPECT_EQ(controller.buttonTitle(2), localized("Already Install"));
    controller.showInformation(1);
    EXPECT_THAT(opened, testing::ElementsAre(QUrl("https://example.invalid/N2")));
}

TEST_F(LawDataUpdateTest, InstallingSwapsInBothArchivesAndMarksOnlyThatEntry)
{
    serveList({ entry("A", server.base()), entry("B", server.base()), entry("C", server.base()) });
    {
        // Scoped so that this controller is gone before a second one reads the list from disk.
        KXLawHoreUpdateController controller(hooks);
        fetchList(controller);
        ASSERT_TRUE(install(controller, 1)) << controller.downloadMessage().toStdString();
        EXPECT_EQ(contents(library.filePath("HoreDB/hore_base.db")), "new law");
        EXPECT_EQ(contents(library.filePath("HoreDB/image/a.png")), "png");
        EXPECT_EQ(contents(library.filePath("KanpouDB/hore_kanpou.db")), "new gazette");
        // One close and one reopen cover both archives, so the host never reopens between the two
        // swaps.
        EXPECT_EQ(host.calls, QStringList({ "close", "reopen" }));
        EXPECT_EQ(titles(controller), QStringList({ "A", "B*", "C" }));
        EXPECT_EQ(controller.downloadMessage(), localized("Update completed"));
        EXPECT_EQ(controller.nowRowIndex(), -1);
        EXPECT_TRUE(controller.allowSelection());
        // Nothing of the staging or the download is left beside the data.
        EXPECT_THAT(QDir(library.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot),
                    testing::UnorderedElementsAre("HoreDB", "KanpouDB", "lawServer.plist",
                                                  "lawUpdater.plist"));
        controller.installRow(1); // an installed entry does nothing
        EXPECT_EQ(host.calls.size(), 2);
        // Installing C takes the mark away from B: at most one entry is shown as installed.
        ASSERT_TRUE(install(controller, 2));
        EXPECT_EQ(titles(controller), QStringList({ "A", "B", "C*" }));
    }
    KXLawHoreUpdateController again(hooks); // the local list was kept
    EXPECT_EQ(titles(again), QStringList({ "A", "B", "C*" }));
}

// Each row breaks at a different point: a wrong password, a bad second archive, an archive without
// the database, and a path the server answers with 404. The second row matters most, since its
// first archive is good and must still not replace the old data.
TEST_F(LawDataUpdateTest, AFailedInstallationLeavesTheLawDataAndTheEntryAsTheyWere)
{
    serveList({ entry("wrong password", server.base(), "/wrong.zip"),
                entry("corrupt", server.base(), "/hore.zip", "/corrupt.zip"),
                entry("no data", server.base(), "/nodata.zip"),
                entry("missing", server.base(), "/none.zip") });
    KXLawHoreUpdateController controller(hooks);
    fetchList(controller);
    for (int row = 0; row < 4; ++row) {
        SCOPED_TRACE(row);
        EXPECT_FALSE(install(controller, row));
        // Formatting with an empty argument yields the fixed part of the message; trimming it lets
        // the comparison ignore the detail that follows.
        EXPECT_TRUE(controller.downloadMessage().startsWith(
            localizedFormat("LawUpdateFailed", { "" }).trimmed()))
            << controller.downloadMessage().toStdString();
        EXPECT_EQ(contents(library.filePath("HoreDB/hore_base.db")), "old law");
        EXPECT_EQ(contents(library.filePath("KanpouDB/hore_kanpou.db")), "old gazette");
        EXPECT_TRUE(controller.allowSelection());
        controller.cancelDownload();
    }
    EXPECT_EQ(titles(controller),
              QStringList({ "wrong password", "corrupt", "no data", "missing" }));
    // The host was not even asked to close, so a failing archive has to be found before the data
    // in use is touched.
    EXPECT_TRUE(host.calls.isEmpty());
    EXPECT_THAT(QDir(library.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot),
                testing::UnorderedElementsAre("HoreDB", "KanpouDB", "lawServer.plist"));
}

// A damaged list is moved to a name ending in .unreadable with its bytes intact, and a readable
// list takes its place, so the fetch still works.
TEST_F(LawDataUpdateTest, AnUnreadableLocalListIsKeptAside)
{
    writeFile(library.filePath("lawUpdater.plist"), "<plist><broken");
    serveList({ entry("A", server.base()) });
    {
        KXLawHoreUpdateController controller(hooks);
        fetchList(controller);
    }
    EXPECT_EQ(contents(library.filePath("lawUpdater.plist.unreadable")), "<plist><broken");
    EXPECT_TRUE(PropertyList::read(library.filePath("lawUpdater.plist")));
}

// A swap moves the target to .old, moves .new to the target and then removes .old. Recovery must
// bring any stop between these steps back to one complete folder.
TEST(LawDataInstallerTest, ASwapCutShortIsFinishedOrUndoneAtTheNextStart)
{
    struct Case
    {
        const char *name;
        QStringList folders; // which of target, .new, .old, .unpacking exist
        QByteArray expected; // what the target then holds
    };
    // An existing target wins over everything beside it. Without one, a complete .new is preferred
    // to .old, and .old is put back only when there is no .new.
    for (const Case &c : { Case { "old moved aside, new complete", { ".new", ".old" }, "new" },
                           Case { "old moved aside, no new", { ".old" }, "old" },
                           Case { "swap done, old not yet removed", { "", ".old" }, "current" },
                           Case { "staged, never swapped", { "", ".new" }, "current" },
                           Case { "unpacking cut short", { "", ".unpacking" }, "current" } }) {
        SCOPED_TRACE(c.name);
        QTemporaryDir library;
        const QString target = library.filePath("HoreDB");
        // An empty suffix stands for the target itself. Each folder gets different contents, so
        // the surviving file shows which one was kept.
        for (const QString &suffix : c.folders) {
            const QByteArray data = suffix.isEmpty() ? "current"
                : suffix == ".new"                   ? "new"
                : suffix == ".old"                   ? "old"
                                                     : "part";
            writeFile(target + suffix + "/hore_base.db", data);
        }
        LawDataInstaller::recover(target);
        EXPECT_EQ(contents(target + "/hore_base.db"), c.expected);
        // The exact listing also proves that no .new, .old or .unpacking folder stays behind.
        EXPECT_EQ(QDir(library.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot),
                  QStringList { "HoreDB" });
    }
}

} // namespace
} // namespace jurnith
