// The law viewer in a real web engine page, on laws of the sample library.
#include "WebPageWait.h"
#include "app/KXLawAppController.h"
#include "app/UserDataBackupFlow.h"
#include "db/LawAbbrSql.h"
#include "db/LawSql.h"
#include "db/LawUserDBSql.h"
#include "db/UserDbFiles.h"
#include "document/KXLawDocument.h"
#include "platform/KXLawWebPage.h"
#include "platform/LawRecordKeys.h"
#include "platform/Localized.h"
#include "platform/NotificationBus.h"
#include "platform/UserDefaults.h"
#include "services/AppGlobals.h"
#include "services/KXLawHistoryBookmarkController.h"
#include "viewer/KXLawColorFilterView.h"
#include "viewer/KXLawColorPatView.h"
#include "viewer/KXLawDetailController.h"
#include "viewer/LawFindBar.h"
#include "viewer/LawPageJump.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <functional>

#include <QContextMenuEvent>
#include <QDeadlineTimer>
#include <QDialog>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QSignalSpy>
#include <QTabWidget>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>
#include <QTextDocument>
#include <QTimer>
#include <QWebEngineView>

using namespace jurnith;

namespace {

constexpr qint64 IndustrialSafetyLaw = 410020000010500015; // the largest sample law
constexpr qint64 LivestockLaw = 326020000016600007; // links to other laws
constexpr qint64 CabinetOrder = 326040000023500008; // named by the livestock law's article 9
constexpr qint64 RevisionLinks = 425100000000300023; // links to revisions not yet in force

// Gives each test a fresh window and the helpers to drive it. Actions go in through the viewer's
// methods or through scripts run in the page, and results come back as signals, script values, the
// cached HTML file or counts in the user database. Page work finishes later than the call that
// asks for it, so tests wait for a signal or a condition before they look.
class LawViewerWebTest : public testing::Test
{
protected:
    void SetUp() override
    {
        UserDefaults defaults;
        // Tests that need a new tab for a law already open set this to 1. The setting is stored
        // and outlives a test, so it is put back to 0 before each one.
        defaults.setInteger(QStringLiteral("OpenMode"), 0);
        defaults.synchronize();
        ASSERT_NE(gAppController, nullptr);
        ASSERT_NE(gAppController->userSql(), nullptr);
        document = KXLawDocument::documentForWindow(gAppController->newDocument());
        ASSERT_NE(document, nullptr);
    }

    void TearDown() override
    {
        // Tests may replace document with another window; the one it points to at the end is
        // closed here.
        if (document)
            document->close();
        QTest::qWait(10);
    }

    // Opens the law in the test window and waits until its page reported loaded.
    KXLawDetailController *open(qint64 horeID, const QString &anchor = {})
    {
        // The anchor key is left out altogether when none is given, so the law opens at its start.
        QVariantMap record { { HORE_ID, horeID } };
        if (!anchor.isEmpty())
            record.insert(ANCHOR, anchor);
        document->adjustNewDoc(record);
        // The cast gives null when the selected tab is no law viewer. A failed load gives null as
        // well, so one ASSERT_NE in the caller covers both.
        auto *viewer = qobject_cast<KXLawDetailController *>(
            document->searchDetailTabView()->currentWidget());
        if (!viewer || !waitLoaded(viewer))
            return nullptr;
        return viewer;
    }

    static bool waitLoaded(KXLawDetailController *viewer)
    {
        // The spy sees only signals sent from now on. Call this straight after the step that
        // starts a load, with no event processing in between; a pageLoaded that has already passed
        // would leave it waiting the full 30 seconds and returning false.
        QSignalSpy loaded(viewer, &KXLawDetailController::pageLoaded);
        // The signal carries whether the load succeeded, so a page that ended in an error counts
        // as not loaded.
        return loaded.wait(30000) && loaded.first().first().toBool();
    }

    static double scrollY(KXLawDetailController *viewer)
    {
        return runScript(viewer->webPage(), QStringLiteral("window.scrollY")).toDouble();
    }

    // Top of the named anchor in the view, in pixels.
    static double anchorTop(KXLawDetailController *viewer, const QString &anchor)
    {
        // Measured from the upper edge of the view: 0 means that the anchor stands exactly at the
        // top, and a negative value that it has been scrolled past.
        return runScript(viewer->webPage(),
                         QStringLiteral("document.getElementsByName('%1')[0]"
                                        ".getBoundingClientRect().top")
                             .arg(anchor))
            .toDouble();
    }

    static void click(KXLawDetailController *viewer, const QString &selector)
    {
        // The selector lands inside a single-quoted script string, so it may hold double quotes,
        // as in a[href="..."], but no single ones.
        runScript(viewer->webPage(),
                  QStringLiteral("document.querySelector('%1').click()").arg(selector));
    }

