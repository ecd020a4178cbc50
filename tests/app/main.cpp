// Test program of the application shell: a widget application in a temporary home.
#include "platform/Localized.h"
#include "support/qt/TestLocale.h"

#include <QApplication>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <gmock/gmock.h>

int main(int argc, char **argv)
{
    jurnith::applyTestLocale();
    // Settings, folders and the user database of the tests stay inside a home of their own.
    QTemporaryDir home;
    qputenv("HOME", home.path().toUtf8());
    for (const char *variable :
         { "XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_CACHE_HOME", "XDG_DOCUMENTS_DIR" })
        qunsetenv(variable);
    // Test discovery runs the program without the test environment: no display is needed.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QStandardPaths::setTestModeEnabled(true);
    // As the application does: the document window holds web views.
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    QCoreApplication::setOrganizationName(QStringLiteral("Kestrion"));
    QCoreApplication::setApplicationName(QStringLiteral("JurnithBrowser"));
    QApplication app(argc, argv);
    jurnith::installTranslations(app, { QStringLiteral("ja") });
    ::testing::InitGoogleMock(&argc, argv);
    return RUN_ALL_TESTS();
}
