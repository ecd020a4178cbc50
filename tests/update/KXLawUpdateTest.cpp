// The application-update window: a signed update is unpacked and its launcher started, anything
// else is refused before it is unpacked or run.
#include "update/KXLawUpdate.h"
#include "LoopbackServer.h"
#include "services/CacheFolderCleaner.h"
#include "SigningKey.h"
#include "ZipFixture.h"
#include "platform/Localized.h"
#include "platform/NotificationBus.h"
#include "platform/UserDefaults.h"

#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QWidget>

#include <gmock/gmock.h>

namespace jurnith {
namespace {

// A small Debian package that states a version, as the release's package does.
QByteArray debianPackage(const QString &version)
{
    // The package is built in a folder that goes when the function returns, so the bytes are read
    // back before that. dpkg-deb takes the package's control data from DEBIAN/control below the
    // folder it is given.
    QTemporaryDir folder;
    QDir().mkpath(folder.filePath("root/DEBIAN"));
    QFile control(folder.filePath("root/DEBIAN/control"));
    EXPECT_TRUE(control.open(QIODevice::WriteOnly));
    control.write("Package: jurnith-browser\nVersion: " + version.toLatin1()
                  + "\nArchitecture: all\nMaintainer: Test <test@example.invalid>\n"
                    "Description: test package\n");
    // Closing flushes the buffered text to disk. Without it dpkg-deb, a separate process, could
    // read an empty or partial control file.
    control.close();
    QProcess build;
    build.start("dpkg-deb", { "--build", "--root-owner-group", folder.filePath("root"),
                              folder.filePath("package.deb") });
    // When dpkg-deb is missing, fails or takes longer than 30 seconds, this records a failure but
    // does not stop. The open below then fails too and the caller gets an empty array.
    EXPECT_TRUE(build.waitForFinished(30000) && build.exitCode() == 0)
        << build.readAllStandardError().toStdString();
    QFile package(folder.filePath("package.deb"));
    return package.open(QIODevice::ReadOnly) ? package.readAll() : QByteArray();
}

// Each test gets a fresh folder, loopback server and signing key. SetUp publishes the key in the
// settings and serves a signed-for version 9.0.0 archive. The hooks stand between the window and
// the system: starting the launcher and ending the browser are recorded, so no test runs an
// unpacked file.
class KXLawUpdateTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        UserDefaults defaults;
        // The window's signatures are checked against this key, so what release signs is accepted
        // and what another key signs is not.
        defaults.setString(QStringLiteral("UpdatePublicKey"),
                           QString::fromLatin1(release.publicKey().toBase64()));
        defaults.synchronize();
        archivePath = makeArchive("update.zip", "9.0.0");
        // The lambda reads launcherPid when it is called, so a test may set the pid after SetUp,
        // as long as it does so before tab3OKAction.
        hooks.startLauncher = [this](const QString &launcher,
                                     const QString &) -> std::optional<qint64> {
            started.append(launcher);
            return launcherPid;
        };
        hooks.terminate = [this] { ++terminations; };
        // Downloads go into the test's own folder, where updateFolders() finds them and from where
        // they vanish with the fixture.
        hooks.downloadParent = work.path();
    }
    void TearDown() override
    {
        UserDefaults defaults;
        defaults.remove(QStringLiteral("UpdatePublicKey"));
        defaults.synchronize();
    }

    // An update archive whose package states version, served at /name.
    QString makeArchive(const QString &name, const QString &version,
                        const QByteArray &launcher = "#!/bin/sh\n")
    {
        // One name serves twice: "older.zip" becomes the file older.zip in work, which a test
        // signs, and the server path /older.zip, which the list entry has to name.
        const QString path = work.filePath(name);
        EXPECT_TRUE(test::writeZip(
            path, { { "JurnithUpdate/JurnithUpInstaller", launcher },
                    { "JurnithUpdate/jurnith-browser_amd64.deb", debianPackage(version) } }));
        QFile archive(path);
        EXPECT_TRUE(archive.open(QIODevice::ReadOnly));
        server.answer("/" + name, archive.readAll());
        return path;
    }

    // The defaults describe the archive made in SetUp. A test that lists another archive has to
    // pass the signature of that file as well, because the signature covers the archive's bytes
    // and not the list entry.
    QVariantMap list(const QByteArray &signature,
                     const QString &installer = "JurnithUpdate/JurnithUpInstaller",
                     const QString &version = "9.0.0", const QString &archive = "/update.zip")
    {
        return { { "Browser",
                   QVariantMap { { "Version", version },
                                 { "Description", "版 9.0.0" },
                                 { "Download", server.base() + archive },
                                 { "Installer", installer },
                                 { "Signature", QString::fromLatin1(signature) } } },
                 { "LawDB", QVariantMap { { "Description", "law" } } } };
    }

    // Downloads through the window and waits for the end of the download.
    void download(KXLawUpdate &update)
    {
        // The spy exists before the action starts the download, so a signal sent early is still
        // recorded. The ASSERT below leaves this helper alone; the calling test goes on after a
        // timeout.
        QSignalSpy ended(&update, &KXLawUpdate::downloadEnded);
        update.tab1OKAction();
        EXPECT_EQ(update.currentTab(), 1);
        ASSERT_TRUE(ended.wait(5000));
    }

