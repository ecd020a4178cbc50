// The title search through its pane over the sample law library: words, types, dates, ranges.
#include "db/LawSql.h"
#include "db/LawUserDBSql.h"
#include "panes/common/ColumnStatus.h"
#include "panes/search/KXLawDocumentTitle.h"
#include "panes/common/PaneRecordKeys.h"
#include "platform/LawRecordKeys.h"
#include "platform/Localized.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QFileInfo>
#include <QPushButton>
#include <QRadioButton>
#include <QSettings>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <algorithm>
#include <thread>

namespace jurnith {
namespace {

// Runs searches through a real KXLawDocumentTitle and compares the law ids it lists with those of
// plain SQL over the same file. The fixture opens the library, saves the column states shared by
// the process and gives the pane its sources; search then starts the worker and waits for its
// signal. Expected ids come from oracle, which reads on a connection of its own and so does not
// depend on the code under test. Where the sample file is absent, the tests are skipped.
const std::string kSampleBase = JB_SAMPLE_DIR "/HoreDB/hore_base.db";

// Answers the first column of every row of a statement over a database, as law ids.
QList<qint64> oracle(const std::string &path, const std::string &sql)
{
    // A database that does not open or SQL that does not compile gives an empty list, just like a
    // query without rows. That is why several tests first assert that the expected list is not
    // empty.
    QList<qint64> ids;
    sqlite3 *db = nullptr;
    if (sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
        sqlite3_stmt *statement = nullptr;
        if (sqlite3_prepare_v2(db, sql.c_str(), -1, &statement, nullptr) == SQLITE_OK) {
            while (sqlite3_step(statement) == SQLITE_ROW)
                ids.append(sqlite3_column_int64(statement, 0));
        }
        sqlite3_finalize(statement);
    }
    // SQLite usually hands out a connection object even when opening fails, so the close stands
    // outside the branch. Closing a null connection does nothing.
    sqlite3_close(db);
    return ids;
}

QString oracleText(const std::string &path, const std::string &sql)
{
    QString text;
    sqlite3 *db = nullptr;
    if (sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
        sqlite3_stmt *statement = nullptr;
        if (sqlite3_prepare_v2(db, sql.c_str(), -1, &statement, nullptr) == SQLITE_OK
            && sqlite3_step(statement) == SQLITE_ROW)
            text = QString::fromUtf8(
                reinterpret_cast<const char *>(sqlite3_column_text(statement, 0)));
        // The column text belongs to the statement, so the QString has to be built before the
        // statement is finalized.
        sqlite3_finalize(statement);
    }
    sqlite3_close(db);
    return text;
}

QList<qint64> idsOf(const QList<QVariantMap> &rows)
{
    QList<qint64> ids;
    for (const QVariantMap &row : rows)
        ids.append(row.value(HORE_ID).toLongLong());
    return ids;
}

// Holds an opened law database and a pane that searches it, with the column states in a known
// start position. A test sets the controls of the pane and calls search.
class TitleSearch : public testing::Test
{
protected:
    void SetUp() override
    {
        // A skip or a failed assertion here keeps the test body from running, but TearDown still
        // runs.
        if (!QFileInfo::exists(QString::fromStdString(kSampleBase)))
            GTEST_SKIP() << "no sample library at " << kSampleBase;
        ASSERT_TRUE(law.initSQL(kSampleBase));
        lawCount = oracle(kSampleBase, "SELECT COUNT(*) FROM t_hore").value(0);
        ASSERT_GT(lawCount, 1) << "the sample library holds laws";
        // The column states belong to the whole process, so their values are saved before all four
        // are set to Shown. In that state a search lists its laws in kana order.
        states = { columnStatusHoreName.load(), columnStatusHoreType.load(),
                   columnStatusPubDate.load(), columnStatusLastDate.load() };
        for (auto *state : { &columnStatusHoreName, &columnStatusHoreType, &columnStatusPubDate,
                             &columnStatusLastDate })
            state->store(ColumnState::Shown);
        // There is no user database by default. The test of the folder range passes one itself.
        pane.setSearchSources(&law, nullptr);
        pane.manageTableColumn(0x1000000f);
        pane.readColumnInfoKey("TitleSearchTestUnsaved");
        pane.initializeEraPopup();
    }
    void TearDown() override
    {
        // The list is empty when SetUp skipped or failed before it saved the states; then there is
        // nothing to put back.
        if (states.size() == 4) {
            columnStatusHoreName = states[0];
            columnStatusHoreType = states[1];
            columnStatusPubDate = states[2];
            columnStatusLastDate = states[3];
        }
    }

