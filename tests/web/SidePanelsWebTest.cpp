// The summary panel and the vertical-writing window in real web engine pages.
#include "WebPageWait.h"
#include "app/KXLawAppController.h"
#include "db/LawOutlineSql.h"
#include "document/KXLawDocument.h"
#include "platform/KXLawWebPage.h"
#include "platform/LawRecordKeys.h"
#include "platform/Localized.h"
#include "platform/UserDefaults.h"
#include "services/AppGlobals.h"
#include "support/LawFixture.h"
#include "viewer/KXLawDetailController.h"
#include "viewer/KXLawOutlinePanelController.h"
#include "viewer/KXLawRelativePanelController.h"
#include "viewer/KXLawTateWindowController.h"
#include "viewer/LawViewerPanels.h"

#include <gtest/gtest.h>

#include <QDateTime>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMessageBox>
#include <QPointer>
#include <QSignalSpy>
#include <QTabWidget>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QWebEnginePage>
#include <QWebEngineView>

using namespace jurnith;

namespace {

// Exercises the summary panel on a small database made for the test, the vertical window on a page
// written by hand, and then both through the action menu of law tabs in a document window. Results
// are read from signals, from the page files and from the text the engine shows. Since pages load
// asynchronously, a check of shown text follows a wait, while files and signals sent during a call
// are checked straight after it. UserDefaults carries the window frame and the open mode from one
// window to the next, so tests that depend on them set or clear them first.
constexpr qint64 IndustrialSafetyLaw = 410020000010500015; // the largest sample law
constexpr qint64 WithoutSummaries = 405040000036400017;
constexpr qint64 LivestockLaw = 326020000016600007; // links to the cabinet order
constexpr qint64 CabinetOrder = 326040000023500008; // one strong and one weak link, 2 summaries

// Gives an empty string for a page without a body as well as for an empty one, so emptiness means
// "cleared" only where text was seen before.
QString bodyText(QWebEnginePage *page)
{
    return runScript(page, QStringLiteral("document.body ? document.body.innerText : ''"))
        .toString();
}

// A file that cannot be opened reads as empty, so the checks on its content fail instead of
// stopping the test.
QString fileText(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

TEST(OutlinePanel, SummariesNewestFirstShareOnePageFile)
{
    LawFixture fixture;
    const std::string db = fixture.createDatabase(LawSchema::Kind::Aramashi);
    const std::int64_t law = 7;
    // Inserted in ascending order, so the newest-first order expected below cannot come from the
    // order of insertion.
    for (std::int64_t rec = 1; rec <= 3; ++rec)
        ASSERT_TRUE(fixture.insertRow(db, "t_aramashi",
                                      { law, rec, "令和" + std::to_string(rec) + "年",
                                        "<p>概要その" + std::to_string(rec) + "</p>" }));
    LawOutlineSql sql;
    ASSERT_TRUE(sql.initSQL(db));

    QWidget window;
    // Declared after the window and the database object, so it is destroyed before both; it uses
    // them while it lives.
    KXLawOutlinePanelController panel(&window);
    panel.setOutlineSql(&sql);
    // Law 8 has no rows, since all three were inserted for law 7.
    panel.setHoreID(8);
    EXPECT_FALSE(panel.reloadData()) << "a law without summaries";
    panel.setHoreID(law);
    ASSERT_TRUE(panel.reloadData());
    ASSERT_EQ(panel.outlineArray().size(), 3);
    // The list runs 3, 2, 1: index 0 is record 3 and index 2 is record 1, dated 令和1年.
    EXPECT_EQ(panel.outlineArray().at(0).value("REC_ID").toLongLong(), 3);
    EXPECT_EQ(panel.outlineArray().at(2).value("PUB_DESC").toString(), "令和1年");
    // The file is named after the law, not the summary, so showing another row overwrites it.
    EXPECT_TRUE(panel.pagePath().endsWith("/7_a.html"));

    QSignalSpy loaded(panel.outlineWebView(), &QWebEngineView::loadFinished);
    QSignalSpy shown(&panel, &KXLawOutlinePanelController::pageShown);
    // Row 1 of the list 3, 2, 1 is record 2, hence the text 概要その2 below. pageShown is sent during
    // the call, which is why it is counted without waiting.
    panel.outlineTableView()->selectRow(1);
    ASSERT_EQ(shown.size(), 1);
    EXPECT_TRUE(shown.takeFirst().first().toBool());
    // The file is complete as soon as pageShown was sent; the view loads it later, through the
    // event loop.
    const QString page = fileText(panel.pagePath());
    EXPECT_TRUE(page.startsWith(localized("HeadHtml") + localized("StyleHtml")));
    EXPECT_TRUE(page.endsWith(localized("FooterHtml")));
    ASSERT_TRUE(loaded.wait(20000));
    EXPECT_TRUE(loaded.takeFirst().first().toBool());
    EXPECT_EQ(panel.outlineWebView()->url(), QUrl::fromLocalFile(panel.pagePath()));
    EXPECT_TRUE(bodyText(panel.outlineWebView()->page()).contains("概要その2"));

    // Record 3 goes to the same address as record 2, so the URL cannot show the change and the
    // text is compared instead.
    panel.showRow(0);
    EXPECT_TRUE(fileText(panel.pagePath()).contains("概要その3"));
    ASSERT_TRUE(loaded.wait(20000));
    EXPECT_TRUE(bodyText(panel.outlineWebView()->page()).contains("概要その3"));

    // A summary that cannot be read clears the view and leaves the file as it was.
    ASSERT_TRUE(fixture.run(db, "DELETE FROM t_aramashi WHERE f_rec_id = 1;"));
    // Drops the signal of showRow(0), so the count below belongs to the failing row alone.
    shown.clear();
    panel.showRow(2);
    ASSERT_EQ(shown.size(), 1);
    EXPECT_FALSE(shown.first().first().toBool());
    EXPECT_TRUE(fileText(panel.pagePath()).contains("概要その3"));
    // Polled because the old text stays until the engine has cleared the page. It was seen to be
    // 概要その3 above, so an empty body does mean cleared.
    EXPECT_TRUE(
        QTest::qWaitFor([&] { return bodyText(panel.outlineWebView()->page()).isEmpty(); }, 20000));
}

TEST(TateWindow, LoadsAnyPathAndKeepsTheFrameItWasClosedWith)
{
    UserDefaults defaults;
    // A frame stored by an earlier run would let the check for a saved frame pass without anything
    // being saved.
    defaults.remove(KXLawTateWindowController::FrameKey);
    defaults.synchronize();
    QTemporaryDir folder;
    // Japanese letters, a space and "#" must all survive the change from path to address; a bare
    // "#" would cut the path off there.
    ASSERT_TRUE(QDir(folder.path()).mkdir("縦 書き #1"));
    const QString path = folder.path() + "/縦 書き #1/page Tate.html";
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(QStringLiteral("<html><body>縦書きの本文</body></html>").toUtf8());
    // Flushes the text to disk before the engine reads it.
    file.close();

    QWidget viewer;
    QRect moved;
    {
        KXLawTateWindowController tate(&viewer);
        QSignalSpy loaded(&tate, &KXLawTateWindowController::pageLoaded);
        tate.orderFront(path, "題名");
        ASSERT_TRUE(loaded.wait(20000));
        EXPECT_TRUE(loaded.first().first().toBool());
        // It must be a window of its own although it was made with a parent.
        EXPECT_TRUE(tate.isWindow());
        EXPECT_EQ(tate.windowTitle(), "題名");
        EXPECT_EQ(bodyText(tate.tateWebView()->page()), "縦書きの本文");
        tate.setGeometry(120, 130, 500, 400);
        // Read back instead of reusing the numbers, as the window system may adjust a requested
        // frame.
        moved = tate.geometry();
        tate.close();
    }
    EXPECT_TRUE(UserDefaults().contains(KXLawTateWindowController::FrameKey));
    // A second object knows the frame only through the stored setting, so equal geometry proves
    // both saving and restoring.
    KXLawTateWindowController other(&viewer);
    other.orderFront(path, "別の題名");
    EXPECT_EQ(other.geometry(), moved);
    other.close();
}

// The vertical window of a law tab, through its action menu.
class TateWindowOfATab : public testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_NE(gAppController, nullptr);
        document = KXLawDocument::documentForWindow(gAppController->newDocument());
        ASSERT_NE(document, nullptr);
    }
    void TearDown() override
    {
        // Null when SetUp failed; TearDown runs all the same.
        if (document)
            document->close();
        // Lets deferred deletions of the closed window run before the next test.
        QTest::qWait(10);
    }
    KXLawDocument *document = nullptr;
};

