// Markers made in a real web engine page over line breaks, table cells and notes: located,
// stored in USER.db, and drawn again by the page builder where they were made.
#include "db/LawUserDBSql.h"
#include "platform/KXLawWebPage.h"
#include "services/AppServices.h"
#include "viewer/LawMarkerLocator.h"
#include "viewer/LawPageBuilder.h"
#include "viewer/LawSelectionColouring.h"
#include "viewer/LawUserAnnotations.h"

#include "WebPageWait.h"

#include <gtest/gtest.h>

#include <QDeadlineTimer>
#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QWebEngineView>

using namespace jurnith;

namespace {

constexpr qint64 FixtureLaw = 999000000000000001; // no law of the library has this id

const QString Records[] = {
    QStringLiteral("<div class=\"article\"><a class=\"aname\" name=\"1:1\"></a><a class=\"amark\" "
                   "href=\"glossen_mark&&1:1\"><b>第一条</b></a>　この規定は、次に掲げる規定に"
                   "用いる。<br />ロ　前号の規定に該当するもの</div>"),
    QStringLiteral("<div class=\"article\"><a class=\"aname\" name=\"1:2\"></a><a class=\"amark\" "
                   "href=\"glossen_mark&&1:2\"><b>第二条</b></a>　税率は、次の表による。\n"
                   "<table><tr><td>区分</td><td>甲欄</td><td>乙欄</td></tr></table></div>"),
};

class MarkerRoundTripWebTest : public testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_NE(AppServices::current(), nullptr);
        userSql = AppServices::current()->userSql();
        ASSERT_NE(userSql, nullptr);
        view.setPage(&page);
        view.resize(900, 700);
        view.show();
    }

    void TearDown() override
    {
        userSql->removeAtHoreIDFromMarker(FixtureLaw, "1:1");
        userSql->removeAtHoreIDFromMarker(FixtureLaw, "1:2");
        userSql->removeAtHoreIDFromNote(FixtureLaw, "1:1");
    }

    // Builds the fixture law with the annotations USER.db holds for it and loads it.
    void load()
    {
        const LawUserAnnotations annotations(userSql, FixtureLaw);
        LawPageBuilder builder(annotations);
        QFile head(QStringLiteral(":/html/KXLawBrowserJava.html"));
        ASSERT_TRUE(head.open(QIODevice::ReadOnly));
        builder.setHead(QString::fromUtf8(head.readAll()));
        builder.setFooter(QStringLiteral("</body></html>"));
        QFile file(folder.filePath(QStringLiteral("page.html")));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(builder
                       .buildLawPage({ { 1, QStringLiteral("1:1"), Records[0] },
                                       { 2, QStringLiteral("1:2"), Records[1] } })
                       .toUtf8());
        file.close();
        QSignalSpy loaded(&page, &QWebEnginePage::loadFinished);
        page.load(QUrl::fromLocalFile(file.fileName()));
        ASSERT_TRUE(loaded.wait(20000));
    }

    // Selects from the start-th character of the first text node holding startText to the
    // end-th character of the text node holding endText, colours it as the swatches do and
    // stores what the locator gives; nothing stored when it gives nothing.
    std::optional<LawMarkerPlace> mark(const QString &startText, int start, const QString &endText,
                                       int end)
    {
        runScript(
            &page,
            QStringLiteral("(function (a, i, b, j) {"
                           " function node(t) { var w = document.createTreeWalker(document.body,"
                           "  NodeFilter.SHOW_TEXT); while (w.nextNode())"
                           "  if (w.currentNode.nodeValue.indexOf(t) >= 0) return w.currentNode; }"
                           " var r = document.createRange(); r.setStart(node(a), i);"
                           " r.setEnd(node(b), j); var s = window.getSelection();"
                           " s.removeAllRanges(); s.addRange(r); })('%1', %2, '%3', %4)")
                .arg(startText)
                .arg(start)
                .arg(endText)
                .arg(end));
        std::optional<LawMarkerPlace> place;
        bool done = false;
        colourSelection(&page, &page, QStringLiteral("#ff80ff"),
                        [&](const QString &selected, const QString &before, const QString &after) {
                            place = LawMarkerLocator::anchorCompareOriginHtml(before, after,
                                                                              selected);
                            done = true;
                        });
        QDeadlineTimer deadline(20000);
        while (!done && !deadline.hasExpired())
            QTest::qWait(5);
        if (place)
            userSql->appendToMarker(FixtureLaw, "", "", place->anchor.toStdString(), 2,
                                    place->text.toStdString(), place->occurrence, 0);
        return place;
    }

    // The texts of the drawn markers of a section, "|" between elements, and how often word
    // occurs in the law's text (notes left out) from the anchor to the first of them.
    QString drawn(const QString &anchor, const QString &word)
    {
        return runScript(
                   &page,
                   QStringLiteral(
                       "(function (anchor, word) {"
                       " var fonts = Array.from(document.querySelectorAll('font'));"
                       " if (!fonts.length) return 'none';"
                       " var r = document.createRange();"
                       " r.setStartAfter(document.getElementsByName(anchor)[0]);"
                       " r.setEndBefore(fonts[0]); var c = r.cloneContents();"
                       " c.querySelectorAll('div.note').forEach(function (n) { n.remove(); });"
                       " return fonts.map(function (f) { return f.textContent; }).join('|')"
                       "  + ':' + (c.textContent.split(word).length - 1); })('%1', '%2')")
                       .arg(anchor, word))
            .toString();
    }

    LawUserDBSql *userSql = nullptr;
    QTemporaryDir folder;
    QWebEngineView view;
    KXLawWebPage page;
};

