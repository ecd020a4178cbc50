// The single-instance rule and the notifications between applications, on a private session bus.
#include "EventWaits.h"
#include "SignalRecorder.h"
#include "platform/DistributedNotificationCenter.h"
#include "platform/SingleInstance.h"

#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDeadlineTimer>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QSettings>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <functional>

namespace jurnith {
namespace {

// A connection of its own, as another process would have.
QDBusConnection ownConnection(const QString &name)
{
    // Asking again for a name that is still connected gives back the same connection, so each test
    // uses names of its own and disconnects them at its end.
    return QDBusConnection::connectToBus(QDBusConnection::SessionBus, name);
}

class SessionBusTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // A fatal failure here skips the test body, so a run without a bus gives this message
        // instead of a string of later failures.
        ASSERT_TRUE(QDBusConnection::sessionBus().isConnected()) << "run under dbus-run-session";
    }
};

TEST_F(SessionBusTest, ASecondInstanceHandsOverToTheFirst)
{
    // Each test on the bus has its own prefix where it claims a name, so names do not meet across
    // tests.
    const QString prefix = QStringLiteral("org.example.handover");
    QDBusConnection firstBus = ownConnection(QStringLiteral("first"));
    QDBusConnection secondBus = ownConnection(QStringLiteral("second"));
    // Declared outside the block because the lambda of the first instance counts into it and it is
    // read again after that instance is gone.
    int shown = 0;
    {
        // The block ends the life of both instances, which is what gives the name back for the
        // third claim.
        SingleInstance first(prefix, firstBus);
        QObject::connect(&first, &SingleInstance::showWindowRequested, [&shown] { ++shown; });
        ASSERT_EQ(first.claim(), SingleInstance::Claim::Primary);
        EXPECT_TRUE(firstBus.interface()->isServiceRegistered(
            QStringLiteral("org.example.handover.JurnithBrowser")));

        SingleInstance second(prefix, secondBus);
        EXPECT_EQ(second.claim(), SingleInstance::Claim::HandedOver);
        // The request to show the window arrives through the event loop, so it may come after
        // claim() has returned.
        EXPECT_TRUE(waitFor([&shown] { return shown == 1; }));
    }
    // The name goes with the first instance; the next start is the first again.
    EXPECT_TRUE(waitFor([&] {
        // Asked over the second connection and waited for, since the bus learns of the release
        // only when the message reaches it.
        return !secondBus.interface()->isServiceRegistered(
            QStringLiteral("org.example.handover.JurnithBrowser"));
    }));
    SingleInstance third(prefix, secondBus);
    EXPECT_EQ(third.claim(), SingleInstance::Claim::Primary);
    // Still 1: claiming a free name asks nobody to show a window.
    EXPECT_EQ(shown, 1);
    QDBusConnection::disconnectFromBus(QStringLiteral("first"));
    QDBusConnection::disconnectFromBus(QStringLiteral("second"));
}

TEST_F(SessionBusTest, AnOwnerThatDoesNotAnswerIsNotAHandOver)
{
    QDBusConnection squatter = ownConnection(QStringLiteral("squatter"));
    // Only the name is taken and no object is registered behind it, so a call to this owner finds
    // nothing that could handle it.
    ASSERT_TRUE(squatter.registerService(QStringLiteral("org.example.mute.JurnithBrowser")));
    SingleInstance instance(QStringLiteral("org.example.mute"), QDBusConnection::sessionBus());
    // Owning the name is not enough for HandedOver. That result needs an answer, since a start
    // that ends on it relies on the other instance to show its window.
    EXPECT_EQ(instance.claim(), SingleInstance::Claim::Failed);
    QDBusConnection::disconnectFromBus(QStringLiteral("squatter"));
}

