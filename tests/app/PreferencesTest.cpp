// The preferences window: every control stores its choice and announces it; fonts fall back.
#include "app/KXLawAppController.h"
#include "app/KXLawPreferences.h"
#include "platform/DefaultFonts.h"
#include "platform/NotificationBus.h"
#include "platform/UserDefaults.h"
#include "services/AppGlobals.h"
#include "support/qt/ClosedWindows.h"

#include <QAbstractButton>
#include <QButtonGroup>
#include <QFile>
#include <QFontDialog>
#include <QLabel>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace jurnith {
namespace {

// Starts every test from empty settings and records what is announced on the notification bus.
// Each post is kept in posted under its name, with "+object" added when it carries a valid object,
// so comparing with the bare name also proves that none was sent.
class PreferencesTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        clearDefaults();
        NotificationBus &bus = NotificationBus::instance();
        using Signal = void (NotificationBus::*)(const QVariant &, const QVariantMap &);
        const std::pair<const QString *, Signal> watched[] = {
            { &KXLawChangeThemaNotification, &NotificationBus::lawChangeThema },
            { &KXLawChangeHoreDirectionNotification, &NotificationBus::lawHoreDir },
            { &KXLawSearchNotification, &NotificationBus::lawSearch },
            { &KXLawChangeFontNotification, &NotificationBus::lawChangeFont },
        };
        for (const auto &[name, signal] : watched) {
            // The bus is a shared instance that outlives the test, and the lambda writes to this
            // fixture. The connections are therefore kept so that TearDown can cut them; a later
            // post would otherwise reach a destroyed object.
            connections.append(QObject::connect(
                &bus, signal, [this, name = *name](const QVariant &object, const QVariantMap &) {
                    posted.append(name
                                  + (object.isValid() ? QStringLiteral("+object") : QString()));
                }));
        }
    }
    void TearDown() override
    {
        test::deleteClosedWindows();
        for (const auto &connection : connections)
            QObject::disconnect(connection);
        clearDefaults();
        // The flag is global to the process and clearing the settings does not touch it, so a test
        // that switched it on would affect the next one.
        gAbbrName = false;
    }
    static void clearDefaults()
    {
        UserDefaults defaults;
        defaults.settings().clear();
        defaults.synchronize();
    }

    QStringList posted;
    QList<QMetaObject::Connection> connections;
};

TEST_F(PreferencesTest, AFreshUserSeesTheDefaults)
{
    KXLawPreferences preferences;
    preferences.loadControls();
    EXPECT_EQ(preferences.selectedThema(), 2);
    EXPECT_EQ(preferences.selectedDirection(), 4);
    EXPECT_EQ(preferences.horeRadio()->checkedId(), 16);
    EXPECT_EQ(preferences.dualOpen()->checkedId(), 1);
    EXPECT_EQ(preferences.openMode(), 1);
    EXPECT_EQ(preferences.fontInfo()->text(),
              DefaultFonts::minchoFamily() + QStringLiteral(" - 13.0"));
    EXPECT_EQ(preferences.abbrTitle()->text(), QStringLiteral("法令名を略称で表示する"));
    // The first showing stores the abbreviation choice 1 and selects it.
    EXPECT_EQ(preferences.abbrMode(), 1);
    EXPECT_EQ(UserDefaults().variant(QStringLiteral("AbbrMode")).toInt(), 1);
    // Loading the controls stores a value here but announces nothing; announcements are left to
    // clicks and changes.
    EXPECT_TRUE(posted.isEmpty());
}

TEST_F(PreferencesTest, StoredChoicesSelectTheirControls)
{
    {
        // The inner scope ends this settings object before the window is made. Most choices are
        // stored as reals, and they still have to select the button with the matching whole-number
        // id.
        UserDefaults defaults;
        defaults.setReal(QStringLiteral("Thema"), 1.0);
        defaults.setReal(QStringLiteral("Direction"), 3.0);
        defaults.setInteger(QStringLiteral("HoreDirection"), 17);
        defaults.setReal(QStringLiteral("OpenMode"), 0.0);
        defaults.setReal(QStringLiteral("AbbrMode"), 0.0);
        defaults.synchronize();
    }
    KXLawPreferences preferences;
    // The open mode is the stored one before the window was ever shown.
    EXPECT_EQ(preferences.openMode(), 0);
    preferences.loadControls();
    EXPECT_EQ(preferences.selectedThema(), 1);
    EXPECT_EQ(preferences.selectedDirection(), 3);
    EXPECT_EQ(preferences.horeRadio()->checkedId(), 17);
    EXPECT_EQ(preferences.dualOpen()->checkedId(), 0);
    EXPECT_EQ(preferences.abbrMode(), 0);
}