    // The pattern with its hyphen and the Dirs filter keep the served archives, such as
    // update.zip, out of the answer. An empty list means that no download folder is left.
    QStringList updateFolders() const
    {
        return QDir(work.path()).entryList({ "update-*" }, QDir::Dirs);
    }

    QTemporaryDir work;
    test::LoopbackServer server;
    test::SigningKey release;
    QString archivePath;
    KXLawUpdate::Hooks hooks;
    QStringList started;
    // The test program's own pid is the default because that process surely runs for as long as
    // the test does.
    qint64 launcherPid = QCoreApplication::applicationPid();
    int terminations = 0;
};

TEST_F(KXLawUpdateTest, ASignedUpdateStartsItsLauncherAndEndsTheBrowser)
{
    KXLawUpdate update(list(release.signFile(archivePath)), true, "1.7.0", hooks);
    EXPECT_EQ(update.currentTab(), 0);
    EXPECT_EQ(update.currentText(), QStringLiteral("版 9.0.0"));
    download(update);
    EXPECT_EQ(update.currentTab(), 2);
    EXPECT_EQ(update.currentText(), localized("downloadDidFinish"));
    EXPECT_TRUE(update.tab3OKVisible());
    const QStringList folders = updateFolders();
    ASSERT_EQ(folders.size(), 1);
    // In QFile::Permissions the digit 0x0070 holds the group's rights and 0x0007 those of others,
    // so the mask 0x0077 must leave nothing over.
    EXPECT_EQ(QFileInfo(work.filePath(folders[0])).permissions() & 0x0077,
              QFile::Permissions {}); // no group or other
    update.tab3OKAction();
    ASSERT_EQ(started.size(), 1);
    // The slash after the folder name keeps a longer name with the same beginning from matching.
    // What lies between this folder and JurnithUpdate is left open.
    EXPECT_TRUE(started[0].startsWith(work.filePath(folders[0]) + "/"));
    EXPECT_TRUE(started[0].endsWith("/JurnithUpdate/JurnithUpInstaller"));
    EXPECT_TRUE(QFileInfo(started[0]).isExecutable());
    EXPECT_EQ(terminations, 1);
}

TEST_F(KXLawUpdateTest, TheStartedUpdateSurvivesTheCacheEmptyingUntilItsLauncherEnds)
{
    // The launcher: a process that runs until the test ends it.
    QProcess launcher;
    launcher.start(QStringLiteral("sleep"), { QStringLiteral("60") });
    ASSERT_TRUE(launcher.waitForStarted(5000));
    // The pid is set before tab3OKAction, since the hook hands it to the window at that moment.
    // The cleaner's decision below depends on whether this process still runs.
    launcherPid = launcher.processId();
    KXLawUpdate update(list(release.signFile(archivePath)), true, "1.7.0", hooks);
    download(update);
    update.tab3OKAction();
    ASSERT_EQ(started.size(), 1);
    const QStringList folders = updateFolders();
    ASSERT_EQ(folders.size(), 1);

    // A second start while the launcher runs: its package stays.
    EXPECT_EQ(CacheFolderCleaner::empty(work.path(), work.path()),
              CacheFolderCleaner::Result::Emptied);
    EXPECT_EQ(updateFolders(), folders);
    EXPECT_TRUE(QFileInfo(started[0]).isFile());
    // The launcher needs the package beside it, so keeping the launcher file alone would not be
    // enough.
    EXPECT_EQ(QDir(QFileInfo(started[0]).path()).entryList({ "*.deb" }).size(), 1);

    // Once it has ended, the next start removes the folder.
    launcher.kill();
    // Waiting also collects the ended child. A killed process that nobody has waited for still
    // holds its pid and could pass for a running one.
    ASSERT_TRUE(launcher.waitForFinished(5000));
    EXPECT_EQ(CacheFolderCleaner::empty(work.path(), work.path()),
              CacheFolderCleaner::Result::Emptied);
    EXPECT_TRUE(updateFolders().isEmpty());
}

TEST_F(KXLawUpdateTest, AnUpdateNotSignedByTheReleaseKeyIsNeitherUnpackedNorRun)
{
    test::SigningKey stranger;
    // The three cases are a well-formed signature by another key, no signature at all, and a
    // single byte that cannot be a signature.
    for (const QByteArray &signature :
         { stranger.signFile(archivePath), QByteArray(), QByteArray("x") }) {
        KXLawUpdate update(list(signature), true, "1.7.0", hooks);
        download(update);
        EXPECT_EQ(update.currentTab(), 2);
        EXPECT_TRUE(update.currentText().contains(localized("UpdateSignatureBad")));
        EXPECT_FALSE(update.tab3OKVisible());
        // The action is called although its button is hidden, which shows that the refusal does
        // not rest on the button alone.
        update.tab3OKAction();
        EXPECT_TRUE(updateFolders().isEmpty());
    }
    EXPECT_TRUE(started.isEmpty());
    EXPECT_EQ(terminations, 0);
}

