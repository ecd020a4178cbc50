// The gazette, repealed and not-yet-in-force panes over the sample library: searches, kinds,
// masks, the pages of their rows, and cancelling.
#include "support/HeldSearch.h"
#include "RecordingHost.h"
#include "db/LawKanpouSql.h"
#include "db/LawSearchRows.h"
#include "db/LawSql.h"
#include "panes/lists/KXLawDocumentHaishi.h"
#include "panes/lists/KXLawDocumentKanpou.h"
#include "panes/lists/KXLawDocumentMishikou.h"
#include "panes/lists/ListPages.h"
#include "panes/lists/ListSearchWorkers.h"
#include "platform/LawRecordKeys.h"
#include "platform/Localized.h"
#include "services/AppGlobals.h"

#include <QAbstractItemModel>
#include <QApplication>
#include <QComboBox>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <optional>
#include <sqlite3.h>

#include <algorithm>
#include <thread>

namespace jurnith {
namespace {

// The tests treat both sample databases as read-only reference data. Those that must alter or
// delete a database file first copy it into a temporary folder.
const std::string kBase = JB_SAMPLE_DIR "/HoreDB/hore_base.db";
const std::string kKanpou = JB_SAMPLE_DIR "/KanpouDB/hore_kanpou.db";

// Reads the first column of each result row through its own SQLite connection, so expected values
// never pass through the classes under test. A failed open or a statement that does not compile
// gives an empty list, the same as no rows, so callers that need rows must assert that the list is
// not empty.
QStringList oracle(const std::string &path, const std::string &sql)
{
    QStringList values;
    sqlite3 *db = nullptr;
    if (sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
        sqlite3_stmt *statement = nullptr;
        if (sqlite3_prepare_v2(db, sql.c_str(), -1, &statement, nullptr) == SQLITE_OK) {
            while (sqlite3_step(statement) == SQLITE_ROW)
                values.append(QString::fromUtf8(
                    reinterpret_cast<const char *>(sqlite3_column_text(statement, 0))));
        }
        // Runs even when the prepare failed, since SQLite accepts a null statement here. The
        // statement must be finalized before the close, because sqlite3_close refuses a connection
        // with open statements.
        sqlite3_finalize(statement);
    }
    // Stays outside the success branch because a failed open can still hand back a handle that has
    // to be released.
    sqlite3_close(db);
    return values;
}

// A row without the key adds an empty string, so the result keeps one entry per row. Turning ids
// into text lets them compare directly with the strings from oracle.
QStringList column(const QList<QVariantMap> &rows, const QString &key)
{
    QStringList values;
    for (const QVariantMap &row : rows)
        values.append(row.value(key).toString());
    return values;
}

// Runs the pane's search to its end and answers its rows.
QList<QVariantMap> search(ListPagePane &pane, const QString &query)
{
    pane.queryField()->setText(query);
    // The spy is connected before the search starts, so no signal can be missed. This helper suits
    // searches that finish later, from the event loop: one that reports inside actionFind would
    // leave the wait below to time out.
    QSignalSpy finished(&pane, &ListPagePane::searchFinished);
    pane.actionFind();
    EXPECT_TRUE(finished.wait(10000));
    // The second argument of the signal tells whether the search completed. value(0) gives an
    // empty list after a timeout, so the check then fails instead of reading out of range.
    EXPECT_TRUE(finished.value(0).value(1).toBool()) << "ran to its end";
    // The running mark must be down by the time the signal has been handled, or the next search
    // through the same pane would not start.
    EXPECT_FALSE(pane.runningThread());
    return pane.resultArray();
}

// Selects by the item's stored data, not by its position. A tag that no item carries makes
// findData return -1, which leaves the pop-up without a selection.
void selectTag(QComboBox *popup, int tag)
{
    popup->setCurrentIndex(popup->findData(tag));
}

// Each interface language, Japanese last so the other tests find it installed.
const char *const kLanguages[] = { "en", "ja" };

class ListPanesTest : public testing::Test
{
protected:
    void SetUp() override
    {
        // A skip or a fatal failure in SetUp keeps the test body from running, so the tests can
        // take both databases as open.
        if (!QFileInfo::exists(QString::fromStdString(kBase))
            || !QFileInfo::exists(QString::fromStdString(kKanpou)))
            GTEST_SKIP() << "no sample library at " << JB_SAMPLE_DIR;
        ASSERT_TRUE(law.initSQL(kBase));
        ASSERT_TRUE(gazette.initSQL(kKanpou));
        kanpouPane.setKanpouSql(&gazette);
        haishiPane.setLawSql(&law);
        haishiPane.manageTableColumn(0xc03);
        mishikouPane.setLawSql(&law);
        mishikouPane.manageTableColumn(0xf);
    }

