// Test main of the update launcher's tests: an offscreen QApplication with its Japanese texts.
#include "JurnithUpAppDelegate.h"

#include <QApplication>

#include <gmock/gmock.h>

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    if (jurnith::installLauncherTranslation(app, { QStringLiteral("ja") }).isEmpty())
        return 1;
    testing::InitGoogleMock(&argc, argv);
    return RUN_ALL_TESTS();
}
