// The kana index page in a real web engine page: it loads beside the cache pages and its links
// pick kana.
#include "app/KXLawAppController.h"
#include "document/KXLawDocument.h"
#include "panes/search/KXLawDocumentGojyu.h"

#include <QDeadlineTimer>
#include <QLineEdit>
#include <QSignalSpy>
#include <QTest>
#include <QWebEngineView>

#include <gtest/gtest.h>

using namespace jurnith;

namespace {

// Opens a window, switches its search pane to the index, waits for the page to load and clicks one
// kana link inside it. The click has to come back as a finished search with the kana in the first
// field.
TEST(KanaIndexWebTest, TheIndexLoadsWhenItsModeShowsAndItsLinksPickKana)
{
    ASSERT_NE(gAppController, nullptr);
    KXLawDocument *document = KXLawDocument::documentForWindow(gAppController->newDocument());
    ASSERT_NE(document, nullptr);
    document->show();
    auto *pane = qobject_cast<KXLawDocumentGojyu *>(document->docGojyuController());
    ASSERT_NE(pane, nullptr);
    document->changeSearchTab(1);
    // The view does not have to exist right after the tab change, so it is polled for before a spy
    // is tied to it.
    ASSERT_TRUE(QTest::qWaitFor([pane] { return pane->panelView() != nullptr; }, 5000));
    QSignalSpy loaded(pane->panelView(), &QWebEngineView::loadFinished);
    ASSERT_TRUE(loaded.wait(30000));
    EXPECT_TRUE(loaded.first().first().toBool());
    EXPECT_TRUE(pane->panelView()->url().isLocalFile());

    QSignalSpy finished(pane, &KXLawDocumentGojyu::searchFinished);
    // The href holds か in percent-encoded UTF-8, and the selector has to match that written form
    // exactly.
    pane->panelView()->page()->runJavaScript(
        QStringLiteral("document.querySelector('a[href=\"glossen_ref:%E3%81%8B\"]').click()"));
    ASSERT_TRUE(finished.wait(30000));
    EXPECT_EQ(pane->firstField()->text(), QStringLiteral("か"));
    EXPECT_FALSE(pane->resultArray().isEmpty());
    // The link leads nowhere: the index stays.
    EXPECT_TRUE(pane->panelView()->url().toString().endsWith(QStringLiteral("index_panel.html")));
    document->close();
    // Lets pending events of the closed window run before the next test.
    QTest::qWait(10);
}

} // namespace
