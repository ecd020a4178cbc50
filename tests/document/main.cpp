// Test main of the document window tests: a QApplication and settings of their own, away from the
// user's.
#include "platform/Localized.h"
#include "support/qt/TestLocale.h"

#include <QApplication>
#include <QFile>
#include <QSettings>
#include <QTemporaryDir>

#include <gmock/gmock.h>

int main(int argc, char **argv)
{
    jurnith::applyTestLocale();
    QTemporaryDir settingsFolder;
    // One screen of a common desktop size, so that a window of the default size fits on it.
    const QString screens = settingsFolder.filePath(QStringLiteral("screens.json"));
    QFile file(screens);
    if (file.open(QIODevice::WriteOnly))
        file.write(R"({"screens": [{"name": "screen", "x": 0, "y": 0, "width": 1920,
                        "height": 1080, "logicalDpi": 96, "logicalBaseDpi": 96, "dpr": 1}]})");
    file.close();
    qputenv("QT_QPA_PLATFORM", "offscreen:configfile=" + screens.toLocal8Bit());
    qputenv("XDG_CONFIG_HOME", settingsFolder.path().toLocal8Bit());
    QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, settingsFolder.path());
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, settingsFolder.path());
    QApplication app(argc, argv);
    jurnith::installTranslations(app, { QStringLiteral("ja") });
    // The windows open the sample library's law data.
    QSettings(QSettings::IniFormat, QSettings::UserScope, "Kestrion", "JurnithBrowser")
        .setValue("HoreDB", QStringLiteral(JB_SAMPLE_DIR "/HoreDB"));
    testing::InitGoogleMock(&argc, argv);
    return RUN_ALL_TESTS();
}
