// SIGTERM and SIGINT reach the event loop as a quit request instead of ending the process.
#include "platform/QuitSignals.h"

#include <QSignalSpy>

#include <gtest/gtest.h>

#include <csignal>

namespace jurnith {
namespace {

TEST(QuitSignals, TerminationSignalsBecomeQuitRequests)
{
    QuitSignals handlers;
    ASSERT_TRUE(handlers.isInstalled());
    // Only one instance can hold the handlers.
    EXPECT_FALSE(QuitSignals().isInstalled());
    QSignalSpy requests(&handlers, &QuitSignals::quitRequested);
    for (const int signalNumber : { SIGTERM, SIGINT }) {
        ASSERT_EQ(std::raise(signalNumber), 0);
        ASSERT_TRUE(requests.wait(5000));
        EXPECT_EQ(requests.takeFirst().at(0).toInt(), signalNumber);
    }
}

TEST(QuitSignals, TheEarlierHandlersComeBack)
{
    struct sigaction before
    {
    };
    ASSERT_EQ(sigaction(SIGTERM, nullptr, &before), 0);
    {
        const QuitSignals handlers;
        ASSERT_TRUE(handlers.isInstalled());
    }
    struct sigaction after
    {
    };
    ASSERT_EQ(sigaction(SIGTERM, nullptr, &after), 0);
    EXPECT_EQ(after.sa_handler, before.sa_handler);
    // A new instance can take them again.
    EXPECT_TRUE(QuitSignals().isInstalled());
}

} // namespace
} // namespace jurnith