    KXLawDocument *document = nullptr;
};

// Follows one tab through opening at an anchor, a redraw after scrolling and a second opening of
// the same law. The history count tells visits from redraws: it grows by one for each opening and
// not at all for the redraw.
TEST_F(LawViewerWebTest, OpensAtItsAnchorOnceAndARedrawKeepsTheScrollOffset)
{
    const int historyBefore = gHistoryBookmarkController->countHistory();
    KXLawDetailController *viewer = open(IndustrialSafetyLaw, QStringLiteral("1:90"));
    ASSERT_NE(viewer, nullptr);
    EXPECT_EQ(gHistoryBookmarkController->countHistory(), historyBefore + 1);
    EXPECT_FALSE(viewer->tableViewArray().isEmpty());
    // The scroll to the anchor may come after the load signal, so it is waited for. An offset
    // above 1000 also shows that the page really moved, as 1:90 lies far down in it.
    ASSERT_TRUE(waitUntil([&] { return scrollY(viewer) > 1000; }));
    // A few pixels are allowed, because a page cannot always stop at a fraction of a pixel.
    EXPECT_LT(std::abs(anchorTop(viewer, QStringLiteral("1:90"))), 3);
    EXPECT_TRUE(QFile::exists(viewer->cacheHtmlTate()));

    // A redraw returns to the provision at the top, as far past it as it was.
    runScript(viewer->webPage(), QStringLiteral("window.scrollTo(0, 20000)"));
    ASSERT_TRUE(waitUntil([&] { return scrollY(viewer) == 20000; }));
    // The place is an anchor plus a distance past it, not a pixel offset. A new font size moves
    // each provision to another height, so scrollY alone could not say whether the reader is still
    // at the same text.
    const auto topPlace = [&] {
        return LawPageJump::placeFromScript(
            runScript(viewer->webPage(), LawPageJump::topPlaceScript()).toString());
    };
    const LawPagePlace before = topPlace();
    ASSERT_FALSE(before.anchor.isEmpty());
    viewer->changeFontDetail(true);
    ASSERT_TRUE(waitLoaded(viewer));
    // The scroll back is done after the page has loaded, so it is polled for up to three seconds.
    // The anchor must be the same one and the distance past it within 2 pixels.
    EXPECT_TRUE(waitUntil(
        [&] {
            const LawPagePlace after = topPlace();
            return after.anchor == before.anchor && std::abs(after.offset - before.offset) < 2;
        },
        3000))
        << before.anchor.toStdString() << " " << before.offset << " -> "
        << topPlace().anchor.toStdString() << " " << topPlace().offset << " ";
    EXPECT_EQ(gHistoryBookmarkController->countHistory(), historyBefore + 1);

    // Opened again, the law's tab is selected and jumps; only the history grows.
    const int tabs = document->searchDetailTabView()->count();
    document->adjustNewDoc({ { HORE_ID, IndustrialSafetyLaw }, { ANCHOR, QStringLiteral("1:5") } });
    EXPECT_EQ(document->searchDetailTabView()->count(), tabs);
    // The old viewer pointer is used on purpose: the same tab has to do the jump.
    EXPECT_TRUE(waitUntil([&] { return std::abs(anchorTop(viewer, QStringLiteral("1:5"))) < 3; }));
    EXPECT_EQ(gHistoryBookmarkController->countHistory(), historyBefore + 2);
}

// Counts the words in the page by script first, then expects the find bar, its signal, its counter
// and the marked spans to agree with that number.
TEST_F(LawViewerWebTest, TextFindAndArticleJumpThroughTheFindField)
{
    KXLawDetailController *viewer = open(IndustrialSafetyLaw);
    ASSERT_NE(viewer, nullptr);
    // Splitting at the word gives one piece more than there are hits: "a保安b保安c" falls into three
    // pieces, so two hits.
    auto occurrences = [viewer](const QString &word) {
        return runScript(
                   viewer->webPage(),
                   QStringLiteral("document.body.textContent.split('%1').length - 1").arg(word))
            .toInt();
    };
    auto marks = [viewer](const QString &selector) {
        return runScript(viewer->webPage(),
                         QStringLiteral("document.querySelectorAll('%1').length").arg(selector))
            .toInt();
    };
    const int expected = occurrences(QStringLiteral("保安"));
    const int other = occurrences(QStringLiteral("産業"));
    // The steps below need several hits; the move back from the first to the last would show
    // nothing with one.
    ASSERT_GT(expected, 10);
    ASSERT_GT(other, 0);
    LawFindBar *bar = viewer->findBar();
    QStringList alerts;
    // Collects the alerts instead of showing them, so no dialog holds up the test and the messages
    // can be compared.
    bar->setAlertPresenter(
        [&alerts](const QString &, const QString &message) { alerts.append(message); });
    bar->changeSearch(LawFindBar::TextFind);
    QSignalSpy found(viewer, &KXLawDetailController::findNumChanged);
    bar->jyoField()->setText(QStringLiteral("保安"));
    bar->returnPressed();
    ASSERT_TRUE(found.wait(10000));
    EXPECT_EQ(found.last().first().toInt(), expected);
    EXPECT_EQ(viewer->findNum(), expected);
    EXPECT_EQ(marks(QStringLiteral("span.findHit")), expected);
    EXPECT_EQ(bar->searchCounterField()->text(), QStringLiteral("1 / %1").arg(expected));
    // Move 0 goes backwards. From the first hit it wraps round to the last, so with 12 hits the
    // counter goes from "1 / 12" to "12 / 12".
    bar->actionMove(0);
    EXPECT_EQ(bar->searchCounterField()->text(), QStringLiteral("%1 / %1").arg(expected));
    // The ids count from 0 and the counter from 1, so the last of 12 hits is FindID11.
    EXPECT_TRUE(waitUntil(
        [&] { return marks(QStringLiteral("#FindID%1.findCurrent").arg(expected - 1)) == 1; }));
    // The mark of the current hit has to leave the hit it stood on before.
    EXPECT_EQ(marks(QStringLiteral("span.findCurrent")), 1);

    // A new find drops the marks of the last one.
    bar->jyoField()->setText(QStringLiteral("産業"));
    bar->returnPressed();
    ASSERT_TRUE(found.wait(10000));
    EXPECT_EQ(viewer->findNum(), other);
    EXPECT_EQ(marks(QStringLiteral("span.findHit")), other);

    // A text with quotes reaches the script as it is; nothing found, the alert and a clean page.
    bar->jyoField()->setText(QStringLiteral("'\"\\ x"));
    // Both kinds of quote and a backslash would end or alter a script string if they were pasted
    // in as they are; a broken script would show up here as a find that does not answer as
    // expected.
    bar->returnPressed();
    ASSERT_TRUE(found.wait(10000));
    // The spy has kept the earlier finds too, so the newest signal is the last entry, not the
    // first.
    EXPECT_EQ(found.last().first().toInt(), 0);
    EXPECT_EQ(alerts, QStringList { localized("Not item") });
    EXPECT_FALSE(bar->hitsShown());
    // A find without hits loads the page afresh, which removes the marks of the find before it.
    ASSERT_TRUE(waitLoaded(viewer));
    EXPECT_EQ(marks(QStringLiteral("span.findHit")), 0);

    // A full-width article number jumps to its article.
    bar->changeSearch(LawFindBar::ArticleJump);
    // The field takes full-width digits: ９０ is read as 90 and leads to the anchor 1:90.
    bar->jyoField()->setText(QStringLiteral("９０"));
    bar->returnPressed();
    EXPECT_TRUE(waitUntil([&] { return std::abs(anchorTop(viewer, QStringLiteral("1:90"))) < 3; }));
    EXPECT_GT(scrollY(viewer), 1000);
}

// A find asked for while the page reloads (after Done, an emptied field or a find without hits)
// runs on the reloaded page: every hit it counts is marked there.
TEST_F(LawViewerWebTest, AFindRightAfterTheEndOfAnotherMarksEveryHit)
{
    KXLawDetailController *viewer = open(IndustrialSafetyLaw);
    ASSERT_NE(viewer, nullptr);
    // Counts only the spans that carry an id. A hit that runs over several elements has several
    // spans but one id, so this number equals the number of hits.
    const auto marks = [viewer] {
        return runScript(viewer->webPage(),
                         QStringLiteral("document.querySelectorAll('span.findHit[id]').length"))
            .toInt();
    };
    LawFindBar *bar = viewer->findBar();
    QStringList alerts;
    bar->setAlertPresenter(
        [&alerts](const QString &, const QString &message) { alerts.append(message); });
    bar->changeSearch(LawFindBar::TextFind);
    QSignalSpy found(viewer, &KXLawDetailController::findNumChanged);
    // Starts a find and answers the count from its newest signal. A find that does not answer
    // within 20 seconds gives -1, which cannot be confused with a find of 0 hits.
    const auto find = [&](const QString &text) {
        bar->jyoField()->setText(text);
        bar->returnPressed();
        return found.wait(20000) ? found.last().first().toInt() : -1;
    };
    const int hits = find(QStringLiteral("保安"));
    ASSERT_GT(hits, 10);
    const int other = find(QStringLiteral("産業"));
    ASSERT_GT(other, 0);

    // The three ways in which a find ends and the page is loaded again. Each is run with hits on
    // show and is followed at once by a new find.
    const struct
    {
        const char *name;
        std::function<void()> end;
    } endings[] = {
        { "Done", [&] { bar->actionDone(); } },
        { "emptied field", [&] { bar->jyoField()->clear(); } },
        { "find without hits", [&] { EXPECT_EQ(find(QStringLiteral("該当なし語句")), 0); } },
    };
    for (const auto &ending : endings) {
        ASSERT_TRUE(bar->hitsShown()) << ending.name;
        ending.end();
        EXPECT_FALSE(bar->hitsShown()) << ending.name;
        // Asked for in the same turn as the reload.
        const int count = find(ending.name == std::string("Done") ? QStringLiteral("保安")
                                                                  : QStringLiteral("産業"));
        const int expected = ending.name == std::string("Done") ? hits : other;
        EXPECT_EQ(count, expected) << ending.name;
        EXPECT_EQ(marks(), expected) << ending.name;
        // Leaves time for a late reload, which would wipe the marks the find has just set, and
        // then counts once more.
        QTest::qWait(200);
        EXPECT_EQ(marks(), expected) << ending.name;
        EXPECT_TRUE(bar->hitsShown()) << ending.name;
    }
    // Of the three endings only the find without hits may alert, so the whole loop leaves one
    // message.
    EXPECT_EQ(alerts, QStringList { localized("Not item") });
}

// A word over the end of an element is found as one hit; its pieces are marked, the first
// carries the hit's id, and all of them turn current together.
TEST_F(LawViewerWebTest, AWordAcrossElementsIsOneHit)
{
    KXLawDetailController *viewer = open(IndustrialSafetyLaw);
    ASSERT_NE(viewer, nullptr);
    const QString word = QStringLiteral("第一条　この");
    // textContent joins the text of neighbouring elements without a gap, so this count includes
    // words that run over the end of an element.
    const int inText
        = runScript(viewer->webPage(),
                    QStringLiteral("document.body.textContent.split('%1').length - 1").arg(word))
              .toInt();
    ASSERT_GT(inText, 0);
    LawFindBar *bar = viewer->findBar();
    bar->changeSearch(LawFindBar::TextFind);
    QSignalSpy found(viewer, &KXLawDetailController::findNumChanged);
    bar->jyoField()->setText(word);
    bar->returnPressed();
    ASSERT_TRUE(found.wait(20000));
    EXPECT_EQ(viewer->findNum(), inText);
    // Starts at the span with the id of the first hit and adds the text of the following spans
    // until it is as long as the word, here six characters. The result equals the word only if the
    // pieces are marked in order, with nothing left out or added.
    EXPECT_EQ(
        runScript(viewer->webPage(),
                  QStringLiteral("(function () { var e = document.getElementById('FindID0');"
                                 " var t = ''; var n = e; var all = document.querySelectorAll("
                                 "'span.findHit'); var i = Array.prototype.indexOf.call(all,"
                                 " e); while (i < all.length && t.length < %1)"
                                 " t += all[i++].textContent; return t; })()")
                      .arg(word.size()))
            .toString(),
        word);
    // More spans than hits proves that at least one hit was cut into pieces; otherwise the test
    // would not reach the case it is for.
    EXPECT_GT(runScript(viewer->webPage(),
                        QStringLiteral("document.querySelectorAll('span.findHit').length"))
                  .toInt(),
              inText);
    EXPECT_TRUE(waitUntil([&] {
        return runScript(viewer->webPage(),
                         QStringLiteral("document.querySelectorAll('span.findCurrent').length"))
                   .toInt()
            > 1;
    }));
}

// A find whose script fails goes the way of a find without hits: the alert, no counter.
TEST_F(LawViewerWebTest, AFailingFindScriptGivesTheNoHitAlert)
{
    KXLawDetailController *viewer = open(IndustrialSafetyLaw);
    ASSERT_NE(viewer, nullptr);
    // Replaces the page's own find function with one that throws, so the script call comes back
    // without a usable count.
    runScript(viewer->webPage(),
              QStringLiteral("findWord = function () { throw new Error('broken'); }"));
    LawFindBar *bar = viewer->findBar();
    QStringList alerts;
    bar->setAlertPresenter(
        [&alerts](const QString &, const QString &message) { alerts.append(message); });
    bar->changeSearch(LawFindBar::TextFind);
    QSignalSpy found(viewer, &KXLawDetailController::findNumChanged);
    bar->jyoField()->setText(QStringLiteral("保安"));
    // The signal has to come even though the script failed; a find that stayed silent would leave
    // the caller waiting.
    bar->returnPressed();
    ASSERT_TRUE(found.wait(20000));
    EXPECT_EQ(found.last().first().toInt(), 0);
    EXPECT_EQ(alerts, QStringList { localized("Not item") });
    EXPECT_FALSE(bar->hitsShown());
}

TEST_F(LawViewerWebTest, ASameLawLinkJumpsInThePage)
{
    KXLawDetailController *viewer = open(IndustrialSafetyLaw);
    ASSERT_NE(viewer, nullptr);
    // Opened without an anchor, the page stands at the top, so any scroll after the click comes
    // from the link.
    EXPECT_EQ(scrollY(viewer), 0);
    // With nothing between the two ampersands, the link points into the law it stands in: here to
    // anchor 11:5.
    click(viewer, QStringLiteral("a[href=\"glossen_ref&&11:5\"]"));
    EXPECT_TRUE(waitUntil([&] { return std::abs(anchorTop(viewer, QStringLiteral("11:5"))) < 3; }));
    EXPECT_GT(scrollY(viewer), 0);
    EXPECT_EQ(document->searchDetailTabView()->currentWidget(), viewer);
}

// Keeps a second window open while a link is clicked in the first. The new tab must appear in the
// window that holds the link, and the other window's tab count must not change.
TEST_F(LawViewerWebTest, ALinkToAnotherLawOpensItsTabInTheSendersWindowOnly)
{
    KXLawDocument *other = KXLawDocument::documentForWindow(gAppController->newDocument());
    ASSERT_NE(other, nullptr);
    const int otherTabs = other->searchDetailTabView()->count();
    KXLawDetailController *viewer = open(LivestockLaw);
    ASSERT_NE(viewer, nullptr);
    const int tabs = document->searchDetailTabView()->count();
    // Here the part after the first ampersand is "1:" and the law's id, so the link leads to
    // another law and not to an anchor of this page.
    click(viewer, QStringLiteral("a[href=\"glossen_ref&1:%1\"]").arg(CabinetOrder));
    // A click made by script reaches the viewer through the event loop, so the tab is waited for.
    ASSERT_TRUE(waitUntil([&] { return document->searchDetailTabView()->count() == tabs + 1; }));
    auto *opened
        = qobject_cast<KXLawDetailController *>(document->searchDetailTabView()->currentWidget());
    ASSERT_NE(opened, nullptr);
    EXPECT_EQ(opened->horeID(), CabinetOrder);
    EXPECT_TRUE(waitLoaded(opened));
    EXPECT_EQ(other->searchDetailTabView()->count(), otherTabs);
    other->close();
}

// Stores a note from the sheet, opens the sheet again on the same place and stores another text.
// The number of notes must grow by one the first time and stay the same the second.
TEST_F(LawViewerWebTest, AMarkLinkOpensTheSheetOfItsAnchorAndNotesAreUpdatedInPlace)
{
    KXLawDetailController *viewer = open(IndustrialSafetyLaw);
    ASSERT_NE(viewer, nullptr);
    click(viewer, QStringLiteral("a[href=\"glossen_mark&&1:3\"]"));
    // The panel can be null until a sheet has been asked for, so the pointer is tested before its
    // visibility.
    ASSERT_TRUE(
        waitUntil([&] { return viewer->addEditPanel() && viewer->addEditPanel()->isVisible(); }));
    EXPECT_EQ(viewer->bookmarkString(), QStringLiteral("1:3"));

    LawUserDBSql *userSql = gAppController->userSql();
    const int notes = userSql->countOfNote();
    // Text that looks like markup: the page must show it letter for letter, which it can only do
    // if < and & are escaped when the page is built.
    viewer->addEditNoteTextView()->setPlainText(QStringLiteral("<b>注意</b> & 確認"));
    // Ending the sheet with 1 stores the note; elsewhere in these tests 2 stores the bookmark and
    // 0 closes the sheet without storing.
    viewer->addEditPanel()->done(1);
    ASSERT_TRUE(waitLoaded(viewer));
    EXPECT_EQ(userSql->countOfNote(), notes + 1);
    EXPECT_EQ(runScript(viewer->webPage(),
                        QStringLiteral("document.querySelector('div.note').textContent"))
                  .toString(),
              QStringLiteral("<b>注意</b> & 確認"));

    click(viewer, QStringLiteral("a[href=\"glossen_mark&&1:3\"]"));
    ASSERT_TRUE(waitUntil([&] { return viewer->addEditPanel()->isVisible(); }));
    // The sheet must hand back the typed text, not the escaped form that went into the page.
    EXPECT_EQ(viewer->addEditNoteTextView()->toPlainText(), QStringLiteral("<b>注意</b> & 確認"));
    viewer->addEditNoteTextView()->setPlainText(QStringLiteral("書き直し"));
    viewer->addEditPanel()->done(1);
    ASSERT_TRUE(waitLoaded(viewer));
    EXPECT_EQ(userSql->countOfNote(), notes + 1);
    EXPECT_EQ(runScript(viewer->webPage(),
                        QStringLiteral("document.querySelector('div.note').textContent"))
                  .toString(),
              QStringLiteral("書き直し"));
}

// Selects the given occurrence (from 0) of a word after the named anchor.
void selectOccurrence(KXLawDetailController *viewer, const QString &anchor, const QString &word,
                      int occurrence)
{
    // Walks the text nodes behind the anchor and counts matches until it reaches the wanted one.
    // For occurrence 1 the first match raises the count from 0 to 1 and is passed over; the second
    // finds it equal to 1 and is selected. A word split over two text nodes is not found. Anchor
    // and word are filled in by one arg call, so a percent sign in either is not taken for a
    // placeholder.
    runScript(viewer->webPage(),
              QStringLiteral(
                  "(function (anchor, word, n) {"
                  " var start = document.getElementsByName(anchor)[0];"
                  " var walker = document.createTreeWalker(document.body, NodeFilter.SHOW_TEXT);"
                  " walker.currentNode = start; var count = 0;"
                  " while (walker.nextNode()) {"
                  "  var text = walker.currentNode.nodeValue; var at = text.indexOf(word);"
                  "  while (at >= 0) {"
                  "   if (count++ === n) { var range = document.createRange();"
                  "    range.setStart(walker.currentNode, at);"
                  "    range.setEnd(walker.currentNode, at + word.length);"
                  "    var s = window.getSelection(); s.removeAllRanges(); s.addRange(range);"
                  "    return true; }"
                  "   at = text.indexOf(word, at + word.length); } }"
                  " return false; })('%1', '%2', %3)")
                  .arg(anchor, word)
                  .arg(occurrence));
}

TEST_F(LawViewerWebTest, AMarkerOnTheSecondOccurrenceIsDrawnThereAfterTheRedraw)
{
    KXLawDetailController *viewer = open(IndustrialSafetyLaw, QStringLiteral("1:82"));
    ASSERT_NE(viewer, nullptr);
    selectOccurrence(viewer, QStringLiteral("1:82"), QStringLiteral("届出"), 1);
    const int markers = gAppController->userSql()->countOfMarker(99);
    viewer->actionMarker(viewer->colorPatView(3));
    ASSERT_TRUE(waitLoaded(viewer));
    EXPECT_EQ(gAppController->userSql()->countOfMarker(99), markers + 1);
    // The text from the anchor to the marker holds the word exactly once.
    const QString check = QStringLiteral(
        "(function () { var font = Array.from(document.querySelectorAll('font')).find("
        " function (f) { return f.style.backgroundColor === 'rgb(255, 128, 255)'; });"
        " if (!font) return 'none';"
        " var range = document.createRange();"
        " range.setStartAfter(document.getElementsByName('1:82')[0]);"
        " range.setEndBefore(font);"
        " return font.textContent + ':' + (range.toString().split('届出').length - 1); })()");
    EXPECT_EQ(runScript(viewer->webPage(), check).toString(), QStringLiteral("届出:1"));
}

// Selects from the start of the text after one anchor to the second character after another.
void selectAcross(QWebEnginePage *page, const QString &from, const QString &to)
{
    // Text nodes of two characters or fewer, once trimmed, are skipped. This passes over the white
    // space between elements and keeps the end offset 2 inside the node.
    runScript(page,
              QStringLiteral(
                  "(function (a, b) {"
                  " function textAfter(name) { var w = document.createTreeWalker(document.body,"
                  "  NodeFilter.SHOW_TEXT); w.currentNode = document.getElementsByName(name)[0];"
                  "  while (w.nextNode()) if (w.currentNode.nodeValue.trim().length > 2)"
                  "   return w.currentNode; }"
                  " var r = document.createRange(); r.setStart(textAfter(a), 0);"
                  " r.setEnd(textAfter(b), 2); var s = window.getSelection();"
                  " s.removeAllRanges(); s.addRange(r); })('%1', '%2')")
                  .arg(from, to));
}

// Tries two selections that cannot become a marker, one across two provisions and one on a page of
// several records. The total of all colours has to stay the same after both.
TEST_F(LawViewerWebTest, MarkersAreMadeOnlyWhereTheyCanBeDrawnAgain)
{
    LawUserDBSql *userSql = gAppController->userSql();
    const int markers = userSql->countOfMarker(LawUserDBSql::AllColours);
    KXLawDetailController *viewer = open(IndustrialSafetyLaw, QStringLiteral("1:3"));
    ASSERT_NE(viewer, nullptr);
    // The counterpart of the check further down: on the page of one law the same swatch can be
    // used.
    EXPECT_TRUE(viewer->colorPatView(1)->isEnabled());
    // Over two provisions: the one-sentence alert, and nothing stored.
    selectAcross(viewer->webPage(), QStringLiteral("1:3"), QStringLiteral("1:4"));
    viewer->actionMarker(viewer->colorPatView(2));
    QMessageBox *alert = nullptr;
    // The alert opens without stopping the test, so it is looked for among the window's message
    // boxes. It must be visible and carry the expected text, as other boxes may belong to the same
    // window.
    ASSERT_TRUE(waitUntil([&] {
        for (QMessageBox *box : viewer->window()->findChildren<QMessageBox *>()) {
            if (box->isVisible() && box->text() == localized("OneSentence Marker"))
                alert = box;
        }
        return alert != nullptr;
    }));
    alert->close();
    EXPECT_EQ(userSql->countOfMarker(LawUserDBSql::AllColours), markers);

    // A page of several records has no law of its own: no swatch, no marker.
    document->openRecordsInNewTab({ { { HORE_ID, LivestockLaw }, { REC_ID, 3 } },
                                    { { HORE_ID, LivestockLaw }, { REC_ID, 5 } } });
    auto *several
        = qobject_cast<KXLawDetailController *>(document->searchDetailTabView()->currentWidget());
    ASSERT_NE(several, nullptr);
    ASSERT_TRUE(waitLoaded(several));
    EXPECT_FALSE(several->colorPatView(1)->isEnabled());
    runScript(several->webPage(),
              QStringLiteral("(function () { var r = document.createRange();"
                             " r.selectNodeContents(document.body);"
                             " window.getSelection().addRange(r); })()"));
    // Called directly although the swatch is disabled: the action itself has to refuse, not just
    // the control in front of it.
    several->actionMarker(several->colorPatView(1));
    // Nothing is expected to happen, so there is no signal to wait for; the pause gives a wrong
    // store time to show.
    QTest::qWait(300);
    EXPECT_EQ(userSql->countOfMarker(LawUserDBSql::AllColours), markers);
}

TEST_F(LawViewerWebTest, TheContextMenuOfASelectionStartsWithTheDictionaryItem)
{
    KXLawDetailController *viewer = open(LivestockLaw);
    ASSERT_NE(viewer, nullptr);
    // The click below needs real coordinates, so the viewer gets a size and is shown.
    viewer->resize(900, 700);
    viewer->show();
    // A right click in the middle of the selection.
    const auto menuOverSelection = [&]() -> std::unique_ptr<QMenu> {
        // Scrolls the selection to the middle of the view and returns its centre as "x,y". Without
        // a selection the script throws and the text is empty; splitting that gives one piece and
        // not two, so the lambda returns null.
        const QStringList middle
            = runScript(viewer->webPage(),
                        QStringLiteral("(function () { var range = window.getSelection()"
                                       ".getRangeAt(0); range.startContainer.parentElement"
                                       ".scrollIntoView({ block: 'center' });"
                                       " var r = range.getBoundingClientRect();"
                                       " return (r.left + r.width / 2)"
                                       " + ',' + (r.top + r.height / 2); })()"))
                  .toString()
                  .split(u',');
        if (middle.size() != 2)
            return nullptr;
        QSignalSpy requested(static_cast<QWidget *>(viewer->webView()),
                             &QWidget::customContextMenuRequested);
        const QPoint point(qRound(middle[0].toDouble()), qRound(middle[1].toDouble()));
        // The web view does not take the input itself: the widget it names as focus proxy does, so
        // the events have to go there.
        QWidget *target = viewer->webView()->focusProxy();
        QTest::mousePress(target, Qt::RightButton, {}, point);
        // QTest's mouse press makes no context menu event of its own, so one is sent by hand at
        // the same point.
        QContextMenuEvent event(QContextMenuEvent::Mouse, point, target->mapToGlobal(point));
        QApplication::sendEvent(target, &event);
        QTest::mouseRelease(target, Qt::RightButton, {}, point);
        // The request may have been made while the events were sent, so a signal already there is
        // accepted before waiting.
        if (requested.isEmpty() && !requested.wait(5000))
            return nullptr;
        return std::unique_ptr<QMenu>(viewer->contextMenu());
    };
    selectOccurrence(viewer, QStringLiteral("1:4"), QStringLiteral("家畜"), 0);
    // The view learns of a selection a script made a moment later, and its menu follows it.
    ASSERT_TRUE(waitUntil([viewer] { return viewer->webView()->hasSelection(); }));
    std::unique_ptr<QMenu> menu = menuOverSelection();
    ASSERT_NE(menu, nullptr);
    const QList<QAction *> items = menu->actions();
    ASSERT_GE(items.size(), 3);
    EXPECT_EQ(items[0]->text(), localized("MenuGlossenReference"));
    EXPECT_TRUE(items[1]->isSeparator());
    EXPECT_TRUE(items.contains(viewer->webPage()->action(QWebEnginePage::Copy)));
}

// Changes a note and the font while one viewer lies behind another. Only the front one may load at
// once; the hidden one has to catch up, with the note, when its tab is selected.
TEST_F(LawViewerWebTest, ATabBehindAnotherIsRebuiltWhenItComesToTheFront)
{
    UserDefaults defaults;
    // Set so that each law gets a tab of its own and the first is left behind the second.
    defaults.setInteger(QStringLiteral("OpenMode"), 1);
    defaults.synchronize();
    KXLawDetailController *behind = open(LivestockLaw);
    KXLawDetailController *front = open(IndustrialSafetyLaw);
    ASSERT_NE(behind, nullptr);
    ASSERT_NE(front, nullptr);
    ASSERT_FALSE(behind->isVisible());
    // Reads the cached file from disk, which shows what was built last without asking the hidden
    // page.
    const auto page = [](KXLawDetailController *viewer) {
        QFile file(viewer->cacheHtml());
        return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
    };
    LawUserDBSql *userSql = gAppController->userSql();
    // Goes straight to the user database and past the viewer, so the store itself makes no page
    // load again.
    ASSERT_TRUE(userSql->appendToNote(LivestockLaw, "", "", "1:3", "後で描かれるメモ"));
    QSignalSpy frontLoaded(front, &KXLawDetailController::pageLoaded);
    // Both spies are in place before the post, as a reload may begin inside it.
    QSignalSpy behindLoaded(behind, &KXLawDetailController::pageLoaded);
    NotificationBus::instance().post(KXLawChangeFontNotification, true);
    ASSERT_TRUE(frontLoaded.wait(20000));
    // The front viewer's load took several turns of the event loop, in which a reload of the
    // hidden one could have shown itself.
    EXPECT_TRUE(behindLoaded.isEmpty());
    EXPECT_FALSE(page(behind).contains(QStringLiteral("後で描かれるメモ")));

    document->searchDetailTabView()->setCurrentWidget(behind);
    ASSERT_TRUE(behindLoaded.wait(20000));
    EXPECT_TRUE(page(behind).contains(QStringLiteral("後で描かれるメモ")));
    userSql->removeAtHoreIDFromNote(LivestockLaw, "1:3");
}

// Adds a mark link with an anchor that no provision has and tries to store a bookmark through it.
// The sheet must come back with the reason, its bookmark tab in front and the memo as typed, and
// the number of bookmarks must not change.
TEST_F(LawViewerWebTest, ABookmarkOnAPlaceOfNoProvisionKeepsItsSheetAndMemo)
{
    KXLawDetailController *viewer = open(LivestockLaw);
    ASSERT_NE(viewer, nullptr);
    const int bookmarks = gHistoryBookmarkController->countBookmark();
    // A mark link whose anchor names no provision of the law.
    runScript(viewer->webPage(),
              QStringLiteral("const a = document.createElement('a');"
                             "a.href = 'glossen_mark&&nowhere'; a.id = 'nowhere';"
                             "document.body.appendChild(a); a.click();"));
    ASSERT_TRUE(
        waitUntil([&] { return viewer->addEditPanel() && viewer->addEditPanel()->isVisible(); }));
    const QString memo = QStringLiteral("どこにも属さないしおり");
    viewer->addEditMemoTextView()->setPlainText(memo);
    viewer->addEditPanel()->done(2);
    ASSERT_TRUE(waitUntil([&] { return viewer->addEditPanel()->isVisible(); }));
    EXPECT_EQ(viewer->addEditTab()->currentIndex(), 1);
    EXPECT_EQ(viewer->addEditMemoTextView()->toPlainText(), memo);
    EXPECT_EQ(viewer->addEditProblem()->text(), localized("UserData BookmarkNoProvision"));
    EXPECT_EQ(gHistoryBookmarkController->countBookmark(), bookmarks);
    // Closes the sheet without storing, so that it does not stay open into the tear-down.
    viewer->addEditPanel()->done(0);
}

// Makes a note, a bookmark and a marker on one law, closes and opens the user database, and builds
// the page anew in another window. What appears then must come from the file and not from memory.
TEST_F(LawViewerWebTest, AnnotationsSurviveAReopenOfTheUserDatabase)
{
    KXLawDetailController *viewer = open(LivestockLaw);
    ASSERT_NE(viewer, nullptr);
    click(viewer, QStringLiteral("a[href=\"glossen_mark&&1:2\"]"));
    ASSERT_TRUE(
        waitUntil([&] { return viewer->addEditPanel() && viewer->addEditPanel()->isVisible(); }));
    viewer->addEditNoteTextView()->setPlainText(QStringLiteral("再起動後も残るメモ"));
    viewer->addEditPanel()->done(1);
    // Each store rebuilds the page. The next click or selection has to wait for that, or it would
    // be made in a page about to be replaced.
    ASSERT_TRUE(waitLoaded(viewer));
    click(viewer, QStringLiteral("a[href=\"glossen_mark&&1:2\"]"));
    ASSERT_TRUE(waitUntil([&] { return viewer->addEditPanel()->isVisible(); }));
    viewer->addEditMemoTextView()->setPlainText(QStringLiteral("しおりのメモ"));
    viewer->addEditPanel()->done(2);
    ASSERT_TRUE(waitLoaded(viewer));
    selectOccurrence(viewer, QStringLiteral("1:4"), QStringLiteral("家畜"), 0);
    viewer->actionMarker(viewer->colorPatView(5));
    ASSERT_TRUE(waitLoaded(viewer));

    gAppController->closeUserDB();
    ASSERT_TRUE(gAppController->openUserDB());
    document->close();
    // The member is set to the new window, so that open and the tear-down work on it and not on
    // the one just closed.
    document = KXLawDocument::documentForWindow(gAppController->newDocument());
    KXLawDetailController *reopened = open(LivestockLaw);
    ASSERT_NE(reopened, nullptr);
    QFile page(reopened->cacheHtml());
    ASSERT_TRUE(page.open(QIODevice::ReadOnly));
    const QString text = QString::fromUtf8(page.readAll());
    // Checked in the written file, so tag case and attribute order have to match the page
    // builder's text exactly.
    EXPECT_TRUE(text.contains(QStringLiteral("<DIV class=\"note\">再起動後も残るメモ</DIV>")));
    EXPECT_TRUE(
        text.contains(QStringLiteral("href=\"glossen_mark&&1:2\"><IMG src=\"bookmark.png\"")));
    EXPECT_TRUE(
        text.contains(QStringLiteral("<FONT style=\"background-color: #80ff80\">家畜</FONT>")));
}

// The user database closes (a restore under way) while the note sheet is open: the note is not
// lost but stays in the sheet, which says it was not stored; once the database is back it is.
TEST_F(LawViewerWebTest, ANoteTypedWhileTheUserDatabaseIsClosedStaysInItsSheet)
{
    KXLawDetailController *viewer = open(LivestockLaw);
    ASSERT_NE(viewer, nullptr);
    click(viewer, QStringLiteral("a[href=\"glossen_mark&&1:3\"]"));
    const auto sheetShown
        = [&] { return viewer->addEditPanel() && viewer->addEditPanel()->isVisible(); };
    ASSERT_TRUE(waitUntil(sheetShown));
    const QString note = QStringLiteral("閉じている間のメモ");
    viewer->addEditNoteTextView()->setPlainText(note);
    // The sheet stays open while the connection under it goes away, so the store below meets a
    // closed database.
    gAppController->closeUserDB();
    viewer->addEditPanel()->done(1);
    // No waiting here: the sheet has to be back on screen by the time done returns.
    EXPECT_TRUE(sheetShown());
    EXPECT_EQ(viewer->addEditNoteTextView()->toPlainText(), note);
    EXPECT_EQ(viewer->addEditProblem()->text(), localized("UserData NoteNotStored"));
    ASSERT_TRUE(gAppController->openUserDB());
    // The same sheet is ended again without typing anew, so the text that was kept is the text
    // that gets stored.
    viewer->addEditPanel()->done(1);
    ASSERT_TRUE(waitLoaded(viewer));
    LawUserDBSql *userSql = gAppController->userSql();
    // A failed read gives an empty set of annotations, and the comparison then fails with a
    // readable difference.
    EXPECT_EQ(userSql->annotationsAt(LivestockLaw, "1:3")
                  .value_or(LawUserDBSql::AnchorAnnotations {})
                  .note,
              note.toStdString());
    userSql->removeAtHoreIDFromNote(LivestockLaw, "1:3");
}

// A law the library does not know gives a null name, which becomes an empty string here.
QString lawName(qint64 horeID)
{
    const char *name = gAppController->lawSql()->horeIDtoName(horeID);
    return name ? QString::fromUtf8(name) : QString();
}

// Opens the law in force next to the page with the link, then follows the link to that law's
// revision. Law id and revision id together decide which tab is meant, so the revision gets a new
// tab, and a second click leads back to it.
TEST_F(LawViewerWebTest, ARevisionLinkOpensItsOwnLabelledTab)
{
    KXLawDetailController *viewer = open(RevisionLinks);
    ASSERT_NE(viewer, nullptr);
    open(LivestockLaw);
    document->searchDetailTabView()->setCurrentWidget(viewer);
    const int tabs = document->searchDetailTabView()->count();
    // The target holds the kind of link, the law and the revision, parted by colons:
    // "4:326020000016600007:1" is revision 1 of the livestock law.
    const QString link = QStringLiteral("a[href=\"glossen_ref&4:%1:1\"]").arg(LivestockLaw);
    click(viewer, link);
    // The tab of the law in force is not the tab of its revision.
    ASSERT_TRUE(waitUntil([&] { return document->searchDetailTabView()->count() == tabs + 1; }));
    auto *revision
        = qobject_cast<KXLawDetailController *>(document->searchDetailTabView()->currentWidget());
    ASSERT_NE(revision, nullptr);
    EXPECT_EQ(revision->horeID(), LivestockLaw);
    EXPECT_EQ(revision->revisionID(), 1);
    EXPECT_EQ(revision->kind(), KXLawDetailController::Kind::Revision);
    const char *description = gAppController->lawSql()->revisionIDtoRevDesc(1);
    // The label is the law's name followed by the revision's description and a fixed word, both
    // inside the localized brackets.
    EXPECT_EQ(
        document->searchDetailTabView()->tabText(document->searchDetailTabView()->currentIndex()),
        lawName(LivestockLaw) + localized("HidariKakko") + QString::fromUtf8(description)
            + localized("Misekou") + localized("MigiKakko"));
    ASSERT_TRUE(waitLoaded(revision));
    // A redraw builds the revision page again, never the law's.
    const QByteArray before = [&] {
        QFile file(revision->cacheHtml());
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }();
    revision->changeFontDetail(true);
    ASSERT_TRUE(waitLoaded(revision));
    QFile after(revision->cacheHtml());
    ASSERT_TRUE(after.open(QIODevice::ReadOnly));
    // The font change reloads the page but must leave its file the same, byte for byte; the law's
    // own page would differ.
    EXPECT_EQ(after.readAll(), before);

    document->searchDetailTabView()->setCurrentWidget(viewer);
    click(viewer, link);
    EXPECT_TRUE(
        waitUntil([&] { return document->searchDetailTabView()->currentWidget() == revision; }));
    EXPECT_EQ(document->searchDetailTabView()->count(), tabs + 1);
}

TEST_F(LawViewerWebTest, TabLabelsNameSeveralRecordsAndAbbreviations)
{
    QTabWidget *tabs = document->searchDetailTabView();
    document->openRecordsInNewTab({ { { HORE_ID, LivestockLaw }, { REC_ID, 3 } },
                                    { { HORE_ID, LivestockLaw }, { REC_ID, 5 } } });
    auto *several = qobject_cast<KXLawDetailController *>(tabs->currentWidget());
    ASSERT_NE(several, nullptr);
    // A page of several records belongs to no single law, so its id is -1. The law of the first
    // row is kept apart and gives the label its name, with a star behind it.
    EXPECT_EQ(several->horeID(), -1);
    EXPECT_EQ(several->topHoreID(), LivestockLaw);
    EXPECT_EQ(tabs->tabText(tabs->currentIndex()), lawName(LivestockLaw) + u'*');

    // A new tab whatever tabs the window already has.
    UserDefaults defaults;
    defaults.setInteger(QStringLiteral("OpenMode"), 1);
    defaults.synchronize();
    // A global switch, turned on just for this one opening and off again before the label is
    // checked, so other tabs and tests keep full names.
    gAbbrName = true;
    open(LivestockLaw);
    gAbbrName = false;
    EXPECT_EQ(tabs->tabText(tabs->currentIndex()), QStringLiteral("家伝法"));
}

// Opens one law twice in this mode and expects two viewers.
TEST_F(LawViewerWebTest, OpenModeOneAlwaysOpensANewTab)
{
    UserDefaults defaults;
    defaults.setInteger(QStringLiteral("OpenMode"), 1);
    defaults.synchronize();
    KXLawDetailController *first = open(LivestockLaw);
    KXLawDetailController *second = open(LivestockLaw);
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    EXPECT_NE(first, second);
    // Each tab needs a cache file of its own; with a shared one, redrawing one tab would overwrite
    // the page of the other.
    EXPECT_NE(first->cacheHtml(), second->cacheHtml());
}

// Tries each way to a law that the library does not hold: a link by name, a link by id, and two
// entries as the user's lists give them. Each must leave a status message, no tab and no line in
// the history.
TEST_F(LawViewerWebTest, ALinkOrAnEntryOfALawOutsideTheLibraryOpensNoTab)
{
    const int tabs = document->searchDetailTabView()->count();
    const int historyBefore = gHistoryBookmarkController->countHistory();
    // The number before the colon tells how the law is named: 2 by its title, 1 by its id.
    document->addNewDocLink(QStringLiteral("2:収録されていない法"));
    document->addNewDocLink(QStringLiteral("1:499999999999999999"));
    EXPECT_EQ(document->searchDetailTabView()->count(), tabs);
    EXPECT_EQ(document->statusField()->text(), localized("LinkLawNotFound"));

    // An entry of the user's lists (a pane's double click, a History or Bookmark menu item).
    const QVariantMap entry { { HORE_ID, qint64(499999999999999999) },
                              { ANCHOR, QStringLiteral("1:2") } };
    // Emptied before each try, so that the message found afterwards is not the one left from the
    // try before.
    document->showStatusMessage(QString());
    document->adjustNewDoc(entry);
    EXPECT_EQ(document->statusField()->text(), localized("LinkLawNotFound"));
    document->showStatusMessage(QString());
    document->addNewDocObject(entry);
    EXPECT_EQ(document->statusField()->text(), localized("LinkLawNotFound"));
    EXPECT_EQ(document->searchDetailTabView()->count(), tabs);
    EXPECT_EQ(gHistoryBookmarkController->countHistory(), historyBefore);
}

} // namespace

