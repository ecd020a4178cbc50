// The law-data update window's table: long server lists merged and shown without stalling the
// window (or refused past the bound, the local list kept), and the painted buttons of each row
// answering clicks and keys as buttons.
#include "LoopbackServer.h"
#include "platform/Localized.h"
#include "platform/UserDefaults.h"
#include "update/KXLawHoreUpdateController.h"
#include "update/KXLawUpdateCheck.h"
#include "update/PropertyList.h"

#include <QAbstractItemView>
#include <QElapsedTimer>
#include <QFile>
#include <QSignalSpy>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <gmock/gmock.h>

namespace jurnith {
namespace {

QVariantMap entry(const QString &title, const QString &base)
{
    return { { "hore title", title },
             { "hore URL", base + "/hore.zip" },
             { "kanpo URL", base + "/kanpo.zip" },
             { "detail URL", "https://example.invalid/" + title } };
}

// The longest gap between the ticks of a 5 ms timer while it runs: the longest time the thread
// did not get back to its event loop.
class StallMeter
{
public:
    StallMeter()
    {
        timer_.setInterval(5);
        QObject::connect(&timer_, &QTimer::timeout, &timer_, [this] {
            longest_ = qMax(longest_, clock_.restart());
        });
        clock_.start();
        timer_.start();
    }
    qint64 longestMilliseconds() { return qMax(longest_, clock_.elapsed()); }

private:
    QTimer timer_;
    QElapsedTimer clock_;
    qint64 longest_ = 0;
};

class LawUpdateWindowTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        UserDefaults defaults;
        defaults.setString(QStringLiteral("BaseURL"), server.base());
        defaults.synchronize();
        hooks = KXLawHoreUpdateController::defaultTargets(library.path());
        hooks.openUrl = [this](const QUrl &url) { opened.append(url); };
        writeLocalList();
    }
    // The local list: one installed entry.
    void writeLocalList()
    {
        ASSERT_TRUE(PropertyList::write(localList(),
                                        QVariantList { QVariantMap { { "hore title", "Local" },
                                                                     { "Status", true } } }));
    }
    void TearDown() override
    {
        UserDefaults defaults;
        defaults.remove(QStringLiteral("BaseURL"));
        defaults.synchronize();
    }
    QString localList() const { return library.filePath("lawUpdater.plist"); }
    void serveEntries(int count, const QString &base)
    {
        QVariantList entries;
        entries.reserve(count);
        for (int n = 0; n < count; ++n)
            entries.append(entry(QStringLiteral("法令データ更新 %1").arg(n), base));
        server.answer(PathLawUpdater, PropertyList::serialize(entries).value());
    }
    // Opens the window, fetches the list and paints the table; answers the longest stall.
    qint64 fetchAndPaint(KXLawHoreUpdateController &controller)
    {
        StallMeter meter;
        QSignalSpy loaded(&controller, &KXLawHoreUpdateController::listLoaded);
        controller.orderFront();
        EXPECT_TRUE(loaded.count() > 0 || loaded.wait(20000));
        QWidget *window = controller.updateWindow();
        window->repaint();
        auto *table = window->findChild<QTableView *>();
        table->scrollToBottom();
        table->viewport()->repaint();
        QTest::qWait(20);
        return meter.longestMilliseconds();
    }
    QTableView *table(const KXLawHoreUpdateController &controller) const
    {
        return controller.updateWindow()->findChild<QTableView *>();
    }

    QTemporaryDir library;
    test::LoopbackServer server;
    KXLawHoreUpdateController::Hooks hooks;
    QList<QUrl> opened;
};

TEST_F(LawUpdateWindowTest, LongListsAreShownWithoutStallsOrRefusedPastTheBound)
{
    struct Case
    {
        int entries;
        bool taken;
    };
    for (const Case c : { Case { 2000, true }, Case { 8000, true }, Case { 16000, false } }) {
        SCOPED_TRACE(c.entries);
        serveEntries(c.entries, server.base());
        writeLocalList();
        const QByteArray localBefore = [&] {
            QFile file(localList());
            return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
        }();
        KXLawHoreUpdateController controller(hooks);
        const qint64 stall = fetchAndPaint(controller);
        // Bounded generously (a table with two widgets a row stalled whole seconds); the figures
        // themselves come from bench_LawUpdateListBench.
        EXPECT_LT(stall, 200);
        if (c.taken) {
            ASSERT_EQ(controller.updateArray().size(), c.entries + 1);
            EXPECT_EQ(table(controller)->model()->rowCount(), c.entries + 1);
            EXPECT_EQ(controller.buttonTitle(0), localized("Not Install"));
            EXPECT_EQ(controller.buttonTitle(c.entries), localized("Already Install"));
            EXPECT_EQ(controller.noticeText(), QString());
        } else {
            EXPECT_EQ(controller.noticeText(),
                      localizedFormat("LawUpdateListTooLong",
                                      { KXLawHoreUpdateController::MaxListEntries }));
            ASSERT_EQ(controller.updateArray().size(), 1);
            EXPECT_EQ(controller.buttonTitle(0), localized("Already Install"));
            QFile file(localList());
            ASSERT_TRUE(file.open(QIODevice::ReadOnly));
            EXPECT_EQ(file.readAll(), localBefore);
        }
    }
}

TEST_F(LawUpdateWindowTest, ThePaintedButtonsOfARowAnswerClicksAndKeys)
{
    // Archives at an address that is refused: a click that starts an installation ends at once
    // with that reason.
    serveEntries(3, QStringLiteral("http://192.0.2.1"));
    KXLawHoreUpdateController controller(hooks);
    fetchAndPaint(controller);
    QTableView *view = table(controller);
    view->scrollToTop();
    const auto click = [&](int row, int column) {
        const QRect cell = view->visualRect(view->model()->index(row, column));
        QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, cell.center());
    };
    const QString refused = localizedFormat("LawUpdateFailed", { localized("UpdateAddressRefused") });

    click(1, 2); // information
    EXPECT_THAT(opened, testing::ElementsAre(QUrl("https://example.invalid/法令データ更新 1")));
    click(3, 1); // the installed local entry: nothing happens
    EXPECT_FALSE(controller.downloadPanelVisible());
    // The refusal is said once the installation's work folders are gone, off this thread.
    const auto refusedSaid = [&] {
        return QTest::qWaitFor([&] { return controller.downloadMessage() == refused; }, 5000);
    };
    click(1, 1); // install
    EXPECT_TRUE(refusedSaid()) << controller.downloadMessage().toStdString();
    controller.cancelDownload();
    EXPECT_FALSE(controller.downloadPanelVisible());

    // A press that ends outside its button is no click.
    const QRect info = view->visualRect(view->model()->index(0, 2));
    QTest::mousePress(view->viewport(), Qt::LeftButton, {}, info.center());
    QTest::mouseRelease(view->viewport(), Qt::LeftButton, {},
                        view->visualRect(view->model()->index(0, 0)).center());
    EXPECT_EQ(opened.size(), 1);

    // Space on the current install cell acts as its button.
    view->setFocus();
    view->setCurrentIndex(view->model()->index(0, 1));
    QTest::keyClick(view, Qt::Key_Space);
    EXPECT_TRUE(controller.downloadPanelVisible());
    EXPECT_TRUE(refusedSaid()) << controller.downloadMessage().toStdString();
}

} // namespace
} // namespace jurnith
