// The application-update window: a signed update is unpacked and its launcher started, anything
// else is refused before it is unpacked or run.
#include "update/KXLawUpdate.h"
#include "LoopbackServer.h"
#include "SigningKey.h"
#include "ZipFixture.h"
#include "platform/Localized.h"
#include "platform/NotificationBus.h"
#include "platform/UserDefaults.h"

#include <QDir>
#include <QFileInfo>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QWidget>

#include <gmock/gmock.h>

namespace jurnith {
namespace {

// Runs the update window against a local server and checks what it does with the archive it
// downloads. The fixture writes a small update archive, serves its bytes, and stores the public
// half of its signing key in the settings where the window looks for it. Hooks replace starting
// the launcher and ending the program, so the tests only count or record these. A test builds an
// update list with a chosen signature and launcher path, starts the download, waits for its end
// and then reads the tab, the text and the folders left behind.
class KXLawUpdateTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        UserDefaults defaults;
        defaults.setString(QStringLiteral("UpdatePublicKey"),
                           QString::fromLatin1(release.publicKey().toBase64()));
        defaults.synchronize();
        archivePath = work.filePath("update.zip");
        ASSERT_TRUE(test::writeZip(archivePath,
                                   { { "JurnithUpdate/JurnithUpInstaller", "#!/bin/sh\n" },
                                     { "JurnithUpdate/jurnith-browser_9.0.0_amd64.deb", "deb" } }));
        QFile archive(archivePath);
        ASSERT_TRUE(archive.open(QIODevice::ReadOnly));
        // The served bytes are those of the file that the tests sign, so a signature over
        // archivePath matches the download.
        server.answer("/update.zip", archive.readAll());
        hooks.startLauncher = [this](const QString &launcher, const QString &) {
            started.append(launcher);
            return true;
        };
        hooks.terminate = [this] { ++terminations; };
        // The window then unpacks below work, where updateFolders() looks for the results.
        hooks.downloadParent = work.path();
    }
    void TearDown() override
    {
        UserDefaults defaults;
        // The settings are shared with the tests that follow, which must not find this key.
        defaults.remove(QStringLiteral("UpdatePublicKey"));
        defaults.synchronize();
    }

    // Shapes the list as the window reads it: "Browser" describes the program update, "LawDB" the
    // law data. The defaults give a launcher path that exists in the archive.
    QVariantMap list(const QByteArray &signature,
                     const QString &installer = "JurnithUpdate/JurnithUpInstaller")
    {
        return { { "Browser",
                   QVariantMap { { "Version", "9.0.0" },
                                 { "Description", "版 9.0.0" },
                                 { "Download", server.base() + "/update.zip" },
                                 { "Installer", installer },
                                 { "Signature", QString::fromLatin1(signature) } } },
                 { "LawDB", QVariantMap { { "Description", "law" } } } };
    }

    // Downloads through the window and waits for the end of the download.
    void download(KXLawUpdate &update)
    {
        // The spy is connected before the action, so a quick end of the download is not missed.
        QSignalSpy ended(&update, &KXLawUpdate::downloadEnded);
        update.tab1OKAction();
        EXPECT_EQ(update.currentTab(), 1);
        ASSERT_TRUE(ended.wait(5000));
    }

    QStringList updateFolders() const
    {
        // The served archive, update.zip, also lies in work; the dash in the pattern and the Dirs
        // filter keep it out.
        return QDir(work.path()).entryList({ "update-*" }, QDir::Dirs);
    }

    QTemporaryDir work;
    test::LoopbackServer server;
    test::SigningKey release;
    QString archivePath;
    KXLawUpdate::Hooks hooks;
    QStringList started;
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
    // An ASSERT, because folders[0] is used right below.
    ASSERT_EQ(folders.size(), 1);
    EXPECT_EQ(QFileInfo(work.filePath(folders[0])).permissions() & 0x0077,
              QFile::Permissions {}); // no group or other
    update.tab3OKAction();
    ASSERT_EQ(started.size(), 1);
    // The launcher must come from the folder just unpacked, and the hook only records its path, so
    // the file can still be examined.
    EXPECT_TRUE(started[0].startsWith(work.filePath(folders[0]) + "/"));
    EXPECT_TRUE(started[0].endsWith("/JurnithUpdate/JurnithUpInstaller"));
    EXPECT_TRUE(QFileInfo(started[0]).isExecutable());
    EXPECT_EQ(terminations, 1);
}

TEST_F(KXLawUpdateTest, AnUpdateNotSignedByTheReleaseKeyIsNeitherUnpackedNorRun)
{
    test::SigningKey stranger;
    // Three ways to fail: a well-formed signature by another key, none at all, and bytes that are
    // no signature.
    for (const QByteArray &signature :
         { stranger.signFile(archivePath), QByteArray(), QByteArray("x") }) {
        KXLawUpdate update(list(signature), true, "1.7.0", hooks);
        download(update);
        EXPECT_EQ(update.currentTab(), 2);
        EXPECT_TRUE(update.currentText().contains(localized("UpdateSignatureBad")));
        EXPECT_FALSE(update.tab3OKVisible());
        // The action is called although its button is hidden, to show that the refusal does not
        // rest on the button alone.
        update.tab3OKAction();
        EXPECT_TRUE(updateFolders().isEmpty());
    }
    EXPECT_TRUE(started.isEmpty());
    EXPECT_EQ(terminations, 0);
}

TEST_F(KXLawUpdateTest, ALauncherPathThatLeavesTheUpdateIsRefused)
{
    // The archive is properly signed here, so only the path can be the reason to refuse: one
    // climbs out of the folder, one is absolute, one names no file in the archive.
    for (const QString &installer :
         { QStringLiteral("../JurnithUpInstaller"), QStringLiteral("/bin/sh"),
           QStringLiteral("JurnithUpdate/missing") }) {
        KXLawUpdate update(list(release.signFile(archivePath), installer), true, "1.7.0", hooks);
        download(update);
        update.tab3OKAction();
        EXPECT_FALSE(update.tab3OKVisible()) << installer.toStdString();
    }
    EXPECT_TRUE(started.isEmpty());
}

TEST_F(KXLawUpdateTest, CancelStopsTheDownloadAndClosingPostsTheNotification)
{
    KXLawUpdate update(list(release.signFile(archivePath)), true, "1.7.0", hooks);
    QSignalSpy ended(&update, &KXLawUpdate::downloadEnded);
    update.tab1OKAction();
    update.tab2NGAction();
    EXPECT_EQ(update.currentTab(), 0);
    // Waits a little for a signal that must not come, as a download still running would end within
    // that time.
    EXPECT_FALSE(ended.wait(300));
    EXPECT_TRUE(updateFolders().isEmpty());

    QSignalSpy closed(&NotificationBus::instance(), &NotificationBus::lawUpdateWindowClose);
    update.tab1NGAction();
    update.updateWindow()->close();
    // The cancel button and closing the window must both be heard, hence two.
    EXPECT_EQ(closed.count(), 2);

    // With false the window shows the law-data entry on its own tab, and the empty signature plays
    // no part in that.
    KXLawUpdate lawData(list({}), false, "1.7.0", hooks);
    EXPECT_EQ(lawData.currentTab(), 3);
    EXPECT_EQ(lawData.currentText(), QStringLiteral("law"));
}

} // namespace
} // namespace jurnith