namespace {

// Swatch 0 stands for all colours and gives 99; the other swatches give their index less one, so
// swatch 3 gives 2.
TEST(KXLawColorFilterViewTest, OneSwatchIsOutlinedAndDecidesTheFilter)
{
    jurnith::KXLawColorFilterView filter;
    QSignalSpy changed(&filter, &jurnith::KXLawColorFilterView::filterChanged);
    EXPECT_EQ(filter.selectColorPat(), 99);
    EXPECT_TRUE(filter.colorPatView(0)->selected());
    QTest::mouseClick(filter.colorPatView(3), Qt::LeftButton);
    EXPECT_EQ(filter.selectColorPat(), 2);
    EXPECT_FALSE(filter.colorPatView(0)->selected());
    EXPECT_TRUE(filter.colorPatView(3)->selected());
    // A second click on the chosen swatch must not take the choice away: one swatch stays selected
    // at any time.
    QTest::mouseClick(filter.colorPatView(3), Qt::LeftButton);
    EXPECT_TRUE(filter.colorPatView(3)->selected());
    QTest::mouseClick(filter.colorPatView(0), Qt::LeftButton);
    EXPECT_EQ(filter.selectColorPat(), 99);
    EXPECT_FALSE(filter.colorPatView(3)->selected());
    // Three clicks, three signals: the repeated click on swatch 3 is reported as well, and its
    // value, at index 1, is still 2.
    ASSERT_EQ(changed.size(), 3);
    EXPECT_EQ(changed.at(1).first().toLongLong(), 2);
}

} // namespace