    // The databases are declared before the panes that are given pointers to them. Members are
    // destroyed in reverse order, so the panes go first.
    LawSql law;
    LawKanpouSql gazette;
    KXLawDocumentKanpou kanpouPane;
    KXLawDocumentHaishi haishiPane;
    KXLawDocumentMishikou mishikouPane;
};

TEST_F(ListPanesTest, GazetteKindTagsChooseTheKind)
{
    struct Case
    {
        int tag;
        int kind;
    };
    // Kind 0 means no filter, while -1 is a stored value that is matched like any other. Tag 1
    // therefore expects the rows WHERE f_hore_type = -1, and tag 2 those with 1.
    for (const Case c : { Case { 0, 0 }, Case { 1, -1 }, Case { 2, 1 } }) {
        EXPECT_EQ(kanpouKindForTag(c.tag), c.kind) << "tag " << c.tag;
        selectTag(kanpouPane.typePopup(), c.tag);
        const std::string filter
            = c.kind == 0 ? "" : " AND f_hore_type = " + std::to_string(c.kind);
        // LIKE '%' matches every text, even an empty one, but not NULL, so entries without a plain
        // text drop out. The lists are compared unsorted, so the rowid order is part of the
        // expectation.
        const QStringList expected
            = oracle(kKanpou,
                     "SELECT f_rec_id FROM t_kanpou WHERE f_text_plane LIKE '%'" + filter
                         + " ORDER BY rowid");
        // Without this, two empty lists would agree and the comparison would prove nothing.
        ASSERT_FALSE(expected.isEmpty());
        EXPECT_EQ(column(search(kanpouPane, ""), REC_ID), expected) << "tag " << c.tag;
    }
    // The pop-up still stands at tag 2 from the loop, so this phrase is searched among the entries
    // of kind 1.
    const QList<QVariantMap> rows = search(kanpouPane, QString::fromUtf8("白鷺川"));
    ASSERT_EQ(rows.size(), 1);
    EXPECT_EQ(rows[0].value(CLMN_TYPE).toString(), QString::fromUtf8("本紙第二十号"));
    EXPECT_EQ(rows[0].value(KANPOU_TITLE).toString(),
              QString::fromUtf8("告示　河川環境保全区域の指定"));
    EXPECT_EQ(rows[0].value(KANPOU_DATE).toString(), "2026-02-02");
}

TEST_F(ListPanesTest, AnEmptyQueryListsEveryEntryWithAPlainText)
{
    QTemporaryDir folder;
    const QString copy = folder.filePath("hore_kanpou.db");
    ASSERT_TRUE(QFile::copy(QString::fromStdString(kKanpou), copy));
    // The copy may take over read-only permissions from the sample, and the inserts below need to
    // write to it.
    QFile::setPermissions(copy, QFile::ReadOwner | QFile::WriteOwner);
    sqlite3 *db = nullptr;
    ASSERT_EQ(sqlite3_open(copy.toUtf8().constData(), &db), SQLITE_OK);
    // Between the sample's entries: one without a plain text.
    ASSERT_EQ(
        sqlite3_exec(db,
                     "INSERT INTO t_kanpou (f_rec_id, f_name, f_pub_date, f_text, "
                     "f_hore_type) VALUES (100, 'x', '2026-01-01', '<p>x</p>', 1); "
                     "INSERT INTO t_kanpou (f_rec_id, f_name, f_pub_date, f_text_plane, "
                     "f_text, f_hore_type) VALUES (50, 'y', '2026-01-02', 'y', '<p>y</p>', 1);",
                     nullptr, nullptr, nullptr),
        SQLITE_OK);
    sqlite3_close(db);
    LawKanpouSql sql;
    ASSERT_TRUE(sql.initSQL(copy.toStdString()));
    kanpouPane.setKanpouSql(&sql);
    // The expected ids come from the unchanged sample without a filter, so this also relies on
    // each sample entry having a plain text. Record 50 then follows at the end, not at a place
    // given by its date, and 100 is absent.
    QStringList expected = oracle(kKanpou, "SELECT f_rec_id FROM t_kanpou ORDER BY rowid");
    expected.append("50");
    EXPECT_EQ(column(search(kanpouPane, ""), REC_ID), expected) << "storage order, no sorting";
}

TEST_F(ListPanesTest, GazettePageFramesTheTextAndPointsEveryImageTag)
{
    // The address already holds an escaped space and ends in a slash. The page must insert it
    // unchanged, directly before the file name.
    const QString address = "file:///gazette%20data/Image/";
    // The first three tags differ only in letter case and are all matched. The fourth has two
    // spaces before src and stays as written.
    const QString page = ListPages::kanpouPage(
        "<p>a</p><img src=\"a.png\"><IMG src=\"b.png\"><Img SRC=\"c.png\"><img  src=\"d.png\">",
        address);
    const QString head = localized("HeadHtml") + localized("StyleHtml");
    ASSERT_TRUE(page.startsWith(head)) << "head, then style";
    ASSERT_TRUE(page.endsWith(localized("FooterHtml")));
    // Cuts away the head and the footer to compare the body alone. Matched tags also come out in
    // lower case: IMG src="b.png" turns into img src= with the address and b.png.
    EXPECT_EQ(page.mid(head.size(), page.size() - head.size() - localized("FooterHtml").size()),
              "<p>a</p><img src=\"" + address + "a.png\"><img src=\"" + address
                  + "b.png\"><img src=\"" + address + "c.png\"><img  src=\"d.png\">");

    // The file name is the prefix, an underscore and the record id. The prefix keeps a repealed
    // law and one not yet in force with the same id, here 7, from sharing a page file.
    EXPECT_EQ(ListPages::pagePath(u"kanpou", 42), gCachePathString + "/kanpou_42.html");
    EXPECT_EQ(ListPages::pagePath(u"haishi", 7), gCachePathString + "/haishi_7.html");
    EXPECT_EQ(ListPages::pagePath(u"mishiko", 7), gCachePathString + "/mishiko_7.html");

    // The sample's record written in capitals gets the folder as well.
    const std::optional<QString> stored = ListPageText::kanpou(gazette, 3);
    ASSERT_TRUE(stored);
    EXPECT_TRUE(ListPages::kanpouPage(*stored, address)
                    .contains("<img src=\"" + address + "kanpou_shirasagi.png\""));
    // An unknown record gives no value at all, which callers can tell apart from a record whose
    // text is empty.
    EXPECT_EQ(ListPageText::kanpou(gazette, 999), std::nullopt);
}

TEST_F(ListPanesTest, RepealedMasksAndKindsInBothLanguages)
{
    struct Mask
    {
        int tag;
        std::uint32_t mask;
    };
    // The mask of tag 0 is the union of tags 1 to 7 plus 0x2000, which none of them sets. In the
    // same way, code 6 below appears only in the list for tag 0.
    const Mask masks[] = { { 0, 0xEA8F }, { 1, 0x5 },   { 2, 0x88 },   { 3, 0x200 }, { 4, 0x2 },
                           { 5, 0x4000 }, { 6, 0x800 }, { 7, 0x8000 }, { 8, 0 } };
    // The law-type codes of each mask.
    const std::map<int, std::string> codes = { { 0, "1,2,3,4,5,6,7,8,9,10" },
                                               { 1, "1,2" },
                                               { 2, "3,4" },
                                               { 3, "5" },
                                               { 4, "7" },
                                               { 5, "8" },
                                               { 6, "9" },
                                               { 7, "10" } };
    // The index is the tag of the second pop-up, and a null entry means no filter on the kind.
    const char *const kinds[] = { nullptr, "廃止", "失効", "効力喪失" };
    // Gives selectTag an item to find for tag 8, whose mask of 0 must match no law.
    haishiPane.typePopup()->addItem("beyond", 8);
    for (const char *language : kLanguages) {
        // The stored kinds are Japanese text. Repeating the whole table in English shows that the
        // filter uses the stored words and not the translated labels.
        installTranslations(*qApp, { QString::fromLatin1(language) });
        for (const Mask &m : masks) {
            EXPECT_EQ(haishiMaskForTag(m.tag), m.mask) << "tag " << m.tag;
            selectTag(haishiPane.typePopup(), m.tag);
            for (int kind = 0; kind < 4; ++kind) {
                EXPECT_EQ(haishiKindText(haishiKindForTag(kind)),
                          kinds[kind] ? std::string_view(kinds[kind]) : std::string_view());
                selectTag(haishiPane.haishiTypePopup(), kind);
                QStringList expected;
                // Tag 8 has no entry in codes, so codes.at would throw for it. Its expected list
                // simply stays empty.
                if (m.mask != 0)
                    expected = oracle(kBase,
                                      "SELECT f_hore_id FROM t_haishi WHERE f_hore_type IN ("
                                          + codes.at(m.tag) + ")"
                                          + (kinds[kind] ? std::string(" AND f_haishi_type = '")
                                                     + kinds[kind] + "'"
                                                         : std::string()));
                QStringList found = column(search(haishiPane, ""), HORE_ID);
                // The oracle query sets no order, so both lists are sorted and only their contents
                // are compared.
                expected.sort();
                found.sort();
                EXPECT_EQ(found, expected) << language << " type " << m.tag << " kind " << kind;
            }
        }
    }
    // The loops end on tag 8 with kind 3, which finds nothing, so both pop-ups go back to the
    // unfiltered choice first.
    selectTag(haishiPane.typePopup(), 0);
    selectTag(haishiPane.haishiTypePopup(), 0);
    const QList<QVariantMap> rows = search(haishiPane, QString::fromUtf8("耕地整理"));
    ASSERT_EQ(rows.size(), 1);
    EXPECT_EQ(rows[0].value(HORE_NAME).toString(), QString::fromUtf8("耕地整理組合法"));
    EXPECT_EQ(rows[0].value(HAISI_TYPE).toString(), QString::fromUtf8("廃止"));
    // The law type is shown as a translated label, while the kind in the next check is shown as
    // stored.
    EXPECT_EQ(haishiPane.resultCell(0, "horeType", Qt::DisplayRole), localized("Houritsu"));
    EXPECT_EQ(haishiPane.resultCell(0, "haishiType", Qt::DisplayRole), QString::fromUtf8("廃止"));
    EXPECT_TRUE(haishiPane.resultCell(0, "horeName", Qt::DisplayRole)
                    .toString()
                    .startsWith(QString::fromUtf8("耕地整理組合法")));
}

TEST_F(ListPanesTest, RepealedPageSetsItsHeadInBoldInEitherLanguage)
{
    // The heading holds a pair of ASCII brackets before the full-width pair. Bold must run on to
    // the first full-width closing bracket, and the later pair in the body must not extend it.
    const QString text = QString::fromUtf8("旧法(仮)（昭和二十年法律第一号）<br />本文（注）");
    const QString bold
        = QString::fromUtf8("<b>旧法(仮)（昭和二十年法律第一号）</b><br />本文（注）");
    for (const char *language : kLanguages) {
        installTranslations(*qApp, { QString::fromLatin1(language) });
        // Both sides are built under the same installed language, so the check covers the bold
        // part and not the wording of the frame.
        EXPECT_EQ(ListPages::haishiPage(text), ListPages::frame(bold)) << language;
        // Text with no full-width bracket has no heading to mark and is framed unchanged.
        EXPECT_EQ(ListPages::haishiPage("no bracket (here)"), ListPages::frame("no bracket (here)"))
            << language;
    }
    const std::optional<QString> stored = ListPageText::haishi(law, 132020000008200032);
    ASSERT_TRUE(stored);
    EXPECT_TRUE(ListPages::haishiPage(*stored).contains(
        QString::fromUtf8("<b>耕地整理組合法（明治三十二年法律第八十二号）</b><br />")));
    EXPECT_EQ(ListPageText::haishi(law, 1), std::nullopt);
}

TEST_F(ListPanesTest, LawsNotYetInForceAndTheirPages)
{
    const QStringList all = oracle(kBase, "SELECT f_hore_id FROM t_miseko ORDER BY f_kana_order");
    ASSERT_FALSE(all.isEmpty());
    const QList<QVariantMap> rows = search(mishikouPane, "");
    EXPECT_EQ(column(rows, HORE_ID), all) << "kana order";
    const QString name = rows[0].value(HORE_NAME).toString();
    // The first law's own name serves as the query. Other laws may contain it too, so only the
    // first hit is compared.
    EXPECT_EQ(column(search(mishikouPane, name), HORE_ID).value(0), all[0]);
    // The cells now show the rows of the search by name, whose row 0 is the same law as before.
    EXPECT_EQ(mishikouPane.resultCell(0, "horeName", Qt::DisplayRole), name);
    EXPECT_EQ(mishikouPane.resultCell(0, "pubDate", Qt::DisplayRole), rows[0].value(PUB_DATE));
    // Finding nothing still counts as a completed search: the helper has already checked that the
    // signal reported true.
    EXPECT_TRUE(search(mishikouPane, QString::fromUtf8("存在しない語句")).isEmpty());

    const qint64 id = all[0].toLongLong();
    const std::optional<QString> stored = ListPageText::mishikou(law, id);
    ASSERT_TRUE(stored);
    EXPECT_EQ(*stored,
              oracle(kBase, "SELECT f_text FROM t_miseko WHERE f_hore_id = " + all[0].toStdString())
                  .value(0));
    // This page gets neither image addresses nor bold, only the common frame.
    EXPECT_EQ(ListPages::mishikouPage(*stored), ListPages::frame(*stored));
}

TEST_F(ListPanesTest, CancelThenSearchLeavesOneWorkerRunning)
{
    // The casts give the list one element type, which cannot be deduced from pointers to two
    // different classes.
    for (ListPagePane *pane :
         { static_cast<ListPagePane *>(&kanpouPane), static_cast<ListPagePane *>(&haishiPane) }) {
        QSignalSpy finished(pane, &ListPagePane::searchFinished);
        // The worker is held inside its first step.
        std::optional<test::HeldSearch> held;
        if (pane == &kanpouPane)
            held.emplace(LawSchema::Kind::Kanpou, "t_kanpou", "f_name");
        else
            held.emplace(LawSchema::Kind::HoreBase, "t_haishi", "f_name");
        pane->actionFind();
        EXPECT_TRUE(pane->flagThread());
        EXPECT_TRUE(pane->runningThread()) << "marked running before the worker starts";
        // Keeps the event loop turning, so a worker that was not held would have time to finish
        // and clear the running mark.
        QTest::qWait(100);
        ASSERT_TRUE(pane->runningThread()) << "held inside its first step";
        EXPECT_EQ(pane->queryButton()->text(), localized("Cancel"));
        pane->actionFind();
        EXPECT_FALSE(pane->flagThread()) << "the second request cancels";
        // The cancelled worker has not ended yet. Starting another here would leave two of them
        // filling the same rows, so the request must have no effect.
        pane->actionFind();
        EXPECT_FALSE(pane->flagThread()) << "a third starts nothing while it winds down";
        EXPECT_TRUE(pane->runningThread());
        // The hold has to be released before the wait, since the worker cannot finish while it is
        // held.
        held.reset();
        ASSERT_TRUE(finished.wait(10000));
        // Leaves time for a second signal to arrive, in case the third request did start a worker.
        QTest::qWait(50);
        EXPECT_EQ(finished.count(), 1) << "one worker ran";
        EXPECT_FALSE(finished.value(0).value(1).toBool()) << "reported as cancelled";
        EXPECT_LE(pane->resultArray().size(), 1) << "at most the row of the held step";
        EXPECT_EQ(pane->queryButton()->text(), localized("Search"));
        EXPECT_FALSE(search(*pane, "").isEmpty()) << "a new search runs afterwards";
    }
}

TEST_F(ListPanesTest, TheStatusLineTellsTheCountOrAFailure)
{
    test::RecordingHost host;
    host.law = &law;
    mishikouPane.setParentDoc(&host);
    const qsizetype found = search(mishikouPane, "").size();
    EXPECT_EQ(host.messages, QStringList { localized("Searching...") });
    EXPECT_EQ(host.counts, QList<qint64> { found });
    EXPECT_EQ(host.busyStates, (QList<bool> { true, false })) << "busy while the search runs";

    // A table the database lacks: the statement cannot be made on an open object.
    LawSql gazetteAsLaw;
    ASSERT_TRUE(gazetteAsLaw.initSQL(kKanpou));
    mishikouPane.setLawSql(&gazetteAsLaw);
    // Only the messages are cleared. The count of the first search stays, so a size of 1 further
    // down means the failed search added none.
    host.messages.clear();
    QSignalSpy finished(&mishikouPane, &ListPagePane::searchFinished);
    mishikouPane.actionFind();
    ASSERT_TRUE(finished.wait(10000));
    EXPECT_FALSE(finished.first().at(1).toBool());
    EXPECT_EQ(host.messages,
              (QStringList { localized("Searching..."), localized("Search Failed") }));
    EXPECT_EQ(host.counts.size(), 1) << "no count for a failed search";
    // The host is local to this test while the pane belongs to the fixture, so the pane must let
    // go of it before it is destroyed.
    mishikouPane.setParentDoc(nullptr);
}

// A database that is closed, or whose file has gone, fails the search at once, in each pane:
// no worker starts, the rows of the search before are gone and no count is shown.
TEST_F(ListPanesTest, AClosedOrMissingDatabaseFailsTheSearchAtOnce)
{
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const QString lawCopy = folder.filePath("hore_base.db");
    const QString gazetteCopy = folder.filePath("hore_kanpou.db");
    ASSERT_TRUE(QFile::copy(QString::fromStdString(kBase), lawCopy));
    ASSERT_TRUE(QFile::copy(QString::fromStdString(kKanpou), gazetteCopy));
    // These two are never given a file, so they stand for the closed case.
    LawSql closedLaw;
    LawKanpouSql closedGazette;
    LawSql goneLaw;
    LawKanpouSql goneGazette;
    ASSERT_TRUE(goneLaw.initSQL(lawCopy.toStdString()));
    ASSERT_TRUE(goneGazette.initSQL(gazetteCopy.toStdString()));
    // The files go only after both objects have been opened on them, so the objects themselves
    // were set up successfully.
    ASSERT_TRUE(QFile::remove(lawCopy));
    ASSERT_TRUE(QFile::remove(gazetteCopy));

    const struct
    {
        const char *name;
        LawSql *law;
        LawKanpouSql *gazette;
    } databases[] = {
        { "closed", &closedLaw, &closedGazette },
        { "missing", &goneLaw, &goneGazette },
    };
    for (const auto &database : databases) {
        for (ListPagePane *pane : { static_cast<ListPagePane *>(&kanpouPane),
                                    static_cast<ListPagePane *>(&haishiPane),
                                    static_cast<ListPagePane *>(&mishikouPane) }) {
            SCOPED_TRACE(std::string(database.name) + " " + pane->metaObject()->className());
            // The round before left the panes on an unusable database. The good ones are put back
            // so that this search fills the pane with rows that the failure then has to remove.
            kanpouPane.setKanpouSql(&gazette);
            haishiPane.setLawSql(&law);
            mishikouPane.setLawSql(&law);
            ASSERT_FALSE(search(*pane, "").isEmpty()) << "rows of an earlier search";
            kanpouPane.setKanpouSql(database.gazette);
            haishiPane.setLawSql(database.law);
            mishikouPane.setLawSql(database.law);
            test::RecordingHost host;
            pane->setParentDoc(&host);
            QSignalSpy finished(pane, &ListPagePane::searchFinished);
            pane->actionFind();
            // There is no wait here: the signal must have been emitted before actionFind returned.
            ASSERT_EQ(finished.count(), 1) << "said at once";
            EXPECT_FALSE(finished.first().at(1).toBool());
            EXPECT_FALSE(pane->runningThread());
            EXPECT_TRUE(pane->resultArray().isEmpty());
            // The table's model must be emptied along with the array, or the view would go on
            // showing the old rows.
            EXPECT_EQ(pane->resultTable()->model()->rowCount(), 0);
            // The searching message must not appear, which sets this apart from a statement that
            // fails after the search has begun.
            EXPECT_EQ(host.messages, QStringList { localized("SearchFailed") });
            EXPECT_TRUE(host.counts.isEmpty());
            EXPECT_EQ(pane->queryButton()->text(), localized("Search"));
            pane->setParentDoc(nullptr);
        }
    }
}

} // namespace
} // namespace jurnith
