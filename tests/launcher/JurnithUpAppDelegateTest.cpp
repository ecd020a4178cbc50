// The update launcher: it opens the one package beside it, or tells the user why it cannot.
#include "JurnithUpAppDelegate.h"

#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>

#include <gmock/gmock.h>

using namespace jurnith;

namespace {

struct Alert
{
    QString message, text, button;
};

// Everything a run did that a test can observe: paths given to the opener, alerts raised,
// emissions of terminateRequested and the value applicationDidFinishLaunching returned.
struct LauncherRun
{
    QStringList opened;
    QList<Alert> alerts;
    int terminations = 0;
    bool answer = false;
};

// Makes an empty file. ASSERT_TRUE returns only from this helper, so after a failure the calling
// test runs on with the failure recorded.
void touch(const QString &path)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
}

// Runs the delegate with lambdas for the opener and the alert, so no real package or dialog opens.
// They capture run by reference; it is declared before the delegate and so outlives it.
LauncherRun launch(const QString &folder, bool openerSucceeds)
{
    LauncherRun run;
    JurnithUpAppDelegate delegate(
        folder,
        [&](const QString &path) {
            run.opened.append(path);
            return openerSucceeds;
        },
        [&](const QString &message, const QString &text, const QString &button) {
            run.alerts.append({ message, text, button });
        });
    // The spy has to exist before the call, as it counts only later emissions.
    QSignalSpy terminate(&delegate, &JurnithUpAppDelegate::terminateRequested);
    run.answer = delegate.applicationDidFinishLaunching();
    // Read without an event loop in between: the quit request must come before
    // applicationDidFinishLaunching returns.
    run.terminations = int(terminate.count());
    return run;
}

} // namespace

TEST(UpdateLauncherTest, OpensItsOnePackageWithoutAWordAndQuits)
{
    QTemporaryDir folder;
    touch(folder.filePath("jurnith-browser_1.7.0_amd64.deb"));
    // A neighbour that is no package must not count towards the single one.
    touch(folder.filePath("JurnithUpInstaller"));
    const LauncherRun run = launch(folder.path(), true);
    EXPECT_THAT(run.opened,
                testing::ElementsAre(folder.filePath("jurnith-browser_1.7.0_amd64.deb")));
    EXPECT_TRUE(run.alerts.isEmpty());
    EXPECT_TRUE(run.answer);
    EXPECT_EQ(run.terminations, 1);
}

TEST(UpdateLauncherTest, WithoutOneSinglePackageItAlertsOnceAndQuits)
{
    // No package, two to choose from, and one file with another suffix all end in the same alert.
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
    // A failed opening needs words of its own, distinct from those for a missing package.
    EXPECT_NE(run.alerts[0].text, launcherText("Alert Contents"));
    EXPECT_FALSE(run.answer);
    EXPECT_EQ(run.terminations, 1);
}

TEST(UpdateLauncherTest, EveryTextHasATranslation)
{
    // A text equal to its own key is taken as untranslated.
    for (const char *key : { "Alert Header", "Alert Contents", "Alert OpenFailed", "Alert Close" })
        EXPECT_NE(launcherText(key), QString::fromLatin1(key)) << key;
}
