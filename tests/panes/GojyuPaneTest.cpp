// The kana-index pane over the sample law library: the kana state, the links of the index page,
// the search by the picked kana and its cancels.
#include "support/HeldSearch.h"
#include "RecordingHost.h"
#include "db/LawSchema.h"
#include "db/LawSql.h"
#include "panes/search/KXLawDocumentGojyu.h"
#include "panes/search/KanaIndex.h"
#include "platform/LawRecordKeys.h"
#include "platform/Localized.h"
#include "support/SqlOracle.h"

#include <QFileInfo>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

#include <sqlite3.h>

#include <atomic>
#include <chrono>
#include <string>
#include <thread>

namespace jurnith {
namespace {

using test::RecordingHost;
using test::selectTableRows;

const std::string kSampleBase = JB_SAMPLE_DIR "/HoreDB/hore_base.db";

// The steps run on one picker, so each row starts from the state the row above left. A third kana
// replaces the second: after あい, picking う gives あう and not a longer text. Taking back from an
// empty picker is allowed and gives nothing to search.
TEST(KanaPickerState, MovesBetweenNoneOneAndTwoKana)
{
    KanaPicker picker;
    EXPECT_FALSE(picker.searchKana());
    const struct
    {
        const char *step; // a kana to pick, or "-" to take one back
        const char *first;
        const char *second;
        const char *search; // "" for nothing to search
    } steps[] = {
        { "-", "", "", "" },          { "あ", "あ", "", "あ" },     { "い", "あ", "い", "あい" },
        { "う", "あ", "う", "あう" }, { "-", "あ", "", "あ" },      { "-", "", "", "" },
        { "か", "か", "", "か" },     { "き", "か", "き", "かき" },
    };
    for (const auto &s : steps) {
        const QString step = QString::fromUtf8(s.step);
        std::optional<QString> search;
        if (step == u"-")
            search = picker.takeBack();
        else
            search = picker.pick(step);
        // An absent search becomes a null QString through value_or(), which compares equal to the
        // empty string in the table.
        EXPECT_EQ(picker.first(), QString::fromUtf8(s.first)) << s.step;
        EXPECT_EQ(picker.second(), QString::fromUtf8(s.second)) << s.step;
        EXPECT_EQ(search.value_or(QString()), QString::fromUtf8(s.search)) << s.step;
        EXPECT_EQ(picker.searchKana().value_or(QString()), QString::fromUtf8(s.search));
    }
}

// The scheme is matched in any letter case and wherever it stands in the address, and its colon is
// required. The kana may be percent-encoded or plain: %E3%81%82 and あ are the same. A scheme with
// nothing after it gives no kana.
TEST(KanaIndexLinks, AreReadAfterTheirSchemeAndDecoded)
{
    const struct
    {
        const char *address;
        const char *kana; // "" for no kana
    } cases[] = {
        { "file:///cache/glossen_ref:%E3%81%82", "あ" }, { "file:///cache/glossen_ref:ぱ", "ぱ" },
        { "file:///cache/GLOSSEN_REF:%E3%81%8B", "か" }, { "glossen_ref:%E3%82%83", "ゃ" },
        { "file:///cache/glossen_ref%E3%81%82", "" },    { "file:///cache/glossen_ref:", "" },
        { "file:///cache/glossen_mark&&1:1", "" },       { "file:///cache/index_panel.html", "" },
    };
    for (const auto &c : cases) {
        EXPECT_EQ(kanaOfIndexLink(QString::fromUtf8(c.address)).value_or(QString()),
                  QString::fromUtf8(c.kana))
            << c.address;
    }
    // The trailing % makes the LIKE pattern match readings that begin with the kana, not those
    // that merely contain them.
    EXPECT_EQ(kanaSearchPattern(QStringLiteral("かち")), QStringLiteral("かち%"));
}

TEST(KanaIndexPage, OffersEveryKanaAsALinkInTheScriptOfTheReadings)
{
    QFile page(QStringLiteral(":/html/index_panel.html"));
    ASSERT_TRUE(page.open(QIODevice::ReadOnly));
    const QString html = QString::fromUtf8(page.readAll());
    for (const QString &kana : { QStringLiteral("あ"), QStringLiteral("ん"), QStringLiteral("が"),
                                 QStringLiteral("ぽ"), QStringLiteral("ょ") }) {
        // toPercentEncoding gives ASCII bytes with capital hex digits. The search in the page is
        // case-sensitive, so the page has to write its links the same way.
        const QString link
            = QStringLiteral("glossen_ref:") + QString::fromLatin1(QUrl::toPercentEncoding(kana));
        EXPECT_TRUE(html.contains(link)) << kana.toStdString();
        // Closes the circle: a link as the page writes it must be read back as the kana it was
        // made from.
        EXPECT_EQ(kanaOfIndexLink(QStringLiteral("file:///c/") + link), kana);
    }
}

// Opens the sample library and joins pane and host to it. A kana link starts a search that ends
// with searchFinished, so the tests wait for that signal before looking at resultArray().
class GojyuPane : public testing::Test
{
protected:
    void SetUp() override
    {
        if (!QFileInfo::exists(QString::fromStdString(kSampleBase)))
            GTEST_SKIP() << "no sample library at " << kSampleBase;
        ASSERT_TRUE(law.initSQL(kSampleBase));
        host.law = &law;
        pane.setParentDoc(&host);
        pane.manageTableColumn(0x1000000f);
        pane.readColumnInfoKey("GojyuPaneTestUnsaved");
    }

