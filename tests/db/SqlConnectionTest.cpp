// The connection's close and an interrupt from another thread.
#include "db/SqlConnection.h"

#include "support/LawFixture.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

using namespace jurnith;

// A stop button may interrupt while the worker closes the connection; the interrupt must never
// reach a connection that is being freed. A thread-sanitizer build reports the race if it is back.
TEST(SqlConnection, InterruptFromAnotherThreadWhileClosing)
{
    LawFixture fixture;
    const std::string path = fixture.createDatabase(LawSchema::Kind::HoreBase);
    ASSERT_FALSE(path.empty());
    SqlConnection connection;
    std::atomic<bool> done { false };
    std::thread stopper([&] {
        while (!done.load())
            connection.interrupt();
    });
    bool opened = true;
    for (int i = 0; i < 2000 && opened; ++i) {
        opened = connection.open(path, SqlConnection::Mode::ReadOnly);
        connection.close();
    }
    done.store(true);
    stopper.join();
    EXPECT_TRUE(opened);
    EXPECT_FALSE(connection.isOpen());
}
