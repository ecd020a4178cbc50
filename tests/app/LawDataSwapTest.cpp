// Law data installed by an update: a swap cut short is mended at the next start, and after a
// swap the application and its windows read the new files.
#include "app/KXLawAppController.h"
#include "db/LawGlobals.h"
#include "db/LawSql.h"
#include "platform/NotificationBus.h"
#include "platform/UserDefaults.h"
#include "services/AppGlobals.h"
#include "support/LawFixture.h"
#include "support/qt/ClosedWindows.h"
#include "update/LawDataSwap.h"

#include <QDir>
#include <QFile>
#include <QMainWindow>
#include <QSignalSpy>
#include <QStandardPaths>

#include <gtest/gtest.h>

#include <filesystem>

namespace jurnith {
namespace {

class LawDataSwapTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        for (auto location : { QStandardPaths::AppDataLocation, QStandardPaths::CacheLocation })
            QDir(QStandardPaths::writableLocation(location)).removeRecursively();
        UserDefaults defaults;
        defaults.settings().clear(); // no HoreDB setting: the user's library folder serves
        defaults.synchronize();
        library = QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
    }
    void TearDown() override { test::deleteClosedWindows(); }

    // A law-data folder whose categories are the given ids, copied to `folder`.
    void writeLawData(const QString &folder, std::initializer_list<int> categories)
    {
        LawFixture law;
        const std::string base = law.createDatabase(LawSchema::Kind::HoreBase);
        for (int id : categories)
            ASSERT_TRUE(law.insert(base, "t_category",
                                   { { "f_category_id", std::int64_t { id } },
                                     { "f_category_name", std::string("c") } }));
        QDir().mkpath(folder);
        std::filesystem::copy(law.folder(), folder.toStdString(),
                              std::filesystem::copy_options::recursive
                                  | std::filesystem::copy_options::overwrite_existing);
    }
    QList<qint64> rangeFromLawData(KXLawAppController &controller)
    {
        UserDefaults defaults;
        for (const char *key : { "rangeFlag", "bunruiAll", "jyouyakuAll" })
            defaults.remove(QString::fromLatin1(key));
        defaults.synchronize();
        controller.loadRange();
        return UserDefaults().integerList(QStringLiteral("bunruiList"));
    }

    QString library;
};

TEST_F(LawDataSwapTest, ASwapCutShortIsFinishedAtTheNextStart)
{
    // Both folders were swapped and the swap committed; the run ended before the old folders
    // were removed, and a staged law-data folder went missing meanwhile.
    writeLawData(library + "/HoreDB.old", { 1 });
    writeLawData(library + "/HoreDB.new", { 1, 2 });
    QFile journal(library + "/lawUpdate.journal");
    ASSERT_TRUE(journal.open(QIODevice::WriteOnly));
    journal.write("law-data swap: committed\n");
    journal.close();
    KXLawAppController controller;
    controller.setAlertPresenter([](const QString &, const QString &) {});
    controller.applicationWillFinishLaunching();
    EXPECT_EQ(QString::fromStdString(gHoreSqlPath), library + "/HoreDB/hore_base.db");
    EXPECT_FALSE(QFileInfo::exists(library + "/HoreDB.old"));
    EXPECT_FALSE(QFileInfo::exists(library + "/HoreDB.new"));
    EXPECT_FALSE(QFileInfo::exists(library + "/lawUpdate.journal"));
    EXPECT_EQ(UserDefaults().integerList(QStringLiteral("bunruiList")), (QList<qint64> { 1, 2 }));
    controller.applicationShouldTerminate();
}

TEST_F(LawDataSwapTest, AfterASwapTheApplicationAndItsWindowsReadTheNewFiles)
{
    writeLawData(library + "/HoreDB", { 1 });
    KXLawAppController controller;
    controller.setAlertPresenter([](const QString &, const QString &) {});
    controller.applicationWillFinishLaunching();
    QMainWindow *window = controller.newDocument();
    ASSERT_NE(window, nullptr);
    controller.applicationDidFinishLaunching();
    EXPECT_EQ(rangeFromLawData(controller), (QList<qint64> { 1 }));

    writeLawData(library + "/HoreDB.new", { 1, 2, 3 });
    QSignalSpy reloads(&NotificationBus::instance(), &NotificationBus::lawReloadDocument);
    controller.closeLawData();
    EXPECT_EQ(controller.lawSql(), nullptr);
    QString error;
    ASSERT_TRUE(LawDataSwap({ library + "/HoreDB" }, library + "/lawUpdate.journal").run(&error))
        << error.toStdString();
    controller.reopenLawData();
    EXPECT_EQ(reloads.count(), 1);
    ASSERT_NE(controller.lawSql(), nullptr);
    EXPECT_TRUE(controller.lawSql()->isOpen());
    EXPECT_EQ(QString::fromStdString(gImageFolder), library + "/HoreDB/image/");
    EXPECT_EQ(rangeFromLawData(controller), (QList<qint64> { 1, 2, 3 }));
    controller.applicationShouldTerminate();
}

} // namespace
} // namespace jurnith
