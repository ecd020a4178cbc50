// The about window's data dates and the feedback page's links.
#include "app/AboutDateText.h"
#include "app/KXFeedback.h"
#include "app/KXLawAboutWindow.h"
#include "db/LawKanpouSql.h"
#include "db/LawSql.h"
#include "platform/AppFolders.h"
#include "platform/Localized.h"

#include <QDir>
#include <QUrl>

#include <gtest/gtest.h>

namespace jurnith {
namespace {

// Checks the texts of the about window and the link rules of the feedback page through static
// functions, without showing a window. The date tests fix which label and era year a data date
// gives, and the detail tests then build their expected text from the same line function. One test
// opens the sample databases, so it needs the sample folder of the source tree.
TEST(AboutWindowVersion, IsTheProjectVersion)
{
    EXPECT_TRUE(KXLawAboutWindow::versionText().contains(QStringLiteral(JB_PROJECT_VERSION)))
        << KXLawAboutWindow::versionText().toStdString();
}

// The era year is the year less 1988 up to 30 April 2019 and less 2018 from 1 May 2019: 2019-04-30
// gives 31, 2019-05-01 gives 1. The label changes there too, and also between 25 and 26 September
// 2017.
TEST(AboutDateText, DateToKeyAndEraYear)
{
    // The starting date is 2011-08-01, hence 23, 8, 1 when nothing can be read. In "2019-4-30"
    // only the year is taken, so month and day stay 8 and 1; that makes 2019-08-01, which lies
    // after the change of era and gives year 1.
    const struct
    {
        std::optional<std::string_view> date;
        const char *key;
        int eraYear, month, day;
    } cases[] = {
        { "2019-04-30", "Info HoreDB2", 31, 4, 30 },
        { "2019-05-01", "Info HoreDBR2", 1, 5, 1 },
        { "2017-09-26", "Info HoreDB2", 29, 9, 26 },
        { "2017-09-25", "Info HoreDB", 29, 9, 25 },
        { "2020-01-15", "Info HoreDBR2", 2, 1, 15 },
        { "2018-12-31", "Info HoreDB2", 30, 12, 31 },
        { "2016-03-01", "Info HoreDB", 28, 3, 1 },
        { std::nullopt, "Info HoreDB", 23, 8, 1 },
        // Time after the date is no part of it.
        { "2019-04-30 00:00:00", "Info HoreDB2", 31, 4, 30 },
        // A malformed part keeps the starting date's value, and so do the parts after it.
        { "2019-4-30", "Info HoreDBR2", 1, 8, 1 },
        { "2021-05-x1", "Info HoreDBR2", 3, 5, 1 },
        { "20x9-05-01", "Info HoreDB", 23, 8, 1 },
        { "", "Info HoreDB", 23, 8, 1 },
    };
    for (const auto &c : cases) {
        const AboutDateLine line = AboutDateText::line(c.date);
        // Names the failing case in the output; a missing date shows as "none", an empty one as an
        // empty label.
        const std::string label(c.date.value_or("none"));
        EXPECT_STREQ(line.key, c.key) << label;
        EXPECT_EQ(line.eraYear, c.eraYear) << label;
        EXPECT_EQ(line.month, c.month) << label;
        EXPECT_EQ(line.day, c.day) << label;
    }
}

TEST(AboutWindow, DetailTextOfTheSampleLibrary)
{
    LawSql law;
    LawKanpouSql gazette;
    // ASSERT ends the test here if a database does not open, so the queries below never run on a
    // closed one.
    ASSERT_TRUE(law.initSQL(JB_SAMPLE_DIR "/HoreDB/hore_base.db"));
    ASSERT_TRUE(gazette.initSQL(JB_SAMPLE_DIR "/KanpouDB/hore_kanpou.db"));
    const char *adopted = law.horeAdoptDate();
    ASSERT_NE(adopted, nullptr);
    const std::string adoptedText(adopted);
    const std::optional<std::string> period = gazette.horePeriodDate();
    ASSERT_TRUE(period.has_value());
    const AboutDateLine line = AboutDateText::line(adoptedText);
    // The expected text is put together in display order: law date, gazette period, line break,
    // sample note.
    EXPECT_EQ(KXLawAboutWindow::detailText(&law, &gazette, true),
              localizedFormat(line.key, { line.eraYear, line.month, line.day })
                  + localizedFormat("Info KanpouDB", { QString::fromStdString(*period) }) + u'\n'
                  + localized("SampleLibraryNote"));
    law.terminateSQL();
    gazette.terminateSQL();
}

TEST(AboutWindow, DetailTextWithoutDataAndTheSampleWord)
{
    // Without databases the law date falls back to the starting date and the gazette period is
    // left empty.
    EXPECT_EQ(KXLawAboutWindow::detailText(nullptr, nullptr, false),
              localizedFormat("Info HoreDB", { 23, 8, 1 })
                  + localizedFormat("Info KanpouDB", { QString() }));
    EXPECT_TRUE(KXLawAboutWindow::detailText(nullptr, nullptr, true)
                    .endsWith(localized("SampleLibraryNote")));
    const QString share = AppFolders::installedShareFolder();
    // The installed sample is checked only where it exists, so the test also passes on a machine
    // without an installation.
    if (QDir(share + QStringLiteral("/HoreDB")).exists()) {
        EXPECT_TRUE(KXLawAboutWindow::isInstalledSample(share + "/HoreDB/hore_base.db"));
    }
    // A file that exists but lies outside the installed share folder is no sample, and neither is
    // an empty path.
    EXPECT_FALSE(KXLawAboutWindow::isInstalledSample(QStringLiteral(JB_SOURCE_DIR "/README.md")));
    EXPECT_FALSE(KXLawAboutWindow::isInstalledSample(QString()));
}

TEST(Feedback, OnlyTheTwoExactLinksAct)
{
    const QUrl page = QUrl::fromLocalFile(QStringLiteral("/opt/share/Guide/feedback_ja.html"));
    using Link = KXFeedback::Link;
    // A fragment still counts as the page itself, while the two action links must match in scheme,
    // folder and whole file name: "goFeedback2" is refused for one extra character, and
    // "x?nonFeedback" because the word stands in the query.
    const struct
    {
        const char *address;
        Link link;
    } cases[] = {
        { "file:///opt/share/Guide/feedback_ja.html", Link::Page },
        { "file:///opt/share/Guide/feedback_ja.html#top", Link::Page },
        { "file:///opt/share/Guide/goFeedback", Link::GoFeedback },
        { "file:///opt/share/Guide/nonFeedback", Link::NonFeedback },
        // Addresses that merely hold the words are no links of the page.
        { "https://elsewhere.example/goFeedback", Link::Refused },
        { "file:///opt/share/Guide/goFeedback2", Link::Refused },
        { "file:///opt/share/Guide/x?nonFeedback", Link::Refused },
        { "file:///etc/passwd", Link::Refused },
        { "javascript:alert(1)", Link::Refused },
    };
    for (const auto &c : cases)
        EXPECT_EQ(KXFeedback::classify(QUrl(QLatin1String(c.address)), page), c.link) << c.address;
}

} // namespace
} // namespace jurnith
