// Typed settings: values come back from the INI file in their stored type, whatever its form.
#include "platform/UserDefaults.h"

#include <QStandardPaths>

#include <gtest/gtest.h>

namespace jurnith {
namespace {

// Checks that settings written through one UserDefaults object come back with the right type
// through another. Each test starts from an emptied settings file, writes through writeAndSync,
// whose object is gone when it returns, and then reads with a new object. The file's place follows
// from the home folder and the application names that the test program sets before running, and
// all tests share that file.
class UserDefaultsTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The file outlasts a single test, so keys left by an earlier one would otherwise hide the
        // defaults tested here.
        UserDefaults defaults;
        defaults.settings().clear();
        defaults.synchronize();
    }

    // A fresh object reads the file again, as the next start does.
    template<typename Write> void writeAndSync(Write write)
    {
        UserDefaults defaults;
        write(defaults);
        // ASSERT leaves only this helper, not the calling test, which goes on to its own checks
        // after a failure here.
        ASSERT_TRUE(defaults.synchronize());
    }
};

TEST_F(UserDefaultsTest, StaysInsideTheTestHome)
{
    const UserDefaults defaults;
    EXPECT_TRUE(defaults.settings().fileName().startsWith(
        QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation)))
        << defaults.settings().fileName().toStdString();
    EXPECT_TRUE(defaults.settings().fileName().endsWith(u"Kestrion/JurnithBrowser.ini"));
}

TEST_F(UserDefaultsTest, NumbersStoredAsFloatsReadAsIntegers)
{
    writeAndSync([](UserDefaults &d) {
        d.setReal(QStringLiteral("Thema"), 2.0);
        d.setReal(QStringLiteral("Direction"), 3.0);
        d.setReal(QStringLiteral("NormalFontSize"), 14.5);
        d.setInteger(QStringLiteral("MaxHistory"), 200);
        d.setInteger(QStringLiteral("Big"), 405000000000000001LL);
    });
    const UserDefaults defaults;
    EXPECT_EQ(defaults.integer(QStringLiteral("Thema"), 1), 2);
    EXPECT_EQ(defaults.integer(QStringLiteral("Direction"), 4), 3);
    // The fraction is dropped, not rounded: 14.5 reads as 14, while real() still gives 14.5.
    EXPECT_EQ(defaults.integer(QStringLiteral("NormalFontSize")), 14);
    EXPECT_DOUBLE_EQ(defaults.real(QStringLiteral("NormalFontSize")), 14.5);
    EXPECT_EQ(defaults.integer(QStringLiteral("MaxHistory")), 200);
    EXPECT_EQ(defaults.integer64(QStringLiteral("Big")), 405000000000000001LL);
    // Too large for an int: the default, not a cut value.
    EXPECT_EQ(defaults.integer(QStringLiteral("Big"), -1), -1);
}

TEST_F(UserDefaultsTest, AbsentAndUnreadableValuesGiveTheDefault)
{
    // "x" is neither a number nor a boolean, so the key exists but its readers must fall back to
    // the default they are given.
    writeAndSync(
        [](UserDefaults &d) { d.setString(QStringLiteral("Thema"), QStringLiteral("x")); });
    const UserDefaults defaults;
    EXPECT_FALSE(defaults.contains(QStringLiteral("Direction")));
    EXPECT_EQ(defaults.integer(QStringLiteral("Direction"), 4), 4);
    EXPECT_EQ(defaults.integer(QStringLiteral("Thema"), 2), 2);
    EXPECT_TRUE(defaults.boolean(QStringLiteral("Thema"), true));
    EXPECT_EQ(defaults.string(QStringLiteral("Missing"), QStringLiteral("d")), QStringLiteral("d"));
}

TEST_F(UserDefaultsTest, BooleansAndTexts)
{
    writeAndSync([](UserDefaults &d) {
        d.setBoolean(QStringLiteral("rangeFlag"), true);
        d.setBoolean(QStringLiteral("QuickGuideR"), false);
        // In an INI file a bare comma separates list items and quotes delimit text, so this name
        // comes back whole only if both are escaped.
        d.setString(QStringLiteral("NormalFontName"), QStringLiteral("IPAex明朝, \"x\""));
    });
    const UserDefaults defaults;
    EXPECT_TRUE(defaults.boolean(QStringLiteral("rangeFlag")));
    // The default is the opposite of the stored value, so a false here can only come from the
    // file.
    EXPECT_FALSE(defaults.boolean(QStringLiteral("QuickGuideR"), true));
    EXPECT_EQ(defaults.string(QStringLiteral("NormalFontName")),
              QStringLiteral("IPAex明朝, \"x\""));
}

TEST_F(UserDefaultsTest, ListsOfEveryLength)
{
    // The short lists are the delicate ones: QSettings writes a list of one text like a plain
    // text, and an empty list must still count as stored. The comma inside "b,c" must not split
    // that item in two.
    writeAndSync([](UserDefaults &d) {
        d.setIntegerList(QStringLiteral("bunruiList"), { 1, 2, 51 });
        d.setIntegerList(QStringLiteral("jyouyakuList"), { 52 });
        d.setIntegerList(QStringLiteral("emptyList"), {});
        d.setStringList(QStringLiteral("names"), { QStringLiteral("a"), QStringLiteral("b,c") });
        d.setStringList(QStringLiteral("one"), { QStringLiteral("only") });
    });
    const UserDefaults defaults;
    EXPECT_EQ(defaults.integerList(QStringLiteral("bunruiList")), (QList<qint64> { 1, 2, 51 }));
    EXPECT_EQ(defaults.integerList(QStringLiteral("jyouyakuList")), (QList<qint64> { 52 }));
    EXPECT_TRUE(defaults.contains(QStringLiteral("emptyList")));
    // A stored empty list wins over the default { 9 }; only the absent key below gets it.
    EXPECT_TRUE(defaults.integerList(QStringLiteral("emptyList"), { 9 }).isEmpty());
    EXPECT_EQ(defaults.integerList(QStringLiteral("absent"), { 9 }), (QList<qint64> { 9 }));
    EXPECT_EQ(defaults.stringList(QStringLiteral("names")),
              (QStringList { QStringLiteral("a"), QStringLiteral("b,c") }));
    EXPECT_EQ(defaults.stringList(QStringLiteral("one")), QStringList { QStringLiteral("only") });
}

TEST_F(UserDefaultsTest, RemoveMakesAKeyAbsent)
{
    writeAndSync([](UserDefaults &d) { d.setInteger(QStringLiteral("OpenMode"), 0); });
    writeAndSync([](UserDefaults &d) { d.remove(QStringLiteral("OpenMode")); });
    const UserDefaults defaults;
    EXPECT_FALSE(defaults.contains(QStringLiteral("OpenMode")));
    // The removed value was 0 and the default is 1, so a value left behind would show.
    EXPECT_EQ(defaults.integer(QStringLiteral("OpenMode"), 1), 1);
}

} // namespace
} // namespace jurnith
