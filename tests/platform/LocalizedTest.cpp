// Localized texts: the printf-style filling, the fallback to the key and the language choice.
#include "platform/Localized.h"
#include "support/qt/CommaDecimalLocale.h"

#include <QCoreApplication>

#include <gtest/gtest.h>

namespace jurnith {
namespace {

// Checks how localized texts are looked up, filled with arguments and matched to a language. The
// table-driven cases run formatText alone on a format, its arguments and the expected text, all
// held as UTF-8 literals, while the later tests go through key lookup and translator installation.
// Those installation tests work on the one QCoreApplication of the test program, so it must exist
// before they run.
struct FormatCase
{
    const char *format;
    QVariantList args;
    const char *expected;
};

class FormatTextTest : public ::testing::TestWithParam<FormatCase>
{
};

TEST_P(FormatTextTest, FillsDirectivesInOrder)
{
    const FormatCase &c = GetParam();
    EXPECT_EQ(formatText(QString::fromUtf8(c.format), c.args), QString::fromUtf8(c.expected));
}

// Arguments are used up from left to right, one for each directive. "%05d.html" with 7 pads to
// "00007.html", "%%" gives one percent sign and takes no argument, and the %lld value needs more
// than 32 bits.
INSTANTIATE_TEST_SUITE_P(
    Directives, FormatTextTest,
    ::testing::Values(
        FormatCase { "Search result %d item.", { 42 }, "Search result 42 item." },
        FormatCase { "%@/hore_base.db", { QStringLiteral("/data") }, "/data/hore_base.db" },
        FormatCase { "%lld", { qint64(405000000000000001LL) }, "405000000000000001" },
        FormatCase { "%@ - %3.1f", { QStringLiteral("IPAexMincho"), 14.0 }, "IPAexMincho - 14.0" },
        FormatCase { "%05d.html", { 7 }, "00007.html" }, FormatCase { "%f", { 13.0 }, "13.000000" },
        FormatCase { "100%% %d", { 5 }, "100% 5" },
        // Texts with percent signs and quotes are filled as they stand.
        FormatCase { "[%@]", { QStringLiteral("50% \"off\" %d") }, "[50% \"off\" %d]" },
        // A directive without an argument stays as written; extra arguments are unused.
        FormatCase { "%d and %d", { 1 }, "1 and %d" }, FormatCase { "none", { 1, 2 }, "none" },
        FormatCase { "%@ 件", { QStringLiteral("法令") }, "法令 件" },
        FormatCase { "trailing %", {}, "trailing %" }));

TEST(FormatText, WritesAPointWhateverTheLocale)
{
    const CommaDecimalLocale comma;
    // Without a real decimal comma in the C library, the comparison below would pass even for code
    // that follows the locale.
    EXPECT_TRUE(comma.isActive()) << "no comma-decimal C locale could be made";
    EXPECT_EQ(formatText(QStringLiteral("%3.1f|%f"), { 14.0, 10.5 }),
              QStringLiteral("14.0|10.500000"));
}

TEST(Localized, AKeyWithoutValueIsTheKeyItself)
{
    EXPECT_EQ(localized("No such key %d"), QStringLiteral("No such key %d"));
    // The missing key comes back as the format itself, and its %d is then filled with 3.
    EXPECT_EQ(localizedFormat("No such key %d", { 3 }), QStringLiteral("No such key 3"));
}

TEST(Localized, JapaneseIsInstalledFirstAndEnglishOnRequest)
{
    // "C" names no translated language, so the Japanese default is installed; the lookups below
    // depend on it, hence the ASSERT.
    ASSERT_EQ(installTranslations(*QCoreApplication::instance(), { QStringLiteral("C") }),
              QStringLiteral("ja"));
    EXPECT_EQ(localized("OneSpace"), QStringLiteral("\u3000"));
    EXPECT_EQ(localized("MaruSuji").size(), 27);
}

// Qt's standard texts (dialog buttons, file dialogs) follow the user's language too.
TEST(Localized, QtsOwnTextsAreInstalledForTheChosenLanguage)
{
    // An empty language and an unknown one both answer false, so a caller can tell that nothing
    // was installed.
    EXPECT_FALSE(installQtTranslations(*QCoreApplication::instance(), QString()));
    EXPECT_FALSE(installQtTranslations(*QCoreApplication::instance(), QStringLiteral("xx")));
    ASSERT_TRUE(installQtTranslations(*QCoreApplication::instance(), QStringLiteral("ja")));
    EXPECT_EQ(QCoreApplication::translate("QPlatformTheme", "Cancel"),
              QStringLiteral("キャンセル"));
}

TEST(Localized, ChoosesTheFirstLanguageWithATranslation)
{
    EXPECT_EQ(chooseTranslationLanguage({}), QStringLiteral("ja"));
    // German has no translation and is passed over; "en-GB" then matches "en" by its language
    // part. The next check shows the same for an underscore, as in "ja_JP".
    EXPECT_EQ(chooseTranslationLanguage({ QStringLiteral("de-DE"), QStringLiteral("en-GB") }),
              QStringLiteral("en"));
    EXPECT_EQ(chooseTranslationLanguage({ QStringLiteral("ja_JP"), QStringLiteral("en") }),
              QStringLiteral("ja"));
    // A list without a match ends at the same default as an empty list.
    EXPECT_EQ(chooseTranslationLanguage({ QStringLiteral("fr") }), QStringLiteral("ja"));
}

} // namespace
} // namespace jurnith
