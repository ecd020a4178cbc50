// Test program of the application shell: a widget application in a temporary home.
#include "platform/Localized.h"
#include "support/qt/TemporaryHome.h"
#include "support/qt/TestLocale.h"

#include <QApplication>

#include <gmock/gmock.h>

int main(int argc, char **argv)
{
    jurnith::applyTestLocale();
    const jurnith::test::TemporaryHome home;
    QApplication app(argc, argv);
    jurnith::installTranslations(app, { QStringLiteral("ja") });
    ::testing::InitGoogleMock(&argc, argv);
    return RUN_ALL_TESTS();
}
