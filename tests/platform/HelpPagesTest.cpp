// The help and product pages the localized keys name exist in every language.
#include "platform/HelpPages.h"
#include "platform/Localized.h"

#include <QCoreApplication>
#include <QFile>

#include <gtest/gtest.h>

namespace jurnith {
namespace {

TEST(HelpPages, EveryLanguageNamesPagesThatExist)
{
    for (const QString &language : translationLanguages()) {
        ASSERT_EQ(installTranslations(*QCoreApplication::instance(), { language }), language);
        for (const char *key : { "OnlineHelp", "InfoHelpMAS" }) {
            const QString path = HelpPages::pagePath(key);
            ASSERT_FALSE(path.isEmpty()) << key << " in " << language.toStdString();
            EXPECT_TRUE(path.contains(QStringLiteral("/help/") + language + u'/')) << key;
            QFile page(path);
            ASSERT_TRUE(page.open(QIODevice::ReadOnly)) << key;
            EXPECT_TRUE(page.readAll().contains(("lang=\"" + language + '"').toUtf8())) << key;
        }
    }
}

TEST(HelpPages, AKeyWithoutAPageGivesNone)
{
    // A key without a translation answers itself, which names no page.
    EXPECT_TRUE(HelpPages::pagePath("NoSuchHelpKey").isEmpty());
}

} // namespace
} // namespace jurnith
