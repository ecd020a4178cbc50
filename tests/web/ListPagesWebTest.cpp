// The pages of the gazette pane and of multi-record tabs in a real web engine page: images found
// through folder addresses, a failed write, and which tabs have a vertical copy.
#include "WebPageWait.h"
#include "app/KXLawAppController.h"
#include "db/LawSql.h"
#include "document/KXLawDocument.h"
#include "panes/lists/KXLawDocumentKanpou.h"
#include "platform/KXLawWebPage.h"
#include "platform/LawRecordKeys.h"
#include "platform/Localized.h"
#include "platform/UserDefaults.h"
#include "services/AppGlobals.h"
#include "services/AppServices.h"
#include "support/DamagedDatabase.h"
#include "viewer/KXLawDetailController.h"

#include <gtest/gtest.h>

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QSignalSpy>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QWebEngineSettings>
#include <QWebEngineView>

using namespace jurnith;

namespace {

// Drives the gazette pane and the law tabs of a document window through actual page loads, then
// checks the outcome, the files on disk and, by script, what the loaded page holds. The fixture
// opens one window per test and closes it afterwards. Loading is asynchronous, so a test starts a
// page, waits for its load signal and then asks the page. Some tests change state the whole
// application shares (the KanpouDB setting, the cache path, the open law database); they put it
// back in the test body, as TearDown deals with the window alone.
constexpr qint64 LivestockLaw = 326020000016600007;
constexpr qint64 LawWithImage = 405020000006100016; // record 7 shows an image
constexpr qint64 GazetteWithCapitalImageTag = 3;

// Whether every image of the page was read (waits for the images to settle).
bool imagesShown(QWebEnginePage *page)
{
    // The length test is needed because every() is true for an empty list. naturalWidth is checked
    // as well because a broken image also counts as complete, but with width 0.
    const QString script
        = QStringLiteral("Array.from(document.images).length > 0 && Array.from(document.images)"
                         ".every(function (i) { return i.complete && i.naturalWidth > 0; })");
    // Runs in the application world: switching JavascriptEnabled off stops scripts of the main
    // world only, so this also works on gazette pages.
    return waitUntil(
        [&] { return runScript(page, script, QWebEngineScript::ApplicationWorld).toBool(); });
}

class ListPagesWebTest : public testing::Test
{
protected:
    void SetUp() override
    {
        // A failed ASSERT here skips the rest of SetUp and the test body, but TearDown still runs.
        ASSERT_NE(gAppController, nullptr);
        document = KXLawDocument::documentForWindow(gAppController->newDocument());
        ASSERT_NE(document, nullptr);
        pane = qobject_cast<KXLawDocumentKanpou *>(document->docKanpouController());
        ASSERT_NE(pane, nullptr);
    }
    void TearDown() override
    {
        // Still null when SetUp stopped before the window was made.
        if (document)
            document->close();
        // Turns the event loop so that what the close posted, such as deferred deletions, can run
        // before the next test opens its window.
        QTest::qWait(10);
    }

    // Shows a gazette entry and returns true once its page has loaded without error; an outcome
    // other than Shown gives false at once, without waiting.
    bool showAndWait(qint64 recId)
    {
        if (pane->showKanpou(recId) != ListPagePane::PageOutcome::Shown)
            return false;
        // The spy may be made after the call because loadFinished comes through the event loop,
        // which is first turned by wait().
        QSignalSpy loaded(pane->pageView(), &QWebEngineView::loadFinished);
        return loaded.wait(30000) && loaded.first().first().toBool();
    }

