// The page stylesheets: the template by theme and direction, and the font filled in.
#include "app/KXLawAppController.h"
#include "platform/DefaultFonts.h"
#include "platform/UserDefaults.h"
#include "services/AppGlobals.h"
#include "services/PreferenceSettings.h"
#include "services/StyleSheetWriter.h"
#include "support/qt/ClosedWindows.h"
#include "support/qt/CommaDecimalLocale.h"

#include <QFile>
#include <QLocale>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <optional>

namespace jurnith {
namespace {

// A file that cannot be opened gives an empty text, so the comparison in the test fails and shows
// what was expected. The bytes are read without translating line ends.
QString readFile(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return QString::fromUtf8(file.readAll());
}

// An empty optional stands for a setting that was never stored, which is a different case from any
// stored number.
struct SheetCase
{
    std::optional<int> thema;
    std::optional<int> direction;
    const char *templateName;
};

// Serves the table of cases and also the single TEST_F tests below. Those have no parameter, so
// they must not call GetParam.
class StyleSheetTable : public ::testing::TestWithParam<SheetCase>
{
protected:
    // Sends the sheets into a temporary folder by changing the global cache path, and clears all
    // settings, so that a value the test does not set is really unset.
    void SetUp() override
    {
        ASSERT_TRUE(cache.isValid());
        savedCache = gCachePathString;
        gCachePathString = cache.path();
        UserDefaults defaults;
        defaults.settings().clear();
        defaults.synchronize();
    }
    void TearDown() override
    {
        // Windows go first, while the cache path still points at the temporary folder; after that
        // the path and the settings are put back.
        test::deleteClosedWindows();
        gCachePathString = savedCache;
        UserDefaults defaults;
        defaults.settings().clear();
        defaults.synchronize();
    }

