// The page's internal addresses, the script literals and the locating of a new marker.
#include "platform/LawLinkRequest.h"
#include "viewer/LawMarkerLocator.h"
#include "viewer/ScriptLiteral.h"

#include <gtest/gtest.h>

#include <QJsonArray>
#include <QJsonDocument>

using namespace jurnith;

namespace {

using Kind = LawLinkRequest::Kind;

// Covers what passes between a law page and the program: addresses the page asks for are sorted
// into kinds with their argument, text handed to the page becomes a script literal, and a newly
// coloured passage is found again by comparing the page's HTML before and after. The locator tests
// share one small page with two sections and change it by text replacement. A result names the
// section's anchor and how many occurrences of the selected text come before the coloured one.
TEST(LawLinkRequestTest, ClassifiesTheSchemesOfAnAddress)
{
    // A reference keeps its ampersands in the argument, one or two, while mark, memo and PDF
    // addresses drop the "&&". An address of none of these kinds gives an empty list.
    const struct
    {
        const char *address;
        QList<LawLinkRequest> expected;
    } cases[] = {
        { "file:///c/glossen_ref&1:405000000000000001&1:5",
          { { Kind::LawLink, QStringLiteral("&1:405000000000000001&1:5") } } },
        { "file:///c/GLOSSEN_REF&&1:3", { { Kind::LawLink, QStringLiteral("&&1:3") } } },
        { "file:///c/glossen_mark&&9:1", { { Kind::Mark, QStringLiteral("9:1") } } },
        { "file:///c/Glossen_Memo&&1:2:2", { { Kind::Memo, QStringLiteral("1:2:2") } } },
        { "file:///c/glossen_pdf&&beppyo.pdf", { { Kind::Pdf, QStringLiteral("beppyo.pdf") } } },
        // The PDF scheme is exact.
        { "file:///c/GLOSSEN_PDF&&beppyo.pdf", {} },
        { "file:///c/glossen.findnum12", { { Kind::FindCount, QStringLiteral("12") } } },
        { "file:///c/00001.html", {} },
    };
    for (const auto &c : cases)
        EXPECT_EQ(LawLinkRequest::classify(QString::fromUtf8(c.address)), c.expected) << c.address;
}

TEST(LawLinkRequestTest, PercentEscapedNamesAreReadAsUtf8)
{
    const QUrl url = QUrl(QStringLiteral("file:///c/glossen_ref&2:道路交通基本法"));
    // Checks the premise first: if QUrl did not escape the name, the classification below would
    // not test the decoding.
    ASSERT_TRUE(url.toEncoded().contains("%E9%81%93"));
    EXPECT_EQ(LawLinkRequest::classify(url),
              (QList<LawLinkRequest> { { Kind::LawLink, QStringLiteral("&2:道路交通基本法") } }));
}

TEST(LawLinkRequestTest, PdfFileNamesAreSingleNames)
{
    // The extension is accepted in either case, but it must come last, have a name before it, and
    // no folder may precede it.
    EXPECT_TRUE(LawLinkRequest::isPdfFileName(QStringLiteral("beppyo_01.PDF")));
    for (const char *name : { "../secret.pdf", "a/b.pdf", ".pdf", "x.pdf.sh", "/etc/x.pdf", "" })
        EXPECT_FALSE(LawLinkRequest::isPdfFileName(QString::fromUtf8(name))) << name;
}

TEST(ScriptLiteralTest, RoundTripsThroughJson)
{
    // Gathers what can break out of a script string: both quotes, a backslash, line ends, the line
    // separator U+2028, a closing script tag and a control character.
    const QString nasty = QStringLiteral("a'b\"c\\d\ne\r\u2028</script>\u0001法");
    const QString literal = scriptLiteral(nasty);
    EXPECT_FALSE(literal.contains(u'\n'));
    EXPECT_FALSE(literal.contains(QStringLiteral("</")));
    // The literal is wrapped in an array because JSON documents in Qt are read from an array or
    // object, not reliably from a bare string.
    const QJsonDocument parsed = QJsonDocument::fromJson(("[" + literal + "]").toUtf8());
    ASSERT_TRUE(parsed.isArray());
    EXPECT_EQ(parsed.array().at(0).toString(), nasty);
}

// Section 1:2 has 犬 three times and section 1:1 not at all, so an occurrence counted there cannot
// come from the section before.
const QString Before = QStringLiteral(
    "<div>前</div><a class=\"aname\" name=\"1:1\"></a>甲乙甲乙\n"
    "  <a class=\"aname\" name=\"1:2\"></a><a class=\"amark\" href=\"glossen_mark&amp;&amp;1:2\">"
    "第二条</a>犬と猫と犬と猫と犬");

TEST(LawMarkerLocatorTest, FindsTheChangedSectionAndCountsEarlierOccurrences)
{
    const QString after = QStringLiteral(
        "<div>前</div><a class=\"aname\" name=\"1:1\"></a>甲乙甲乙\n"
        "  <a class=\"aname\" name=\"1:2\"></a><a class=\"amark\" "
        "href=\"glossen_mark&amp;&amp;1:2\">第二条</a>犬と猫と<span style=\"background-color: "
        "rgb(255, 255, 128);\">犬</span>と猫と犬");
    const auto place
        = LawMarkerLocator::anchorCompareOriginHtml(Before, after, QStringLiteral("犬"));
    ASSERT_TRUE(place);
    EXPECT_EQ(place->anchor, QStringLiteral("1:2"));
    // The second of the three 犬 is coloured, so one lies before it; occurrences count from 0.
    EXPECT_EQ(place->occurrence, 1);
}

TEST(LawMarkerLocatorTest, CountsInTheVisibleTextCaseInsensitively)
{
    // The visible text is "A&B a&b x". Counting "a&b" up to the coloured x gives 2: the first
    // differs in case, and the second runs through a reference and into a bold element.
    const QString before
        = QStringLiteral("<a class=\"aname\" name=\"1:3\"></a>A&amp;B a&amp;<b>b</b> x");
    const QString after
        = QStringLiteral("<a class=\"aname\" name=\"1:3\"></a>A&amp;B a&amp;<b>b</b> <SPAN "
                         "style=\"background-color: rgb(1, 2, 3);\">x</SPAN>");
    const auto place
        = LawMarkerLocator::anchorCompareOriginHtml(before, after, QStringLiteral("a&b"));
    ASSERT_TRUE(place);
    EXPECT_EQ(place->anchor, QStringLiteral("1:3"));
    EXPECT_EQ(place->occurrence, 2);
}

TEST(LawMarkerLocatorTest, NoPlaceWithoutAnAnchorOrAColouring)
{
    // A change before the first anchor has no anchor.
    QString beforeFirst = Before;
    beforeFirst.replace(QStringLiteral("前"),
                        QStringLiteral("<span style=\"background-color: rgb(1,1,1)\">前</span>"));
    EXPECT_FALSE(
        LawMarkerLocator::anchorCompareOriginHtml(Before, beforeFirst, QStringLiteral("前")));
    // A changed section that lost its colouring (the selection reached into the next section).
    QString noSpan = Before;
    noSpan.replace(QStringLiteral("甲乙甲乙"), QStringLiteral("甲<b>乙</b>甲乙"));
    EXPECT_FALSE(LawMarkerLocator::anchorCompareOriginHtml(Before, noSpan, QStringLiteral("乙")));
    // Equal pages hold no changed section, so there is no place to report.
    EXPECT_FALSE(LawMarkerLocator::anchorCompareOriginHtml(Before, Before, QStringLiteral("犬")));
    // A colouring over two provisions changes both sections.
    QString overTwo = Before;
    // The span opens in section 1:1 and the next replacement closes it in 1:2. With two changed
    // sections no single anchor can hold the marker.
    overTwo.replace(QStringLiteral("甲乙甲乙"),
                    QStringLiteral("甲乙<span style=\"background-color: rgb(1,1,1)\">甲乙"));
    overTwo.replace(QStringLiteral("犬と猫と犬と猫と犬"),
                    QStringLiteral("犬</span>と猫と犬と猫と犬"));
    EXPECT_FALSE(
        LawMarkerLocator::anchorCompareOriginHtml(Before, overTwo, QStringLiteral("甲乙\n犬")));
}

} // namespace
