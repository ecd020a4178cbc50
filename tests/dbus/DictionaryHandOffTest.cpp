// The hand-off of a selected word to the dictionary application, on a private session bus.
#include "SignalRecorder.h"
#include "viewer/KXLawElectronicDictionaryController.h"

#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDeadlineTimer>

#include <gtest/gtest.h>

#include <functional>

namespace jurnith {
namespace {

const QString kPrefix = QStringLiteral("org.example.handoff");

// Runs the event loop for the time given, or until the condition holds.
bool spin(const std::function<bool()> &condition, int milliseconds)
{
    QDeadlineTimer deadline(milliseconds);
    // The condition is tested before the deadline, so a wait ends as soon as it is met and long
    // limits cost nothing when a test passes. A condition that stays false makes this a plain
    // pause that still handles events.
    while (!condition()) {
        if (deadline.hasExpired())
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    }
    return true;
}

// The dictionary application's side: a connection of its own that listens, and may own the name.
class Dictionary
{
public:
    Dictionary()
        : bus_(QDBusConnection::connectToBus(QDBusConnection::SessionBus, QStringLiteral("dict")))
    {
        // The empty service name accepts the signal from any sender.
        EXPECT_TRUE(bus_.connect(QString(), QStringLiteral("/"), kPrefix + ".GlossenBrowser",
                                 QStringLiteral("text"), &recorder, SLOT(record(QDBusMessage))));
        // Answered only after the bus took the subscription.
        bus_.interface()->isServiceRegistered(QStringLiteral("org.freedesktop.DBus"));
    }
    // Drops the named connection so that the next test gets a new one. It closes once bus_ is
    // destroyed too, which also gives up the service name.
    ~Dictionary() { QDBusConnection::disconnectFromBus(QStringLiteral("dict")); }
    bool start() { return bus_.registerService(kPrefix + ".GlossenBrowser"); }
    QStringList words() const
    {
        QStringList list;
        // Keeps everything after the first "=", so a word that contains "=" itself stays whole.
        for (const QString &heard : recorder.heard)
            list.append(heard.section(u'=', 1));
        return list;
    }

    // Declared before bus_ and so destroyed after it: the receiver outlives the connection member.
    SignalRecorder recorder;

private:
    QDBusConnection bus_;
};

class DictionaryHandOff : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(QDBusConnection::sessionBus().isConnected()) << "run under dbus-run-session";
        // Replaces the real launch with a counter and reports success, so no application is
        // started.
        handOff.setLauncher([this](const QString &) {
            ++launches;
            return true;
        });
        handOff.setSettleDelay(50);
    }

    KXLawElectronicDictionaryController handOff { kPrefix, QDBusConnection::sessionBus() };
    int launches = 0;
};

TEST_F(DictionaryHandOff, ARunningDictionaryGetsTheWordAtOnce)
{
    Dictionary dictionary;
    ASSERT_TRUE(dictionary.start());
    handOff.reference(QStringLiteral("善意"));
    EXPECT_TRUE(spin([&] { return !dictionary.words().isEmpty(); }, 10000));
    EXPECT_EQ(dictionary.words(), QStringList { QStringLiteral("善意") });
    EXPECT_EQ(launches, 0);
    EXPECT_FALSE(handOff.catchString());
}

// The word is held while nobody owns the service name, even though the dictionary is already
// listening. Taking the name is what releases it.
TEST_F(DictionaryHandOff, AStartedDictionaryGetsTheWaitingWordOnce)
{
    Dictionary dictionary;
    handOff.reference(QStringLiteral("悪意"));
    ASSERT_TRUE(spin([&] { return launches == 1; }, 10000));
    EXPECT_EQ(handOff.catchString(), QStringLiteral("悪意"));
    EXPECT_TRUE(dictionary.words().isEmpty());

    ASSERT_TRUE(dictionary.start());
    EXPECT_TRUE(spin([&] { return !dictionary.words().isEmpty(); }, 10000));
    // Nothing more comes after the one send.
    spin([] { return false; }, 300);
    // Comparing the full list also catches a word that was sent twice.
    EXPECT_EQ(dictionary.words(), QStringList { QStringLiteral("悪意") });
    EXPECT_FALSE(handOff.catchString());
    EXPECT_EQ(launches, 1);
}

TEST_F(DictionaryHandOff, HandOffsWhileAWordWaitsStartTheDictionaryOnce)
{
    {
        Dictionary dictionary;
        for (const char *word : { "故意", "重過失", "善管注意" }) {
            handOff.reference(QString::fromUtf8(word));
            ASSERT_TRUE(spin([&] { return launches >= 1; }, 10000));
            // The bus answers for this word before the next hand-off.
            spin([] { return false; }, 100);
        }
        EXPECT_EQ(launches, 1);
        ASSERT_TRUE(dictionary.start());
        EXPECT_TRUE(spin([&] { return !dictionary.words().isEmpty(); }, 10000));
        spin([] { return false; }, 300);
        EXPECT_EQ(dictionary.words(), QStringList { QStringLiteral("善管注意") });
    }
    // Once the word went out, the next one that must wait starts the dictionary again.
    spin([] { return false; }, 100);
    handOff.reference(QStringLiteral("過失"));
    EXPECT_TRUE(spin([&] { return launches == 2; }, 10000));
}

// The limit is set before the word is handed over. Once it has passed the held word is dropped, so
// a dictionary that starts later hears nothing.
TEST_F(DictionaryHandOff, AWordWaitsNoLongerThanTheLimit)
{
    handOff.setWaitLimit(100);
    Dictionary dictionary;
    handOff.reference(QStringLiteral("過失"));
    ASSERT_TRUE(spin([&] { return launches == 1; }, 10000));
    EXPECT_TRUE(spin([&] { return !handOff.catchString(); }, 10000));
    ASSERT_TRUE(dictionary.start());
    spin([] { return false; }, 300);
    EXPECT_TRUE(dictionary.words().isEmpty());
}

} // namespace
} // namespace jurnith