    KXLawDocument *document = nullptr;
    KXLawDocumentKanpou *pane = nullptr;
};

// Each special character of the folder name could break an image address: an unescaped "#" starts
// a fragment and "%" starts an escape sequence.
TEST_F(ListPagesWebTest, GazetteImagesShowFromAFolderWithSpacesHashPercentAndAmpersand)
{
    QTemporaryDir root;
    // Unescaped, "&amp;" in the address would be read as "&".
    const QString gazette = root.filePath("gazette #1 100% &amp; R&D/KanpouDB");
    ASSERT_TRUE(QDir().mkpath(gazette + "/Image"));
    // QFile::copy does not create folders, so mkpath has to come first.
    ASSERT_TRUE(QFile::copy(QStringLiteral(JB_SAMPLE_DIR "/KanpouDB/Image/kanpou_shirasagi.png"),
                            gazette + "/Image/kanpou_shirasagi.png"));
    UserDefaults defaults;
    const QString saved = defaults.string(QStringLiteral("KanpouDB"));
    defaults.setString(QStringLiteral("KanpouDB"), gazette);
    defaults.synchronize();
    const bool shown = showAndWait(GazetteWithCapitalImageTag);
    // The setting has to last until the load has finished, since the engine fetches the images
    // meanwhile. It is put back before the result is asserted, so a failed load does not leave a
    // deleted folder in the settings.
    defaults.setString(QStringLiteral("KanpouDB"), saved);
    defaults.synchronize();
    ASSERT_TRUE(shown);
    EXPECT_NE(qobject_cast<KXLawWebPage *>(pane->pageView()->page()), nullptr)
        << "the page refuses navigation as a law page does";
    EXPECT_TRUE(imagesShown(pane->pageView()->page()));
    // The stored texts' own scripts do not run.
    EXPECT_FALSE(
        pane->pageView()->settings()->testAttribute(QWebEngineSettings::JavascriptEnabled));
}

// Entry 1 is loaded first so that there is an older page which could wrongly stay on view when
// entry 2 fails.
TEST_F(ListPagesWebTest, AFailedWriteClearsThePageInsteadOfShowingAnOlderOne)
{
    const QString saved = gCachePathString;
    QTemporaryDir cache;
    gCachePathString = cache.path();
    ASSERT_TRUE(showAndWait(1));
    // Nothing can be written where the next entry's page goes.
    ASSERT_TRUE(QDir(cache.path()).mkdir("kanpou_2.html"));
    // Made before the call, so the load that clears the page is counted even though the outcome is
    // a failure.
    QSignalSpy loaded(pane->pageView(), &QWebEngineView::loadFinished);
    const ListPagePane::PageOutcome outcome = pane->showKanpou(2);
    gCachePathString = saved;
    EXPECT_EQ(outcome, ListPagePane::PageOutcome::WriteFailed);
    ASSERT_TRUE(loaded.wait(30000));
    // innerHTML rather than innerText, so leftover elements without text would be noticed too.
    EXPECT_EQ(runScript(pane->pageView()->page(), "document.body.innerHTML",
                        QWebEngineScript::ApplicationWorld),
              QVariant(QString()));
}

TEST_F(ListPagesWebTest, OnlyALawPageHasAVerticalCopyAndSeveralRecordsShowTheirImages)
{
    QTabWidget *tabs = document->searchDetailTabView();
    document->adjustNewDoc({ { HORE_ID, LivestockLaw } });
    auto *law = qobject_cast<KXLawDetailController *>(tabs->currentWidget());
    ASSERT_NE(law, nullptr);
    EXPECT_TRUE(law->hasVerticalCopy());

    // Two records of two different laws in one tab; the image to be checked belongs to the first
    // pair.
    document->openRecordsInNewTab({ { { HORE_ID, LawWithImage }, { REC_ID, 7 } },
                                    { { HORE_ID, LivestockLaw }, { REC_ID, 5 } } });
    auto *several = qobject_cast<KXLawDetailController *>(tabs->currentWidget());
    ASSERT_NE(several, nullptr);
    // Makes sure the new tab is the current one; otherwise the checks below would look at the law
    // tab again.
    ASSERT_NE(several, law);
    EXPECT_FALSE(several->hasVerticalCopy());
    QSignalSpy loaded(several, &KXLawDetailController::pageLoaded);
    ASSERT_TRUE(loaded.wait(30000));
    EXPECT_TRUE(imagesShown(several->webPage()));
}

TEST_F(ListPagesWebTest, ARevisionThatCannotBeReadWritesNoPageAndTheTabSaysSo)
{
    LawSql *base = AppServices::current()->lawSql();
    ASSERT_NE(base, nullptr);
    // The name is fetched here and handed to the viewer, so the test knows which file must not
    // appear.
    const QString page = KXLawDocument::nextCachePageName();
    // The app-wide law object is closed: the revision statement cannot be prepared.
    base->terminateSQL();
    // The link becomes "4:326020000016600007:1", which the viewer is expected to take as a
    // revision.
    auto viewer = KXLawDetailController::initWithLink(QStringLiteral("4:%1:1").arg(LivestockLaw),
                                                      document, 0, page);
    // Reopened right after the viewer is made and before the checks, because the rest of the
    // application reads through this same object.
    ASSERT_TRUE(base->initSQL(AppServices::horeBaseDatabasePath().toStdString()));
    ASSERT_NE(viewer, nullptr);
    EXPECT_EQ(viewer->kind(), KXLawDetailController::Kind::Revision);
    EXPECT_FALSE(QFile::exists(page)) << "no page of head and foot";
    QSignalSpy loaded(viewer->webPage(), &QWebEnginePage::loadFinished);
    ASSERT_TRUE(loaded.wait(30000));
    EXPECT_EQ(runScript(viewer->webPage(), "document.body.innerText").toString().trimmed(),
              localized("RevisionNotPrepared"));
}

// The revision's database fails after its first part: no page of that part, the tab says the
// text could not be read.
TEST_F(ListPagesWebTest, ARevisionDamagedPartWayWritesNoPageAndTheTabSaysSo)
{
    LawSql *base = AppServices::current()->lawSql();
    ASSERT_NE(base, nullptr);
    QTemporaryDir folder;
    const QString damaged = folder.filePath(QStringLiteral("hore_base.db"));
    ASSERT_TRUE(test::writeDamagedRevisions(damaged.toStdString(), LivestockLaw, 1));
    const QString page = KXLawDocument::nextCachePageName();
    // The same shared object is pointed at the damaged file, so the viewer meets the failure while
    // reading, not while opening.
    base->terminateSQL();
    ASSERT_TRUE(base->initSQL(damaged.toStdString()));
    auto viewer = KXLawDetailController::initWithLink(QStringLiteral("4:%1:1").arg(LivestockLaw),
                                                      document, 0, page);
    // The damaged file is let go before its temporary folder is removed at the end of the test.
    base->terminateSQL();
    ASSERT_TRUE(base->initSQL(AppServices::horeBaseDatabasePath().toStdString()));
    ASSERT_NE(viewer, nullptr);
    EXPECT_EQ(viewer->kind(), KXLawDetailController::Kind::Revision);
    // If parts were written as they were read, this file would exist and hold the first one.
    EXPECT_FALSE(QFile::exists(page));
    QSignalSpy loaded(viewer->webPage(), &QWebEnginePage::loadFinished);
    ASSERT_TRUE(loaded.wait(30000));
    EXPECT_EQ(runScript(viewer->webPage(), "document.body.innerText").toString().trimmed(),
              localized("RevisionNotPrepared"));
}

} // namespace
