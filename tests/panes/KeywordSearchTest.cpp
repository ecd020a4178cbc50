// The keyword search through its pane over the sample law library: targets, units, slices,
// hand-overs, cancel, the provision preview and its links.
#include "RecordingHost.h"
#include "db/LawSqlRenovate.h"
#include "db/LawUserDBSql.h"
#include "panes/common/ColumnStatus.h"
#include "panes/search/KXLawDocumentKeyword.h"
#include "panes/search/KeywordPreview.h"
#include "platform/LawRecordKeys.h"
#include "platform/Localized.h"
#include "support/SqlOracle.h"

#include <QButtonGroup>
#include <QFile>
#include <QFileInfo>
#include <QItemSelectionModel>
#include <QPushButton>
#include <QSignalSpy>
#include <QStackedWidget>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <set>
#include <utility>

namespace jurnith {
namespace {

using test::RecordingHost;
using test::selectTableRows;

// Describes the laws with their headings, captions and provisions; nearly all expected values come
// from here.
const std::string kHorejo = JB_SAMPLE_DIR "/HoreDB/horejo_base.db";
// Holds the whole text of laws. The pane reads it for target 3 by law, where hits carry no place
// inside the law.
const std::string kSearch = JB_SAMPLE_DIR "/HoreDB/hore_search_a.db";
// Laws that horejo_base.db describes: a hit of any other law is dropped.
const std::string kKnownLaw = " AND f_hore_id IN (SELECT f_hore_id FROM t_hore)";

// Keeps order and repeats, so the callers can check the sorting or find a law listed twice.
std::vector<std::int64_t> idsOf(const QList<QVariantMap> &rows)
{
    std::vector<std::int64_t> ids;
    for (const QVariantMap &row : rows)
        ids.push_back(row.value(HORE_ID).toLongLong());
    return ids;
}

// Pairs of law and record id name a provision. As a set they compare independently of the order in
// which the rows came.
std::set<std::pair<std::int64_t, std::int64_t>> placesOf(const QList<QVariantMap> &rows)
{
    std::set<std::pair<std::int64_t, std::int64_t>> places;
    for (const QVariantMap &row : rows)
        places.emplace(row.value(HORE_ID).toLongLong(), row.value(REC_ID).toLongLong());
    return places;
}

template<class T> std::set<T> asSet(const std::vector<T> &values)
{
    return { values.begin(), values.end() };
}

// Runs the real search through the pane's own controls. Targets are 1 for headings, 2 for captions
// and 3 for the whole text; units are 1 for one row per law and 2 for one row per provision.
// search() sets the query, makes the choices and waits for the final search.
class KeywordSearch : public testing::Test
{
protected:
    void SetUp() override
    {
        if (!QFileInfo::exists(QString::fromStdString(kHorejo)))
            GTEST_SKIP() << "no sample library at " << kHorejo;
        ASSERT_TRUE(horejyo.initSQL(kHorejo));
        ASSERT_TRUE(searchDb.initSQL(kSearch));
        // The state of the title number column is process-wide and is changed by the unit choice,
        // so it is kept here and put back in TearDown().
        titleNoState = columnStatusTitleNo.load();
        pane.setSearchSources(&horejyo, &searchDb, nullptr);
        pane.manageTableColumn(0x1000001f);
        pane.readColumnInfoKey("KeywordSearchTestUnsaved");
        pane.initializeEraPopup();
        pane.setParentDoc(&host);
    }
    void TearDown() override { columnStatusTitleNo.store(titleNoState); }

    // The heading target and a unit choice search at once; each such search is waited for.
    void choose(int target, int unit)
    {
        QSignalSpy finished(&pane, &KXLawDocumentKeyword::searchFinished);
        auto waitForSearch = [&] {
            // Waits only if a choice has really started a search; otherwise no signal would come
            // and wait() would run into its ten seconds and fail.
            if (pane.flagThread() || pane.runningThread()) {
                EXPECT_TRUE(finished.wait(10000));
            }
        };
        // setChecked() changes the button without the signal of a user's click, so the action is
        // called explicitly.
        pane.targetRadio()->button(target)->setChecked(true);
        pane.actionTargetRadio();
        waitForSearch();
        // Headings are searched by law only, and their unit buttons are fixed, so no unit is
        // chosen for target 1.
        if (target != 1) {
            pane.unitRadio()->button(unit)->setChecked(true);
            pane.actionUnitRadio();
            waitForSearch();
        }
    }

