// The daily update check against a server on the loopback: the once-a-day rule, and what each
// answer of the two lists leads to.
#include "LoopbackServer.h"
#include "platform/Localized.h"
#include "platform/UserDefaults.h"
#include "update/KXLawUpdateCheck.h"
#include "update/PropertyList.h"

#include <QElapsedTimer>
#include <QSignalSpy>

#include <gmock/gmock.h>

namespace jurnith {
namespace {

// A value that cannot be serialized becomes an empty answer from the server, not a failure at this
// point.
QByteArray plist(const QVariant &value)
{
    return PropertyList::serialize(value).value_or(QByteArray());
}

// The law data list is an array of dictionaries. The date code is taken as a QVariant so that a
// test can also send one of the wrong type, such as a number.
QByteArray lawList(const QVariant &dateCode)
{
    return plist(QVariantList { QVariantMap { { "date code", dateCode }, { "hore title", "x" } } });
}

QByteArray browserList(const QString &version)
{
    return plist(QVariantMap {
        { "Browser", QVariantMap { { "Version", version }, { "Description", "新しい版" } } },
        { "LawDB", QVariantMap { { "Description", "d" } } } });
}

class UpdateCheckTest : public ::testing::Test
{
protected:
    // Stored settings outlive a test, so the two dates of an earlier one are removed first; a
    // leftover CheckDate could silence a start-up check. The default answers offer a law date,
    // which is new while none is stored, and a browser version equal to the running one, which is
    // not.
    void SetUp() override
    {
        UserDefaults defaults;
        for (const char *key : { "CheckDate", "horeCheckDate" })
            defaults.remove(QString::fromLatin1(key));
        defaults.setString(QStringLiteral("BaseURL"), server.base());
        defaults.synchronize();
        server.answer(PathLawUpdater, lawList("H310401"));
        server.answer(PathLawBrowserUpdater, browserList("1.7.0"));
        // The hooks stand in for the user interface and the clock. They read the fixture's members
        // when called, so a test can change answer, windows or now between checks without setting
        // the hooks again.
        hooks.alert = [this](const QString &title, const QString &message, const QStringList &) {
            alerts.append(title);
            messages.append(message);
            return answer;
        };
        hooks.openUrl = [this](const QUrl &url) { opened.append(url); };
        hooks.hasUpdateWindow = [this] { return windows > 0; };
        hooks.makeUpdateWindow = [this](const QVariantMap &list) {
            ++windows;
            madeWith = list;
        };
        hooks.showLawDataUpdate = [this] { ++lawDataWindows; };
        hooks.runningVersion = QStringLiteral("1.7.0");
        hooks.now = [this] { return now; };
    }
    void TearDown() override
    {
        // The server's address ends with the test, and a deadline of one second would cut off
        // lists in later tests. The two dates may stay, since SetUp clears them.
        UserDefaults defaults;
        for (const char *key : { "BaseURL", "UpdateListDeadline" })
            defaults.remove(QString::fromLatin1(key));
        defaults.synchronize();
    }

    // Runs one check to its end; answers the number of requests it made.
    int check(bool startup)
    {
        // Old requests are dropped so that the returned number belongs to this check alone.
        server.clearRequests();
        // A new object for each check means that the once-a-day rule must work from the stored
        // date, as it would after a restart, and not from a member.
        KXLawUpdateCheck updateCheck(hooks);
        QSignalSpy evaluated(&updateCheck, &KXLawUpdateCheck::listEvaluated);
        if (updateCheck.checkUpdate(startup)) {
            // Two signals are awaited, one for each list. The loop also ends when five seconds
            // pass without a signal, so a lost reply cannot hang the test. When checkUpdate
            // answers false nothing was started, and the wait is skipped.
            while (evaluated.count() < 2 && evaluated.wait(5000)) { }
        }
        return int(server.requests().size());
    }