    // Follows the link of a kana and waits for the search it starts.
    void follow(const QString &kana)
    {
        // The spy is connected before the link is followed, so the end of the search cannot slip
        // by unseen.
        QSignalSpy finished(&pane, &KXLawDocumentGojyu::searchFinished);
        pane.panelAddressRequested(QStringLiteral("file:///c/glossen_ref:")
                                   + QString::fromLatin1(QUrl::toPercentEncoding(kana)));
        // An ASSERT in a helper returns from the helper alone; after a timeout the test itself
        // goes on with the rows it has.
        ASSERT_TRUE(finished.wait(10000));
    }

    std::vector<std::int64_t> resultIds() const
    {
        std::vector<std::int64_t> ids;
        for (const QVariantMap &row : pane.resultArray())
            ids.push_back(row.value(HORE_ID).toLongLong());
        return ids;
    }

    // Asks the database directly for readings with this beginning, in the order the pane should
    // list them. The kana is pasted into the SQL text, so it must not contain a quote.
    static std::vector<std::int64_t> readingsFrom(const std::string &kana)
    {
        return oracleIds(kSampleBase,
                         "SELECT f_hore_id FROM t_hore WHERE f_name_kana LIKE '" + kana
                             + "%' ORDER BY f_kana_order");
    }

    // The pane is declared last and so destroyed first, while the `law` and `host` it points to
    // still exist.
    LawSql law;
    RecordingHost host;
    KXLawDocumentGojyu pane;
};

TEST_F(GojyuPane, PickedKanaListTheLawsWhoseReadingBeginsWithThem)
{
    follow(QStringLiteral("か"));
    EXPECT_EQ(pane.firstField()->text(), QStringLiteral("か"));
    // Without this, two empty lists would compare equal and the test would prove nothing.
    ASSERT_FALSE(readingsFrom("か").empty());
    EXPECT_EQ(resultIds(), readingsFrom("か"));
    EXPECT_EQ(host.counts.last(), pane.resultArray().size());

    follow(QStringLiteral("ち"));
    EXPECT_EQ(pane.secondField()->text(), QStringLiteral("ち"));
    ASSERT_FALSE(readingsFrom("かち").empty());
    EXPECT_EQ(resultIds(), readingsFrom("かち"));
    // A third link replaces the second kana, so the search goes from かち to かん.
    follow(QStringLiteral("ん"));
    EXPECT_EQ(pane.secondField()->text(), QStringLiteral("ん"));
    EXPECT_EQ(resultIds(), readingsFrom("かん"));

    // Taking back the second kana searches the first again; taking back the first empties all.
    QSignalSpy finished(&pane, &KXLawDocumentGojyu::searchFinished);
    pane.clearField();
    ASSERT_TRUE(finished.wait(10000));
    EXPECT_TRUE(pane.secondField()->text().isEmpty());
    EXPECT_EQ(resultIds(), readingsFrom("か"));
    // A row is selected so that the button is enabled and the next step can show it being
    // disabled.
    pane.resultTable()->selectRow(0);
    EXPECT_TRUE(pane.addMyCategoryButton()->isEnabled());
    // With no kana left there is nothing to search, so fields, rows and button are checked at once
    // without waiting for a signal.
    pane.clearField();
    EXPECT_TRUE(pane.firstField()->text().isEmpty());
    EXPECT_TRUE(pane.resultArray().isEmpty());
    EXPECT_FALSE(pane.addMyCategoryButton()->isEnabled());
    // Nothing picked: no search.
    pane.actionFind();
    EXPECT_FALSE(pane.flagThread());
}

TEST_F(GojyuPane, ASelectedLawShowsItsProvisionsAndTellsTheWindow)
{
    follow(QStringLiteral("か"));
    ASSERT_FALSE(pane.resultArray().isEmpty());
    pane.resultTable()->selectRow(0);
    const qint64 horeId = pane.resultArray().first().value(HORE_ID).toLongLong();
    // Selecting a row also tells the host which law is now current, by its id.
    EXPECT_EQ(host.actionLaws.last(), horeId);
    EXPECT_FALSE(pane.previewArray().isEmpty());
}

// Holds the kana searches started meanwhile inside their first step.
class HeldLaw : public test::HeldSearch
{
public:
    // The names given are the table and column that the kana search reads, the same ones
    // readingsFrom() queries.
    explicit HeldLaw(LawSql &)
        : HeldSearch(LawSchema::Kind::HoreBase, "t_hore", "f_name_kana")
    {
    }
};

// While a search runs, a second link still changes the picked kana but starts no search of its
// own. The pane ends with あい in its fields and no matching rows until actionFind() is called.
TEST_F(GojyuPane, ALinkWhileASearchRunsOnlyCancelsIt)
{
    // Must exist before the link is followed, because it holds the searches started during its
    // lifetime.
    HeldLaw held(law);
    QSignalSpy finished(&pane, &KXLawDocumentGojyu::searchFinished);
    pane.panelAddressRequested(QStringLiteral("file:///c/glossen_ref:あ"));
    // Runs the event loop for a moment, giving the search time to reach the step where it is held.
    QTest::qWait(100);
    ASSERT_TRUE(pane.runningThread()) << "held inside its first step";
    EXPECT_EQ(pane.queryButton()->text(), localized("Cancel"));
    pane.panelAddressRequested(QStringLiteral("file:///c/glossen_ref:い"));
    EXPECT_EQ(pane.secondField()->text(), QStringLiteral("い"));
    held.release();
    ASSERT_TRUE(finished.wait(10000));
    // The second argument of searchFinished is true when the search ran to its end, so a cancelled
    // one gives false.
    EXPECT_FALSE(finished.first().at(1).toBool()) << "cancelled";
    EXPECT_EQ(host.messages.last(), QString());
    EXPECT_EQ(pane.queryButton()->text(), localized("Search"));
    // The next request searches the two kana.
    pane.actionFind();
    // The spy has already recorded the cancelled search; wait() returns on a further signal, the
    // one of this second search.
    ASSERT_TRUE(finished.wait(10000));
    EXPECT_EQ(resultIds(), readingsFrom("あい"));
}

// The cancelled search may still deliver rows after the fields were emptied. They belong to a kana
// that is no longer picked and must not show up in the table.
TEST_F(GojyuPane, TakingBackTheLastKanaWhileASearchRunsDropsItsRows)
{
    HeldLaw held(law);
    pane.panelAddressRequested(QStringLiteral("file:///c/glossen_ref:か"));
    ASSERT_TRUE(pane.runningThread());
    pane.clearField();
    held.release();
    // Both conditions are needed: the thread has to be gone and the button has to have changed
    // back, which may happen at different moments.
    ASSERT_TRUE(QTest::qWaitFor(
        [this] { return !pane.runningThread() && !pane.queryButtonShowsCancel(); }, 10000));
    // Gives calls still queued for the pane time to arrive, so that rows coming late would be
    // noticed by the checks below.
    QTest::qWait(20);
    EXPECT_TRUE(pane.firstField()->text().isEmpty());
    EXPECT_TRUE(pane.resultArray().isEmpty());
    EXPECT_EQ(pane.queryButton()->text(), localized("Search"));
}

} // namespace
} // namespace jurnith