// Every provision reads on one line of its own: no row is lower than its text as laid out in
// the table's font (fallback families included), nor than the font size + 4 points.
TEST_F(LawViewerWebTest, ProvisionRowsHoldTheirTextOnOneLine)
{
    KXLawDetailController *viewer = open(LivestockLaw);
    ASSERT_NE(viewer, nullptr);
    QTableView *table = viewer->tableView();
    EXPECT_FALSE(table->wordWrap());
    // Checks the font size first, then each row against the height that a QTextDocument in the
    // same font needs for its text.
    const auto expectRowsFit = [&](double pointSize) {
        EXPECT_DOUBLE_EQ(table->font().pointSizeF(), pointSize);
        const int rows = table->model()->rowCount();
        ASSERT_GT(rows, 3);
        // Points become pixels through the screen's resolution: at 96 dpi and 13 points, (13 + 4)
        // * 96 / 72 is about 22.7. The half pixel taken off allows for rounding to whole pixels.
        EXPECT_GE(table->rowHeight(0), (pointSize + 4.0) * table->logicalDpiY() / 72.0 - 0.5);
        for (int row = 0; row < rows; ++row) {
            QTextDocument text;
            text.setDefaultFont(table->font());
            text.setDocumentMargin(1);
            text.setPlainText(table->model()->index(row, 0).data().toString());
            EXPECT_GE(table->rowHeight(row), text.size().height()) << "row " << row;
            // All rows share one height, so the tallest text decides for the whole table.
            EXPECT_EQ(table->rowHeight(row), table->rowHeight(0));
        }
    };
    expectRowsFit(13.0);

    UserDefaults defaults;
    // The family is the one already in use, so any change in the row heights comes from the size
    // alone.
    defaults.setString(QStringLiteral("NormalFontName"), table->font().family());
    defaults.setReal(QStringLiteral("NormalFontSize"), 20.0);
    viewer->changeFontTableView();
    expectRowsFit(20.0);
    // The defaults are stored beyond this test; left in place, they would change the fonts of
    // later tests.
    defaults.remove(QStringLiteral("NormalFontName"));
    defaults.remove(QStringLiteral("NormalFontSize"));
    defaults.synchronize();
}

