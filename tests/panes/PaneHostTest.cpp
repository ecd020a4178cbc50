// A pane built with a stand-in host and no window: what it asks of its host, and a host gone.
#include "RecordingHost.h"
#include "db/LawSql.h"
#include "panes/search/KXLawDocumentTitle.h"
#include "platform/LawRecordKeys.h"
#include "platform/Localized.h"

#include <QFileInfo>
#include <QItemSelectionModel>
#include <QSignalSpy>
#include <QTableView>

#include <gtest/gtest.h>

#include <memory>

namespace jurnith {
namespace {

// Drives a KXLawDocumentTitle pane over the sample library and checks what reaches its
// RecordingHost. The fixture opens one connection, gives it to both host and pane, and registers
// the host last. Each test runs a search with an empty query, waits for the pane's finished signal
// and reads the host's lists. Without the sample database the tests are skipped.
const std::string kSampleBase = JB_SAMPLE_DIR "/HoreDB/hore_base.db";

using test::RecordingHost;

class PaneWithStandInHost : public testing::Test
{
protected:
    void SetUp() override
    {
        if (!QFileInfo::exists(QString::fromStdString(kSampleBase)))
            GTEST_SKIP() << "no sample library at " << kSampleBase;
        ASSERT_TRUE(law.initSQL(kSampleBase));
        host.law = &law;
        pane.setSearchSources(&law, nullptr);
        pane.manageTableColumn(0x1000000f);
        pane.readColumnInfoKey("PaneHostTestUnsaved");
        pane.setParentDoc(&host);
    }

    void searchAll()
    {
        pane.queryFieldSetString(QString());
        // The spy must exist before the search starts, and the signal has to arrive through the
        // event loop that wait() runs. A failed assertion here leaves only this helper; the
        // calling test goes on.
        QSignalSpy finished(&pane, &KXLawDocumentTitle::searchFinished);
        pane.searchHoreDB();
        ASSERT_TRUE(finished.wait(10000));
    }

    void selectRows(std::initializer_list<int> rows)
    {
        test::selectTableRows(pane.resultTable(), rows);
    }

    LawSql law;
    RecordingHost host;
    // Declared last, so it is destroyed first, while the host and connection it points to still
    // exist.
    KXLawDocumentTitle pane;
};

TEST_F(PaneWithStandInHost, SearchReportsOnTheHostsStatusLine)
{
    searchAll();
    ASSERT_GT(pane.resultArray().size(), 1);
    EXPECT_EQ(host.messages, QStringList { localized("Searching...") });
    EXPECT_EQ(host.counts, QList<qint64> { pane.resultArray().size() });
    // The name cell reads through the host's connection.
    EXPECT_FALSE(pane.tableViewHoreNamePubDesc(pane.resultArray().first()).isEmpty());
}

TEST_F(PaneWithStandInHost, SelectionAndOpeningGoToTheHost)
{
    searchAll();
    ASSERT_GT(pane.resultArray().size(), 1);
    const qint64 first = pane.resultArray().at(0).value(HORE_ID).toLongLong();

    selectRows({ 0 });
    pane.resultSingleAction();
    ASSERT_FALSE(host.actionLaws.isEmpty());
    EXPECT_EQ(host.actionLaws.last(), first);

    pane.resultDoubleAction();
    ASSERT_EQ(host.adjusted.size(), 1);
    EXPECT_EQ(host.adjusted.first().value(HORE_ID).toLongLong(), first);

    // One selected row reached the host as a single record; two must arrive as one batch.
    selectRows({ 0, 1 });
    pane.resultDoubleAction();
    ASSERT_EQ(host.opened.size(), 1);
    ASSERT_EQ(host.opened.first().size(), 2);
    // A host without a window gives the records no window.
    EXPECT_EQ(host.opened.first().first().value(PARENT).value<QObject *>(), nullptr);
}

TEST_F(PaneWithStandInHost, AHostWhoseWindowWentIsNoLongerAsked)
{
    auto window = std::make_unique<QWidget>();
    host.window = window.get();
    // SetUp registered the host while it had no window, so it is registered again with one. The
    // host object outlives the window, yet parentDoc() must turn null.
    pane.setParentDoc(&host);
    EXPECT_EQ(pane.parentDoc(), &host);
    window.reset();
    EXPECT_EQ(pane.parentDoc(), nullptr);
    searchAll();
    EXPECT_TRUE(host.messages.isEmpty());
    EXPECT_TRUE(host.counts.isEmpty());
}

} // namespace
} // namespace jurnith
