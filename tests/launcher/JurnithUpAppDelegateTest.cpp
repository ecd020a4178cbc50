// The update launcher: it opens the one package beside it, or tells the user why it cannot.
#include "JurnithUpAppDelegate.h"

#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>

#include <gmock/gmock.h>

using namespace jurnith;

namespace {

// Runs the update launcher on temporary folders with a replaced opener and alert, and checks what
// it opens, what it tells the user and that it asks to quit once. launchWith drives one run to its
// termination request and gathers the outcome in a LauncherRun. launch wraps it with an opener
// that answers at once, while the exit status test passes openers that start real programs.
struct Alert
{
    QString message, text, button;
};

// Only launch fills opened; a run taken straight from launchWith leaves it empty.
struct LauncherRun
{
    QStringList opened;
    QList<Alert> alerts;
    int terminations = 0;
    bool answer = false;
};

// The file stays empty, so a test sets up only names. A failed ASSERT leaves just this helper, and
// the calling test goes on.
void touch(const QString &path)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
}

LauncherRun launchWith(const QString &folder, const JurnithUpAppDelegate::Opener &opener,
                       LauncherRun run = {})
{
    JurnithUpAppDelegate delegate(
        folder, opener, [&](const QString &message, const QString &text, const QString &button) {
            run.alerts.append({ message, text, button });
        });
    // The spy must exist before the launch, because an opener that answers at once can bring the
    // termination request during the call itself.
    QSignalSpy terminate(&delegate, &JurnithUpAppDelegate::terminateRequested);
    delegate.applicationDidFinishLaunching();
    // wait sees only signals that arrive after it starts, so the count is checked first; without
    // that, a request already made would cost ten seconds and fail.
    EXPECT_TRUE(terminate.count() > 0 || terminate.wait(10000));
    run.answer = delegate.opened();
    run.terminations = int(terminate.count());
    return run;
}

LauncherRun launch(const QString &folder, bool openerSucceeds)
{
    // The list is shared because the lambda is copied into a std::function; both copies append to
    // the list read below.
    auto opened = std::make_shared<QStringList>();
    LauncherRun run = launchWith(folder, [opened, openerSucceeds](const QString &path,
                                                                  std::function<void(bool)> done) {
        opened->append(path);
        done(openerSucceeds);
    });
    run.opened = *opened;
    return run;
}

} // namespace

TEST(UpdateLauncherTest, OpensItsOnePackageWithoutAWordAndQuits)
{
    QTemporaryDir folder;
    touch(folder.filePath("jurnith-browser_1.7.0_amd64.deb"));
    touch(folder.filePath("JurnithUpInstaller"));
    const LauncherRun run = launch(folder.path(), true);
    EXPECT_THAT(run.opened,
                testing::ElementsAre(folder.filePath("jurnith-browser_1.7.0_amd64.deb")));
    EXPECT_TRUE(run.alerts.isEmpty());
    EXPECT_TRUE(run.answer);
    EXPECT_EQ(run.terminations, 1);
}

// No package, two packages and a package of another kind all end in the same alert. The opener
// would succeed here, so a false answer cannot come from it.
TEST(UpdateLauncherTest, WithoutOneSinglePackageItAlertsOnceAndQuits)
{
    for (const QStringList &files :
         { QStringList {}, QStringList { "a.deb", "b.deb" }, QStringList { "package.rpm" } }) {
        QTemporaryDir folder;
        for (const QString &file : files)
            touch(folder.filePath(file));
        const LauncherRun run = launch(folder.path(), true);
        SCOPED_TRACE(files.join(u',').toStdString());
        EXPECT_TRUE(run.opened.isEmpty());
        ASSERT_EQ(run.alerts.size(), 1);
        EXPECT_EQ(run.alerts[0].message, QStringLiteral("アップデート"));
        EXPECT_EQ(run.alerts[0].text, launcherText("Alert Contents"));
        EXPECT_EQ(run.alerts[0].button, QStringLiteral("閉じる"));
        EXPECT_FALSE(run.answer);
        EXPECT_EQ(run.terminations, 1);
    }
}

TEST(UpdateLauncherTest, APackageTheDesktopCannotOpenIsReported)
{
    QTemporaryDir folder;
    touch(folder.filePath("jurnith-browser_1.7.0_amd64.deb"));
    const LauncherRun run = launch(folder.path(), false);
    EXPECT_EQ(run.opened.size(), 1);
    ASSERT_EQ(run.alerts.size(), 1);
    EXPECT_EQ(run.alerts[0].text, launcherText("Alert OpenFailed"));
    // Guards against both failures showing the same words, which the check above alone would not
    // notice.
    EXPECT_NE(run.alerts[0].text, launcherText("Alert Contents"));
    EXPECT_FALSE(run.answer);
    EXPECT_EQ(run.terminations, 1);
}

TEST(UpdateLauncherTest, EveryTextHasATranslation)
{
    // A text equal to its own key counts as untranslated.
    for (const char *key : { "Alert Header", "Alert Contents", "Alert OpenFailed", "Alert Close" })
        EXPECT_NE(launcherText(key), QString::fromLatin1(key)) << key;
}

TEST(UpdateLauncherTest, TheOpenersExitStatusDecides)
{
    // A stand-in for the desktop's opener: it records its argument and exits with a status.
    QTemporaryDir folder;
    touch(folder.filePath("jurnith-browser_1.7.0_amd64.deb"));
    for (const int status : { 0, 3 }) {
        SCOPED_TRACE(status);
        const QString opener = folder.filePath(QStringLiteral("opener%1").arg(status));
        QFile script(opener);
        ASSERT_TRUE(script.open(QIODevice::WriteOnly));
        // The script writes its first argument to a file named after itself, so opener0 leaves
        // opener0.arg and opener3 leaves opener3.arg.
        script.write(QStringLiteral("#!/bin/sh\necho \"$1\" > \"$0.arg\"\nexit %1\n")
                         .arg(status)
                         .toUtf8());
        // Closing writes out the buffered text, and Linux refuses to execute a file that is still
        // open for writing.
        script.close();
        script.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        QObject context;
        const LauncherRun run = launchWith(
            folder.path(), [&](const QString &path, std::function<void(bool)> done) {
                openWithProgram(opener, path, &context, std::move(done));
            });
        EXPECT_EQ(run.answer, status == 0);
        EXPECT_EQ(run.alerts.size(), status == 0 ? 0 : 1);
        // value(0) gives an empty Alert when the list is empty, where an index would be out of
        // range; the size check above does not stop the test.
        if (status != 0)
            EXPECT_EQ(run.alerts.value(0).text, launcherText("Alert OpenFailed"));
        EXPECT_EQ(run.terminations, 1);
        QFile argument(opener + ".arg");
        ASSERT_TRUE(argument.open(QIODevice::ReadOnly));
        // echo ends the path with a newline, which trimmed removes.
        EXPECT_EQ(argument.readAll().trimmed(),
                  folder.filePath("jurnith-browser_1.7.0_amd64.deb").toUtf8());
    }
    QObject context;
    const LauncherRun missing = launchWith(
        folder.path(), [&](const QString &path, std::function<void(bool)> done) {
            // With no program to start there is no exit status, yet done must still be called with
            // false, or the run would wait in vain for its termination request.
            openWithProgram(folder.filePath("no-such-opener"), path, &context, std::move(done));
        });
    EXPECT_FALSE(missing.answer);
    EXPECT_EQ(missing.alerts.size(), 1);
}
