// The saved window frame read back: damaged frames give a frame that shows, or the default.
#include "platform/SavedFrame.h"
#include "document/KXLawDocument.h"
#include "platform/UserDefaults.h"

#include <QGuiApplication>
#include <QImage>
#include <QPointer>
#include <QScreen>

#include <gtest/gtest.h>

#include <optional>

namespace jurnith {
namespace {

const QRect kPrimary(0, 0, 1920, 1080);
const QRect kSecond(1920, 0, 1280, 1024);
const QSize kMinimum(320, 200);

TEST(SavedFrame, RestoredIntoTheScreens)
{
    const struct
    {
        const char *text;
        QList<QRect> screens;
        std::optional<QRect> expected;
    } cases[] = {
        { "40 60 900 640", { kPrimary }, QRect(40, 60, 900, 640) },
        // Far too wide: cut to the screen, and a height below the minimum gives the default.
        { "0 0 16777215 700", { kPrimary }, QRect(0, 0, 1920, 700) },
        { "0 0 16777215 100", { kPrimary }, std::nullopt },
        { "-100000 -100000 800 600", { kPrimary }, std::nullopt },
        { "2147483600 2147483600 800 600", { kPrimary }, std::nullopt },
        // The right edge lies beyond int: computed in 64 bits, it meets no screen.
        { "2147483640 2147483640 800 600", { kPrimary }, std::nullopt },
        { "-1000 -1000 2147483647 2147483647", { kPrimary }, QRect(kPrimary) },
        { "-2147483648 -2147483648 2147483647 2147483647", { kPrimary }, std::nullopt },
        { "10 10 0 300", { kPrimary }, std::nullopt },
        { "10 10 400 -5", { kPrimary }, std::nullopt },
        // Partly off the screen: moved in whole.
        { "1500 900 800 600", { kPrimary }, QRect(1120, 480, 800, 600) },
        // On a second screen, while it is there and once it is gone.
        { "2000 100 800 600", { kPrimary, kSecond }, QRect(2000, 100, 800, 600) },
        { "2000 100 800 600", { kPrimary }, std::nullopt },
        // Over both screens, wholly on them: kept as it is.
        { "1800 100 800 600", { kPrimary, kSecond }, QRect(1800, 100, 800, 600) },
        { "1000 100 800 600",
          { QRect(0, 0, 1280, 1024), QRect(1280, 0, 1280, 1024) },
          QRect(1000, 100, 800, 600) },
        { "0 0 2560 1024",
          { QRect(0, 0, 1280, 1024), QRect(1280, 0, 1280, 1024) },
          QRect(0, 0, 2560, 1024) },
        // Over both, but its foot below the lower second screen: moved into the screen it
        // overlaps most.
        { "1800 100 800 950", { kPrimary, kSecond }, QRect(1920, 74, 800, 950) },
        { "1000 600 800 600", { kPrimary, kSecond }, QRect(1000, 480, 800, 600) },
        // Screens side by side at different heights: a corner above the lower one is off.
        { "1800 0 800 600",
          { kPrimary, QRect(1920, 200, 1280, 1024) },
          QRect(1920, 200, 800, 600) },
        { "1 2 3", { kPrimary }, std::nullopt },
        { "a b c d", { kPrimary }, std::nullopt },
        { "1 2 3 99999999999", { kPrimary }, std::nullopt },
        { "40 60 900 640", {}, std::nullopt },
    };
    for (const auto &c : cases) {
        EXPECT_EQ(SavedFrame::restore(QString::fromLatin1(c.text), c.screens, kMinimum), c.expected)
            << c.text;
    }
}

TEST(SavedFrame, AWindowRestoredFromADamagedFrameShowsAndPaints)
{
    const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
    for (const char *text : { "0 0 16777215 100", "0 0 16777215 500", "-100000 -100000 800 600",
                              "2147483600 2147483600 800 600", "2147483640 2147483640 800 600",
                              "10 10 -5 -5", "20 30 640 480", "5000 100 640 480" }) {
        UserDefaults defaults;
        defaults.setString("WindowFrame", QString::fromLatin1(text));
        defaults.remove("TabSaved");
        defaults.synchronize();
        QPointer<KXLawDocument> window = new KXLawDocument;
        EXPECT_TRUE(window->geometry().intersects(screen)) << text;
        EXPECT_TRUE(screen.contains(window->geometry()))
            << text << " " << SavedFrame::toString(window->geometry()).toStdString() << " in "
            << SavedFrame::toString(screen).toStdString();
        const QImage painted = window->grab().toImage();
        EXPECT_FALSE(painted.isNull()) << text;
        window->close();
        delete window;
        // What is saved at close is the frame the window had, never the damaged text.
        const auto saved = SavedFrame::restore(UserDefaults().string("WindowFrame"),
                                               SavedFrame::availableScreens(), QSize());
        EXPECT_TRUE(saved.has_value()) << text;
    }
    UserDefaults defaults;
    defaults.remove("WindowFrame");
    defaults.synchronize();
}

} // namespace
} // namespace jurnith