// Backs up the user data with a marker in it, deletes the marker, and restores. The open tab has
// to draw the marker again by itself, as nothing here asks it to redraw after the restore.
TEST_F(LawViewerWebTest, ARestoredBackupRedrawsTheMarkersOfAnOpenTab)
{
    KXLawDetailController *viewer = open(LivestockLaw);
    ASSERT_NE(viewer, nullptr);
    selectOccurrence(viewer, QStringLiteral("1:4"), QStringLiteral("家畜"), 0);
    viewer->actionMarker(viewer->colorPatView(5));
    ASSERT_TRUE(waitLoaded(viewer));
    QTemporaryDir folder;
    const QString archive = folder.filePath(QStringLiteral("USER.db.zip"));
    ASSERT_TRUE(gAppController->userDataBackup().backupTo(archive));
    const auto page = [&] {
        QFile file(viewer->cacheHtml());
        return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
    };
    const QString marker = QStringLiteral("<FONT style=\"background-color: #80ff80\">家畜</FONT>");
    ASSERT_TRUE(gAppController->userSql()->removeAllFromMarker());
    viewer->changeFontDetail(true);
    ASSERT_TRUE(waitLoaded(viewer));
    // Without this check the last one could pass on a page that had kept the marker all along.
    ASSERT_FALSE(page().contains(marker));

    // Connected before the restore, because the redraw may already start inside that call.
    QSignalSpy loaded(viewer, &KXLawDetailController::pageLoaded);
    ASSERT_TRUE(gAppController->userDataBackup().restoreFrom(archive));
    ASSERT_TRUE(loaded.wait(30000));
    EXPECT_TRUE(page().contains(marker));
}