TEST_F(TateWindowOfATab, ReloadsOnlyAfterItsCopyWasRewritten)
{
    document->adjustNewDoc({ { HORE_ID, IndustrialSafetyLaw } });
    auto *viewer
        = qobject_cast<KXLawDetailController *>(document->searchDetailTabView()->currentWidget());
    ASSERT_NE(viewer, nullptr);
    // The menu item depends on the vertical copy, so the test waits for it before asking for the
    // item's state.
    ASSERT_TRUE(QTest::qWaitFor([&] { return viewer->hasVerticalCopy(); }, 30000));
    // Brings the items' enabled state up to date; it is called before each look at isEnabled().
    viewer->panels()->validateItems();
    EXPECT_TRUE(viewer->panels()->item(LawViewerPanels::TateItem)->isEnabled());
    viewer->panels()->actionAction(LawViewerPanels::TateItem);
    KXLawTateWindowController *tate = viewer->panels()->tateWindowController();
    ASSERT_NE(tate, nullptr);
    QSignalSpy loaded(tate, &KXLawTateWindowController::pageLoaded);
    ASSERT_TRUE(loaded.wait(30000));
    EXPECT_EQ(tate->tateWebView()->url(), QUrl::fromLocalFile(viewer->cacheHtmlTate()));

    // An old time on the copy shows whether the reload came before or after the rewrite.
    const QDateTime old = QDateTime::currentDateTime().addDays(-1);
    {
        // setFileTime needs an open file, and ReadWrite opens it without truncating. The block
        // closes it before the viewer rewrites the copy.
        QFile copy(viewer->cacheHtmlTate());
        ASSERT_TRUE(copy.open(QIODevice::ReadWrite));
        ASSERT_TRUE(copy.setFileTime(old, QFileDevice::FileModificationTime));
    }
    QList<QDateTime> timesAtReload;
    // The time is taken when the reload starts. Looked at after the load, the copy would be new in
    // either order and a reload that came too early would go unnoticed.
    QObject::connect(tate->tateWebView(), &QWebEngineView::loadStarted, tate, [&] {
        timesAtReload.append(QFileInfo(viewer->cacheHtmlTate()).lastModified());
    });
    loaded.clear();
    viewer->changeFontDetail(true);
    ASSERT_TRUE(loaded.wait(30000));
    ASSERT_FALSE(timesAtReload.isEmpty());
    // The old time lies a day (86400 s) back. A copy not yet rewritten would still be at about
    // that time, and 60 s leaves room for file systems that round times.
    EXPECT_GT(timesAtReload.first(), old.addSecs(60));

    // A font change that only reloads the page reloads the window too.
    loaded.clear();
    viewer->changeFontDetail(false);
    EXPECT_TRUE(loaded.wait(30000));

    // A tab of several rows writes no vertical copy: its item is disabled.
    document->openRecordsInNewTab({ { { HORE_ID, IndustrialSafetyLaw }, { REC_ID, 1 } } });
    auto *records
        = qobject_cast<KXLawDetailController *>(document->searchDetailTabView()->currentWidget());
    ASSERT_NE(records, nullptr);
    records->panels()->validateItems();
    EXPECT_FALSE(records->panels()->item(LawViewerPanels::TateItem)->isEnabled());
    EXPECT_FALSE(records->panels()->item(LawViewerPanels::RelativeItem)->isEnabled());
    EXPECT_FALSE(records->panels()->item(LawViewerPanels::AbbreviationItem)->isEnabled());
}

