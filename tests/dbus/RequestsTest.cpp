// Requests of other applications reaching the running application: a keyword search, a law link.
#include "EventWaits.h"
#include "app/ExternalRequestQueue.h"
#include "app/KXLawAppController.h"
#include "document/KXLawDocument.h"
#include "document/SearchModes.h"
#include "document/SegmentedControl.h"
#include "panes/search/KXLawDocumentSearch.h"
#include "platform/DistributedNotificationCenter.h"
#include "platform/Localized.h"
#include "platform/NotificationBus.h"
#include "platform/SingleInstance.h"
#include "platform/UserDefaults.h"
#include "support/qt/SampleLibrarySettings.h"

#include <QApplication>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusPendingCall>
#include <QDBusPendingCallWatcher>
#include <QDeadlineTimer>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QMessageBox>
#include <QPointer>
#include <QTabWidget>

#include <gtest/gtest.h>

#include <sqlite3.h>

#include <algorithm>
#include <functional>
#include <string>

namespace jurnith {
namespace {

// Sends requests to a running KXLawAppController as D-Bus signals from a second connection on the
// same session bus, and checks which windows, law tabs, searches and sheets come out. The fixture
// starts a controller for each of its tests, send() broadcasts a signal, and waitFor() waits for
// the effect, because delivery and opening go through the event loop. The outcome is read back
// from the real widgets: documents() finds the windows, lawTabs() and sheetsOf() look inside one.
// Two tests go round the bus: the bound on links calls the controller directly, and the length
// rule needs no controller object.
constexpr qint64 IndustrialSafetyLaw = 410020000010500015;
constexpr qint64 AnAct = 140020000004300002;
constexpr qint64 AnOrder = 130030000008800001;
const QString Prefix = QStringLiteral("org.example.requests");

QList<KXLawDocument *> documents()
{
    // The list is built anew on each call, in the order of topLevelWidgets(), which Qt does not
    // promise. Tests therefore take first() only once the size is known to be 1.
    QList<KXLawDocument *> list;
    for (QWidget *widget : QApplication::topLevelWidgets()) {
        // Plain widgets and dialogs are top-level too; a widget for which documentForWindow()
        // gives null is left out.
        if (auto *document = KXLawDocument::documentForWindow(widget))
            list.append(document);
    }
    return list;
}

class RequestsTest : public ::testing::Test
{
protected:
    // A fatal failure in here keeps the test body from running, but TearDown() still runs.
    void SetUp() override
    {
        ASSERT_TRUE(QDBusConnection::sessionBus().isConnected()) << "run under dbus-run-session";
        // The prefix is stored and synchronized before the controller exists: send() puts the same
        // Prefix into the interface name, and requests arrive only if both sides agree on it.
        UserDefaults defaults;
        defaults.setString(QStringLiteral("MakerPrefix"), Prefix);
        defaults.synchronize();
        test::useSampleLibrary();
        controller = std::make_unique<KXLawAppController>();
        // With a presenter that does nothing, an alert raised through it cannot hold up the test
        // waiting for a click.
        controller->setAlertPresenter([](const QString &, const QString &) {});
        controller->applicationWillFinishLaunching();
        controller->applicationDidFinishLaunching();
        // A named connection gets its own unique name on the bus, so its signals travel through
        // the bus daemon as those of another process would.
        sender = QDBusConnection::connectToBus(QDBusConnection::SessionBus,
                                               QStringLiteral("another application"));
        ASSERT_TRUE(sender.isConnected());
    }
    void TearDown() override
    {
        // The loop runs over a finished list, so deleting a window, which takes it out of the
        // top-level widgets, does not disturb it. The windows go while the controller still
        // exists.
        for (KXLawDocument *document : documents())
            delete document;
        // The controller is still null if SetUp() stopped early; reset() accepts that.
        controller.reset();
        // Frees the name, so that the next test's connectToBus() opens a new connection instead of
        // getting this one back.
        QDBusConnection::disconnectFromBus(QStringLiteral("another application"));
    }
    // Broadcasts a request as another application does, with any arguments.
    void send(const QString &member, const QVariantList &arguments)
    {
        // A signal has no addressee: the bus hands it to each connection whose match rule fits,
        // and the sender is not told when there is none.
        QDBusMessage message = QDBusMessage::createSignal(
            QStringLiteral("/"), Prefix + QStringLiteral(".JurnithBrowser"), member);
        message.setArguments(arguments);
        // True means only that the message was queued for sending, so callers must still wait for
        // its effect. A failed assertion leaves this helper, not the calling test.
        ASSERT_TRUE(sender.send(message));
    }

