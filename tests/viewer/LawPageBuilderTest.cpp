// Golden texts of the law page: every mark the builder makes, record by record and framed.
#include "viewer/LawPageBuilder.h"
#include "platform/LawPageText.h"

#include <gtest/gtest.h>

#include <QHash>
#include <QSet>

using namespace jurnith;

namespace {

// Answers the builder's questions from three containers that a test fills directly. The keys are
// anchors such as "9:1"; an anchor without an entry has no note, no bookmark and no markers.
class FakeAnnotations : public LawPageAnnotations
{
public:
    std::optional<QString> note(QStringView anchor) const override
    {
        // Looked up with find, not value, so that a note with empty text stays different from no
        // note at all.
        const auto it = notes.find(anchor.toString());
        return it == notes.end() ? std::nullopt : std::optional<QString>(*it);
    }
    bool hasBookmark(QStringView anchor) const override
    {
        return bookmarks.contains(anchor.toString());
    }
    QList<LawPageMarker> markers(QStringView anchor) const override
    {
        // For an unknown anchor value() gives an empty list, so a test sets up only the anchors it
        // needs.
        return markerRows.value(anchor.toString());
    }

    QHash<QString, QString> notes;
    QSet<QString> bookmarks;
    QHash<QString, QList<LawPageMarker>> markerRows;
};

// One input and the exact text expected from it. The suites below use it for functions that change
// a text in place.
struct Golden
{
    // Becomes the last part of the test's name, so it must be unique within its suite and made of
    // letters and digits.
    const char *name;
    const char16_t *input;
    const char16_t *expected;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// Golden. Without it a failure would show the case as raw bytes or pointers instead of its name.
void PrintTo(const Golden &golden, std::ostream *os)
{
    *os << golden.name;
}

class HeaderLinkTest : public testing::TestWithParam<Golden>
{
};

// The whole text is compared, so a change anywhere outside the link fails the test too.
TEST_P(HeaderLinkTest, MakesTheMarkLink)
{
    QString text = QString::fromUtf16(GetParam().input);
    LawPageBuilder::addHeaderLink(text);
    EXPECT_EQ(text, QString::fromUtf16(GetParam().expected));
}

// In the first case the name anchor is still open: it is closed right after its tag, and the mark
// link starts inside the bold text. The link ends just before the first line break, which puts its
// </a> behind </b>; the golden texts fix this crossed order. The last three cases must come back
// unchanged: a header without bold text, an anchor outside a header block, and a header block that
// is not closed.
INSTANTIATE_TEST_SUITE_P(
    Headers, HeaderLinkTest,
    testing::Values(
        Golden { "openNameAnchor",
                 u"<div class=\"header\"><a class=\"aname\" name=\"9:1\"><b>第一章</b><br />"
                 u"総則</div>",
                 u"<div class=\"header\"><a class=\"aname\" name=\"9:1\"></a><b><a "
                 u"class=\"amark\" href=\"glossen_mark&&9:1\">第一章</b></a><br />総則</div>" },
        Golden { "closedNameAnchor",
                 u"<div class=\"header\"><a class=\"aname\" name=\"9:2\"></a><b>第二章</b><br "
                 u"/></div>",
                 u"<div class=\"header\"><a class=\"aname\" name=\"9:2\"></a><b><a "
                 u"class=\"amark\" href=\"glossen_mark&&9:2\">第二章</b></a><br /></div>" },
        // Without a line break the link ends with the header block, never later.
        Golden { "missingLineBreak",
                 u"<div class=\"header\"><a class=\"aname\" name=\"9:3\"></a><b>第三章</b></div>"
                 u"<p>本文<br /></p>",
                 u"<div class=\"header\"><a class=\"aname\" name=\"9:3\"></a><b><a "
                 u"class=\"amark\" href=\"glossen_mark&&9:3\">第三章</b></a></div><p>本文<br "
                 u"/></p>" },
        Golden { "noBold",
                 u"<div class=\"header\"><a class=\"aname\" name=\"9:4\"></a>第四章<br /></div>",
                 u"<div class=\"header\"><a class=\"aname\" name=\"9:4\"></a>第四章<br /></div>" },
        Golden { "noHeaderBlock", u"<p><a class=\"aname\" name=\"9:5\"></a><b>x</b><br /></p>",
                 u"<p><a class=\"aname\" name=\"9:5\"></a><b>x</b><br /></p>" },
        Golden { "unclosedHeaderBlock",
                 u"<div class=\"header\"><a class=\"aname\" name=\"9:6\"><b>x</b><br />",
                 u"<div class=\"header\"><a class=\"aname\" name=\"9:6\"><b>x</b><br />" }),
    [](const auto &info) { return std::string(info.param.name); });

class PdfLinkTest : public testing::TestWithParam<Golden>
{
};

// pointPdfLinks is static and works on the text in place, so no builder or annotations are needed.
TEST_P(PdfLinkTest, PointsAtTheViewer)
{
    QString text = QString::fromUtf16(GetParam().input);
    LawPageBuilder::pointPdfLinks(text);
    EXPECT_EQ(text, QString::fromUtf16(GetParam().expected));
}

// Of the address just the file name is kept: "../image/H01/別表.pdf" becomes "glossen_pdf&&別表.pdf".
// The extension matches in upper or lower case but keeps its spelling. The target attribute goes
// only from a tag whose address was changed; another tag's target, or that of a link to a page,
// stays.
INSTANTIATE_TEST_SUITE_P(
    Pdf, PdfLinkTest,
    testing::Values(
        Golden { "pathAndTarget",
                 u"<a class=\"apdf\" href=\"../image/H01/別表.pdf\" target=\"_blank\">別表</a>",
                 u"<a class=\"apdf\" href=\"glossen_pdf&&別表.pdf\">別表</a>" },
        Golden { "upperCaseExtension",
                 u"<a class=\"apdf\" href=\"a/B.PDF\">x</a><a class=\"apdf\" href=\"c.Pdf\" "
                 u"target=\"_blank\">y</a>",
                 u"<a class=\"apdf\" href=\"glossen_pdf&&B.PDF\">x</a><a class=\"apdf\" "
                 u"href=\"glossen_pdf&&c.Pdf\">y</a>" },
        // The address ends at its quote: a later ".pdf" belongs to another link.
        Golden { "notAPdf",
                 u"<a class=\"apdf\" href=\"x.html\" target=\"_blank\">x</a> <a "
                 u"href=\"y.pdf\">y</a>",
                 u"<a class=\"apdf\" href=\"x.html\" target=\"_blank\">x</a> <a "
                 u"href=\"y.pdf\">y</a>" },
        Golden { "targetOfAnotherTag",
                 u"<a class=\"apdf\" href=\"d.pdf\">d</a><a href=\"e\" target=\"_blank\">e</a>",
                 u"<a class=\"apdf\" href=\"glossen_pdf&&d.pdf\">d</a><a href=\"e\" "
                 u"target=\"_blank\">e</a>" }),
    [](const auto &info) { return std::string(info.param.name); });

// A header record as it comes in, with its name anchor closed and no mark link yet. The tests of
// single steps call addHeaderLink on a copy first, while the page tests pass it on as it is.
const QString Header1 = QStringLiteral(
    "<div class=\"header\"><a class=\"aname\" name=\"9:1\"></a><b>第一条</b><br />本文</div>");

TEST(LawPageBuilderTest, NoteIsEscapedAfterTheMarkLink)
{
    FakeAnnotations annotations;
    // Covers the five characters that need escaping and both kinds of line end: "\n" and "\r\n"
    // each have to give a single <br />.
    annotations.notes.insert(QStringLiteral("9:1"), QStringLiteral("a<b> & \"c\" 'd'\ne\r\nf"));
    LawPageBuilder builder(annotations);
    QString text = Header1;
    // The note is placed behind the mark link for its anchor, so the link has to be made before
    // insertNotes runs.
    LawPageBuilder::addHeaderLink(text);
    builder.insertNotes(text);
    EXPECT_EQ(text,
              QStringLiteral("<div class=\"header\"><a class=\"aname\" name=\"9:1\"></a><b><a "
                             "class=\"amark\" href=\"glossen_mark&&9:1\">第一条</b></a><DIV "
                             "class=\"note\">a&lt;b&gt; &amp; &quot;c&quot; &#39;d&#39;<br />e<br "
                             "/>f</DIV><br />本文</div>"));
}

// The image goes inside the link, before its text, so it belongs to what can be clicked. Its width
// and height are the font size with six decimals: 14.5 gives "14.500000".
TEST(LawPageBuilderTest, BookmarkMarkOpensTheMarkLinkWithTheFontSize)
{
    FakeAnnotations annotations;
    annotations.bookmarks.insert(QStringLiteral("9:1"));
    LawPageBuilder builder(annotations);
    builder.setFontSize(14.5);
    QString text = Header1;
    LawPageBuilder::addHeaderLink(text);
    builder.insertBookmarks(text);
    EXPECT_EQ(text,
              QStringLiteral("<div class=\"header\"><a class=\"aname\" name=\"9:1\"></a><b><a "
                             "class=\"amark\" href=\"glossen_mark&&9:1\"><IMG src=\"bookmark.png\" "
                             "width=\"14.500000\" height=\"14.500000\" "
                             "align=\"center\">第一条</b></a><br />本文</div>"));
}

// The same anchor is linked twice. The first link gets the image just inside its opening tag and
// the note right after its closing tag; the second link stays as it was.
TEST(LawPageBuilderTest, OnlyTheFirstMarkLinkOfAnAnchorCarriesNoteAndBookmark)
{
    FakeAnnotations annotations;
    annotations.notes.insert(QStringLiteral("9:1"), QStringLiteral("N"));
    annotations.bookmarks.insert(QStringLiteral("9:1"));
    LawPageBuilder builder(annotations);
    builder.setFontSize(13);
    QString text = QStringLiteral("<a class=\"amark\" href=\"glossen_mark&&9:1\">A</a>|"
                                  "<a class=\"amark\" href=\"glossen_mark&&9:1\">B</a>");
    builder.insertNotes(text);
    builder.insertBookmarks(text);
    EXPECT_EQ(text,
              QStringLiteral("<a class=\"amark\" href=\"glossen_mark&&9:1\"><IMG "
                             "src=\"bookmark.png\" width=\"13.000000\" height=\"13.000000\" "
                             "align=\"center\">A</a><DIV class=\"note\">N</DIV>|"
                             "<a class=\"amark\" href=\"glossen_mark&&9:1\">B</a>"));
}

// A marker is a colour number, the marked text and its occurrence counted from 0. The cases here
// and the page test below fix colour 0 as #ffff80, 1 as #80ffff and 2 as #ff80ff.
struct MarkerCase
{
    const char *name;
    const char16_t *input;
    // The markers of anchor 1:2, the one anchor the test fills.
    QList<LawPageMarker> markers;
    const char16_t *expected;
};

void PrintTo(const MarkerCase &markerCase, std::ostream *os)
{
    *os << markerCase.name;
}

class MarkerTest : public testing::TestWithParam<MarkerCase>
{
};

// The markers are entered under the fixed anchor "1:2", so each input has to carry that anchor, as
// a name or as a mark link; the search for the marked text starts behind it.
TEST_P(MarkerTest, DrawsTheMarkerWhereItWasMade)
{
    FakeAnnotations annotations;
    annotations.markerRows.insert(QStringLiteral("1:2"), GetParam().markers);
    LawPageBuilder builder(annotations);
    QString text = QString::fromUtf16(GetParam().input);
    builder.insertMarkers(text);
    EXPECT_EQ(text, QString::fromUtf16(GetParam().expected));
}

// Macros rather than constants, because adjacent string literals join at compile time and the
// cases need plain char16_t pointers. YELLOW and CYAN open the marks of colours 0 and 1.
#define NAME1_2 u"<a class=\"aname\" name=\"1:2\">第二条</a>"
#define YELLOW u"<FONT style=\"background-color: #ffff80\">"
#define CYAN u"<FONT style=\"background-color: #80ffff\">"

// Upper and lower case count as equal: in "abc Abc<b>ABC</b> abc" occurrence 2 is the "ABC" in
// bold. The count runs on past later anchors such as 1:2:2. A character reference matches as the
// character it shows and is wrapped whole, so "①項" finds "&#x2460;項". A marker is skipped without
// harm to the text when its words are missing, its colour number is unknown (6), or its occurrence
// is too high, as with 1 where "abc" stands once.
INSTANTIATE_TEST_SUITE_P(
    Markers, MarkerTest,
    testing::Values(
        MarkerCase { "thirdCaseInsensitiveOccurrence",
                     NAME1_2 u"abc Abc<b>ABC</b> abc",
                     { { 0, QStringLiteral("abc"), 2 } },
                     NAME1_2 u"abc Abc<b>" YELLOW u"ABC</FONT></b> abc" },
        // The anchor element's own text lies before the place the search starts.
        MarkerCase { "searchStartsAfterTheAnchor",
                     NAME1_2 u"第二条",
                     { { 0, QStringLiteral("第二条"), 0 } },
                     NAME1_2 YELLOW u"第二条</FONT>" },
        MarkerCase { "occurrenceInALaterSection",
                     NAME1_2 u"abc<a class=\"aname\" name=\"1:2:2\"></a>abc",
                     { { 1, QStringLiteral("abc"), 1 } },
                     NAME1_2 u"abc<a class=\"aname\" name=\"1:2:2\"></a>" CYAN u"abc</FONT>" },
        MarkerCase { "twoMarkersOnOneAnchor",
                     NAME1_2 u"甲乙丙",
                     { { 0, QStringLiteral("甲"), 0 }, { 1, QStringLiteral("丙"), 0 } },
                     NAME1_2 YELLOW u"甲</FONT>乙" CYAN u"丙</FONT>" },
        MarkerCase { "circledNumber",
                     NAME1_2 u"第&#x2460;項",
                     { { 0, QStringLiteral("①項"), 0 } },
                     NAME1_2 u"第" YELLOW u"&#x2460;項</FONT>" },
        MarkerCase { "ampersand",
                     NAME1_2 u"A&amp;B",
                     { { 0, QStringLiteral("a&b"), 0 } },
                     NAME1_2 YELLOW u"A&amp;B</FONT>" },
        MarkerCase { "notFoundAndBadColourSkipped",
                     NAME1_2 u"abc",
                     { { 0, QStringLiteral("xyz"), 0 },
                       { 6, QStringLiteral("abc"), 0 },
                       { 0, QStringLiteral("abc"), 1 } },
                     NAME1_2 u"abc" },
        MarkerCase {
            "markLinkAnchor",
            u"<a class=\"amark\" href=\"glossen_mark&&1:2\">見出し</a>見出し",
            { { 0, QStringLiteral("見出し"), 0 } },
            u"<a class=\"amark\" href=\"glossen_mark&&1:2\">見出し</a>" YELLOW u"見出し</FONT>" },
        // A selection brings line breaks and tabs where the page has boundaries; each piece
        // is drawn inside its own element, and white space between cells takes no colour.
        MarkerCase { "overALineBreak",
                     NAME1_2 u"用いる。<br />ロ　前号",
                     { { 0, QStringLiteral("用いる。\nロ"), 0 } },
                     NAME1_2 YELLOW u"用いる。</FONT><br />" YELLOW u"ロ</FONT>　前号" },
        MarkerCase {
            "overTableCells",
            NAME1_2 u"<table><tr><td>甲欄</td>\n<td>乙欄</td></tr></table>",
            { { 0, QStringLiteral("甲欄\t乙欄"), 0 } },
            NAME1_2 u"<table><tr><"
                    u"td"
                    u">" YELLOW u"甲欄</FONT></td>\n<td>" YELLOW u"乙欄</FONT></td></tr></table>" },
        // A note is the reader's text: it neither counts for the occurrence nor is marked.
        MarkerCase { "notesLeftOut",
                     NAME1_2 u"<DIV class=\"note\">この規定に注意</DIV>この規定は、次の規定に",
                     { { 0, QStringLiteral("規定"), 1 } },
                     NAME1_2 u"<DIV "
                             u"class=\"note\">この規定に注意</"
                             u"DIV>この規定は、次の" YELLOW u"規定</FONT>に" }),
    [](const auto &info) { return std::string(info.param.name); });

// Like Golden, with the search word added.
struct SearchWordCase
{
    const char *name;
    const char16_t *word;
    const char16_t *input;
    const char16_t *expected;
};

void PrintTo(const SearchWordCase &searchCase, std::ostream *os)
{
    *os << searchCase.name;
}

class SearchWordTest : public testing::TestWithParam<SearchWordCase>
{
};

// Unlike the steps above, markSearchWord returns the marked text and leaves its argument alone.
// The word is set on the builder beforehand.
TEST_P(SearchWordTest, MarksTheWordOnlyInText)
{
    FakeAnnotations annotations;
    LawPageBuilder builder(annotations);
    builder.setSearchWord(QString::fromUtf16(GetParam().word));
    EXPECT_EQ(builder.markSearchWord(QString::fromUtf16(GetParam().input)),
              QString::fromUtf16(GetParam().expected));
}

// Unlike markers, the search word is case-sensitive and must lie within one stretch of text:
// "cl<b>ass</b> Class" gets no mark for "class". Hits that touch get a span each, as in
// "classclass". A word inside a reference, such as "amp" in "&amp;", is not a hit, but "第①項" does
// match "第&#x2460;項" and takes the reference in whole.
INSTANTIATE_TEST_SUITE_P(
    SearchWord, SearchWordTest,
    testing::Values(SearchWordCase { "classNotInTags", u"class",
                                     u"<a class=\"aname\" name=\"class\"></a>class classclass",
                                     u"<a class=\"aname\" name=\"class\"></a><span "
                                     u"class=\"findMark\">class</span> <span "
                                     u"class=\"findMark\">class</span><span "
                                     u"class=\"findMark\">class</span>" },
                    SearchWordCase { "notAcrossTagsAndCaseSensitive", u"class",
                                     u"cl<b>ass</b> Class", u"cl<b>ass</b> Class" },
                    SearchWordCase { "notInReferences", u"amp", u"&amp; amp",
                                     u"&amp; <span class=\"findMark\">amp</span>" },
                    SearchWordCase { "referenceWholeInsideTheWord", u"第①項", u"第&#x2460;項",
                                     u"<span class=\"findMark\">第&#x2460;項</span>" }),
    [](const auto &info) { return std::string(info.param.name); });

// Runs the steps tested singly above through buildLawPage, to fix how they combine and in which
// order the parts of the page follow each other.
TEST(LawPageBuilderTest, WholePageFramesMarksAndRewritesImages)
{
    FakeAnnotations annotations;
    annotations.notes.insert(QStringLiteral("9:1"), QStringLiteral("メモ"));
    annotations.bookmarks.insert(QStringLiteral("9:1"));
    // The marker and the search word below are the same text on purpose: the span of the search
    // word has to lie inside the marker's FONT element.
    annotations.markerRows.insert(QStringLiteral("1:1"), { { 2, QStringLiteral("罰金"), 0 } });
    LawPageBuilder builder(annotations);
    builder.setHead(QStringLiteral("<html><body><img src=\"logo.png\">\n"));
    builder.setFooter(QStringLiteral("</body></html>"));
    // Put before the src of images in the head and in the records alike; the bookmark image that
    // the builder adds keeps its bare name.
    builder.setImageFolder(QStringLiteral("/data/image/"));
    builder.setSearchWord(QStringLiteral("罰金"));
    builder.setFontSize(13);
    // A record is its number, its anchor and its text. The third one has no text and must leave no
    // trace, not even an empty line.
    const QString page = builder.buildLawPage(
        { { 1, QStringLiteral("9:1"), Header1 },
          { 2, QStringLiteral("1:1"),
            QStringLiteral("<a class=\"aname\" name=\"1:1\"></a>罰金に処する。<img "
                           "src=\"H01/fig.png\">") },
          { 3, QStringLiteral("1:2"), QString() } });
    // The head comes first as it is, with its own line break. The block follows, each record in it
    // ended by a line break, and the footer stands behind the closed block.
    EXPECT_EQ(page,
              QStringLiteral(
                  "<html><body><img src=\"/data/image/logo.png\">\n"
                  "<div class=\"lawBlock\" style=\"contain-intrinsic-block-size: auto 145px\">"
                  "<div class=\"header\"><a class=\"aname\" name=\"9:1\"></a><b><a "
                  "class=\"amark\" href=\"glossen_mark&&9:1\"><IMG src=\"bookmark.png\" "
                  "width=\"13.000000\" height=\"13.000000\" align=\"center\">第一条</b></a><DIV "
                  "class=\"note\">メモ</DIV><br />本文</div>\n"
                  "<a class=\"aname\" name=\"1:1\"></a><FONT style=\"background-color: "
                  "#ff80ff\"><span class=\"findMark\">罰金</span></FONT>に処する。<img "
                  "src=\"/data/image/H01/fig.png\">\n"
                  "</div>\n</body></html>"));
}

// Records go whole into blocks of about 16 K characters, each with a height guess that grows
// with its text; without blocks the records follow each other as they are.
TEST(LawPageBuilderTest, LargePagesGroupWholeRecordsIntoBlocks)
{
    FakeAnnotations annotations;
    LawPageBuilder builder(annotations);
    QList<LawPageRecord> records;
    // A record is 1000 characters of text and 7 of tags, and the line break added behind it makes
    // 1008.
    const QString paragraph = QStringLiteral("<p>%1</p>").arg(QString(1000, QChar(0x6CD5)));
    for (int i = 0; i < 40; ++i)
        records.append({ i + 1, QStringLiteral("1:%1").arg(i + 1), paragraph });
    const QString page = builder.buildLawPage(records);
    const QString open
        = QStringLiteral("<div class=\"lawBlock\" style=\"contain-intrinsic-block-size: auto ");
    // 16 records make 16128 characters and 17 make 17136. The first two blocks take 17 records
    // each, which leaves 6 of the 40 for the third.
    EXPECT_EQ(page.count(open), 3);
    // Each block closes right behind the end of a paragraph, so no record is cut in two.
    EXPECT_EQ(page.count(QStringLiteral("</p>\n</div>\n")), 3);
    // The height guess follows the text: 17 records give 7450px, and the 6 in the last block give
    // 6/17 of that, about 2629px.
    EXPECT_TRUE(page.contains(open + QStringLiteral("7450px\">")));
    EXPECT_TRUE(page.endsWith(open + QStringLiteral("2629px\">") + (paragraph + u'\n').repeated(6)
                              + QStringLiteral("</div>\n")));
    // The same builder makes the page again, so a first build must leave nothing behind. With
    // neither head nor footer set, the records alone remain.
    builder.setRenderBlocks(false);
    EXPECT_EQ(builder.buildLawPage(records), (paragraph + u'\n').repeated(40));
}

// A page without any record text is an empty string, even with a head set, so a caller can tell it
// from a real page. One record with empty text counts the same as no records.
TEST(LawPageBuilderTest, EmptyLawGivesNoPage)
{
    FakeAnnotations annotations;
    LawPageBuilder builder(annotations);
    builder.setHead(QStringLiteral("<html>"));
    EXPECT_TRUE(builder.buildLawPage({}).isEmpty());
    EXPECT_TRUE(builder.buildLawPage({ { 1, QStringLiteral("1:1"), QString() } }).isEmpty());
    EXPECT_TRUE(builder.buildSelectionPage({}, {}).isEmpty());
}

TEST(LawPageBuilderTest, SelectionPageHasHeadBlockAndRecordIdsButNoMarks)
{
    FakeAnnotations annotations;
    // Set just to prove that a selection page leaves it out, although the record carries the
    // anchor 9:1.
    annotations.notes.insert(QStringLiteral("9:1"), QStringLiteral("N"));
    LawPageBuilder builder(annotations);
    // The head parts are joined without anything between them. Each record's number becomes the id
    // of its first tag, behind the attributes already there: <p class="a"> of record 12 becomes <p
    // class="a" id="12">. No mark link, block or note is added.
    const QString page = builder.buildSelectionPage(
        { QStringLiteral("<p>法律名</p>"), QStringLiteral("<p>番号</p>") },
        { { 7, QStringLiteral("9:1"), Header1 },
          { 12, QStringLiteral("1:3"), QStringLiteral("<p class=\"a\">x</p>") } });
    EXPECT_EQ(
        page,
        QStringLiteral("<p>法律名</p><p>番号</p>")
            + QStringLiteral("<div class=\"header\" id=\"7\"><a class=\"aname\" name=\"9:1\"></a>"
                             "<b>第一条</b><br />本文</div>\n<p class=\"a\" id=\"12\">x</p>\n"));
}

TEST(LawPageBuilderTest, VerticalCopy)
{
    FakeAnnotations annotations;
    LawPageBuilder builder(annotations);
    // The conversion of circled numbers is handed in as a function, so the test can use a tiny one
    // that knows just ①. The lambda returns a QString by value, although replace() gives a
    // reference to the local copy.
    builder.setMaruToZen([](const QString &text) {
        QString copy = text;
        return copy.replace(QStringLiteral("①"), QStringLiteral("１"));
    });
    const QString page = QStringLiteral(
        "<link rel=\"stylesheet\" href=\"KXLawBrowser.css\"><link href=\"KXLawBrowser.css\">"
        "<a class=\"aname\" name=\"1:1\"></a>第①項<a href=\"glossen_ref1:2\">法</a>");
    // The stylesheet link keeps its href and gets the name of the vertical style sheet. The other
    // href attributes, in the second link tag and in the text's link, are renamed to hrefT with
    // their values unchanged.
    EXPECT_EQ(builder.verticalCopy(page),
              QStringLiteral("<link rel=\"stylesheet\" href=\"KXLawBrowserTate.css\"><link "
                             "hrefT=\"KXLawBrowser.css\"><a class=\"aname\" "
                             "name=\"1:1\"></a>第１項<a hrefT=\"glossen_ref1:2\">法</a>"));
    // The suffix goes before the extension, so the vertical copy lies beside the page it was made
    // from.
    EXPECT_EQ(LawPageBuilder::verticalPath(QStringLiteral("/cache/00012.html")),
              QStringLiteral("/cache/00012Tate.html"));
}

TEST(LawPageTextTest, MapsVisibleCharactersToTheirSource)
{
    // The ">" inside the quoted title must not end the tag. An unknown reference such as &bogus;
    // stays as plain text, while the comment vanishes.
    const LawPageText text(u"<p title=\"a>b\">x&lt;&#x20B9F;y</p>&bogus; <!-- c -->z");
    EXPECT_EQ(text.text(), QStringLiteral("x<\U00020B9Fy&bogus; z"));
    qsizetype start = 0;
    qsizetype end = 0;
    // ASSERT, because the two positions below mean nothing if the text was not found. The word is
    // three UTF-16 units long, since U+20B9F needs a surrogate pair.
    ASSERT_TRUE(text.findOccurrence(u"<\U00020B9F", 0, 0, &start, &end));
    // Positions count in the source: the p tag takes 0 to 14 and "x" is at 15, so "&lt;" starts at
    // 16.
    EXPECT_EQ(start, 16);
    // The end lies behind the last character: 4 for "&lt;" and 9 for "&#x20B9F;" give 29, the
    // place of "y".
    EXPECT_EQ(end, 16 + 4 + 9);
    // The "x" inside the paragraph and the "z" behind it are separated by tags, so they must not
    // share a run.
    EXPECT_NE(text.run(0), text.run(text.size() - 1));
}

} // namespace