// A selection over a boundary of the page: the page gives it with a line break or a tab.
struct BoundaryCase
{
    const char *name;
    const char16_t *startText;
    int start;
    const char16_t *endText;
    int end;
    const char16_t *anchor;
    const char16_t *selected;
    // The drawn pieces, and how often the first word occurs before them.
    const char16_t *word;
    const char16_t *drawn;
};

class MarkerBoundaryWebTest : public MarkerRoundTripWebTest,
                              public testing::WithParamInterface<BoundaryCase>
{
};

TEST_P(MarkerBoundaryWebTest, IsStoredAndDrawnWhereItWasMade)
{
    const BoundaryCase &c = GetParam();
    load();
    const auto place
        = mark(QString::fromUtf16(c.startText), c.start, QString::fromUtf16(c.endText), c.end);
    ASSERT_TRUE(place);
    EXPECT_EQ(place->anchor, QString::fromUtf16(c.anchor));
    EXPECT_EQ(place->text, QString::fromUtf16(c.selected));
    load();
    EXPECT_EQ(drawn(QString::fromUtf16(c.anchor), QString::fromUtf16(c.word)),
              QString::fromUtf16(c.drawn));
    // Each piece stays inside the element it was made in.
    EXPECT_EQ(runScript(&page,
                        QStringLiteral("document.querySelectorAll('font font, font div,"
                                       " font td, font br').length"))
                  .toInt(),
              0);
}

INSTANTIATE_TEST_SUITE_P(
    Boundaries, MarkerBoundaryWebTest,
    testing::Values(BoundaryCase { "lineBreak", u"用いる。", 15, u"ロ", 1, u"1:1", u"用いる。\nロ",
                                   u"用いる", u"用いる。|ロ:0" },
                    BoundaryCase { "tableCells", u"甲欄", 0, u"乙欄", 2, u"1:2", u"甲欄\t乙欄",
                                   u"欄", u"甲欄|乙欄:0" }),
    [](const auto &info) { return std::string(info.param.name); });

TEST_F(MarkerRoundTripWebTest, ANoteNeitherMovesAMarkerNorGoesIntoOne)
{
    // The second 規定 of the law's text, with a note that holds the word before it.
    ASSERT_TRUE(userSql->appendToNote(FixtureLaw, "", "", "1:1", "この規定に注意"));
    load();
    auto place = mark(QStringLiteral("次に掲げる規定"), 12, QStringLiteral("次に掲げる規定"), 14);
    ASSERT_TRUE(place);
    EXPECT_EQ(place->occurrence, 1);
    load();
    EXPECT_EQ(drawn(QStringLiteral("1:1"), QStringLiteral("規定")), QStringLiteral("規定:1"));

    // A selection from inside the note into the law's text stores the law's part only.
    userSql->removeAtHoreIDFromMarker(FixtureLaw, "1:1");
    load();
    place = mark(QStringLiteral("この規定に注意"), 5, QStringLiteral("この規定は"), 3);
    ASSERT_TRUE(place);
    EXPECT_EQ(place->text, QStringLiteral("　この"));
    EXPECT_EQ(place->occurrence, 0);
    load();
    EXPECT_EQ(drawn(QStringLiteral("1:1"), QStringLiteral("この")), QStringLiteral("　この:0"));
}

TEST_F(MarkerRoundTripWebTest, ASelectionOverTwoProvisionsOrInsideANoteIsNotStored)
{
    load();
    EXPECT_FALSE(mark(QStringLiteral("該当するもの"), 0, QStringLiteral("税率は"), 2));
    EXPECT_EQ(LawUserAnnotations(userSql, FixtureLaw).markers(u"1:1").size(), 0);

    // The note's text is the reader's own: a marker in it would never be drawn.
    ASSERT_TRUE(userSql->appendToNote(FixtureLaw, "", "", "1:1", "この規定に注意"));
    load();
    EXPECT_FALSE(mark(QStringLiteral("この規定に注意"), 2, QStringLiteral("この規定に注意"), 4));
    EXPECT_EQ(LawUserAnnotations(userSql, FixtureLaw).markers(u"1:1").size(), 0);
}

} // namespace