// Another program holds USER.db exclusively (rollback journal): opening a law blocks the window
// for seconds at most, and the tab says that its visit is not in the history and that the page
// lacks the user's notes, bookmarks and markers. A rebuild once the file is free has them.
TEST_F(LawViewerWebTest, ALawOpenedWhileAnotherProgramHoldsTheUserDatabaseSaysWhatItLacks)
{
    LawUserDBSql *userSql = gAppController->userSql();
    const QString note = QStringLiteral("ロックの後に描かれるメモ");
    ASSERT_TRUE(userSql->appendToNote(LivestockLaw, "", "", "1:3", note.toStdString()));
    const int historyBefore = gHistoryBookmarkController->countHistory();
    sqlite3 *other = nullptr;
    // Asks the open connection for its file name, so the second connection is sure to lock the
    // same file.
    ASSERT_EQ(sqlite3_open_v2(sqlite3_db_filename(userSql->db(), "main"), &other,
                              SQLITE_OPEN_READWRITE, nullptr),
              SQLITE_OK);
    const auto exec = [other](const char *sql) {
        return sqlite3_exec(other, sql, nullptr, nullptr, nullptr) == SQLITE_OK;
    };
    // The journal mode matters: with a write-ahead log, readers go on while another connection
    // holds the exclusive lock. With a rollback journal the lock shuts out reads as well, and that
    // is the case meant here.
    ASSERT_TRUE(exec("PRAGMA journal_mode = DELETE;"));
    ASSERT_TRUE(exec("BEGIN EXCLUSIVE;"));

    QElapsedTimer blocked;
    blocked.start();
    // Called directly and not through open, so that the clock measures the blocking call without
    // the page load that follows.
    document->adjustNewDoc({ { HORE_ID, LivestockLaw } });
    EXPECT_LT(blocked.elapsed(), 3000);
    auto *viewer
        = qobject_cast<KXLawDetailController *>(document->searchDetailTabView()->currentWidget());
    ASSERT_NE(viewer, nullptr);
    ASSERT_TRUE(waitLoaded(viewer));
    const auto page = [&] {
        QFile file(viewer->cacheHtml());
        return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
    };
    EXPECT_FALSE(viewer->userDataNotice()->isHidden());
    // Two separate failures, each on a line of its own: the visit that could not be written and
    // the annotations that could not be read.
    EXPECT_EQ(viewer->userDataNotice()->text(),
              localized("UserData HistoryNotStored") + QLatin1Char('\n')
                  + localized("UserData AnnotationsNotRead"));
    EXPECT_FALSE(page().contains(note));
    EXPECT_TRUE(exec("ROLLBACK;"));
    sqlite3_close(other);
    // Counted after the lock is gone, so that the count itself can be read.
    EXPECT_EQ(gHistoryBookmarkController->countHistory(), historyBefore);

    // The visit stays missing from the history; the annotations are there again.
    viewer->changeFontDetail(true);
    ASSERT_TRUE(waitLoaded(viewer));
    EXPECT_TRUE(page().contains(note));
    // The line about the annotations goes once they have been read. The one about the history
    // stays, since a redraw is no visit and does not make up for the one that was lost.
    EXPECT_EQ(viewer->userDataNotice()->text(), localized("UserData HistoryNotStored"));

    // A tab opened while the file is free says nothing.
    UserDefaults defaults;
    defaults.setInteger(QStringLiteral("OpenMode"), 1);
    defaults.synchronize();
    KXLawDetailController *reopened = open(LivestockLaw);
    ASSERT_NE(reopened, nullptr);
    EXPECT_TRUE(reopened->userDataNotice()->isHidden());
    // One more than at the start: the opening under the lock was not recorded, the second one was.
    EXPECT_EQ(gHistoryBookmarkController->countHistory(), historyBefore + 1);
    userSql->removeAtHoreIDFromNote(LivestockLaw, "1:3");
}

