// Searches beside other searches whose statements run for a long time: cancels, closes and page
// reads never wait for them; searches that fail or cannot run say so; words with quotes,
// backslashes and NUL search what the pane shows.
#include "RecordingHost.h"
#include "db/LawKanpouSql.h"
#include "db/LawSql.h"
#include "db/LawSqlRenovate.h"
#include "panes/lists/KXLawDocumentKanpou.h"
#include "panes/lists/ListPagePane.h"
#include "panes/lists/ListSearchWorkers.h"
#include "panes/search/KXLawDocumentGojyu.h"
#include "panes/search/KXLawDocumentKeyword.h"
#include "panes/search/KXLawDocumentTitle.h"
#include "platform/LawRecordKeys.h"
#include "platform/Localized.h"
#include "services/AppServices.h"
#include "support/LawFixture.h"

#include <QAbstractButton>
#include <QButtonGroup>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <string>
#include <vector>

namespace jurnith {
namespace {

using test::RecordingHost;

// The liveness bound the searches beside a long statement must keep.
constexpr int kBoundMs = 3000;

// A condition that takes far longer than any test (one uncorrelated count to 10^11, computed when
// a row's column is first read, inside one step), and one that fails with an error there.
constexpr std::string_view kSlow
    = "(SELECT count(*) FROM (WITH RECURSIVE c(x) AS (SELECT 1 UNION ALL SELECT x + 1 FROM c "
      "WHERE x < 100000000000) SELECT x FROM c)) >= 0";
constexpr std::string_view kError = "abs(-9223372036854775807 - 1) > 0";

// The captions of the keyword fixture, one provision each of law 101.
const std::vector<std::string> kCaptions = {
    "個人情報の保護", "株主's権利", "C:\\path の扱い", "百%の確認", "a_b の定め", "axb の定め",
};

// Replaces a table by a view of its rows whose columns (all but keep) are read through the
// condition: a statement that reads them runs into it, one that reads only keep does not.
void readThrough(LawFixture &fixture, const std::string &database, LawSchema::Kind kind,
                 std::string_view table, std::string_view condition,
                 const std::set<std::string_view> &keep = {})
{
    const LawSchema::Table *layout = LawSchema::table(kind, table);
    ASSERT_NE(layout, nullptr);
    const std::string rows = std::string(table) + "_rows";
    ASSERT_TRUE(fixture.run(database, "ALTER TABLE " + std::string(table) + " RENAME TO " + rows));
    std::string view = "CREATE VIEW " + std::string(table) + " AS SELECT ";
    bool first = true;
    for (const LawSchema::Column &column : layout->columns) {
        const std::string name(column.name);
        if (!first)
            view += ", ";
        first = false;
        if (keep.contains(column.name))
            view += "r." + name + " AS " + name;
        else
            view += "(SELECT r." + name + " WHERE " + std::string(condition) + ") AS " + name;
    }
    view += " FROM " + rows + " r";
    ASSERT_TRUE(fixture.run(database, view));
}

// A small law library: one law (101) in every file, its captions, a repealed law and a gazette
// entry.
struct Library
{
    Library()
    {
        horejo = fixture.createDatabase(LawSchema::Kind::HorejoBase);
        search = fixture.createDatabase(LawSchema::Kind::HoreSearch);
        base = fixture.createDatabase(LawSchema::Kind::HoreBase);
        kanpou = fixture.createDatabase(LawSchema::Kind::Kanpou);
        fixture.insert(horejo, "t_hore",
                       { { "f_hore_id", 101 },
                         { "f_hore_type", 2 },
                         { "f_name", "試験法" },
                         { "f_pub_desc", "平成十二年法律第一号" },
                         { "f_pub_date", "2000-01-01" },
                         { "f_last_date", "2000-01-01" },
                         { "f_kana_order", 1 } });
        std::int64_t recId = 1;
        for (const std::string &caption : kCaptions) {
            fixture.insert(horejo, "t_horejomi",
                           { { "f_hore_id", 101 },
                             { "f_rec_id", recId },
                             { "f_rec_type", 0 },
                             { "f_title_no", "第" + std::to_string(recId) + "条" },
                             { "f_title_sub", caption },
                             { "f_anchor", "a" + std::to_string(recId) },
                             { "f_category_id", 1 },
                             { "f_hore_type", 2 },
                             { "f_pub_date", "2000-01-01" },
                             { "f_last_date", "2000-01-01" },
                             { "f_kana_order", recId } });
            ++recId;
        }
        fixture.insert(base, "t_hore",
                       { { "f_hore_id", 101 },
                         { "f_hore_type", 2 },
                         { "f_name", "試験法" },
                         { "f_name_kana", "しけんほう" },
                         { "f_pub_date", "2000-01-01" },
                         { "f_last_date", "2000-01-01" },
                         { "f_category_id", 1 },
                         { "f_kana_order", 1 } });
        fixture.insert(base, "t_haishi",
                       { { "f_hore_id", 201 },
                         { "f_hore_type", 2 },
                         { "f_name", "旧法" },
                         { "f_text_plane", "旧法" },
                         { "f_text", "<p>旧法</p>" } });
        fixture.insert(kanpou, "t_kanpou",
                       { { "f_rec_id", 1 },
                         { "f_name", "官報" },
                         { "f_pub_date", "2000-01-01" },
                         { "f_text_plane", "公布" },
                         { "f_text", "<p>公布</p>" },
                         { "f_hore_type", 2 } });
    }