// The panels of a tab opened by clicking must look up the law that the link leads to, not the law
// of the page that was clicked.
TEST_F(TateWindowOfATab, ATabMadeFromALinkShowsTheRelatedLawsAndSummariesOfItsLaw)
{
    document->adjustNewDoc({ { HORE_ID, LivestockLaw } });
    auto *viewer
        = qobject_cast<KXLawDetailController *>(document->searchDetailTabView()->currentWidget());
    ASSERT_NE(viewer, nullptr);
    QSignalSpy loaded(viewer, &KXLawDetailController::pageLoaded);
    // Before the page has loaded, the script below would find no link to click.
    ASSERT_TRUE(loaded.wait(30000));
    const int tabs = document->searchDetailTabView()->count();
    // The address becomes "glossen_ref&1:326040000023500008"; clicking it sends the request
    // through the page's own link handling.
    runScript(viewer->webPage(),
              QStringLiteral("document.querySelector('a[href=\"glossen_ref&1:%1\"]').click()")
                  .arg(CabinetOrder));
    // The new tab comes some time after the click, so its arrival is awaited through the tab
    // count.
    ASSERT_TRUE(
        QTest::qWaitFor([&] { return document->searchDetailTabView()->count() == tabs + 1; }));
    auto *linked
        = qobject_cast<KXLawDetailController *>(document->searchDetailTabView()->currentWidget());
    ASSERT_NE(linked, nullptr);
    ASSERT_EQ(linked->horeID(), CabinetOrder);

    linked->panels()->actionAction(LawViewerPanels::RelativeItem);
    KXLawRelativePanelController *related = linked->panels()->relativePanelConteoller();
    ASSERT_NE(related, nullptr);
    EXPECT_TRUE(related->isVisible());
    // One strong and one weak link belong to the cabinet order; the two summaries expected further
    // down are its own as well.
    EXPECT_EQ(related->strongArray().size(), 1);
    EXPECT_EQ(related->weakArray().size(), 1);
    // Closing hides the panel but keeps the object, which is why it can still be asked afterwards.
    related->actionClose();
    EXPECT_FALSE(related->isVisible());

    linked->panels()->actionAction(LawViewerPanels::OutlineItem);
    KXLawOutlinePanelController *outline = linked->panels()->outlinePanelController();
    ASSERT_NE(outline, nullptr);
    EXPECT_TRUE(outline->isVisible());
    EXPECT_EQ(outline->outlineArray().size(), 2);
    outline->actionClose();

    // A law without summaries gets the alert sheet and no panel.
    document->adjustNewDoc({ { HORE_ID, WithoutSummaries } });
    auto *plain
        = qobject_cast<KXLawDetailController *>(document->searchDetailTabView()->currentWidget());
    ASSERT_NE(plain, nullptr);
    plain->panels()->actionAction(LawViewerPanels::OutlineItem);
    // The summaries are looked up first, so the panel is not even created for a law that has none.
    EXPECT_EQ(plain->panels()->outlinePanelController(), nullptr);
    QMessageBox *alert = nullptr;
    // The alert does not block: the action has already returned while the box is open. Being
    // visible tells it from boxes that were closed but not yet deleted.
    for (QMessageBox *box : document->findChildren<QMessageBox *>()) {
        if (box->isVisible())
            alert = box;
    }
    ASSERT_NE(alert, nullptr);
    EXPECT_EQ(alert->informativeText(), localized("Not found outline"));
    // Dismissed here so that no open sheet is left when TearDown closes the window.
    alert->done(0);
}

