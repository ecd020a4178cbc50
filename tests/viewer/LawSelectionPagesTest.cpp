// The pages of several result rows and of a revision not yet in force, on the sample library.
#include "viewer/LawSelectionPages.h"
#include "db/LawGlobals.h"
#include "db/LawSql.h"
#include "platform/LawRecordKeys.h"
#include "support/DamagedDatabase.h"

#include <gtest/gtest.h>

#include <QFileInfo>
#include <QTemporaryDir>
#include <QVariantMap>

#include <sqlite3.h>

using namespace jurnith;

namespace {

// JB_SAMPLE_DIR is joined to the folder name as a string literal at compile time, so it has to be
// a quoted path. The fixture copies this value into gHoreDbPath, and the direct reads below start
// from it too, so the tested code and the expected values look at the same files.
const std::string kHoreDb = JB_SAMPLE_DIR "/HoreDB";
constexpr qint64 LawA = 326020000016600007; // its records carry mark and law links
// A second law with another head block: without a change of law between rows, the repeated heads
// could not be seen.
constexpr qint64 LawB = 326040000023500008;

// Reads the first column of each result row straight through SQLite, so the expected texts do not
// come from the code under test. A file that does not open or an SQL text that does not prepare
// gives an empty list, which is why callers assert on the result before they compare with it.
QStringList column(const std::string &path, const std::string &sql)
{
    QStringList texts;
    sqlite3 *db = nullptr;
    // Read-only without the create flag: a wrong path fails here instead of leaving a new empty
    // database in the sample folder.
    if (sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
        sqlite3_stmt *statement = nullptr;
        if (sqlite3_prepare_v2(db, sql.c_str(), -1, &statement, nullptr) == SQLITE_OK) {
            while (sqlite3_step(statement) == SQLITE_ROW)
                texts.append(QString::fromUtf8(
                    reinterpret_cast<const char *>(sqlite3_column_text(statement, 0))));
        }
        // Finalizing a null statement does nothing, so this also suits a failed prepare. It has to
        // come before the close, because sqlite3_close refuses with SQLITE_BUSY while a statement
        // is open.
        sqlite3_finalize(statement);
    }
    sqlite3_close(db);
    return texts;
}

// The id in decimal is the file name: LawA gives ".../HoreDB/S26/326020000016600007.db". The S26
// folder is fixed here, so a new law id in these tests must lie in that folder as well.
std::string lawFile(qint64 id)
{
    return kHoreDb + "/S26/" + std::to_string(id) + ".db";
}

QString headOf(qint64 id)
{
    // A head block may be spread over several records; they are joined in record order with
    // nothing between them.
    return column(lawFile(id),
                  "SELECT f_text FROM t_page WHERE f_rec_type = 9 AND f_fusoku1 = 1 "
                  "ORDER BY f_rec_id")
        .join(QString());
}

QVariantMap row(qint64 horeId, qint64 recId)
{
    return { { HORE_ID, horeId }, { REC_ID, recId } };
}

// Points the global library path at the sample library for the length of one test. Tests that need
// no sample library use plain TEST under another suite name instead.
class LawSelectionPagesTest : public testing::Test
{
protected:
    void SetUp() override
    {
        if (!QFileInfo::exists(QString::fromStdString(lawFile(LawA))))
            GTEST_SKIP() << "no sample library at " << kHoreDb;
        // gHoreDbPath is a global that outlives the test, so its value is taken before it is
        // overwritten.
        saved = gHoreDbPath;
        gHoreDbPath = kHoreDb;
    }
    void TearDown() override { gHoreDbPath = saved; }

