// Test program of the platform layer: a core application in a temporary home.
#include <QCoreApplication>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <gmock/gmock.h>

int main(int argc, char **argv)
{
    // Everything the tests write (settings, folders) stays inside a home of their own.
    QTemporaryDir home;
    qputenv("HOME", home.path().toUtf8());
    for (const char *variable : { "XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_CACHE_HOME" })
        qunsetenv(variable);
    QStandardPaths::setTestModeEnabled(true);
    QCoreApplication::setOrganizationName(QStringLiteral("Kestrion"));
    QCoreApplication::setApplicationName(QStringLiteral("JurnithBrowser"));
    QCoreApplication app(argc, argv);
    ::testing::InitGoogleMock(&argc, argv);
    return RUN_ALL_TESTS();
}