    // Runs one search to its end and answers the rows the pane then holds. It checks with EXPECT
    // because an ASSERT cannot be used in a function that returns a value.
    QList<QVariantMap> search(const QString &query)
    {
        pane.queryFieldSetString(query);
        // The spy must listen before the search starts, or an early signal would be missed and the
        // wait would run out.
        QSignalSpy finished(&pane, &KXLawDocumentTitle::searchFinished);
        pane.searchHoreDB();
        // The wait runs the event loop, through which the result of the worker reaches the pane.
        // Afterwards both thread flags must be down, or a following search would meet a running
        // one.
        EXPECT_TRUE(finished.wait(10000));
        EXPECT_FALSE(pane.flagThread());
        EXPECT_FALSE(pane.runningThread());
        return pane.resultArray();
    }

    // Ticks the check box of a date range and chooses era, year and month at both ends by the data
    // of the menu entries, not by their position or text.
    void setDateRange(QCheckBox *check, KXLawDocumentSearch::DateEnd start, int fromEra,
                      int fromYear, int fromMonth, KXLawDocumentSearch::DateEnd end, int toEra,
                      int toYear, int toMonth)
    {
        check->setChecked(true);
        auto choose = [this](KXLawDocumentSearch::DateEnd which, int era, int year, int month) {
            const auto &popups = pane.datePopups(which);
            popups.era->setCurrentIndex(popups.era->findData(era));
            // The era comes first and its action runs before the year is looked up, since the
            // years on offer depend on the era: 31 for era 4, but 8 for era 5 in 2026. findData
            // answers -1 for an entry that is not there, which would clear the choice.
            pane.actionEraPopup(popups.era);
            popups.year->setCurrentIndex(popups.year->findData(year));
            popups.month->setCurrentIndex(popups.month->findData(month));
        };
        choose(start, fromEra, fromYear, fromMonth);
        choose(end, toEra, toYear, toMonth);
    }