    std::string saved;
};

// Finds the head blocks and the records' anchors in the joined body and compares their positions,
// which proves order as well as presence.
TEST_F(LawSelectionPagesTest, EachChangeOfLawBringsItsHeadBlock)
{
    const QString headA = headOf(LawA);
    const QString headB = headOf(LawB);
    // An empty head would be found at any position, and equal heads would make law B's position
    // that of law A; either would empty the checks below of meaning.
    ASSERT_FALSE(headA.isEmpty());
    ASSERT_NE(headA, headB);

    // Laws A, B, A: A's head block twice, each in front of its own rows.
    const QString body
        = LawSelectionPages::multiRecordBody({ row(LawA, 5), row(LawB, 3), row(LawA, 4) }).value();
    const qsizetype firstA = body.indexOf(QStringLiteral("<br>") + headA);
    const qsizetype b = body.indexOf(QStringLiteral("<br>") + headB);
    // Starts one character past the first match, since a search from firstA would return the same
    // block again.
    const qsizetype secondA = body.indexOf(QStringLiteral("<br>") + headA, firstA + 1);
    EXPECT_EQ(firstA, 0);
    EXPECT_GT(b, firstA);
    EXPECT_GT(secondA, b);
    EXPECT_LT(body.indexOf(QStringLiteral("name=\"1:2\"")), b) << "A's record 5 before B";
    // The rows ask for record 5 (anchor 1:2) before record 4 (anchor 1:1), so the body has to
    // follow the order of the rows and not that of the articles.
    EXPECT_GT(body.indexOf(QStringLiteral("name=\"1:1\""), secondA), secondA)
        << "A's record 4 after A's second head block";

    // Three rows of one law: one head block, then the three records.
    const QString same
        = LawSelectionPages::multiRecordBody({ row(LawA, 4), row(LawA, 5), row(LawA, 6) }).value();
    EXPECT_EQ(same.count(headA), 1);
    EXPECT_LT(same.indexOf(QStringLiteral("name=\"1:1\"")),
              same.indexOf(QStringLiteral("name=\"1:2\"")));
    EXPECT_LT(same.indexOf(QStringLiteral("name=\"1:2\"")),
              same.indexOf(QStringLiteral("name=\"1:3\"")));

    // A law without a database of its own gives nothing; no law at all gives an empty body.
    EXPECT_EQ(
        LawSelectionPages::multiRecordBody({ row(999999999999999999, 1), row(LawA, 4) }).value(),
        LawSelectionPages::multiRecordBody({ row(LawA, 4) }).value());
    // Law id 0 stands for no law. The result still holds a value, an empty string, which differs
    // from the missing value a failure gives.
    EXPECT_TRUE(LawSelectionPages::multiRecordBody({ row(0, 1) }).value().isEmpty());
}

TEST_F(LawSelectionPagesTest, MarkAndLawLinksLoseTheirAddress)
{
    // value(0) gives an empty string when the query found no row, and the assertion below then
    // stops the test.
    const QString stored
        = column(lawFile(LawA), "SELECT f_text FROM t_page WHERE f_rec_id = 5").value(0);
    // Shows that the stored text does carry a live link; without it the EXPECT_FALSE checks would
    // pass on a record that has no links.
    ASSERT_TRUE(stored.contains(QStringLiteral("class=\"amark\" href")));
    const QString body = LawSelectionPages::multiRecordBody({ row(LawA, 2), row(LawA, 5) })
                             .value(); // contents, article
    EXPECT_FALSE(body.contains(QStringLiteral("amark\" href")));
    EXPECT_FALSE(body.contains(QStringLiteral("ahref\" href")));
    // Class and attribute name both gain a leading R while the value stays whole: class="amark"
    // href="glossen_mark&&1:2" becomes class="Ramark" Rhref="glossen_mark&&1:2". A browser knows
    // no Rhref attribute, so the element is no longer a link.
    EXPECT_TRUE(body.contains(QStringLiteral("class=\"Ramark\" Rhref=\"glossen_mark&&1:2\"")));
    EXPECT_TRUE(body.contains(QStringLiteral("class=\"Rahref\" Rhref=\"glossen_ref&&")));
}

TEST_F(LawSelectionPagesTest, RevisionPartsInOrderEmptyOrUnprepared)
{
    LawSql base;
    ASSERT_TRUE(base.initSQL(kHoreDb + "/hore_base.db"));
    const QStringList parts
        = column(kHoreDb + "/hore_base.db",
                 "SELECT f_text FROM t_miseko_rev WHERE f_hore_id = " + std::to_string(LawA)
                     + " AND f_revision_id = 1 ORDER BY rowid");
    // With a single part, a wrong order or a missing join would go unnoticed.
    ASSERT_GE(parts.size(), 2);
    // An optional equals a plain QString only when it holds a value, so a missing body fails here
    // too.
    EXPECT_EQ(LawSelectionPages::revisionBody(base, LawA, 1), parts.join(QString()));

    // A revision the statement does not find: a page of head and foot only.
    const std::optional<QString> none = LawSelectionPages::revisionBody(base, LawA, 999);
    // An empty body and no body are different answers: the first still makes a page, the second
    // does not.
    ASSERT_TRUE(none.has_value());
    EXPECT_TRUE(none->isEmpty());
    EXPECT_EQ(LawSelectionPages::page("<head>", *none, "<foot>", "file:///x/"), "<head><foot>");

    // A statement that cannot be prepared gives no page at all.
    LawSql closed;
    // initSQL was not called on this object, so there is no open database to prepare the statement
    // on.
    EXPECT_EQ(LawSelectionPages::revisionBody(closed, LawA, 1), std::nullopt);
}

// The database gives the first part and then fails: that part is not the revision.
TEST(LawSelectionPages, ARevisionDamagedPartWayGivesNoBody)
{
    QTemporaryDir folder;
    const std::string path = folder.filePath(QStringLiteral("hore_base.db")).toStdString();
    ASSERT_TRUE(test::writeDamagedRevisions(path, LawA, 1));
    LawSql base;
    ASSERT_TRUE(base.initSQL(path));
    // Walks the damaged table by hand first, to prove that the file behaves as the case needs: one
    // row arrives, then an error. Otherwise revisionBody could give nothing for another reason,
    // such as a statement that finds no row.
    ASSERT_TRUE(base.makeRevisionSearchStatement(LawA, 1));
    LawHtmlRow row;
    ASSERT_TRUE(base.procRevisionSearch(row));
    // The loop ends on false both at the last row and on an error; only hasFailed tells the two
    // apart.
    while (base.procRevisionSearch(row)) { }
    ASSERT_TRUE(base.hasFailed(LawSql::SlotRevisionSearch));
    // Drops the used-up statement, so that revisionBody below starts from its own.
    base.clearRevisionStatement();

    EXPECT_EQ(LawSelectionPages::revisionBody(base, LawA, 1), std::nullopt);
    base.terminateSQL();
}

TEST(LawSelectionPages, ImagesAreNamedByTheFolderAddress)
{
    // The folder address goes in front of the relative src as it stands: %20 and %231 are neither
    // decoded nor escaped a second time.
    EXPECT_EQ(LawSelectionPages::page("H", "<img src=\"zu.png\" />", "F",
                                      "file:///law%20data/%231/image/"),
              "H<img src=\"file:///law%20data/%231/image/zu.png\" />F");
}

} // namespace