    LawFixture fixture;
    std::string horejo;
    std::string search;
    std::string base;
    std::string kanpou;
};

// Services of this run, so that a pane hands a worker off instead of joining it.
struct Services : AppServices
{
};

// A keyword pane on the shared objects with a host of its own: a window's search side.
struct KeywordWindow
{
    KeywordWindow(LawSqlRenovate &horejyo, LawSqlRenovate &search)
        : pane(std::make_unique<KXLawDocumentKeyword>())
    {
        pane->setSearchSources(&horejyo, &search, nullptr);
        pane->setParentDoc(&host);
        // Captions, by provision.
        pane->targetRadio()->button(TargetCaption)->setChecked(true);
        pane->actionTargetRadio();
        pane->unitRadio()->button(UnitByProvision)->setChecked(true);
        pane->unitRadio()->button(UnitByProvision)->setEnabled(true);
    }
    ~KeywordWindow()
    {
        if (pane)
            pane->setParentDoc(nullptr);
    }
    // Starts a search of the word and answers at once.
    void start(const QString &word)
    {
        pane->queryFieldSetString(word);
        pane->searchHoreTerm();
    }
    // Searches the word and waits for the end.
    QList<QVariantMap> search(const QString &word)
    {
        QSignalSpy finished(pane.get(), &KXLawDocumentKeyword::searchFinished);
        start(word);
        EXPECT_TRUE(finished.wait(10000)) << word.toStdString();
        return pane->resultArray();
    }

    RecordingHost host;
    std::unique_ptr<KXLawDocumentKeyword> pane;
};

class SearchAtOnce : public testing::Test
{
protected:
    void openKeywordObjects()
    {
        ASSERT_TRUE(horejyo.initSQL(library.horejo));
        ASSERT_TRUE(search.initSQL(library.search));
    }
    // Waits until the pane's worker is inside its statement's first step.
    static void letItStep() { QTest::qWait(300); }