// Another program holds USER.db exclusively (rollback journal): a note, a bookmark and a marker
// stored from the tab, and the sheet of a place, each end within seconds and say that they
// failed, the note and bookmark sheets back with the text as typed; once the file is free the
// same store succeeds.
TEST_F(LawViewerWebTest, StoresFromATabWhileAnotherProgramHoldsTheUserDatabaseSayTheyFailed)
{
    LawUserDBSql *userSql = gAppController->userSql();
    // The time limits below rest on the default deadline, so a value left changed by another test
    // is caught here first.
    ASSERT_EQ(userSql->actionDeadline(), LawUserDBSql::DefaultActionDeadline);
    KXLawDetailController *viewer = open(LivestockLaw, QStringLiteral("1:4"));
    ASSERT_NE(viewer, nullptr);
    const QString anchor = QStringLiteral("1:5");
    const QString note = QStringLiteral("保存できなかったメモ");
    const QString memo = QStringLiteral("保存できなかったしおり");
    // Reads the place back from the database. A failed read gives empty annotations, which match
    // neither of the texts.
    const auto stored = [&] {
        return userSql->annotationsAt(LivestockLaw, anchor.toStdString())
            .value_or(LawUserDBSql::AnchorAnnotations {});
    };
    // Gives the visible message box with this exact text, or null when there is none.
    const auto alertSaying = [&](const QString &text) {
        QMessageBox *found = nullptr;
        for (QMessageBox *box : viewer->window()->findChildren<QMessageBox *>()) {
            if (box->isVisible() && box->text() == text)
                found = box;
        }
        return found;
    };
    const auto openSheet
        = [&] { click(viewer, QStringLiteral("a[href=\"glossen_mark&&%1\"]").arg(anchor)); };
    const auto sheetShown
        = [&] { return viewer->addEditPanel() && viewer->addEditPanel()->isVisible(); };
    // Opens the sheet unless the case before left it open, then types the text into its view.
    const auto typeInSheet
        = [&](QPlainTextEdit *(KXLawDetailController::*view)() const, const QString &text) {
              // The view pointer and the text are captured by value: they are parameters of the
              // outer lambda and would be gone by the time the inner one runs.
              return [&, view, text] {
                  if (!sheetShown()) {
                      openSheet();
                      ASSERT_TRUE(waitUntil(sheetShown));
                  }
                  (viewer->*view)()->setPlainText(text);
              };
          };
    int markers = userSql->countOfMarker(LawUserDBSql::AllColours);

    // One action under test, cut into steps the loop can run in the same way with the file held
    // and with it free. failureShown looks at the screen, done at the stored result.
    struct Case
    {
        const char *name;
        // Runs before the file is held.
        std::function<void()> prepare;
        // Starts the store.
        std::function<void()> store;
        // Whether the failure is shown, and whether the store is in the file.
        std::function<bool()> failureShown;
        std::function<bool()> done;
        // A store made rebuilds the page.
        bool rebuilds = true;
    };
    const Case cases[] = {
        { "the sheet of a place", [] {}, openSheet,
          [&] { return alertSaying(localized("UserData PlaceNotRead")) != nullptr; }, sheetShown,
          false },
        { "a note", typeInSheet(&KXLawDetailController::addEditNoteTextView, note),
          [&] { viewer->addEditPanel()->done(1); },
          [&] {
              return sheetShown() && viewer->addEditTab()->currentIndex() == 0
                  && viewer->addEditNoteTextView()->toPlainText() == note
                  && viewer->addEditProblem()->isVisibleTo(viewer->addEditPanel())
                  && viewer->addEditProblem()->text() == localized("UserData NoteNotStored");
          },
          [&] { return stored().note == note.toStdString(); } },
        { "a bookmark", typeInSheet(&KXLawDetailController::addEditMemoTextView, memo),
          [&] { viewer->addEditPanel()->done(2); },
          [&] {
              return sheetShown() && viewer->addEditTab()->currentIndex() == 1
                  && viewer->addEditMemoTextView()->toPlainText() == memo
                  && viewer->addEditProblem()->text() == localized("UserData BookmarkNotStored");
          },
          [&] { return stored().bookmarkText == memo.toStdString(); } },
        { "a marker",
          [&] { selectOccurrence(viewer, QStringLiteral("1:4"), QStringLiteral("家畜"), 0); },
          [&] { viewer->actionMarker(viewer->colorPatView(2)); },
          [&] { return alertSaying(localized("UserData MarkerNotStored")) != nullptr; },
          [&] { return userSql->countOfMarker(LawUserDBSql::AllColours) == markers + 1; } },
    };
    // The held round comes first, so the text a failed store leaves in the sheet is still there
    // when the same case runs again with the file free.
    for (const bool locked : { true, false }) {
        for (const Case &c : cases) {
            SCOPED_TRACE(std::string(c.name) + (locked ? " while the file is held" : ""));
            // Opening the sheet has to read the user database, so this comes before the lock;
            // otherwise the failure would be that of the sheet and not that of the store.
            c.prepare();
            test::TestDb other(sqlite3_db_filename(userSql->db(), "main"));
            // The exclusive lock shuts out readers only with a rollback journal, so the mode is
            // made sure of before each case.
            ASSERT_EQ(other.value("PRAGMA journal_mode;"), "delete");
            if (locked)
                ASSERT_TRUE(other.exec("BEGIN EXCLUSIVE;"));
            // In place before the store, whose rebuild may begin at once.
            QSignalSpy loaded(viewer, &KXLawDetailController::pageLoaded);
            QElapsedTimer elapsed;
            elapsed.start();
            c.store();
            if (locked) {
                EXPECT_TRUE(waitUntil(c.failureShown, 3000));
                // waitUntil limits only its own polling, so the clock also covers the time the
                // store itself blocks.
                EXPECT_LT(elapsed.elapsed(), 3000);
                // Released before done is asked, because that check reads the same file and would
                // otherwise fail on the lock instead of showing that nothing was stored.
                ASSERT_TRUE(other.exec("ROLLBACK;"));
                EXPECT_FALSE(c.done());
                // A box left open could be taken by alertSaying for the alert of a later case.
                for (QMessageBox *box : viewer->window()->findChildren<QMessageBox *>())
                    box->close();
            } else {
                EXPECT_TRUE(waitUntil(c.done));
                // After a successful store neither the alert nor the problem line may remain from
                // the held round.
                EXPECT_FALSE(c.failureShown());
                // The page is built again before the next case clicks or selects in it.
                if (c.rebuilds)
                    EXPECT_TRUE(loaded.wait(30000));
            }
        }
    }
    if (sheetShown())
        viewer->addEditPanel()->done(0);
    // Takes out what the free round stored, so that later tests on this law find no foreign
    // annotations. The marker lies under 1:4, where the word was selected, not under the anchor of
    // the sheet.
    userSql->removeAtHoreIDFromNote(LivestockLaw, anchor.toStdString());
    userSql->removeAtHoreIDFromBookmark(LivestockLaw, anchor.toStdString());
    userSql->removeAtHoreIDFromMarker(LivestockLaw, "1:4");
}