// One row of the click table. The tag serves both as the button's id in its group and as the
// number expected in the settings, and group is a pointer to the accessor that returns the button
// group.
struct ControlCase
{
    const char *name;
    QButtonGroup *(KXLawPreferences::*group)() const;
    int tag;
    const char *key;
    const char *storedText; // as the settings file holds it
    const char *notification; // nullptr: none
};

// The second base supplies GetParam(), while the fixture from PreferencesTest is kept. The
// separate class is needed because GoogleTest does not allow plain and parameterized tests to
// share a suite.
class PreferenceControlTable : public PreferencesTest,
                               public ::testing::WithParamInterface<ControlCase>
{
};

TEST_P(PreferenceControlTable, AClickStoresAndAnnounces)
{
    const ControlCase &c = GetParam();
    KXLawPreferences preferences;
    preferences.loadControls();
    posted.clear();
    QAbstractButton *button = (preferences.*c.group)()->button(c.tag);
    ASSERT_NE(button, nullptr);
    // Some rows click the button that is already selected, such as theme 2 on fresh settings. That
    // click too must store and announce its choice.
    button->click();
    const UserDefaults defaults;
    // The fallback of -1 tells a missing key from a stored 0, which is a real choice for the open
    // mode and the abbreviation.
    EXPECT_EQ(defaults.integer(QString::fromLatin1(c.key), -1), c.tag);
    // The text form is checked as well because a number read back as 1 could have been stored as
    // "1.0".
    EXPECT_EQ(defaults.variant(QString::fromLatin1(c.key)).toString(),
              QString::fromLatin1(c.storedText));
    if (c.notification)
        EXPECT_EQ(posted, QStringList { QString::fromLatin1(c.notification) });
    else
        EXPECT_TRUE(posted.isEmpty());
}

// The last argument names each case after its row, so a failure shows which control broke.
// GoogleTest requires these names to be unique and limits the characters they may use.
INSTANTIATE_TEST_SUITE_P(
    Controls, PreferenceControlTable,
    ::testing::Values(
        ControlCase { "ThemaOne", &KXLawPreferences::themaRadio, 1, "Thema", "1",
                      "lawChangeThema" },
        ControlCase { "ThemaTwo", &KXLawPreferences::themaRadio, 2, "Thema", "2",
                      "lawChangeThema" },
        ControlCase { "Vertical", &KXLawPreferences::directionRadio, 3, "Direction", "3",
                      "lawChangeThema" },
        ControlCase { "Horizontal", &KXLawPreferences::directionRadio, 4, "Direction", "4",
                      "lawChangeThema" },
        ControlCase { "Stacked", &KXLawPreferences::horeRadio, 17, "HoreDirection", "17",
                      "lawHoreDir" },
        ControlCase { "SideBySide", &KXLawPreferences::horeRadio, 16, "HoreDirection", "16",
                      "lawHoreDir" },
        ControlCase { "SelectTab", &KXLawPreferences::dualOpen, 0, "OpenMode", "0", nullptr },
        ControlCase { "NewTab", &KXLawPreferences::dualOpen, 1, "OpenMode", "1", nullptr },
        ControlCase { "FullName", &KXLawPreferences::abbrSelect, 0, "AbbrMode", "0", "lawSearch" },
        ControlCase { "Abbreviation", &KXLawPreferences::abbrSelect, 1, "AbbrMode", "1",
                      "lawSearch" }),
    [](const ::testing::TestParamInfo<ControlCase> &info) { return std::string(info.param.name); });

TEST_F(PreferencesTest, TheAbbreviationChoiceSetsTheProcessFlag)
{
    KXLawPreferences preferences;
    preferences.loadControls();
    // Loading has just stored and selected abbreviation choice 1, yet the flag is still off: it
    // follows clicks, not the loading of the controls.
    EXPECT_FALSE(gAbbrName);
    preferences.abbrSelect()->button(1)->click();
    EXPECT_TRUE(gAbbrName);
    preferences.abbrSelect()->button(0)->click();
    EXPECT_FALSE(gAbbrName);
}