    // The pane keeps a pointer to law, so law is declared first and destroyed last.
    LawSql law;
    KXLawDocumentTitle pane;
    qint64 lawCount = 0;
    std::vector<int> states;
};

TEST_F(TitleSearch, EmptyQueryListsEveryLawInKanaOrder)
{
    const QList<QVariantMap> rows = search("");
    EXPECT_EQ(idsOf(rows),
              oracle(kSampleBase, "SELECT f_hore_id FROM t_hore ORDER BY f_kana_order"));
    ASSERT_FALSE(rows.isEmpty());
    const QVariantMap &first = rows.first();
    // Other parts of the pane read rows by these keys, so a row must carry them all, even where a
    // value is empty.
    for (const QString *key :
         { &HORE_ID, &CLMN_TYPE, &PUB_DESC, &PUB_DATE, &LAST_DATE, &KANA_ORDER, &HORE_CHECK })
        EXPECT_TRUE(first.contains(*key)) << key->toStdString();
    EXPECT_FALSE(first.value(HORE_CHECK).toBool());
    EXPECT_EQ(pane.queryButton()->text(), localized("Search"));
}

TEST_F(TitleSearch, TwoWordsMustBothOccurInNameOrSubName)
{
    // With at least four characters the first two and the last two do not overlap, so the two
    // words are separate parts of the name.
    const QString name = oracleText(kSampleBase,
                                    "SELECT f_name FROM t_hore WHERE length(f_name) >= 4 "
                                    "ORDER BY f_kana_order LIMIT 1");
    ASSERT_FALSE(name.isEmpty());
    const QString first = name.left(2);
    const QString second = name.right(2);
    const std::string sql = "SELECT f_hore_id FROM t_hore WHERE (f_name LIKE '%"
        + first.toStdString() + "%' OR f_name_sub LIKE '%" + first.toStdString()
        + "%') AND (f_name LIKE '%" + second.toStdString() + "%' OR f_name_sub LIKE '%"
        + second.toStdString() + "%') ORDER BY f_kana_order";
    const QList<qint64> expected = oracle(kSampleBase, sql);
    // The law that gave the words matches both of them, so an empty answer would mean that the
    // comparison itself is broken.
    ASSERT_FALSE(expected.isEmpty());
    EXPECT_EQ(idsOf(search(first + " " + second)), expected);
    EXPECT_EQ(idsOf(search(first + QChar(0x3000) + second)), expected)
        << "the full-width space separates words too";
}

TEST_F(TitleSearch, LawTypeMasks)
{
    // Type codes as the database stores them for each menu tag. Code 6 is reached through tag 0
    // alone. The codes are not bit numbers of the mask: tag 4 has mask 2 and lists code 7.
    const struct
    {
        int tag;
        const char *codes;
    } cases[] = { { 0, "1,2,3,4,5,6,7,8,9,10" },
                  { 1, "1,2" },
                  { 2, "3,4" },
                  { 3, "5" },
                  { 4, "7" },
                  { 5, "8" },
                  { 6, "9" },
                  { 7, "10" } };
    for (const auto &c : cases) {
        pane.typePopupSelectItemWithTag(c.tag);
        const QList<qint64> expected
            = oracle(kSampleBase,
                     std::string("SELECT f_hore_id FROM t_hore WHERE f_hore_type IN (") + c.codes
                         + ") ORDER BY f_kana_order");
        EXPECT_EQ(idsOf(search("")), expected) << c.tag;
    }
}

TEST_F(TitleSearch, PublicationAndLastChangeRanges)
{
    // Heisei 1 January to Reiwa 8 December.
    setDateRange(pane.pubCheck(), KXLawDocumentSearch::StartPub, 4, 1, 1,
                 KXLawDocumentSearch::EndPub, 5, 8, 12);
    // The range covers whole months: it starts on the first day of the first month and ends on the
    // last day of the last. Era 4 year 1 is 1989, and era 5 year 8 is 2018 + 8 = 2026. A law
    // without a readable date has a NULL julianday, fails the comparison and is not expected.
    EXPECT_EQ(idsOf(search("")),
              oracle(kSampleBase,
                     "SELECT f_hore_id FROM t_hore WHERE julianday('1989-01-01') <= "
                     "julianday(f_pub_date) AND julianday(f_pub_date) <= julianday('2026-12-31') "
                     "ORDER BY f_kana_order"));
    // The first range is switched off, so the second is tested by itself.
    pane.pubCheck()->setChecked(false);
    setDateRange(pane.lastCheck(), KXLawDocumentSearch::StartLast, 5, 1, 5,
                 KXLawDocumentSearch::EndLast, 5, 8, 12);
    EXPECT_EQ(idsOf(search("")),
              oracle(kSampleBase,
                     "SELECT f_hore_id FROM t_hore WHERE julianday('2019-05-01') <= "
                     "julianday(f_last_date) AND julianday(f_last_date) <= "
                     "julianday('2026-12-31') ORDER BY f_kana_order"));
}

TEST_F(TitleSearch, SortedByTheSharedColumnStates)
{
    // The complete set of ids, to show that a sort neither loses nor doubles a law.
    const QList<qint64> every
        = oracle(kSampleBase, "SELECT f_hore_id FROM t_hore ORDER BY f_hore_id");
    const struct
    {
        std::atomic<int> *state;
        int value;
        QString key;
    } cases[] = {
        { &columnStatusHoreName, ColumnState::Ascending, KANA_ORDER },
        { &columnStatusHoreName, ColumnState::Descending, KANA_ORDER },
        { &columnStatusHoreType, ColumnState::Ascending, CLMN_TYPE },
        { &columnStatusHoreType, ColumnState::Descending, CLMN_TYPE },
        { &columnStatusPubDate, ColumnState::Ascending, PUB_DATE },
        { &columnStatusPubDate, ColumnState::Descending, PUB_DATE },
        { &columnStatusLastDate, ColumnState::Ascending, LAST_DATE },
        { &columnStatusLastDate, ColumnState::Descending, LAST_DATE },
    };
    for (const auto &c : cases) {
        c.state->store(c.value);
        const QList<QVariantMap> rows = search("");
        // The state goes back before the next case. Otherwise a column further down the list would
        // stay sorted and decide the order of later searches.
        c.state->store(ColumnState::Shown);
        const std::string what
            = c.key.toStdString() + (c.value == ColumnState::Ascending ? " up" : " down");
        // Every law once, in the order of the column's key; equal keys may come in any order.
        QList<qint64> ids = idsOf(rows);
        std::sort(ids.begin(), ids.end());
        EXPECT_EQ(ids, every) << what;
        // Kana order and type compare as numbers, dates as text. As text, 10 would come before 9.
        const bool numeric = c.key == KANA_ORDER || c.key == CLMN_TYPE;
        bool varies = false;
        for (qsizetype i = 1; i < rows.size(); ++i) {
            const QVariant before = rows[i - 1].value(c.key);
            const QVariant after = rows[i].value(c.key);
            // Gives 1, 0 or -1 without a subtraction that could overflow.
            const int order = numeric
                ? (before.toInt() > after.toInt()) - (before.toInt() < after.toInt())
                : QString::compare(before.toString(), after.toString());
            // A key with one value throughout would pass in both directions, so at least one pair
            // of neighbours has to differ.
            varies = varies || order != 0;
            if (c.value == ColumnState::Ascending)
                EXPECT_LE(order, 0) << what << " at row " << i;
            else
                EXPECT_GE(order, 0) << what << " at row " << i;
        }
        EXPECT_TRUE(varies) << what << ": the sample library gives the key more than one value";
    }
    // The last sorted state of the list decides.
    columnStatusHoreName = ColumnState::Ascending;
    // Name and publication date both ask for a sort. The date stands later in the list and wins,
    // so the rows must fall by date; TearDown puts both states back.
    columnStatusPubDate = ColumnState::Descending;
    const QList<QVariantMap> rows = search("");
    for (qsizetype i = 1; i < rows.size(); ++i)
        EXPECT_GE(rows[i - 1].value(PUB_DATE).toString(), rows[i].value(PUB_DATE).toString());
}

TEST_F(TitleSearch, ClassificationRangeFromTheSavedLists)
{
    const QList<qint64> categories
        = oracle(kSampleBase, "SELECT DISTINCT f_category_id FROM t_hore ORDER BY 1 LIMIT 2");
    ASSERT_FALSE(categories.isEmpty());
    // The pane reads the chosen categories from the saved settings of the user, not from a
    // control. The test therefore writes to that store, and sync makes the value visible to
    // another QSettings object.
    QSettings settings(QSettings::IniFormat, QSettings::UserScope, "Kestrion", "JurnithBrowser");
    settings.setValue("bunruiList", QVariantList { categories.first() });
    settings.sync();
    // Laws of category 0 are found whatever category is chosen.
    const QList<qint64> expected = oracle(kSampleBase,
                                          "SELECT f_hore_id FROM t_hore WHERE f_category_id = "
                                              + std::to_string(categories.first())
                                              + " OR f_category_id = 0 ORDER BY f_kana_order");
    EXPECT_EQ(idsOf(search("")), expected);
    // EXPECT_EQ does not end the test, so the entry is removed even after a mismatch and cannot
    // narrow the searches of later tests.
    settings.remove("bunruiList");
    settings.sync();
}

TEST_F(TitleSearch, MyCategoryRangeSearchesEachFlaggedLawOnce)
{
    QTemporaryDir folder;
    const std::string userPath = (folder.path() + "/USER.db").toStdString();
    {
        // An empty user database is made from the schema and closed again before LawUserDBSql
        // opens it.
        QFile schema(JB_SOURCE_DIR "/resources/USER.sql");
        ASSERT_TRUE(schema.open(QIODevice::ReadOnly));
        sqlite3 *db = nullptr;
        ASSERT_EQ(sqlite3_open(userPath.c_str(), &db), SQLITE_OK);
        ASSERT_EQ(sqlite3_exec(db, schema.readAll().constData(), nullptr, nullptr, nullptr),
                  SQLITE_OK);
        sqlite3_close(db);
    }
    // Descending ids, so that storing them in this order differs from the ascending order expected
    // of the search.
    const QList<qint64> all
        = oracle(kSampleBase, "SELECT f_hore_id FROM t_hore ORDER BY f_hore_id DESC");
    ASSERT_GE(all.size(), 2);
    LawUserDBSql user;
    ASSERT_TRUE(user.initSQL(userPath));
    ASSERT_TRUE(user.addMyCategory("/a", "/", "a", 1));
    ASSERT_TRUE(user.addMyCategory("/b", "/", "b", 2));
    ASSERT_TRUE(user.addMyCategory("/c", "/", "c", 3));
    // The law all[0] lies in two flagged folders and must still come once. The last law lies in a
    // folder without a flag.
    ASSERT_TRUE(user.insertHore("/a", all[0], "", "", "", "", 1));
    ASSERT_TRUE(user.insertHore("/b", all[0], "", "", "", "", 1));
    ASSERT_TRUE(user.insertHore("/b", all[1], "", "", "", "", 2));
    ASSERT_TRUE(user.insertHore("/c", all.last(), "", "", "", "", 1));
    ASSERT_TRUE(user.setStateHore("/a", true));
    ASSERT_TRUE(user.setStateHore("/b", true));
    pane.setSearchSources(&law, &user);
    pane.rangeMatrix()->button(2)->click();
    // Ascending law ids, each once; the unflagged folder's law is not searched.
    EXPECT_EQ(idsOf(search("")), (QList<qint64> { all[1], all[0] }));

    ASSERT_TRUE(user.setStateHore("/a", false));
    ASSERT_TRUE(user.setStateHore("/b", false));
    EXPECT_TRUE(search("").isEmpty()) << "no flagged folder: no statement, no rows";
}

TEST_F(TitleSearch, ASharedLawObjectHeldElsewhereDoesNotHoldUpTheSearch)
{
    // Another thread holds the shared object's guard until the search has ended: the worker
    // reads on a connection of its own.
    std::atomic<bool> held { false };
    std::atomic<bool> release { false };
    std::thread holder([this, &held, &release] {
        auto lock = law.guard();
        held = true;
        // The loop ends by itself after about ten seconds, so a search that does wait for the
        // guard fails the test instead of hanging it.
        for (int i = 0; i < 2000 && !release; ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
    });
    // The search may start only when the guard is really held; otherwise it could finish first and
    // prove nothing.
    while (!held)
        std::this_thread::yield();
    const qsizetype found = search("").size();
    // The thread is released before the join, which would otherwise wait for the loop to run out.
    release = true;
    holder.join();
    EXPECT_EQ(found, lawCount);
    EXPECT_FALSE(pane.runningThread());
    EXPECT_EQ(pane.queryButton()->text(), localized("Search"));
}

TEST_F(TitleSearch, TypeTagBeyondTheTableGivesNoRows)
{
    // Tag 8 has the mask 0, which selects no type at all, unlike tag 0 with its full mask.
    pane.typePopup()->addItem("beyond", 8);
    pane.typePopupSelectItemWithTag(8);
    EXPECT_TRUE(search("").isEmpty());
}

TEST_F(TitleSearch, CheckedRowsAreCopiedIntoAFolderStore)
{
    const QList<QVariantMap> rows = search("");
    ASSERT_GE(rows.size(), 3);
    // Three real rows, of which the first and third are checked, and a checked row whose id the
    // library does not hold.
    QList<QVariantMap> marked
        = { rows[0], rows[1], rows[2], { { HORE_ID, qint64(12345) }, { HORE_CHECK, true } } };
    marked[0][HORE_CHECK] = true;
    marked[2][HORE_CHECK] = true;
    pane.setResultArray(marked);
    QTemporaryDir folder;
    QSignalSpy appended(&pane, &KXLawDocumentSearch::myCategoryAppended);
    ASSERT_TRUE(pane.addMyCategory(folder.path()));
    // The copying goes on after addMyCategory has returned true; its outcome comes with the
    // signal, as the list of copied ids and the list of failed ones.
    ASSERT_TRUE(appended.wait(10000));
    const QList<qint64> copied = appended.first().at(0).value<QList<qint64>>();
    const QList<qint64> failed = appended.first().at(1).value<QList<qint64>>();
    const qint64 first = rows[0].value(HORE_ID).toLongLong();
    const qint64 third = rows[2].value(HORE_ID).toLongLong();
    EXPECT_EQ(copied, (QList<qint64> { first, third }));
    EXPECT_EQ(failed, (QList<qint64> { 12345 })) << "a law the data lacks is not copied";
    EXPECT_FALSE(pane.resultArray()[0].value(HORE_CHECK).toBool());
    EXPECT_FALSE(pane.resultArray()[2].value(HORE_CHECK).toBool());
    // The check stays on a row that failed, so the user can see what was not copied.
    EXPECT_TRUE(pane.resultArray()[3].value(HORE_CHECK).toBool()) << "only copied rows uncheck";
    const std::string copy = (folder.path() + "/MyCategory.db").toStdString();
    QList<qint64> stored = oracle(copy, "SELECT f_hore_id FROM t_hore ORDER BY f_hore_id");
    QList<qint64> expected { first, third };
    // The rows came in kana order while the stored ids are read by number, so the expected pair is
    // sorted too.
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(stored, expected);
}

} // namespace
} // namespace jurnith
