// Law tabs reopened from the saved state: made at once, each page built when first selected.
#include "app/KXLawAppController.h"
#include "document/KXLawDocument.h"
#include "document/SavedLawTab.h"
#include "platform/UserDefaults.h"
#include "viewer/KXLawDetailController.h"

#include <gtest/gtest.h>

#include <QPointer>
#include <QTabWidget>
#include <QTest>

using namespace jurnith;

namespace {

constexpr qint64 IndustrialSafetyLaw = 410020000010500015;
constexpr qint64 LivestockLaw = 326020000016600007;
constexpr qint64 CabinetOrder = 326040000023500008;

bool isBuilt(QTabWidget *tabs, int index)
{
    return qobject_cast<KXLawDetailController *>(tabs->widget(index)) != nullptr;
}

TEST(SavedTabs, PagesAreBuiltWhenATabIsFirstSelected)
{
    ASSERT_NE(gAppController, nullptr);
    UserDefaults defaults;
    defaults.setIntegerList(QStringLiteral("TabSaved"),
                            { IndustrialSafetyLaw, 0, LivestockLaw, CabinetOrder });
    defaults.synchronize();
    QPointer<KXLawDocument> window
        = KXLawDocument::documentForWindow(gAppController->newDocument());
    ASSERT_NE(window, nullptr);
    QTabWidget *tabs = window->searchDetailTabView();
    ASSERT_EQ(tabs->count(), 4);
    EXPECT_TRUE(UserDefaults().integerList(QStringLiteral("TabSaved")).isEmpty());
    // Made with their labels, none built yet; the last one is selected.
    for (int index = 1; index < 4; ++index) {
        EXPECT_NE(qobject_cast<SavedLawTab *>(tabs->widget(index)), nullptr) << index;
        EXPECT_FALSE(tabs->tabText(index).isEmpty()) << index;
    }
    EXPECT_EQ(tabs->currentIndex(), 3);

    // The selected tab is built once the window has shown; the others wait.
    ASSERT_TRUE(QTest::qWaitFor([&] { return isBuilt(tabs, 3); }, 20000));
    EXPECT_EQ(window->lawTabHoreID(3), CabinetOrder);
    EXPECT_FALSE(isBuilt(tabs, 1));
    EXPECT_FALSE(isBuilt(tabs, 2));

    tabs->setCurrentIndex(1);
    ASSERT_TRUE(QTest::qWaitFor([&] { return isBuilt(tabs, 1); }, 20000));
    EXPECT_EQ(tabs->currentIndex(), 1);
    EXPECT_EQ(window->lawTabHoreID(1), IndustrialSafetyLaw);
    EXPECT_FALSE(isBuilt(tabs, 2));

    // Opening a law whose tab waits selects and builds that tab.
    defaults.setInteger(QStringLiteral("OpenMode"), 0);
    defaults.synchronize();
    window->adjustNewDoc({ { "horeID", LivestockLaw } });
    EXPECT_EQ(tabs->count(), 4);
    EXPECT_EQ(tabs->currentIndex(), 2);
    EXPECT_TRUE(isBuilt(tabs, 2));

    // Closing saves every law tab in order, built or not.
    window->close();
    QTest::qWait(10);
    EXPECT_EQ(UserDefaults().integerList(QStringLiteral("TabSaved")),
              (QList<qint64> { IndustrialSafetyLaw, LivestockLaw, CabinetOrder }));
    defaults.remove(QStringLiteral("TabSaved"));
    defaults.synchronize();
}

TEST(SavedTabs, AnUnbuiltTabIsSavedAgain)
{
    ASSERT_NE(gAppController, nullptr);
    UserDefaults defaults;
    defaults.setIntegerList(QStringLiteral("TabSaved"), { LivestockLaw, CabinetOrder });
    defaults.synchronize();
    QPointer<KXLawDocument> window
        = KXLawDocument::documentForWindow(gAppController->newDocument());
    ASSERT_NE(window, nullptr);
    EXPECT_FALSE(isBuilt(window->searchDetailTabView(), 1));
    window->close();
    QTest::qWait(10);
    EXPECT_EQ(UserDefaults().integerList(QStringLiteral("TabSaved")),
              (QList<qint64> { LivestockLaw, CabinetOrder }));
    defaults.remove(QStringLiteral("TabSaved"));
    defaults.synchronize();
}

} // namespace