    std::unique_ptr<KXLawAppController> controller;
    // QDBusConnection has no default constructor, so the member needs some start value until
    // SetUp() assigns the real connection.
    QDBusConnection sender { QString() };
};

TEST_F(RequestsTest, ATextRequestMakesAWindowInKeywordModeAndPostsTheSearch)
{
    // The application lives through another window; no document window is open.
    QWidget other;
    other.show();
    ASSERT_TRUE(documents().isEmpty());
    QList<QObject *> searched;
    // NotificationBus is shared by the whole process. With other as the context object the
    // connection ends with this test, and no later post reaches a lambda that refers to the gone
    // list.
    QObject::connect(
        &NotificationBus::instance(), &NotificationBus::lawSearch, &other,
        [&searched](const QVariant &object) { searched.append(object.value<QObject *>()); });
    // The text holds a space and quotation marks, which must reach the query field unchanged.
    send(QStringLiteral("text"), { QStringLiteral("家畜 \"伝染\"") });
    ASSERT_TRUE(waitFor([] { return documents().size() == 1; }));
    KXLawDocument *window = documents().first();
    EXPECT_TRUE(window->isVisible());
    EXPECT_EQ(window->searchSegment()->selectedSegment(), 3);
    EXPECT_EQ(window->docKeywordController()->queryField()->text(),
              QStringLiteral("家畜 \"伝染\""));
    // The window can be there before its search is posted, so this is a wait of its own.
    ASSERT_TRUE(waitFor([&] { return !searched.isEmpty(); }));
    // The posted object is the keyword pane itself; comparing pointers shows that the search
    // belongs to this window.
    EXPECT_EQ(searched.first(), window->docKeywordController());
}

TEST_F(RequestsTest, ALinkRequestOpensTheLaw)
{
    // The request reads 1:410020000010500015&1:90, the law id followed by the article.
    send(QStringLiteral("link"), { QStringLiteral("1:%1&1:90").arg(IndustrialSafetyLaw) });
    ASSERT_TRUE(waitFor([] {
        const QList<KXLawDocument *> list = documents();
        // Two tabs are the search tab at index 0 and the law's tab. Waiting for the window alone
        // would be too early, as the tab can come later.
        return list.size() == 1 && list.first()->searchDetailTabView()->count() == 2;
    }));
    KXLawDocument *window = documents().first();
    EXPECT_EQ(window->lawTabHoreID(window->searchDetailTabView()->currentIndex()),
              IndustrialSafetyLaw);
}

TEST_F(RequestsTest, RequestsThatAreNoUsableTextAreDropped)
{
    const struct
    {
        const char *member;
        // The text rows are a number, a list, a null string, 1001 characters where 1000 are
        // allowed, and no argument at all. Among the links are prose, an id that is to open
        // nothing, and one that is too long: 23 characters up to the article plus 1000 digits make
        // 1023.
        QVariantList arguments;
    } requests[] = {
        { "text", { 42 } },
        { "text", { QStringList { QStringLiteral("a"), QStringLiteral("b") } } },
        { "text", { QString() } },
        { "text", { QString(1001, u'法') } },
        { "text", {} },
        { "link", { QStringLiteral("道路交通基本法第五条") } },
        { "link", { QStringLiteral("1:999999&1:1") } },
        { "link", { QString() } },
        { "link", { QStringLiteral("1:%1&1:").arg(IndustrialSafetyLaw) + QString(1000, u'5') } },
        { "link", { 7 } },
    };
    for (const auto &request : requests)
        send(QLatin1String(request.member), request.arguments);
    // A dropped request leaves nothing to wait for, so a wrongly opened window gets half a second
    // to appear.
    spin(500);
    EXPECT_TRUE(documents().isEmpty());
    // A last request that counts shows that the ones before it were delivered and dropped.
    send(QStringLiteral("text"), { QString(1000, u'法') });
    ASSERT_TRUE(waitFor([] { return documents().size() == 1; }));
    spin(300);
    // Checked again after the extra time, so that a second window that comes late is noticed too.
    ASSERT_EQ(documents().size(), 1);
    KXLawDocument *window = documents().first();
    // One tab is the search tab alone: none of the links before opened a law in this window
    // either.
    EXPECT_EQ(window->searchDetailTabView()->count(), 1);
    EXPECT_EQ(window->docKeywordController()->queryField()->text(), QString(1000, u'法'));
}

QString linkTo(qint64 horeID, int article)
{
    // linkTo(AnAct, 2) gives 1:140020000004300002&1:2.
    return QStringLiteral("1:%1&1:%2").arg(horeID).arg(article);
}

// The law tabs of a window by law id.
QList<qint64> lawTabs(KXLawDocument *window)
{
    QList<qint64> laws;
    // Tab 0 is the search tab, so the law tabs start at 1.
    for (int i = 1; i < window->searchDetailTabView()->count(); ++i)
        laws.append(window->lawTabHoreID(i));
    return laws;
}

// The laws of a window's tabs, each as often as it has a tab, in the order of their ids.
QList<qint64> sortedLawTabs(KXLawDocument *window)
{
    // Sorting takes the order of opening out of the comparison but keeps duplicates, so a law with
    // two tabs still shows as one entry too many.
    QList<qint64> laws = lawTabs(window);
    std::sort(laws.begin(), laws.end());
    return laws;
}

int sheetsOf(KXLawDocument *window)
{
    int shown = 0;
    // Hidden boxes are not counted, because a message box can remain a child of the window after
    // it was closed.
    for (QMessageBox *box : window->findChildren<QMessageBox *>())
        shown += box->isVisible() ? 1 : 0;
    return shown;
}

// A peer's ping to the browser's bus name, answered while the burst is handled.
class PingWatch
{
public:
    // The ping leaves on the connection that has just sent a burst, so it queues behind those
    // signals. The name it goes to must have an owner, which is why the test claims it first.
    explicit PingWatch(QDBusConnection &sender)
        : watcher_(sender.asyncCall(
            QDBusMessage::createMethodCall(SingleInstance::serviceName(Prefix), QStringLiteral("/"),
                                           QStringLiteral("org.freedesktop.DBus.Peer"),
                                           QStringLiteral("Ping")),
            5000))
    {
        // The signal comes from a member, so the connection cannot outlast the object the lambda
        // writes to.
        QObject::connect(&watcher_, &QDBusPendingCallWatcher::finished, [this] {
            done_ = true;
            answered_ = !watcher_.isError();
            if (!answered_)
                qWarning() << "ping:" << watcher_.error().name() << watcher_.error().message();
            elapsed_ = started_.elapsed();
        });
        // finished() is delivered by the event loop, so the clock is running before the lambda
        // reads it.
        started_.start();
    }
    bool answeredWithin(int milliseconds)
    {
        // The extra second lets the call's own timeout arrive as an error: for 5000 the wait lasts
        // up to 6000 ms, and a call that timed out fails through answered_.
        return waitFor([this] { return done_; }, milliseconds + 1000) && answered_
            && elapsed_ <= milliseconds;
    }

private:
    QDBusPendingCallWatcher watcher_;
    QElapsedTimer started_;
    // Set by a reply and by an error alike, to end the wait; answered_ is true for a reply only.
    bool done_ = false;
    bool answered_ = false;
    qint64 elapsed_ = 0;
};

TEST_F(RequestsTest, ABurstOfRequestsCostsOneWindowOneSheetAndOneTabPerLaw)
{
    SingleInstance instance(Prefix, QDBusConnection::sessionBus());
    ASSERT_EQ(instance.claim(), SingleInstance::Claim::Primary);
    UserDefaults defaults;
    defaults.setInteger(QStringLiteral("OpenMode"), 0);
    defaults.synchronize();

    // Thirty links with no window: one window, one tab per law.
    for (int i = 0; i < 30; ++i)
        send(QStringLiteral("link"), { linkTo(i % 2 ? AnAct : IndustrialSafetyLaw, i + 1) });
    PingWatch first(sender);
    EXPECT_TRUE(first.answeredWithin(5000));
    ASSERT_TRUE(waitFor([] {
        const QList<KXLawDocument *> list = documents();
        return list.size() == 1 && lawTabs(list.first()).size() == 2;
    }));
    spin(300);
    ASSERT_EQ(documents().size(), 1);
    KXLawDocument *window = documents().first();
    // Each law got fifteen of the thirty links and still has a single tab. The expected list is in
    // the order of ids, as sortedLawTabs() returns it.
    EXPECT_EQ(sortedLawTabs(window), (QList<qint64> { AnAct, IndustrialSafetyLaw }));

    // A hundred links of a law the window shows select its tab.
    for (int i = 0; i < 100; ++i)
        send(QStringLiteral("link"), { linkTo(i % 3 ? IndustrialSafetyLaw : AnOrder, i + 1) });
    PingWatch second(sender);
    EXPECT_TRUE(second.answeredWithin(5000));
    // Of the hundred links 34 ask for AnOrder, which has no tab yet, and 66 for a law already
    // shown, so the two tabs become three.
    ASSERT_TRUE(waitFor([window] { return lawTabs(window).size() == 3; }));
    spin(300);
    EXPECT_EQ(sortedLawTabs(window), (QList<qint64> { AnOrder, AnAct, IndustrialSafetyLaw }));
    EXPECT_EQ(documents().size(), 1);

    // A thousand texts: one search at a time and at most one sheet; the last text stands.
    QList<QObject *> searched;
    // Connected only now, so that just the posts of the text burst are counted.
    QObject::connect(
        &NotificationBus::instance(), &NotificationBus::lawSearch, window,
        [&searched](const QVariant &object) { searched.append(object.value<QObject *>()); });
    for (int i = 0; i < 1000; ++i)
        send(QStringLiteral("text"), { QStringLiteral("法%1").arg(i) });
    PingWatch third(sender);
    EXPECT_TRUE(third.answeredWithin(5000));
    ASSERT_TRUE(waitFor([&searched] { return !searched.isEmpty(); }));
    // The last text stands: it waits for any search before it, then is searched.
    KXLawDocumentBase *keyword = window->docKeywordController();
    // The text alone is not enough: the field can hold the last text while its search still runs,
    // so both thread flags must be down as well.
    ASSERT_TRUE(waitFor([window, keyword] {
        return window->docKeywordController()->queryField()->text() == QStringLiteral("法999")
            && !keyword->flagThread() && !keyword->runningThread();
    }));
    spin(500);
    EXPECT_EQ(window->docKeywordController()->queryField()->text(), QStringLiteral("法999"));
    EXPECT_EQ(documents().size(), 1);
    EXPECT_EQ(sheetsOf(window), 0) << "a text that waits needs no sheet";
    // How many texts fall into one search depends on timing, so the bound is loose: fewer than 100
    // searches for 1000 texts.
    EXPECT_LT(searched.size(), 100) << "the texts of a burst are searched together";
    EXPECT_EQ(lawTabs(window).size(), 3);
}

// The laws of the sample library, by id.
QList<qint64> sampleLaws()
{
    // Stays empty if the file cannot be opened or the query not prepared; the caller's check on
    // the size then fails.
    QList<qint64> laws;
    sqlite3 *db = nullptr;
    const std::string path = JB_SAMPLE_DIR "/HoreDB/hore_base.db";
    if (sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
        sqlite3_stmt *statement = nullptr;
        if (sqlite3_prepare_v2(db, "SELECT DISTINCT f_hore_id FROM t_hore ORDER BY f_hore_id", -1,
                               &statement, nullptr)
            == SQLITE_OK) {
            while (sqlite3_step(statement) == SQLITE_ROW)
                laws.append(sqlite3_column_int64(statement, 0));
        }
        // Finalizing a null statement does nothing, so this also fits a failed prepare.
        sqlite3_finalize(statement);
    }
    // Needed after a failed open too, since SQLite can hand back a handle even then.
    sqlite3_close(db);
    return laws;
}

TEST_F(RequestsTest, LinksToMoreLawsThanABurstOpensLeaveTheRestToOneSheet)
{
    constexpr int Bound = ExternalRequestQueue::MaxLinksPerBurst;
    const QList<qint64> laws = sampleLaws();
    // Five laws more than the bound are needed for the sheet to have something to count.
    ASSERT_GE(laws.size(), Bound + 5);
    UserDefaults defaults;
    defaults.setInteger(QStringLiteral("OpenMode"), 0);
    defaults.synchronize();
    // All in one turn of the event loop, so that one gathering holds them whatever the load;
    // a burst over the bus is the test above.
    for (int i = 0; i < Bound + 5; ++i)
        controller->linkFindDistributed(linkTo(laws.at(i), 1));
    // The first law again, with another link: its one tab takes the last link.
    controller->linkFindDistributed(linkTo(laws.at(0), 2));
    ASSERT_TRUE(waitFor([] {
        const QList<KXLawDocument *> list = documents();
        return list.size() == 1 && lawTabs(list.first()).size() == Bound
            && sheetsOf(list.first()) == 1;
    }));
    spin(300);
    KXLawDocument *window = documents().first();
    // Compared unsorted on purpose: the order counts here, and the second link to the first law
    // must neither move its tab nor add one.
    EXPECT_EQ(lawTabs(window), laws.mid(0, Bound)) << "the laws first asked for, in that order";
    EXPECT_EQ(sheetsOf(window), 1);
    const QList<QMessageBox *> boxes = window->findChildren<QMessageBox *>();
    const auto sheet = std::find_if(boxes.begin(), boxes.end(),
                                    [](QMessageBox *box) { return box->isVisible(); });
    ASSERT_NE(sheet, boxes.end());
    // Five is the number of laws past the bound; the repeated link to the first law is not among
    // them.
    EXPECT_EQ((*sheet)->informativeText(), localizedFormat("LinksLeft Body %d %d", { 5, Bound }));
}

TEST(RequestTexts, LengthIsCountedInCharacters)
{
    EXPECT_FALSE(KXLawAppController::acceptsRequestText(QString()));
    EXPECT_TRUE(KXLawAppController::acceptsRequestText(QStringLiteral("x")));
    // The limits are inclusive: 1 and 1000 characters pass, none and 1001 do not.
    EXPECT_TRUE(KXLawAppController::acceptsRequestText(QString(1000, u'x')));
    EXPECT_FALSE(KXLawAppController::acceptsRequestText(QString(1001, u'x')));
    // A character outside the basic plane is two UTF-16 units and one character.
    QString wide;
    for (int i = 0; i < 1000; ++i)
        wide += QStringLiteral("\U00020B9F");
    // The text has 2000 UTF-16 units, so a check on QString::size() would refuse it. One more x
    // makes 1001 characters, which is too many.
    EXPECT_TRUE(KXLawAppController::acceptsRequestText(wide));
    EXPECT_FALSE(KXLawAppController::acceptsRequestText(wide + u'x'));
}

} // namespace
} // namespace jurnith