    test::LoopbackServer server;
    KXLawUpdateCheck::Hooks hooks;
    QStringList messages;
    // Two seconds before midnight, so a test can cross into the next day with small steps.
    QDateTime now = QDateTime(QDate(2026, 12, 18), QTime(23, 59, 58));
    QStringList alerts;
    QList<QUrl> opened;
    // The index of the button the alert hook reports. In these tests 1 declines the law data
    // question and 0 accepts it.
    int answer = 1;
    int windows = 0;
    int lawDataWindows = 0;
    QVariantMap madeWith;
};

TEST_F(UpdateCheckTest, AStartUpCheckRunsOncePerLocalCalendarDay)
{
    // Two requests are one for each list, so 2 means that a check ran and 0 that it was held back.
    EXPECT_EQ(check(true), 2);
    now = now.addSecs(1); // 23:59:59, the same day
    EXPECT_EQ(check(true), 0);
    EXPECT_EQ(check(false), 2); // the menu always asks
    now = now.addSecs(2); // 00:00:01 of the next day
    // Just three seconds have passed since the first check, yet it runs again: the calendar date
    // counts, not a span of 24 hours.
    EXPECT_EQ(check(true), 2);
    EXPECT_TRUE(UserDefaults().string("CheckDate").startsWith(u"2026-12-19T00:00:01"));
}

TEST_F(UpdateCheckTest, WithoutABaseAddressNothingIsAsked)
{
    UserDefaults defaults;
    defaults.remove(QStringLiteral("BaseURL"));
    defaults.synchronize();
    EXPECT_EQ(check(true), 0);
    EXPECT_TRUE(alerts.isEmpty()); // at start-up: not a word
    EXPECT_EQ(check(false), 0);
    // No date is stored for a check that could not ask, so the day is not used up before an
    // address is set.
    EXPECT_FALSE(defaults.contains("CheckDate"));
    // From the menu: a sheet that names the setting, as when nothing is newer.
    EXPECT_EQ(alerts, QStringList { localized("Check Update Title") });
    EXPECT_EQ(messages, QStringList { localized("UpdateNoServer") });
    EXPECT_TRUE(messages.value(0).contains("BaseURL"));
}

TEST_F(UpdateCheckTest, ListsAreCutOffBySizeDeadlineAndUnsafeRedirects)
{
    // A list far larger than any list: the reply ends once 8 MB arrived.
    test::LoopbackServer::Answer huge { QByteArray(1024 * 1024, ' ') };
    // 40 pieces of 1 MiB offer five times the limit. With no length given, the excess can be
    // noticed only from the bytes as they arrive.
    huge.repeat = 40;
    huge.withLength = false;
    server.answer(PathLawUpdater, huge);
    QSignalSpy ended(&server, &test::LoopbackServer::connectionEnded);
    check(false);
    // The check can finish before the server has seen its connection close. sentBeforeClose is
    // negative until then, so the test waits for that before it judges the amount.
    while (server.sentBeforeClose(PathLawUpdater) < 0 && ended.wait(5000)) { }
    EXPECT_GE(server.sentBeforeClose(PathLawUpdater), 8 * 1024 * 1024);
    // The extra 1 MiB leaves room for bytes that were sent but still under way when the client
    // stopped reading.
    EXPECT_LT(server.sentBeforeClose(PathLawUpdater), 9 * 1024 * 1024);
    EXPECT_EQ(lawDataWindows, 0);

    // A list sent a byte at a time passes no idle timeout, but the list deadline.
    UserDefaults defaults;
    // The setting stays at one second for the rest of this test, so the redirects below run under
    // it too.
    defaults.setInteger(QStringLiteral("UpdateListDeadline"), 1);
    defaults.synchronize();
    test::LoopbackServer::Answer trickle { lawList("H990101") };
    // One byte each 20 ms is about 50 bytes a second. Data keeps arriving, so a timeout that
    // restarts with each byte would not fire, and only a limit on the whole transfer ends it.
    trickle.trickleBytes = 1;
    trickle.trickleMilliseconds = 20;
    server.answer(PathLawUpdater, trickle);
    QElapsedTimer clock;
    clock.start();
    check(false);
    EXPECT_LT(clock.elapsed(), 5000);
    EXPECT_EQ(lawDataWindows, 0);
    // H990101 would count as new, as nothing is stored yet. Its absence shows that a list cut
    // short is not evaluated.
    EXPECT_FALSE(UserDefaults().contains("horeCheckDate"));

    // A redirect away from the loopback to plain http is refused before it is followed.
    server.redirect(PathLawUpdater, "http://192.0.2.1/list.plist");
    clock.restart();
    check(false);
    EXPECT_LT(clock.elapsed(), 5000);
    EXPECT_FALSE(UserDefaults().contains("horeCheckDate"));
    server.redirect(PathLawUpdater, (server.base() + "/moved.plist").toLatin1());
    server.answer("/moved.plist", lawList("H990101"));
    check(false);
    EXPECT_TRUE(server.requests().contains("/moved.plist")); // the loopback may redirect to itself
    // The same date code is stored once the redirect is followed, so the refusals above were not
    // caused by the list itself.
    EXPECT_EQ(UserDefaults().string("horeCheckDate"), "H990101");
}

TEST_F(UpdateCheckTest, TheLawDataQuestionComesForANewerDateCodeOnly)
{
    struct Step
    {
        const char *name;
        QByteArray list;
        bool asked;
        const char *storedAfter; // nullptr: none stored
    };
    // The steps build on each other, so their order matters. The broken lists come first and must
    // store nothing; from the first valid one on, each step is compared with the date its
    // predecessors left behind.
    const Step steps[] = {
        { "not a property list", "<html>502</html>", false, nullptr },
        { "an empty array", plist(QVariantList {}), false, nullptr },
        { "a date code of the wrong type", lawList(qint64(310401)), false, nullptr },
        { "a dictionary, not an array", plist(QVariantMap { { "date code", "H1" } }), false,
          nullptr },
        { "the first check", lawList("H310401"), true, "H310401" },
        { "the same date code", lawList("H310401"), false, "H310401" },
        { "an older date code", lawList("H300101"), false, "H310401" },
        { "a newer date code", lawList("H310501"), true, "H310501" },
    };
    for (const Step &step : steps) {
        SCOPED_TRACE(step.name);
        alerts.clear();
        server.answer(PathLawUpdater, step.list);
        check(false);
        // The alerts are searched and not compared whole, because a check from the menu may add
        // its own message that nothing is newer.
        EXPECT_EQ(alerts.contains(localized("Hore Update Title")), step.asked);
        UserDefaults defaults;
        // The date is stored although the question was declined, since answer is still 1 here. The
        // same list is therefore not asked about a second time.
        if (step.storedAfter)
            EXPECT_EQ(defaults.string("horeCheckDate"), QString::fromLatin1(step.storedAfter));
        else
            EXPECT_FALSE(defaults.contains("horeCheckDate"));
    }
    EXPECT_EQ(lawDataWindows, 0); // every question was declined
    answer = 0;
    server.answer(PathLawUpdater, lawList("H310601"));
    check(false);
    EXPECT_EQ(lawDataWindows, 1);
}

TEST_F(UpdateCheckTest, ANewerVersionMakesOneUpdateWindow)
{
    // An empty law list keeps the law data question out of the alerts, so the lists compared below
    // hold just what the version check says.
    server.answer(PathLawUpdater, plist(QVariantList {}));
    check(true); // nothing newer at start-up: silence
    EXPECT_TRUE(alerts.isEmpty());
    check(false); // nothing newer from the menu: said so
    EXPECT_EQ(alerts, QStringList { localized("Check Update Title") });

    alerts.clear();
    // As text "1.100.0" sorts before "1.7.0"; as numbers 100 is greater than 7. The window appears
    // only if the parts are compared as numbers.
    server.answer(PathLawBrowserUpdater, browserList("1.100.0"));
    check(false);
    EXPECT_EQ(windows, 1);
    EXPECT_EQ(madeWith.value("Browser").toMap().value("Version").toString(),
              QStringLiteral("1.100.0"));
    check(false); // a window is open: no second one, and the menu says nothing is new
    EXPECT_EQ(windows, 1);
    EXPECT_EQ(alerts, QStringList { localized("Check Update Title") });

    // Resetting the count makes hasUpdateWindow answer false again. Otherwise the window still
    // counted as open would hide a wrongly accepted list.
    windows = 0;
    alerts.clear();
    // Each list is a valid property list of the wrong shape: an array at the top, a string for
    // "Browser", a number for "Version".
    for (const QByteArray &broken :
         { plist(QVariantList {}), plist(QVariantMap { { "Browser", "2.0" } }),
           plist(QVariantMap { { "Browser", QVariantMap { { "Version", qint64(2) } } } }) }) {
        server.answer(PathLawBrowserUpdater, broken);
        check(false);
    }
    EXPECT_EQ(windows, 0);
    // Silence even from the menu: a list that cannot be understood must not be reported as
    // "nothing is newer".
    EXPECT_TRUE(alerts.isEmpty());
}

TEST_F(UpdateCheckTest, AFailedConnectionIsOnlyLogged)
{
    UserDefaults defaults;
    // Nothing is expected to listen on port 1 of the loopback, so the connection is refused at
    // once without leaving the machine.
    defaults.setString(QStringLiteral("BaseURL"), QStringLiteral("http://127.0.0.1:1"));
    defaults.synchronize();
    check(false);
    EXPECT_TRUE(alerts.isEmpty());
    EXPECT_TRUE(defaults.contains("CheckDate")); // the day counts as checked
}

} // namespace
} // namespace jurnith