TEST_F(SessionBusTest, RequestsOfOtherApplicationsArrive)
{
    QDBusConnection receiverBus = ownConnection(QStringLiteral("receiver"));
    QDBusConnection senderBus = ownConnection(QStringLiteral("sender"));
    DistributedNotificationCenter receiver(QStringLiteral("jp.co.kestrion"), receiverBus);
    // Must come before the first post: the bus keeps no signals for those who subscribe later.
    ASSERT_TRUE(receiver.observe());
    QStringList texts;
    QStringList links;
    QObject::connect(&receiver, &DistributedNotificationCenter::textFindDistributed,
                     [&texts](const QString &text) { texts.append(text); });
    QObject::connect(&receiver, &DistributedNotificationCenter::linkFindDistributed,
                     [&links](const QString &link) { links.append(link); });

    DistributedNotificationCenter sender(QStringLiteral("jp.co.kestrion"), senderBus);
    // Shares the sender's connection but has another prefix, so only the interface name tells its
    // signal apart.
    DistributedNotificationCenter stranger(QStringLiteral("org.other"), senderBus);
    // post() succeeds although no one here listens to that prefix; success speaks of sending, not
    // of being heard.
    EXPECT_TRUE(stranger.post(QStringLiteral("JurnithBrowser"), QStringLiteral("text"),
                              QStringLiteral("not for us")));
    EXPECT_TRUE(sender.post(QStringLiteral("JurnithBrowser"), QStringLiteral("text"),
                            QStringLiteral("家畜 \"伝染\"")));
    EXPECT_TRUE(sender.post(QStringLiteral("JurnithBrowser"), QStringLiteral("link"),
                            QStringLiteral("道路交通基本法第五条")));
    EXPECT_TRUE(waitFor([&] { return texts.size() == 1 && links.size() == 1; }));
    // The stranger's text was sent first on the same connection and the bus keeps that order, so
    // it would be in the list by now had it been accepted.
    EXPECT_EQ(texts, QStringList { QStringLiteral("家畜 \"伝染\"") });
    // The center passes the text on as it is, although it does not have the form of a link;
    // judging that is left to the receiver of the signal.
    EXPECT_EQ(links, QStringList { QStringLiteral("道路交通基本法第五条") });
    QDBusConnection::disconnectFromBus(QStringLiteral("receiver"));
    QDBusConnection::disconnectFromBus(QStringLiteral("sender"));
}

TEST_F(SessionBusTest, TheDictionaryNotificationIsABroadcastSignal)
{
    QDBusConnection listenerBus = ownConnection(QStringLiteral("listener"));
    SignalRecorder recorder;
    // No sender is named, so a signal from any connection matches. The slot takes the whole
    // QDBusMessage and so can record interface and member as well.
    ASSERT_TRUE(listenerBus.connect(QString(), QStringLiteral("/"),
                                    QStringLiteral("jp.co.kestrion.GlossenBrowser"),
                                    QStringLiteral("text"), &recorder, SLOT(record(QDBusMessage))));
    DistributedNotificationCenter sender(QStringLiteral("jp.co.kestrion"),
                                         QDBusConnection::sessionBus());
    EXPECT_TRUE(sender.post(QStringLiteral("GlossenBrowser"), QStringLiteral("text"),
                            QStringLiteral("語")));
    EXPECT_TRUE(waitFor([&] { return !recorder.heard.isEmpty(); }));
    // The interface is the prefix and the object name joined by a dot, the member is the
    // notification's name, and the text travels as the first argument.
    EXPECT_EQ(recorder.heard,
              QStringList { QStringLiteral("jp.co.kestrion.GlossenBrowser.text=語") });
    QDBusConnection::disconnectFromBus(QStringLiteral("listener"));
}