    Services services;
    Library library;
    LawSqlRenovate horejyo;
    LawSqlRenovate search;
};

TEST_F(SearchAtOnce, ACancelACloseAndPageReadsBesideAnotherWindowsLongStatement)
{
    readThrough(library.fixture, library.horejo, LawSchema::Kind::HorejoBase, "t_horejomi", kSlow);
    readThrough(library.fixture, library.kanpou, LawSchema::Kind::Kanpou, "t_kanpou", kSlow,
                { "f_rec_id", "f_text" });
    readThrough(library.fixture, library.base, LawSchema::Kind::HoreBase, "t_hore", kSlow);
    openKeywordObjects();
    LawKanpouSql kanpou;
    ASSERT_TRUE(kanpou.initSQL(library.kanpou));
    LawSql windowLaw;
    ASSERT_TRUE(windowLaw.initSQL(library.base));

    // Window A's keyword search sits in one step of its statement for the whole test.
    KeywordWindow a(horejyo, search);
    QSignalSpy aFinished(a.pane.get(), &KXLawDocumentKeyword::searchFinished);
    a.start("個人");
    letItStep();
    ASSERT_TRUE(a.pane->runningThread());

    // Window B searches the same shared objects: its cancel ends it within the bound.
    KeywordWindow b(horejyo, search);
    QSignalSpy bFinished(b.pane.get(), &KXLawDocumentKeyword::searchFinished);
    b.start("株主");
    letItStep();
    ASSERT_TRUE(b.pane->runningThread());
    QElapsedTimer timer;
    timer.start();
    b.pane->searchHoreTerm();
    ASSERT_TRUE(bFinished.wait(kBoundMs));
    EXPECT_LT(timer.elapsed(), kBoundMs);
    EXPECT_FALSE(bFinished.first().at(1).toBool()) << "cancelled";
    EXPECT_FALSE(bFinished.first().at(2).toBool()) << "a cancel is no failure";

    // Closing window B while its worker is inside a step returns at once.
    b.start("株主");
    letItStep();
    ASSERT_TRUE(b.pane->runningThread());
    timer.restart();
    b.pane.reset();
    EXPECT_LT(timer.elapsed(), kBoundMs);

    // The gazette and repealed pages read on the main thread while searches of both sit in a
    // step: the gazette search on the shared gazette object, the kana search of the window on
    // the window's own connection.
    KXLawDocumentKanpou gazette;
    gazette.setKanpouSql(&kanpou);
    QSignalSpy gazetteFinished(&gazette, &ListPagePane::searchFinished);
    gazette.findKanpou(QStringLiteral("公布"));
    RecordingHost kanaHost;
    kanaHost.law = &windowLaw;
    KXLawDocumentGojyu kana;
    kana.setParentDoc(&kanaHost);
    QSignalSpy kanaFinished(&kana, &KXLawDocumentGojyu::searchFinished);
    kana.loadKana(QStringLiteral("し"));
    letItStep();
    ASSERT_TRUE(gazette.runningThread());
    ASSERT_TRUE(kana.runningThread());
    timer.restart();
    const std::optional<QString> gazettePage = ListPageText::kanpou(kanpou, 1);
    const std::optional<QString> repealedPage = ListPageText::haishi(windowLaw, 201);
    EXPECT_LT(timer.elapsed(), kBoundMs);
    EXPECT_EQ(gazettePage, QStringLiteral("<p>公布</p>"));
    EXPECT_EQ(repealedPage, QStringLiteral("<p>旧法</p>"));

    // Every cancel interrupts its step.
    timer.restart();
    gazette.actionFind();
    kana.loadKana(QStringLiteral("し"));
    a.pane->searchHoreTerm();
    EXPECT_TRUE(gazetteFinished.wait(kBoundMs));
    EXPECT_TRUE(kanaFinished.count() > 0 || kanaFinished.wait(kBoundMs));
    EXPECT_TRUE(aFinished.count() > 0 || aFinished.wait(kBoundMs));
    EXPECT_LT(timer.elapsed(), kBoundMs);
    kana.setParentDoc(nullptr);
    EXPECT_EQ(services.handedOffThreads().joinAll(std::chrono::milliseconds(kBoundMs)), 0u);
}

TEST_F(SearchAtOnce, ACancelInterruptsTheStepItCameIn)
{
    readThrough(library.fixture, library.horejo, LawSchema::Kind::HorejoBase, "t_horejomi", kSlow);
    readThrough(library.fixture, library.base, LawSchema::Kind::HoreBase, "t_hore", kSlow);
    openKeywordObjects();
    LawSql law;
    ASSERT_TRUE(law.initSQL(library.base));

    // The keyword, title and kana panes: each worker sits in its first step, which no row ends.
    KeywordWindow keyword(horejyo, search);
    QSignalSpy keywordFinished(keyword.pane.get(), &KXLawDocumentKeyword::searchFinished);
    keyword.start("個人");
    RecordingHost host;
    host.law = &law;
    KXLawDocumentTitle title;
    title.setSearchSources(&law, nullptr);
    title.setParentDoc(&host);
    QSignalSpy titleFinished(&title, &KXLawDocumentTitle::searchFinished);
    title.queryFieldSetString(QStringLiteral("試験"));
    title.searchHoreDB();
    KXLawDocumentGojyu kana;
    kana.setParentDoc(&host);
    QSignalSpy kanaFinished(&kana, &KXLawDocumentGojyu::searchFinished);
    kana.loadKana(QStringLiteral("し"));
    letItStep();
    ASSERT_TRUE(keyword.pane->runningThread());
    ASSERT_TRUE(title.runningThread());
    ASSERT_TRUE(kana.runningThread());

    QElapsedTimer timer;
    timer.start();
    keyword.pane->searchHoreTerm();
    title.searchHoreDB();
    kana.loadKana(QStringLiteral("し"));
    EXPECT_TRUE(keywordFinished.wait(kBoundMs));
    EXPECT_TRUE(titleFinished.count() > 0 || titleFinished.wait(kBoundMs));
    EXPECT_TRUE(kanaFinished.count() > 0 || kanaFinished.wait(kBoundMs));
    EXPECT_LT(timer.elapsed(), kBoundMs);
    EXPECT_FALSE(keywordFinished.first().at(1).toBool());
    EXPECT_FALSE(kanaFinished.first().at(1).toBool());
    EXPECT_TRUE(keyword.pane->resultArray().isEmpty());
    title.setParentDoc(nullptr);
    kana.setParentDoc(nullptr);
}

TEST_F(SearchAtOnce, AStatementThatFailsEndsEverySearchPaneWithSearchFailed)
{
    readThrough(library.fixture, library.horejo, LawSchema::Kind::HorejoBase, "t_horejomi", kError);
    readThrough(library.fixture, library.base, LawSchema::Kind::HoreBase, "t_hore", kError);
    openKeywordObjects();
    LawSql law;
    ASSERT_TRUE(law.initSQL(library.base));

    KeywordWindow keyword(horejyo, search);
    EXPECT_TRUE(keyword.search(QStringLiteral("個人")).isEmpty());
    EXPECT_EQ(keyword.host.messages.last(), localized("Search Failed"));
    EXPECT_TRUE(keyword.host.counts.isEmpty()) << "no count for incomplete results";

    RecordingHost host;
    host.law = &law;
    KXLawDocumentTitle title;
    title.setSearchSources(&law, nullptr);
    title.setParentDoc(&host);
    QSignalSpy titleFinished(&title, &KXLawDocumentTitle::searchFinished);
    title.queryFieldSetString(QStringLiteral("試験"));
    title.searchHoreDB();
    ASSERT_TRUE(titleFinished.wait(10000));
    EXPECT_EQ(host.messages.last(), localized("Search Failed"));

    KXLawDocumentGojyu kana;
    kana.setParentDoc(&host);
    QSignalSpy kanaFinished(&kana, &KXLawDocumentGojyu::searchFinished);
    kana.loadKana(QStringLiteral("し"));
    ASSERT_TRUE(kanaFinished.wait(10000));
    EXPECT_TRUE(kanaFinished.first().at(2).toBool()) << "failed";
    EXPECT_EQ(host.messages.last(), localized("Search Failed"));
    EXPECT_TRUE(host.counts.isEmpty());
    title.setParentDoc(nullptr);
    kana.setParentDoc(nullptr);
}

TEST_F(SearchAtOnce, AClosedDatabaseOrAWordOverTheLimitSaysSoAtOnce)
{
    openKeywordObjects();
    // The pattern "%word%" and its terminator fill the statement's buffer at 1,021 bytes.
    const QString longest = QString(QChar(u'a')).repeated(LawSqlRenovate::WorkBufferSize - 3);
    {
        KeywordWindow keyword(horejyo, search);
        keyword.start(longest + u'a');
        EXPECT_FALSE(keyword.pane->runningThread()) << "no worker starts";
        EXPECT_EQ(keyword.host.messages.last(), localized("SearchWordTooLong"));
        EXPECT_TRUE(keyword.search(longest).isEmpty());
        EXPECT_EQ(keyword.host.counts.last(), 0) << "the longest word is searched";
    }
    horejyo.terminateSQL();
    {
        KeywordWindow keyword(horejyo, search);
        keyword.start(QStringLiteral("個人"));
        EXPECT_FALSE(keyword.pane->runningThread());
        EXPECT_EQ(keyword.host.messages.last(), localized("SearchFailed"));
    }

    LawSql closed;
    RecordingHost host;
    host.law = &closed;
    KXLawDocumentTitle title;
    title.setSearchSources(&closed, nullptr);
    title.setParentDoc(&host);
    title.queryFieldSetString(QStringLiteral("試験"));
    title.searchHoreDB();
    EXPECT_FALSE(title.runningThread());
    EXPECT_EQ(host.messages.last(), localized("SearchFailed"));
    KXLawDocumentGojyu kana;
    kana.setParentDoc(&host);
    host.messages.clear();
    kana.loadKana(QStringLiteral("し"));
    EXPECT_FALSE(kana.runningThread());
    EXPECT_EQ(host.messages, QStringList { localized("SearchFailed") });
    title.setParentDoc(nullptr);
    kana.setParentDoc(nullptr);
}

TEST_F(SearchAtOnce, WordsSearchTheTextThePaneShows)
{
    openKeywordObjects();
    KeywordWindow keyword(horejyo, search);
    struct Case
    {
        QString word;
        QString searched; // the word as every row carries it
        std::set<std::string> captions;
    };
    const Case cases[] = {
        { QStringLiteral("主's"), QStringLiteral("主's"), { "株主's権利" } },
        { QStringLiteral("C:\\path"), QStringLiteral("C:\\path"), { "C:\\path の扱い" } },
        // A NUL leaves the query itself: the search, its rows and their marking use one word.
        { QStringLiteral("個人") + QChar(u'\0') + QStringLiteral("情報"),
          QStringLiteral("個人情報"),
          { "個人情報の保護" } },
        // "%" and "_" keep their LIKE meaning.
        { QStringLiteral("百%確"), QStringLiteral("百%確"), { "百%の確認" } },
        { QStringLiteral("a_b"), QStringLiteral("a_b"), { "a_b の定め", "axb の定め" } },
    };
    for (const Case &c : cases) {
        const QList<QVariantMap> rows = keyword.search(c.word);
        std::set<std::string> captions;
        for (const QVariantMap &row : rows) {
            captions.insert(kCaptions.at(std::size_t(row.value(REC_ID).toLongLong() - 1)));
            EXPECT_EQ(row.value(KEY_WORD).toString(), c.searched);
        }
        EXPECT_EQ(captions, c.captions) << c.searched.toStdString();
        EXPECT_EQ(keyword.pane->queryString(), c.searched);
    }
}

TEST_F(SearchAtOnce, ACancelledSearchEndingAfterAModeSwitchLeavesTheStatusLine)
{
    readThrough(library.fixture, library.horejo, LawSchema::Kind::HorejoBase, "t_horejomi", kSlow);
    openKeywordObjects();
    // In a window, the keyword pane is hidden once another mode shows.
    QWidget window;
    KeywordWindow keyword(horejyo, search);
    keyword.host.window = &window;
    keyword.pane->setParentDoc(&keyword.host);
    QSignalSpy finished(keyword.pane.get(), &KXLawDocumentKeyword::searchFinished);
    keyword.start(QStringLiteral("個人"));
    letItStep();
    ASSERT_TRUE(keyword.pane->runningThread());
    // The mode switch cancels the search and the new mode writes its status.
    keyword.pane->clearFlagThread();
    keyword.host.showStatusMessage(QStringLiteral("the other mode"));
    ASSERT_TRUE(finished.wait(kBoundMs));
    QTest::qWait(20);
    EXPECT_EQ(keyword.host.messages.last(), QStringLiteral("the other mode"));
    EXPECT_EQ(keyword.pane->queryButton()->text(), localized("Search"));
}

TEST_F(SearchAtOnce, TakingBackTheLastKanaShowsTheClearedPane)
{
    readThrough(library.fixture, library.base, LawSchema::Kind::HoreBase, "t_hore", kSlow);
    LawSql law;
    ASSERT_TRUE(law.initSQL(library.base));
    RecordingHost host;
    host.law = &law;
    KXLawDocumentGojyu kana;
    kana.setParentDoc(&host);
    kana.panelAddressRequested(QStringLiteral("file:///c/glossen_ref:し"));
    ASSERT_TRUE(kana.runningThread());
    EXPECT_EQ(host.messages.last(), localized("Searching..."));
    kana.clearField();
    EXPECT_EQ(host.messages.last(), QString()) << "no search runs for the cleared pane";
    ASSERT_TRUE(QTest::qWaitFor([&] { return !kana.runningThread(); }, kBoundMs));
    QTest::qWait(20);
    EXPECT_EQ(host.messages.last(), QString());
    EXPECT_EQ(kana.queryButton()->text(), localized("Search"));
    kana.setParentDoc(nullptr);
}

} // namespace
} // namespace jurnith