TEST_F(PreferencesTest, AChosenFontIsStoredShownAndRewritesTheStylesheets)
{
    QTemporaryDir cache;
    const QString savedCache = gCachePathString;
    // Sends the rewritten stylesheet to a temporary folder. The path is a global, so the saved
    // value is put back at the end of the test.
    gCachePathString = cache.path();
    KXLawAppController controller;
    // The window is opened through the controller because the controller's side of the font change
    // is under test too: storing the font is followed by a new stylesheet and one notice.
    controller.preferencesAction();
    KXLawPreferences *preferences = controller.preferences();
    ASSERT_NE(preferences, nullptr);
    EXPECT_TRUE(preferences->isVisible());
    // Drops whatever showing the window may have posted, so the list checked at the end belongs to
    // the font change alone.
    posted.clear();
    QFont chosen(QStringLiteral("IPAexMincho"));
    chosen.setPointSizeF(14.0);
    preferences->changeFont(chosen);
    EXPECT_EQ(preferences->fontInfo()->text(), QStringLiteral("IPAexMincho - 14.0"));
    const UserDefaults defaults;
    EXPECT_EQ(defaults.string(QStringLiteral("NormalFontName")), QStringLiteral("IPAexMincho"));
    EXPECT_DOUBLE_EQ(defaults.real(QStringLiteral("NormalFontSize")), 14.0);
    // normalFont() is static and builds its answer from the stored settings, so it shows that the
    // choice is available without the window.
    EXPECT_EQ(KXLawPreferences::normalFont().family(), QStringLiteral("IPAexMincho"));
    EXPECT_DOUBLE_EQ(KXLawPreferences::normalFont().pointSizeF(), 14.0);
    // The application rewrote the stylesheet with the font, then told the law tabs.
    QFile sheet(cache.filePath(QStringLiteral("KXLawBrowser.css")));
    ASSERT_TRUE(sheet.open(QIODevice::ReadOnly));
    // The stylesheet has the size with six decimals, whereas the label in the window shows one.
    EXPECT_TRUE(sheet.readAll().contains("font-size: 14.000000pt;"));
    EXPECT_EQ(posted, QStringList { QStringLiteral("lawChangeFont") });
    preferences->close();
    gCachePathString = savedCache;
}

TEST_F(PreferencesTest, TheFontChooserStartsFromTheCurrentFont)
{
    {
        UserDefaults defaults;
        defaults.setString(QStringLiteral("NormalFontName"), QStringLiteral("IPAexMincho"));
        defaults.setReal(QStringLiteral("NormalFontSize"), 17.0);
        defaults.synchronize();
    }
    KXLawPreferences preferences;
    // The controls were not loaded first, so the chooser has to take its starting font from the
    // settings.
    preferences.fontAction();
    ASSERT_NE(preferences.fontPanel(), nullptr);
    // Under a Japanese locale the chooser lists the family by its Japanese name.
    EXPECT_EQ(preferences.fontPanel()->currentFont().family(),
              DefaultFonts::listedFamily(QStringLiteral("IPAexMincho")));
    EXPECT_DOUBLE_EQ(preferences.fontPanel()->currentFont().pointSizeF(), 17.0);
    preferences.fontPanel()->close();
}

TEST_F(PreferencesTest, AMissingFontFallsBack)
{
    {
        UserDefaults defaults;
        defaults.setString(QStringLiteral("NormalFontName"), QStringLiteral("No Such Family 42"));
        defaults.setReal(QStringLiteral("NormalFontSize"), 15.0);
        defaults.synchronize();
    }
    const QFont font = KXLawPreferences::normalFont();
    // A family that is not installed discards the stored size as well: the 15 is ignored and the
    // default family comes with its own 13.
    EXPECT_EQ(font.family(), DefaultFonts::minchoFamily());
    EXPECT_DOUBLE_EQ(font.pointSizeF(), 13.0);
    {
        UserDefaults defaults;
        defaults.setString(QStringLiteral("NormalFontName"), QStringLiteral("IPAexMincho"));
        defaults.remove(QStringLiteral("NormalFontSize"));
        defaults.synchronize();
    }
    // Here the family exists and just the size is missing, so the size alone falls back to 13.
    EXPECT_DOUBLE_EQ(KXLawPreferences::normalFont().pointSizeF(), 13.0);
}

TEST_F(PreferencesTest, TheSmallFontKeepsOnlyItsTwoSizes)
{
    KXLawPreferences preferences;
    EXPECT_DOUBLE_EQ(KXLawPreferences::smallFont().pointSizeF(), 9.0);
    // 10.34 is the one size kept besides the default of 9. The change stores a font name along
    // with the size, although the caller passes the size alone.
    preferences.changeSmallFont(10.34);
    EXPECT_EQ(UserDefaults().string(QStringLiteral("SmallFontName")),
              QStringLiteral("TimesNewRomanPSMT"));
    EXPECT_DOUBLE_EQ(KXLawPreferences::smallFont().pointSizeF(), 10.34);
    // Another size is not rounded to the nearer of the two: 11 is closer to 10.34 but is stored as
    // 9.
    preferences.changeSmallFont(11.0);
    EXPECT_DOUBLE_EQ(UserDefaults().real(QStringLiteral("SmallFontSize")), 9.0);
    EXPECT_DOUBLE_EQ(KXLawPreferences::smallFont().pointSizeF(), 9.0);
}

} // namespace
} // namespace jurnith
