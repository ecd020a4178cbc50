// The keyword pane's provision preview in a real web engine page: pages, links and bookmarks.
#include "app/KXLawAppController.h"
#include "document/KXLawDocument.h"
#include "panes/search/KXLawDocumentKeyword.h"
#include "platform/LawRecordKeys.h"
#include "platform/Localized.h"
#include "services/AppGlobals.h"
#include "services/AppServices.h"
#include "services/KXLawHistoryBookmarkController.h"

#include <QAbstractButton>
#include <QButtonGroup>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTabWidget>
#include <QTableView>
#include <QTest>

#include <gtest/gtest.h>

using namespace jurnith;

namespace {

// An unreadable file gives an empty string, so a check for expected text fails instead of
// crashing.
QString fileText(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

// Each test starts with a window of its own whose keyword pane has finished a search with at least
// two hits. The tests then select rows through preview and look at the written page, the pane's
// state or the tabs.
class KeywordPreviewWebTest : public testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_NE(gAppController, nullptr);
        document = KXLawDocument::documentForWindow(gAppController->newDocument());
        ASSERT_NE(document, nullptr);
        pane = qobject_cast<KXLawDocumentKeyword *>(document->docKeywordController());
        ASSERT_NE(pane, nullptr);
        // Captions by provision.
        pane->queryFieldSetString(QStringLiteral("目的"));
        // setChecked emits no clicked signal, so the pane's action is called by hand after each
        // change.
        pane->targetRadio()->button(2)->setChecked(true);
        pane->actionTargetRadio();
        pane->unitRadio()->button(2)->setChecked(true);
        // Connected before the call that starts the search, so that its end cannot pass unseen.
        QSignalSpy finished(pane, &KXLawDocumentKeyword::searchFinished);
        pane->actionUnitRadio();
        ASSERT_TRUE(finished.wait(10000));
        // The tests preview row 0 and row 1, so a shorter result could not serve them.
        ASSERT_GE(pane->resultArray().size(), 2);
    }
    void TearDown() override
    {
        // Still null when SetUp stopped before a window was found.
        if (document)
            document->close();
        QTest::qWait(10);
    }

    // Selects a result row and answers the page written for it, once it is loaded.
    QString preview(int row)
    {
        // Both spies exist before the row is selected, because the page may be written inside that
        // call.
        QSignalSpy written(pane, &KXLawDocumentKeyword::previewPageWritten);
        QSignalSpy loaded(pane, &KXLawDocumentKeyword::previewLoaded);
        pane->resultTable()->selectRow(row);
        // QSignalSpy::wait answers only to a signal still to come; one that already arrived must
        // be looked for first, or the wait would run out.
        if (written.isEmpty() && !written.wait(10000))
            return {};
        if (!loaded.wait(30000))
            return {};
        // The signal's first argument is the path of the page. The empty string returned above for
        // a timeout looks like that of a failed write, so callers assert that it is not empty.
        return written.first().first().toString();
    }

    KXLawDocument *document = nullptr;
    KXLawDocumentKeyword *pane = nullptr;
};

TEST_F(KeywordPreviewWebTest, EachPreviewIsAPageOfItsOwnWithTheWordMarked)
{
    const QString first = preview(0);
    ASSERT_FALSE(first.isEmpty());
    ASSERT_TRUE(pane->dataInfo());
    EXPECT_EQ(*pane->dataInfo(), pane->resultArray().at(0));
    // Five digits and nothing more after the last slash: "/cache/00012.html" fits,
    // "/cache/12.html" does not.
    const QRegularExpression name(QStringLiteral("^.*/\\d{5}\\.html$"));
    EXPECT_TRUE(name.match(first).hasMatch()) << first.toStdString();
    // Both sides are made absolute, so the comparison does not depend on how the cache path is
    // written.
    EXPECT_EQ(QFileInfo(first).absolutePath(), QFileInfo(gCachePathString).absoluteFilePath());
    const QString page = fileText(first);
    EXPECT_TRUE(page.startsWith(localized("HeadHtml") + localized("StyleHtml")));
    EXPECT_TRUE(page.endsWith(localized("FooterHtml")));
    EXPECT_TRUE(page.contains(QStringLiteral("<span class=\"findMark\">目的</span>")));

    const QString second = preview(1);
    ASSERT_FALSE(second.isEmpty());
    // A page under a new name, so the second preview cannot be mistaken for the first.
    EXPECT_NE(second, first);
    EXPECT_EQ(*pane->dataInfo(), pane->resultArray().at(1));
}