TEST_F(KXLawUpdateTest, ALauncherPathThatLeavesTheUpdateIsRefused)
{
    // The signature is right in all three cases, so the path alone decides: one climbs out of the
    // update, one is absolute and one stays inside but names no file in the archive.
    for (const QString &installer :
         { QStringLiteral("../JurnithUpInstaller"), QStringLiteral("/bin/sh"),
           QStringLiteral("JurnithUpdate/missing") }) {
        KXLawUpdate update(list(release.signFile(archivePath), installer), true, "1.7.0", hooks);
        download(update);
        EXPECT_FALSE(update.tab3OKVisible()) << installer.toStdString();
        update.tab3OKAction();
    }
    EXPECT_TRUE(started.isEmpty());
}

TEST_F(KXLawUpdateTest, TheVersionInsideTheSignedArchiveMustBeTheListedOneAndNewer)
{
    // A genuinely signed older release, listed under a newer version; and one no newer than
    // the running version.
    const QString older = makeArchive("older.zip", "1.6.0");
    const QString same = makeArchive("same.zip", "1.7.0");
    // Each case passes one check less than the good update. The first is listed as 9.0.0 but holds
    // 1.6.0. The second agrees with its listing, 1.7.0, and so reaches the comparison with the
    // running version, which is also 1.7.0.
    const struct
    {
        QString archive, path, listed, reason;
    } cases[] = {
        { "/older.zip", older, "9.0.0", localizedFormat("UpdateVersionMismatch", { "1.6.0", "9.0.0" }) },
        { "/same.zip", same, "1.7.0", localizedFormat("UpdateNotNewer", { "1.7.0", "1.7.0" }) },
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.archive.toStdString());
        KXLawUpdate update(list(release.signFile(c.path), "JurnithUpdate/JurnithUpInstaller",
                                c.listed, c.archive),
                           true, "1.7.0", hooks);
        download(update);
        EXPECT_EQ(update.currentText(), localizedFormat("downloadDidFail", { c.reason }));
        EXPECT_FALSE(update.tab3OKVisible());
        update.tab3OKAction();
    }
    EXPECT_TRUE(started.isEmpty());
}

TEST_F(KXLawUpdateTest, AFileReplacedAfterTheCheckIsNeverUnpacked)
{
    // Once the signature was checked, the download's path gets other bytes: a launcher that was
    // never signed.
    const QString evil = makeArchive("evil.zip", "9.0.0", "#!/bin/sh\necho unsigned\n");
    hooks.verified = [&] {
        // The folder's name is not known beforehand, so it is looked up by its pattern when the
        // hook runs.
        for (const QString &name : QDir(work.path()).entryList({ "update-*" }, QDir::Dirs)) {
            const QString download = work.filePath(name + "/update.zip");
            // QFile::copy does not overwrite an existing file, so without the removal the checked
            // download would stay in place and the test would prove nothing.
            QFile::remove(download);
            QFile::copy(evil, download);
        }
    };
    KXLawUpdate update(list(release.signFile(archivePath)), true, "1.7.0", hooks);
    download(update);
    ASSERT_TRUE(update.tab3OKVisible()) << update.currentText().toStdString();
    update.tab3OKAction();
    ASSERT_EQ(started.size(), 1);
    QFile launcher(started[0]);
    ASSERT_TRUE(launcher.open(QIODevice::ReadOnly));
    // Both archives carry version 9.0.0 and differ in the launcher's text, so these bytes tell
    // which of the two was unpacked.
    EXPECT_EQ(launcher.readAll(), "#!/bin/sh\n");
}

TEST_F(KXLawUpdateTest, CancelStopsTheDownloadAndClosingPostsTheNotification)
{
    KXLawUpdate update(list(release.signFile(archivePath)), true, "1.7.0", hooks);
    QSignalSpy ended(&update, &KXLawUpdate::downloadEnded);
    update.tab1OKAction();
    // The cancel follows at once, before the event loop turns again, so the download cannot have
    // ended in between.
    update.tab2NGAction();
    EXPECT_EQ(update.currentTab(), 0);
    // The wait has to run out: a cancelled download must not report an end, even late.
    EXPECT_FALSE(ended.wait(300));
    EXPECT_TRUE(updateFolders().isEmpty());

    QSignalSpy closed(&NotificationBus::instance(), &NotificationBus::lawUpdateWindowClose);
    update.tab1NGAction();
    update.updateWindow()->close();
    // The count covers both ways out, one notification from the first tab's cancel action and one
    // from closing the window.
    EXPECT_EQ(closed.count(), 2);

    // With false as the second argument the window opens on the law-data tab. The empty signature
    // plays no part there, as nothing is downloaded.
    KXLawUpdate lawData(list({}), false, "1.7.0", hooks);
    EXPECT_EQ(lawData.currentTab(), 3);
    EXPECT_EQ(lawData.currentText(), QStringLiteral("law"));
}

} // namespace
} // namespace jurnith