    QTemporaryDir cache;
    QString savedCache;
};

TEST_P(StyleSheetTable, WritesThePageAndTheVerticalSheet)
{
    const SheetCase &c = GetParam();
    // Checks the choice of the template by itself first; the rest of the test checks that the same
    // choice is made from the stored settings.
    EXPECT_EQ(StyleSheetWriter::templateName(c.thema, c.direction),
              QString::fromLatin1(c.templateName));
    {
        UserDefaults defaults;
        // Stored as the preferences store them: float numbers.
        if (c.thema)
            defaults.setReal(QStringLiteral("Thema"), *c.thema);
        if (c.direction)
            defaults.setReal(QStringLiteral("Direction"), *c.direction);
        // Name and size are stored together, because a name without its size is ignored, as a test
        // below shows.
        defaults.setString(QStringLiteral("NormalFontName"), QStringLiteral("IPAexGothic"));
        defaults.setReal(QStringLiteral("NormalFontSize"), 14.5);
        defaults.synchronize();
    }
    // A comma-decimal locale must not reach the stylesheet's numbers.
    bool written = false;
    {
        const CommaDecimalLocale comma;
        // If no such locale could be set, the rest would pass without proving anything.
        EXPECT_TRUE(comma.isActive()) << "no comma-decimal C locale could be made";
        // Formatting through QString keeps the point whatever the C locale is, whereas the C
        // library's printf would give 1,5 here.
        EXPECT_EQ(QString::asprintf("%.1f", 1.5), QStringLiteral("1.5"));
        KXLawAppController controller;
        // The result is carried out of the block, so that the usual locale is back before anything
        // is compared.
        written = controller.copyCSS();
    }
    ASSERT_TRUE(written);

    const auto expected = [](const char *name) {
        // The expectation comes from the same template, with the two placeholders filled by hand.
        // Both have to be present, or the replacement would change nothing. The size 14.5 becomes
        // 14.500000, with six decimals.
        QString text = *StyleSheetWriter::loadTemplate(QString::fromLatin1(name));
        EXPECT_TRUE(text.contains(u"$NORMAL_FONT_NAME$") && text.contains(u"$NORMAL_FONT_SIZE$"));
        text.replace(QStringLiteral("$NORMAL_FONT_NAME$"), QStringLiteral("\"IPAexGothic\""));
        text.replace(QStringLiteral("$NORMAL_FONT_SIZE$"), QStringLiteral("14.500000"));
        return text;
    };
    EXPECT_EQ(readFile(cache.filePath(QStringLiteral("KXLawBrowser.css"))),
              expected(c.templateName));
    // The second sheet uses the same template in every case, whatever theme and direction are
    // stored.
    EXPECT_EQ(readFile(cache.filePath(QStringLiteral("KXLawBrowserTate.css"))),
              expected("KXLawBrowserV2"));
}

// Theme 1 takes the templates without a 2, and unset, 2 or 7 those with it. Direction unset or 4
// gives the horizontal sheet, 3 or 5 the one with V. So 7 with 5 ends at KXLawBrowserV2.
INSTANTIATE_TEST_SUITE_P(
    ThemeAndDirection, StyleSheetTable,
    ::testing::Values(SheetCase { std::nullopt, std::nullopt, "KXLawBrowser2" },
                      SheetCase { 1, std::nullopt, "KXLawBrowser" },
                      SheetCase { 1, 4, "KXLawBrowser" }, SheetCase { 1, 3, "KXLawBrowserV" },
                      SheetCase { 2, 4, "KXLawBrowser2" }, SheetCase { 2, 3, "KXLawBrowserV2" },
                      SheetCase { std::nullopt, 3, "KXLawBrowserV2" },
                      SheetCase { 7, 5, "KXLawBrowserV2" }));

// Name and size count as a pair: with the size missing, the stored name is dropped too, and the
// sheet gets the default family at 13 points.
TEST_F(StyleSheetTable, AFontWithoutItsSizeTakesTheDefaults)
{
    {
        UserDefaults defaults;
        defaults.setString(QStringLiteral("NormalFontName"), QStringLiteral("IPAexGothic"));
        defaults.synchronize();
    }
    KXLawAppController controller;
    ASSERT_TRUE(controller.copyCSS());
    const QString sheet = readFile(cache.filePath(QStringLiteral("KXLawBrowser.css")));
    EXPECT_TRUE(sheet.contains(QStringLiteral("font-family: \"") + DefaultFonts::minchoFamily()
                               + QStringLiteral("\";")));
    EXPECT_TRUE(sheet.contains(u"font-size: 13.000000pt;"));
    EXPECT_FALSE(sheet.contains(u"IPAexGothic"));
}

// Unlike a missing size, an unusable one costs only the size: the stored family stays and 13
// points take its place.
TEST_F(StyleSheetTable, AnUnusableStoredSizeTakesTheDefaultSize)
{
    // Read back from the settings file: a text, NaN, below and far above any readable size.
    const QVariant sizes[] = { QStringLiteral("nan"), QStringLiteral("abc"), -3.0, 0.0, 1e9 };
    for (const QVariant &size : sizes) {
        SCOPED_TRACE(size.toString().toStdString());
        {
            UserDefaults defaults;
            defaults.setString(QStringLiteral("NormalFontName"), QStringLiteral("IPAexMincho"));
            // Written through the settings object directly, because setReal could not store a
            // text.
            defaults.settings().setValue(QStringLiteral("NormalFontSize"), size);
            defaults.synchronize();
        }
        KXLawAppController controller;
        ASSERT_TRUE(controller.copyCSS());
        for (const char *file : { "KXLawBrowser.css", "KXLawBrowserTate.css" }) {
            const QString sheet = readFile(cache.filePath(QString::fromLatin1(file)));
            EXPECT_TRUE(sheet.contains(u"font-size: 13.000000pt;")) << file;
            EXPECT_TRUE(sheet.contains(u"\"IPAexMincho\"")) << file;
        }
        // The result tables and the table of provisions take this font.
        const QFont font = PreferenceSettings::normalFont();
        EXPECT_EQ(font.family(), QStringLiteral("IPAexMincho"));
        EXPECT_EQ(font.pointSizeF(), DefaultFonts::NormalPointSize);
    }
    // The upper limit itself is still accepted. A size beyond it, like the 1e9 above, falls back
    // to the default and is not cut down to the limit.
    EXPECT_EQ(DefaultFonts::normalPointSize(DefaultFonts::MaxPointSize),
              DefaultFonts::MaxPointSize);
    EXPECT_EQ(DefaultFonts::normalPointSize(10.5), 10.5);
}

TEST_F(StyleSheetTable, AMissingTemplateLeavesNoOldSheet)
{
    // An old sheet is put in place first, so the test can tell a failed write that removes it from
    // one that leaves outdated styles behind.
    const QString path = cache.filePath(QStringLiteral("KXLawBrowser.css"));
    QFile old(path);
    ASSERT_TRUE(old.open(QIODevice::WriteOnly));
    old.write("old");
    old.close();
    EXPECT_FALSE(StyleSheetWriter::write(QStringLiteral("NoSuchTemplate"), path, "x", 1.0));
    EXPECT_FALSE(QFile::exists(path));
}

TEST(StyleSheetWriter, FontNamesBecomeQuotedCssStrings)
{
    EXPECT_EQ(StyleSheetWriter::cssString(QStringLiteral("IPAex明朝")),
              QStringLiteral("\"IPAex明朝\""));
    // The quote is escaped, so the braces after it stay inside the string and cannot begin a rule
    // of their own.
    EXPECT_EQ(StyleSheetWriter::cssString(QStringLiteral("a\"; } body { color: red")),
              QStringLiteral("\"a\\\"; } body { color: red\""));
    EXPECT_EQ(StyleSheetWriter::cssString(QStringLiteral("back\\slash")),
              QStringLiteral("\"back\\\\slash\""));
    // The blank after the escape ends it. Without it the b of break, a hexadecimal digit, would be
    // read as part of the code.
    EXPECT_EQ(StyleSheetWriter::cssString(QStringLiteral("line\nbreak")),
              QStringLiteral("\"line\\a break\""));
    // Both places of the name are filled, not just the first, and 10.12 is written as 10.120000.
    EXPECT_EQ(StyleSheetWriter::fill(QStringLiteral("$NORMAL_FONT_NAME$ $NORMAL_FONT_SIZE$ "
                                                    "$NORMAL_FONT_NAME$"),
                                     QStringLiteral("F"), 10.12),
              QStringLiteral("\"F\" 10.120000 \"F\""));
}

TEST(StyleSheetWriter, DefaultMinchoPrefersIPAexMincho)
{
    const QStringList japanese
        = { QStringLiteral("Noto Sans CJK JP"), QStringLiteral("Noto Serif CJK JP"),
            QStringLiteral("IPAexMincho") };
    // Makes the test for an installed family from a list. The list is captured by value, because
    // the caller may pass a temporary that is gone when the test is used.
    const auto within = [](const QStringList &families) {
        return [families](const QString &family) { return families.contains(family); };
    };
    // The preferred family wins although it stands last, so the order of the list does not decide.
    EXPECT_EQ(DefaultFonts::chooseMinchoFamily(within(japanese), japanese),
              QStringLiteral("IPAexMincho"));
    // With the first two left, the serif family is taken and the sans one before it is passed
    // over.
    EXPECT_EQ(DefaultFonts::chooseMinchoFamily(within(japanese.mid(0, 2)), japanese.mid(0, 2)),
              QStringLiteral("Noto Serif CJK JP"));
    // A Japanese locale names the Mincho families in Japanese.
    EXPECT_EQ(DefaultFonts::chooseMinchoFamily(
                  within({}), { QStringLiteral("Noto Serif CJK JP"), QStringLiteral("IPA明朝") }),
              QStringLiteral("IPA明朝"));
    // With no family at all the generic CSS name is returned, so a sheet always has something to
    // fill in.
    EXPECT_EQ(DefaultFonts::chooseMinchoFamily(within({}), {}), QStringLiteral("serif"));
    // The machine's own choice, with fonts-ipaexfont-mincho installed, in every locale; the
    // family is found by its English and its Japanese name.
    EXPECT_EQ(DefaultFonts::minchoFamily(), QStringLiteral("IPAexMincho"));
    EXPECT_TRUE(DefaultFonts::hasFamily(QStringLiteral("IPAexMincho")));
    EXPECT_TRUE(DefaultFonts::hasFamily(QStringLiteral("IPAex明朝")));
    // The counter-check: without it, a hasFamily that always answers yes would pass.
    EXPECT_FALSE(DefaultFonts::hasFamily(QStringLiteral("No Such Family 123")));
}

TEST(AppController, VersionFromCredits)
{
    // Takes the text between the opening mark and the closing one after it.
    EXPECT_EQ(KXLawAppController::versionFromCredits(QStringLiteral("Data <2024.05> x")),
              QStringLiteral("2024.05"));
    // Both marks are there, but the closing one comes first, so nothing lies between them and the
    // result is empty.
    EXPECT_EQ(KXLawAppController::versionFromCredits(QStringLiteral("a > <b")), QString());
    EXPECT_EQ(KXLawAppController::versionFromCredits(QStringLiteral("no marks")), QString());
}

} // namespace
} // namespace jurnith
