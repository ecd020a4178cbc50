// Test program of the session-bus layer; each run has a private bus (dbus-run-session). The
// requests of other applications make windows, so it is a widget application without a display.
#include "support/qt/TemporaryHome.h"

#include <QApplication>

#include <gmock/gmock.h>

#include <unistd.h>

int main(int argc, char **argv)
{
    const jurnith::test::TemporaryHome home;
    // Chromium refuses to start as root without this switch; nobody else gets it.
    if (geteuid() == 0) {
        QByteArray flags = qgetenv("QTWEBENGINE_CHROMIUM_FLAGS");
        if (!flags.contains("--no-sandbox"))
            qputenv("QTWEBENGINE_CHROMIUM_FLAGS", (flags + " --no-sandbox").trimmed());
    }
    QApplication app(argc, argv);
    ::testing::InitGoogleMock(&argc, argv);
    return RUN_ALL_TESTS();
}