TEST_F(SessionBusTest, TheApplicationGivesWayToItsRunningInstance)
{
    // A home of its own keeps the started programs away from the user's settings and cache.
    QTemporaryDir home;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("HOME"), home.path());
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    // The quick guide would open a web view at start-up.
    QSettings(home.path() + QStringLiteral("/.config/Kestrion/JurnithBrowser.ini"),
              QSettings::IniFormat)
        .setValue(QStringLiteral("QuickGuideR"), false);
    // The temporary QSettings object writes its file when it is destroyed at the end of its
    // statement, so the setting is on disk before the program starts.
    const QString program = QStringLiteral(JB_BINARY_DIR "/bin/JurnithBrowser");
    QProcess first;
    first.setProcessEnvironment(environment);
    first.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    first.start(program, {});
    ASSERT_TRUE(first.waitForStarted());
    const QString name = QStringLiteral("jp.co.kestrion.JurnithBrowser");
    QDBusConnectionInterface *bus = QDBusConnection::sessionBus().interface();
    // The second program must not start before the name is taken, or it could become the first
    // instance itself.
    ASSERT_TRUE(waitFor([&] { return bus->isServiceRegistered(name).value(); }, 30000));

    QProcess second;
    second.setProcessEnvironment(environment);
    second.start(program, {});
    ASSERT_TRUE(second.waitForFinished(20000));
    EXPECT_EQ(second.exitStatus(), QProcess::NormalExit);
    // A start that handed over ends with 0; the start without a bus in the next test ends with 1.
    EXPECT_EQ(second.exitCode(), 0);
    // The running instance stays, and still owns the name.
    EXPECT_EQ(first.state(), QProcess::Running);
    EXPECT_TRUE(bus->isServiceRegistered(name).value());

    first.terminate();
    // Waited for because the QProcess destructor would kill a program still running, and the home
    // folder is removed after that.
    EXPECT_TRUE(first.waitForFinished(20000));
}

TEST_F(SessionBusTest, ASecondStartWithoutABusEndsAndLeavesTheFirstOnesCache)
{
    const QString program = QStringLiteral(JB_BINARY_DIR "/bin/JurnithBrowser");
    // The second program has no bus in either pass, so it can learn of the first only through
    // something other than the bus.
    for (const bool firstOnTheBus : { true, false }) {
        SCOPED_TRACE(firstOnTheBus ? "first on the bus" : "first without a bus");
        QTemporaryDir home;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        // These variables take precedence over HOME and would lead the programs out of the
        // temporary folder.
        for (const char *name : { "XDG_CACHE_HOME", "XDG_CONFIG_HOME", "XDG_DATA_HOME" })
            environment.remove(QString::fromLatin1(name));
        environment.insert(QStringLiteral("HOME"), home.path());
        environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        QSettings(home.path() + QStringLiteral("/.config/Kestrion/JurnithBrowser.ini"),
                  QSettings::IniFormat)
            .setValue(QStringLiteral("QuickGuideR"), false);
        QProcessEnvironment noBus = environment;
        // The address names a socket that does not exist, so connecting fails at once while the
        // test's own bus stays as it is.
        noBus.insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"),
                     QStringLiteral("unix:path=") + home.filePath(QStringLiteral("no-bus")));

        QProcess first;
        first.setProcessEnvironment(firstOnTheBus ? environment : noBus);
        first.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        first.start(program, {});
        ASSERT_TRUE(first.waitForStarted());
        // The first one has emptied its cache folder and written into it.
        const QString cache = home.filePath(QStringLiteral(".cache/Kestrion/JurnithBrowser"));
        // The file shows that the start-up work on the cache folder is done. A page written
        // earlier could be swept away by the first program itself.
        ASSERT_TRUE(waitFor(
            [&] { return QFileInfo::exists(cache + QStringLiteral("/bookmark.png")); }, 30000));
        QFile page(cache + QStringLiteral("/00001.html"));
        ASSERT_TRUE(page.open(QIODevice::WriteOnly));
        page.write("a page of the first browser");
        page.close();
        // entryList() sorts by name, so the two lists can be compared directly.
        const QStringList before = QDir(cache).entryList(QDir::Files | QDir::NoDotAndDotDot);

        QProcess second;
        second.setProcessEnvironment(noBus);
        QElapsedTimer timer;
        timer.start();
        second.start(program, {});
        ASSERT_TRUE(second.waitForFinished(20000));
        EXPECT_LT(timer.elapsed(), 20000);
        EXPECT_EQ(second.exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(second.exitCode(), 1);
        // Had the second program emptied the folder as a first one does, 00001.html would be
        // missing here.
        EXPECT_EQ(QDir(cache).entryList(QDir::Files | QDir::NoDotAndDotDot), before);
        EXPECT_EQ(first.state(), QProcess::Running);

        // The first program must end within its pass, since its home folder goes away with it.
        first.terminate();
        EXPECT_TRUE(first.waitForFinished(20000));
    }
}

} // namespace
} // namespace jurnith
