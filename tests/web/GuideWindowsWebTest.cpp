// The quick guide's start-up box and the feedback window on its installed page.
#include "WebPageWait.h"
#include "app/GuidePages.h"
#include "app/KXFeedback.h"
#include "app/KXLawQuickGuide.h"
#include "platform/Localized.h"
#include "platform/UserDefaults.h"

#include <QCheckBox>
#include <QFileInfo>
#include <QSignalSpy>
#include <QWebEnginePage>
#include <QWebEngineView>

#include <gtest/gtest.h>

namespace jurnith {
namespace {

TEST(QuickGuide, TheStartUpBoxCycle)
{
    UserDefaults defaults;
    defaults.remove(QLatin1String(KXLawQuickGuide::ShowAtStartKey));
    EXPECT_TRUE(KXLawQuickGuide::showsAtStartup());
    KXLawQuickGuide guide;
    guide.showQuickGuide();
    EXPECT_TRUE(guide.isVisible());
    EXPECT_TRUE(guide.quickguideCheck()->isChecked());
    guide.quickguideCheck()->setChecked(false);
    guide.closeQuickguide();
    EXPECT_FALSE(guide.isVisible());
    EXPECT_FALSE(KXLawQuickGuide::showsAtStartup());
    // From the menu it still shows, with the box unticked; ticked again and closed, it is on.
    guide.showQuickGuide();
    EXPECT_TRUE(guide.isVisible());
    EXPECT_FALSE(guide.quickguideCheck()->isChecked());
    guide.quickguideCheck()->setChecked(true);
    guide.close();
    EXPECT_TRUE(KXLawQuickGuide::showsAtStartup());
    // The pages are files installed with the application, in the user's language.
    for (const QUrl &page : { GuidePages::quickGuide(), GuidePages::feedback() })
        EXPECT_TRUE(QFileInfo::exists(page.toLocalFile())) << page.toString().toStdString();
}

TEST(Feedback, LinksHideTheWindowAndEndTheApplicationOnlyWithoutAnObject)
{
    UserDefaults defaults;
    defaults.remove(QStringLiteral("Feedback"));
    KXFeedback feedback;
    QList<QUrl> opened;
    int terminations = 0;
    feedback.setUrlOpener([&opened](const QUrl &url) { opened.append(url); });
    feedback.setTerminator([&terminations] { ++terminations; });
    const QUrl page = KXFeedback::pageUrl();
    const QUrl go = page.resolved(QUrl(QStringLiteral("goFeedback")));
    const QUrl non = page.resolved(QUrl(QStringLiteral("nonFeedback")));

    QObject menuItem;
    feedback.orderFront(&menuItem);
    EXPECT_FALSE(feedback.feedbackCheck()->isChecked());
    EXPECT_TRUE(feedback.isVisible());
    EXPECT_TRUE(feedback.linkRequested(page));
    EXPECT_FALSE(feedback.linkRequested(QUrl(QStringLiteral("https://elsewhere.example/"))));
    EXPECT_TRUE(feedback.isVisible());
    EXPECT_FALSE(feedback.linkRequested(go));
    EXPECT_EQ(opened, QList<QUrl> { QUrl(localized("feedback")) });
    EXPECT_FALSE(feedback.isVisible());
    feedback.checkTerminate();
    feedback.orderFront(&menuItem);
    EXPECT_FALSE(feedback.linkRequested(non));
    EXPECT_FALSE(feedback.isVisible());
    EXPECT_EQ(terminations, 0);

    // The box is kept; without an object the page's "not now" ends the application.
    feedback.feedbackCheck()->click();
    feedback.orderFront(nullptr);
    EXPECT_TRUE(feedback.feedbackCheck()->isChecked());
    feedback.linkRequested(non);
    EXPECT_EQ(terminations, 1);
    feedback.orderFront(nullptr);
    feedback.linkRequested(go);
    EXPECT_EQ(terminations, 1);
    feedback.checkTerminate();
    EXPECT_EQ(terminations, 2);

    // The page's own link, clicked in the page, reaches the controller; nothing else loads.
    QSignalSpy loaded(feedback.feedbackWeb(), &QWebEngineView::loadFinished);
    feedback.orderFront(&menuItem);
    ASSERT_TRUE(loaded.wait(15000));
    EXPECT_TRUE(loaded.first().first().toBool());
    runScript(feedback.feedbackWeb()->page(),
              QStringLiteral("document.querySelector('a[href=\"goFeedback\"]').click()"));
    EXPECT_TRUE(waitUntil([&] { return opened.size() == 3; }));
    EXPECT_FALSE(feedback.isVisible());
    EXPECT_EQ(feedback.feedbackWeb()->url().adjusted(QUrl::RemoveFragment), page);
}

} // namespace
} // namespace jurnith
