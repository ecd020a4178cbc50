// The temporary home of a test program.
#include "TemporaryHome.h"

#include <QCoreApplication>
#include <QStandardPaths>

namespace jurnith::test {

TemporaryHome::TemporaryHome()
{
    qputenv("HOME", home_.path().toUtf8());
    for (const char *variable :
         { "XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_CACHE_HOME", "XDG_DOCUMENTS_DIR" })
        qunsetenv(variable);
    // Test discovery runs the program without the test environment: no display is needed.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QStandardPaths::setTestModeEnabled(true);
    // As the application does: its windows hold web views.
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    QCoreApplication::setOrganizationName(QStringLiteral("Kestrion"));
    QCoreApplication::setApplicationName(QStringLiteral("JurnithBrowser"));
}

} // namespace jurnith::test