// Makes the write fail by pointing the global cache path at a folder that does not exist, then
// expects an empty path in the signal and no previewed row.
TEST_F(KeywordPreviewWebTest, APageThatCannotBeWrittenBlanksThePreview)
{
    ASSERT_FALSE(preview(0).isEmpty());
    const QString cache = gCachePathString;
    gCachePathString = QStringLiteral("/nonexistent-cache-folder");
    QSignalSpy written(pane, &KXLawDocumentKeyword::previewPageWritten);
    pane->resultTable()->selectRow(1);
    // Put back before the first assertion, since an ASSERT that fails leaves the function and
    // later tests would inherit the bad path.
    gCachePathString = cache;
    // There is no wait here: the failed write has to be reported before selectRow returns, while
    // the bad path was still in place.
    ASSERT_EQ(written.size(), 1);
    EXPECT_TRUE(written.first().first().toString().isEmpty());
    // The old page does not stay under the new row: no row is previewed.
    EXPECT_FALSE(pane->dataInfo());
}

TEST_F(KeywordPreviewWebTest, LinksOpenLawsAndMarkLinksAskForABookmark)
{
    ASSERT_FALSE(preview(0).isEmpty());
    const qint64 horeId = pane->dataInfo()->value(HORE_ID).toLongLong();
    const int tabs = document->searchDetailTabView()->count();
    // A same-law link opens the previewed law at its anchor.
    pane->previewAddressRequested(QStringLiteral("file:///c/glossen_ref&&1:1"));
    ASSERT_EQ(document->searchDetailTabView()->count(), tabs + 1);
    // Tabs count from zero, so the old count is the index of the new tab: with three tabs before,
    // the new one is number 3.
    EXPECT_EQ(document->lawTabHoreID(tabs), horeId);

    // A mark link without its "&&" is no link.
    pane->previewAddressRequested(QStringLiteral("file:///c/glossen_mark1:1"));
    EXPECT_TRUE(pane->bookmarkString().isEmpty());
    pane->previewAddressRequested(QStringLiteral("file:///c/glossen_mark&&1:1"));
    EXPECT_EQ(pane->bookmarkString(), QStringLiteral("1:1"));
    // Ending the sheet with 0 has to drop the remembered anchor, so that it cannot be used by a
    // later sheet.
    pane->runAlertSheetDidEnd(0);
    EXPECT_TRUE(pane->bookmarkString().isEmpty());
}

TEST_F(KeywordPreviewWebTest, ABookmarkTakesTheTitleNumberOfTheNearestAnchorOfTheLaw)
{
    ASSERT_FALSE(preview(0).isEmpty());
    KXLawHistoryBookmarkController *bookmarks = AppServices::current()->historyBookmark();
    ASSERT_NE(bookmarks, nullptr);
    const int before = bookmarks->countBookmark();
    // 1:1 is the first article of every sample law; 1:1:7 has no record of its own.
    EXPECT_TRUE(pane->addBookmarkAtAnchor(QStringLiteral("1:1:7")));
    ASSERT_EQ(bookmarks->countBookmark(), before + 1);
    // The newest bookmark is expected at index 0, which is also the one removed at the end.
    const auto stored = bookmarks->bookmarkAtIndex(0);
    ASSERT_TRUE(stored);
    EXPECT_EQ(stored->value(ANCHOR).toString(), QStringLiteral("1:1:7"));
    EXPECT_EQ(stored->value(TITLE_NO).toString(),
              KXLawHistoryBookmarkController::bookmarkTitle(QStringLiteral("第一条"),
                                                            QStringLiteral("7")));
    // Nothing of the law answers to this anchor, whole or cut: nothing is added.
    EXPECT_FALSE(pane->addBookmarkAtAnchor(QStringLiteral("nowhere")));
    EXPECT_EQ(bookmarks->countBookmark(), before + 1);
    // The bookmark list belongs to the user data shared by the tests, so the added entry is taken
    // out again.
    bookmarks->removeBookmarkAtIndex(0);
}

} // namespace