// A tab, a window and the vertical window closed while their pages still load, with scripts of
// the viewer outstanding (a find and a redraw's place): what the pages answer as they go must
// reach none of the gone objects (the sanitizer build sees any that it does).
TEST_F(TateWindowOfATab, TabsWindowsAndTheVerticalWindowCloseWhileTheirPagesLoad)
{
    // Returns a QPointer, which turns null when the viewer is deleted; the waits below rely on
    // that.
    const auto openLaw = [](KXLawDocument *window) -> QPointer<KXLawDetailController> {
        window->adjustNewDoc({ { HORE_ID, IndustrialSafetyLaw } });
        return qobject_cast<KXLawDetailController *>(
            window->searchDetailTabView()->currentWidget());
    };
    // Leaves a find and a font redraw unanswered. Their answers need the event loop, so they are
    // still outstanding when the caller closes right away.
    const auto askScripts = [](KXLawDetailController *viewer) {
        viewer->startJavaScript(0, QStringLiteral("保安"), 1);
        viewer->changeFontDetail(true);
    };

    // Every open makes a new tab, whatever tabs the window reopened.
    UserDefaults defaults;
    // Kept as a QVariant because an invalid one means the setting was absent; the end of the test
    // then removes it instead of storing a value.
    const QVariant openMode = defaults.variant(QStringLiteral("OpenMode"));
    defaults.setInteger(QStringLiteral("OpenMode"), 1);
    defaults.synchronize();
    const int tabs = document->searchDetailTabView()->count();
    QPointer<KXLawDetailController> tab = openLaw(document);
    ASSERT_NE(tab, nullptr);
    // No event is turned between a load and its close: every page is closed mid-load.
    askScripts(tab);
    document->tabClose();
    // Waiting turns the event loop, which runs the deletion and also delivers late answers, the
    // moment this test is about.
    ASSERT_TRUE(QTest::qWaitFor([&] { return tab.isNull(); }, 30000));

    QPointer<KXLawDocument> window
        = KXLawDocument::documentForWindow(gAppController->newDocument());
    ASSERT_NE(window, nullptr);
    QPointer<KXLawDetailController> inWindow = openLaw(window);
    ASSERT_NE(inWindow, nullptr);
    askScripts(inWindow);
    window->close();
    // The tab has to go with its window, so both pointers are awaited.
    ASSERT_TRUE(QTest::qWaitFor([&] { return window.isNull() && inWindow.isNull(); }, 30000));

    // The vertical window goes with its tab; once while it is open, once after it was closed.
    for (const bool closedFirst : { false, true }) {
        QPointer<KXLawDetailController> viewer = openLaw(document);
        ASSERT_NE(viewer, nullptr);
        // This wait turns events and the page may finish loading, so askScripts comes after it, to
        // have new scripts outstanding at the close.
        ASSERT_TRUE(QTest::qWaitFor([&] { return viewer->hasVerticalCopy(); }, 30000));
        viewer->panels()->actionAction(LawViewerPanels::TateItem);
        QPointer<KXLawTateWindowController> tate = viewer->panels()->tateWindowController();
        ASSERT_NE(tate, nullptr);
        askScripts(viewer);
        // Closed first, the vertical window is hidden but may still exist; both it and the viewer
        // must be gone once the tab is closed.
        if (closedFirst)
            tate->close();
        document->tabClose();
        ASSERT_TRUE(QTest::qWaitFor([&] { return viewer.isNull() && tate.isNull(); }, 30000))
            << closedFirst;
    }
    // Whatever the engine still had to say has been said by now.
    QTest::qWait(200);
    // The window is back at its starting number: each tab opened here was a new one and was closed
    // again.
    EXPECT_EQ(document->searchDetailTabView()->count(), tabs);
    if (openMode.isValid())
        defaults.setVariant(QStringLiteral("OpenMode"), openMode);
    else
        defaults.remove(QStringLiteral("OpenMode"));
    defaults.synchronize();
}

} // namespace