    QList<QVariantMap> search(const QString &query, int target, int unit)
    {
        pane.queryFieldSetString(query);
        choose(target, unit);
        // Created after choose(), so it sees the explicit search and not those set off by the
        // choices.
        QSignalSpy finished(&pane, &KXLawDocumentKeyword::searchFinished);
        pane.searchHoreTerm();
        EXPECT_TRUE(finished.wait(10000));
        EXPECT_FALSE(pane.flagThread());
        EXPECT_FALSE(pane.runningThread());
        return pane.resultArray();
    }

    // Sources and host come before the pane, so that they outlive it on destruction.
    LawSqlRenovate horejyo;
    LawSqlRenovate searchDb;
    RecordingHost host;
    KXLawDocumentKeyword pane;
    int titleNoState = 0;
};

TEST_F(KeywordSearch, TargetsAndUnitsFindWhatTheirTablesHold)
{
    const std::string like = "LIKE '%の%'";
    // Headings by law, over ten slices: each law once, at its first place.
    {
        const std::vector<std::int64_t> ids = idsOf(search("の", 1, 1));
        // A repeat would vanish in the set and make it smaller than the list. Comparing sets alone
        // would not notice it.
        EXPECT_EQ(asSet(ids).size(), ids.size()) << "a law is listed once";
        EXPECT_EQ(asSet(ids),
                  asSet(oracleIds(kHorejo,
                                  "SELECT f_hore_id FROM t_horejo WHERE f_rec_type = 0 "
                                  "AND f_text_plane "
                                      + like + kKnownLaw)));
    }
    // Captions by law: one statement, kana order.
    EXPECT_EQ(idsOf(search("の", 2, 1)),
              oracleIds(kHorejo,
                        "SELECT f_hore_id FROM t_horejomi WHERE f_title_sub " + like + kKnownLaw
                            + " GROUP BY f_hore_id ORDER BY f_kana_order"));
    // Captions by provision.
    EXPECT_EQ(placesOf(search("の", 2, 2)),
              asSet(oraclePairs(kHorejo,
                                "SELECT f_hore_id, f_rec_id FROM t_horejomi WHERE "
                                "f_title_sub "
                                    + like + kKnownLaw)));
    // Whole text by law, from the search database: no place in the law.
    {
        const QList<QVariantMap> rows = search("の", 3, 1);
        const std::vector<std::int64_t> ids = idsOf(rows);
        EXPECT_EQ(asSet(ids).size(), ids.size());
        std::vector<std::int64_t> expected
            = oracleIds(kSearch, "SELECT f_hore_id FROM t_hore WHERE f_text_plane " + like);
        // The two databases are separate files, so the condition of kKnownLaw cannot be part of
        // the first query. Laws unknown to horejo_base.db are taken out one by one instead.
        std::erase_if(expected, [&](std::int64_t id) {
            return oracleIds(kHorejo,
                             "SELECT 1 FROM t_hore WHERE f_hore_id = " + std::to_string(id))
                .empty();
        });
        EXPECT_EQ(asSet(ids), asSet(expected));
        for (const QVariantMap &row : rows) {
            // A hit in the whole text of a law has no provision to point to, hence record id 0 and
            // an empty number and anchor.
            EXPECT_EQ(row.value(REC_ID).toLongLong(), 0);
            EXPECT_TRUE(row.value(TITLE_NO).toString().isEmpty());
            EXPECT_TRUE(row.value(ANCHOR).toString().isEmpty());
        }
    }
    // Whole text by provision.
    {
        const QList<QVariantMap> rows = search("の", 3, 2);
        EXPECT_EQ(placesOf(rows),
                  asSet(oraclePairs(kHorejo,
                                    "SELECT f_hore_id, f_rec_id FROM t_horejo WHERE "
                                    "f_text_plane "
                                        + like + kKnownLaw)));
        ASSERT_FALSE(rows.isEmpty());
        for (const QString *key : { &HORE_ID, &REC_ID, &CLMN_TYPE, &PUB_DESC, &PUB_DATE, &LAST_DATE,
                                    &TITLE_NO, &ANCHOR, &KEY_WORD, &KANA_ORDER })
            EXPECT_TRUE(rows.first().contains(*key)) << key->toStdString();
    }
}

// The words are separated by a full-width space, which must split the query like an ordinary one.
// 罰則 plays no part: the expected rows hold 目的 alone, and that word is stored in each row.
TEST_F(KeywordSearch, OnlyTheFirstWordIsSearchedAndTravelsWithEveryRow)
{
    const QList<QVariantMap> rows = search(QStringLiteral("目的　罰則"), 2, 2);
    ASSERT_FALSE(rows.isEmpty());
    EXPECT_EQ(placesOf(rows),
              asSet(oraclePairs(kHorejo,
                                "SELECT f_hore_id, f_rec_id FROM t_horejomi WHERE "
                                "f_title_sub LIKE '%目的%'"
                                    + kKnownLaw)));
    for (const QVariantMap &row : rows)
        EXPECT_EQ(row.value(KEY_WORD).toString(), QStringLiteral("目的"));
}

TEST_F(KeywordSearch, NoSearchWithoutWordsOrTypes)
{
    // Blanks are not the same as an empty query: this search starts and ends normally with no
    // rows, while the empty one below never starts.
    EXPECT_TRUE(search("   ", 3, 1).isEmpty());
    // An empty query starts nothing at all.
    pane.queryFieldSetString(QString());
    QSignalSpy finished(&pane, &KXLawDocumentKeyword::searchFinished);
    pane.searchHoreTerm();
    EXPECT_FALSE(pane.flagThread());
    EXPECT_EQ(pane.queryButton()->text(), localized("Search"));
}

TEST_F(KeywordSearch, SlicedSearchesReportProgressFromThreeToNinety)
{
    // These pairs are the sliced searches. Captions are left out because they come from a single
    // statement.
    for (const auto &[target, unit] : { std::pair { 1, 1 }, { 3, 1 }, { 3, 2 } }) {
        pane.queryFieldSetString("の");
        choose(target, unit);
        // Cleared after choose(), since the searches it sets off report progress of their own.
        host.progress.clear();
        QSignalSpy finished(&pane, &KXLawDocumentKeyword::searchFinished);
        pane.searchHoreTerm();
        EXPECT_TRUE(host.progressShown);
        EXPECT_TRUE(host.progressDeterminate);
        ASSERT_TRUE(finished.wait(10000));
        EXPECT_FALSE(host.progressShown);
        // Two reports of 3 come at the start and then steps of ten up to 90. 100 is never
        // reported; the bar is hidden instead.
        EXPECT_EQ(host.progress, (QList<double> { 3, 3, 10, 20, 30, 40, 50, 60, 70, 80, 90 }))
            << target << "/" << unit;
    }
}

TEST_F(KeywordSearch, RowsArriveInTensAndTheSelectionSurvivesThem)
{
    pane.queryFieldSetString("の");
    choose(2, 1);
    QList<int> totals;
    QObject::connect(&pane, &KXLawDocumentKeyword::rowsHandedOver, &pane, [&](int total) {
        // Selects the first row as soon as the first rows are there, so the hand-overs that follow
        // have a selection they could lose.
        if (totals.isEmpty())
            pane.resultTable()->selectRow(0);
        totals.append(total);
    });
    QSignalSpy finished(&pane, &KXLawDocumentKeyword::searchFinished);
    pane.searchHoreTerm();
    ASSERT_TRUE(finished.wait(10000));
    const int count = int(pane.resultArray().size());
    ASSERT_GT(count, 20);
    ASSERT_FALSE(totals.isEmpty());
    // The last total is left out because it takes the remainder: 27 rows would arrive as 10, 20,
    // 27. Writing i + 1 keeps the loop correct for a list of one.
    for (int i = 0; i + 1 < totals.size(); ++i)
        EXPECT_EQ(totals[i] % 10, 0) << totals[i];
    EXPECT_EQ(totals.last(), count);
    const QModelIndexList selected = pane.resultTable()->selectionModel()->selectedRows();
    ASSERT_EQ(selected.size(), 1);
    EXPECT_EQ(selected.first().row(), 0);
    // The arguments of searchFinished are the number of rows, whether the search ran to its end
    // and whether it failed.
    EXPECT_EQ(finished.first().at(0).toInt(), count);
    EXPECT_TRUE(finished.first().at(1).toBool());
    EXPECT_EQ(host.counts.last(), count);
    EXPECT_EQ(host.messages.last(), localized("Searching..."));
    // Captions come in one statement: the bar only turns.
    EXPECT_FALSE(host.progressDeterminate);

    // A new search starts with nothing selected.
    pane.searchHoreTerm();
    // Checked before the event loop runs again, so the selection must be cleared by the start of
    // the search itself.
    EXPECT_TRUE(pane.resultTable()->selectionModel()->selectedRows().isEmpty());
    // The connected lambda writes to the local list `totals`, so the second search has to be over
    // before the test returns.
    ASSERT_TRUE(finished.wait(10000));
}

TEST_F(KeywordSearch, CancelKeepsTheRowsFoundAndEndsAsCancelled)
{
    pane.queryFieldSetString("の");
    choose(3, 2);
    host.counts.clear();
    // Cancels from within the hand-over of the first ten rows. That fixes the moment of the
    // cancel, so exactly ten rows can be expected below.
    pane.setHandOverObserver([this](qsizetype handedOver) {
        if (handedOver == 10)
            pane.clearFlagThread();
    });
    QSignalSpy finished(&pane, &KXLawDocumentKeyword::searchFinished);
    pane.searchHoreTerm();
    EXPECT_EQ(pane.queryButton()->text(), localized("Cancel"));
    ASSERT_TRUE(finished.wait(10000));
    EXPECT_EQ(pane.resultArray().size(), 10);
    EXPECT_FALSE(finished.first().at(1).toBool()) << "did not run to its end";
    EXPECT_FALSE(finished.first().at(2).toBool()) << "a cancel is no failure";
    EXPECT_EQ(host.messages.last(), QString()) << "the status line is emptied";
    // A cancelled search reports no count to the host, which is why the list was cleared
    // beforehand.
    EXPECT_TRUE(host.counts.isEmpty());
    EXPECT_EQ(pane.queryButton()->text(), localized("Search"));
}

// A header click while the search still hands rows over: the rows that follow take their place
// in the order the header shows, so that every row is in it when the search has ended.
TEST_F(KeywordSearch, ASortClickedDuringTheSearchOrdersEveryRowThatFollows)
{
    const int pubState = columnStatusPubDate.load();
    // A click moves the sort state on from its current value, so it starts from Shown; the first
    // click then gives Descending.
    columnStatusPubDate.store(ColumnState::Shown);
    pane.queryFieldSetString("の");
    choose(3, 2);
    int pub = 0;
    // columnAt() gives null past the last column, which ends the loop if pubDate is not shown.
    while (pane.columns().columnAt(pub) && pane.columns().columnAt(pub)->identifier != u"pubDate")
        ++pub;
    ASSERT_TRUE(pane.columns().columnAt(pub));
    // The search waits after its first hand-over until the click has come, so that rows follow
    // it.
    struct Gate
    {
        std::mutex mutex;
        std::condition_variable changed;
        bool open = false;
    };
    // Shared because the observer stays with the pane, which is destroyed after the locals of this
    // test.
    auto gate = std::make_shared<Gate>();
    pane.setHandOverObserver([gate, first = true](qsizetype) mutable {
        // exchange() returns the old value and sets false, so the search is held at its first
        // hand-over and passes freely through the others.
        if (!std::exchange(first, false))
            return;
        std::unique_lock lock(gate->mutex);
        // Blocks the search's side while the event loop handles the click. The limit of ten
        // seconds lets the search go on, and the test fail, if the click never comes.
        gate->changed.wait_for(lock, std::chrono::seconds(10), [&gate] { return gate->open; });
    });
    int rowsAtClick = -1;
    QObject::connect(&pane, &KXLawDocumentKeyword::rowsHandedOver, &pane, [&](int total) {
        if (rowsAtClick < 0) {
            rowsAtClick = total;
            pane.headerClicked(pub);
            {
                // The flag is changed under the lock, so the waiting side cannot miss it between
                // testing the flag and going to sleep.
                const std::lock_guard lock(gate->mutex);
                gate->open = true;
            }
            gate->changed.notify_all();
        }
    });
    QSignalSpy finished(&pane, &KXLawDocumentKeyword::searchFinished);
    pane.searchHoreTerm();
    ASSERT_TRUE(finished.wait(10000));
    const QList<LawResultRow> &rows = pane.resultRows();
    // If all rows had arrived before the click, the order would say nothing about the rows that
    // follow.
    ASSERT_GT(rows.size(), rowsAtClick) << "rows came after the click";
    // Sorting can outlast the search, so the order is checked after it has settled.
    EXPECT_TRUE(QTest::qWaitFor([&] { return !pane.isSortingRows(); }, 10000));
    EXPECT_EQ(pane.columns().column("pubDate")->indicator, ColumnState::Descending);
    // Descending with equal dates allowed: no row may be later than the one before it.
    for (qsizetype i = 1; i < rows.size(); ++i)
        ASSERT_GE(rows.at(i - 1).pubDate, rows.at(i).pubDate)
            << "row " << i << " of " << rows.size();
    columnStatusPubDate.store(pubState);
}

TEST_F(KeywordSearch, TargetAndUnitChoicesDriveTheTitleNumberColumn)
{
    // Starts hidden, so the column can be present below only because the choice of provisions
    // brought it in.
    columnStatusTitleNo.store(ColumnState::Hidden);
    pane.queryFieldSetString("目的");
    choose(2, 2);
    EXPECT_TRUE(pane.isNumberTableColumn());
    // Several provisions can be chosen together, but a list of laws allows one row at a time.
    EXPECT_EQ(pane.resultTable()->selectionMode(), QAbstractItemView::ExtendedSelection);
    EXPECT_EQ(pane.unitSelectedTag(), 2);
    // Headings go by law: the unit is fixed and the column goes.
    QSignalSpy finished(&pane, &KXLawDocumentKeyword::searchFinished);
    pane.targetRadio()->button(1)->setChecked(true);
    pane.actionTargetRadio();
    ASSERT_TRUE(finished.wait(10000));
    // Provisions were chosen before; the heading target sets the unit back to 1 and disables the
    // other button.
    EXPECT_EQ(pane.unitSelectedTag(), 1);
    EXPECT_FALSE(pane.unitRadio()->button(2)->isEnabled());
    EXPECT_FALSE(pane.isNumberTableColumn());
    EXPECT_EQ(pane.resultTable()->selectionMode(), QAbstractItemView::SingleSelection);
}

TEST(KeywordPreviewPage, MarksTheWordInTextOnlyAndFramesThePage)
{
    // Holds the word in each form that matters: inside an attribute, plain, with 的 written as the
    // reference &#x7684;, and split by a tag.
    const QString record
        = QStringLiteral("<div title=\"目的\">第一条　この法律は、目的を定める。<img src=\"a.png\">"
                         "目&#x7684;と<b>目</b>的と目的。</div>");
    // The page is put together as head, style, marked record and footer. The last argument goes in
    // front of image sources, so a.png becomes /images/a.png.
    const QString page = keywordPreviewPage(record, QStringLiteral("目的"), "<head>", "<style>",
                                            "<footer>", "/images/");
    // The attribute, the word a tag splits and the reference are left; the others are marked,
    // the one with a reference whole.
    EXPECT_EQ(page,
              QStringLiteral("<head><style><div title=\"目的\">第一条　この法律は、"
                             "<span class=\"findMark\">目的</span>を定める。"
                             "<img src=\"/images/a.png\"><span class=\"findMark\">目&#x7684;"
                             "</span>と<b>目</b>的と<span class=\"findMark\">目的</span>。</div>"
                             "<footer>"));
}

TEST(KeywordPreviewLinks, AreReadLikeTheLawPageLinks)
{
    using Link = KeywordPreviewLink;
    // An empty Link means that the reader does not recognise the address. After glossen_ref, &&
    // leads to a place in the same law and other text names a law to open; glossen_mark needs the
    // && to count at all. Letter case is ignored.
    const struct
    {
        const char *address;
        Link law;
        Link mark;
    } cases[] = {
        { "file:///c/glossen_ref民法第一条", { Link::OpenLaw, "民法第一条" }, {} },
        { "file:///c/GLOSSEN_REF&&1:2", { Link::SameLaw, "1:2" }, {} },
        { "file:///c/glossen_mark&&1:2:3", {}, { Link::Bookmark, "1:2:3" } },
        { "file:///c/Glossen_Mark&&9", {}, { Link::Bookmark, "9" } },
        { "file:///c/glossen_mark1:2", {}, {} },
        { "file:///c/glossen_memo&&1", {}, {} },
        { "file:///c/00001.html", {}, {} },
    };
    for (const auto &c : cases) {
        // Both readers get each address, which shows that neither takes a link meant for the
        // other.
        EXPECT_EQ(keywordPreviewLawLink(QString::fromUtf8(c.address)), c.law) << c.address;
        EXPECT_EQ(keywordPreviewMarkLink(QString::fromUtf8(c.address)), c.mark) << c.address;
    }
}

} // namespace
} // namespace jurnith
