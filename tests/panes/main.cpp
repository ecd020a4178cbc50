// Test main of the pane tests: a QApplication and settings of their own, away from the user's.
#include "platform/Localized.h"
#include "support/qt/TestLocale.h"

#include <QApplication>
#include <QSettings>
#include <QTemporaryDir>

#include <gmock/gmock.h>

int main(int argc, char **argv)
{
    jurnith::applyTestLocale();
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QTemporaryDir settingsFolder;
    qputenv("XDG_CONFIG_HOME", settingsFolder.path().toLocal8Bit());
    QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, settingsFolder.path());
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, settingsFolder.path());
    QApplication app(argc, argv);
    jurnith::installTranslations(app, { QStringLiteral("ja") });
    // Panes without a window read the sample library's law data.
    QSettings(QSettings::IniFormat, QSettings::UserScope, "Kestrion", "JurnithBrowser")
        .setValue("HoreDB", QStringLiteral(JB_SAMPLE_DIR "/HoreDB"));
    testing::InitGoogleMock(&argc, argv);
    return RUN_ALL_TESTS();
}
