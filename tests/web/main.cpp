// Runs the web-engine tests in a private home folder, with the application started on the sample
// library.
#include "app/KXLawAppController.h"
#include "support/qt/SampleLibrarySettings.h"

#include <gmock/gmock.h>

#include <QApplication>
#include <QTemporaryDir>

#include <unistd.h>

int main(int argc, char **argv)
{
    testing::InitGoogleMock(&argc, argv);
    // Listing the tests needs neither a display nor the application.
    if (GTEST_FLAG_GET(list_tests))
        return RUN_ALL_TESTS();
    // Settings, caches and the user folder of the run go into a folder of its own.
    QTemporaryDir home;
    if (!home.isValid())
        return 2;
    qputenv("HOME", home.path().toUtf8());
    for (const char *name : { "XDG_CONFIG_HOME", "XDG_CACHE_HOME", "XDG_DATA_HOME" })
        qunsetenv(name);
    // Chromium refuses to start as root without this switch; nobody else gets it.
    if (geteuid() == 0) {
        QByteArray flags = qgetenv("QTWEBENGINE_CHROMIUM_FLAGS");
        if (!flags.contains("--no-sandbox"))
            qputenv("QTWEBENGINE_CHROMIUM_FLAGS", (flags + " --no-sandbox").trimmed());
    }
    QApplication app(argc, argv);
    jurnith::test::useSampleLibrary();
    jurnith::KXLawAppController controller;
    controller.setAlertPresenter([](const QString &, const QString &) {});
    controller.applicationWillFinishLaunching();
    const int result = RUN_ALL_TESTS();
    controller.applicationShouldTerminate();
    return result;
}
