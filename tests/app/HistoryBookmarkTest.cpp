// The history and bookmark service over a real USER.db, and the record copy it relies on.
#include "db/LawUserDBSql.h"
#include "db/TitleNumberText.h"
#include "platform/LawRecordKeys.h"
#include "platform/UserDefaults.h"
#include "services/KXLawHistoryBookmarkController.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <sqlite3.h>

namespace jurnith {
namespace {

// Runs the history and bookmark service against a writable copy of the USER.db resource in a
// temporary folder. The service obtains its database and the current time through two functions
// given at construction, so a test sets the clock by assigning a member and can also supply no
// database. Results are read back through the service, while separate SQLite connections plant
// rows or show stored values that the service would present alike. The last tests leave the
// database aside and check which keys checkCopyDictionary carries from one record to another.
class HistoryBookmarkTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(folder.isValid());
        path = folder.filePath(QStringLiteral("USER.db"));
        ASSERT_TRUE(QFile::copy(QStringLiteral(":/USER.db"), path));
        // A file copied out of the Qt resources is read-only. The permission has to change before
        // initSQL opens the file, or the tests could not add rows.
        ASSERT_TRUE(QFile(path).setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner));
        ASSERT_TRUE(sql.initSQL(path.toStdString()));
        // MaxHistory lives in the settings, outside the temporary folder, so a value left behind
        // would change how many entries the next test keeps.
        UserDefaults defaults;
        defaults.remove(QStringLiteral("MaxHistory"));
        defaults.synchronize();
    }
    // Also runs after a failed test body, so a bound of 3 or the text abc does not stay in the
    // settings.
    void TearDown() override
    {
        UserDefaults defaults;
        defaults.remove(QStringLiteral("MaxHistory"));
        defaults.synchronize();
    }

    // A second connection, to see and to write what the service cannot.
    void rawExec(const char *statement)
    {
        sqlite3 *db = nullptr;
        ASSERT_EQ(sqlite3_open(path.toUtf8().constData(), &db), SQLITE_OK);
        EXPECT_EQ(sqlite3_exec(db, statement, nullptr, nullptr, nullptr), SQLITE_OK);
        sqlite3_close(db);
    }
    // Gives the first column of the first row and keeps apart what the service reads alike: a NULL
    // comes back as <null>, an empty text as itself. A failed open, a failed query and an empty
    // result all end as <no row>.
    QString rawText(const char *query)
    {
        sqlite3 *db = nullptr;
        sqlite3_stmt *statement = nullptr;
        QString result = QStringLiteral("<no row>");
        if (sqlite3_open(path.toUtf8().constData(), &db) == SQLITE_OK
            && sqlite3_prepare_v2(db, query, -1, &statement, nullptr) == SQLITE_OK
            && sqlite3_step(statement) == SQLITE_ROW) {
            // The type is asked before the text, because SQLite leaves it undefined once a column
            // has been converted. The text belongs to the statement, so it is copied into the
            // QString before finalize.
            result = sqlite3_column_type(statement, 0) == SQLITE_NULL
                ? QStringLiteral("<null>")
                : QString::fromUtf8(
                    reinterpret_cast<const char *>(sqlite3_column_text(statement, 0)));
        }
        // Finalize accepts the null statement of a failed prepare. It must precede the close,
        // since sqlite3_close refuses a connection that still has statements.
        sqlite3_finalize(statement);
        sqlite3_close(db);
        return result;
    }

    QTemporaryDir folder;
    QString path;
    LawUserDBSql sql;
    // Read anew whenever the service asks for the time, so assigning it between two calls moves
    // the clock.
    qint64 now = 1700000000;
    // Both functions reach into the fixture through this, so the database and the clock are
    // declared first and outlive the service.
    KXLawHistoryBookmarkController service { [this] { return &sql; }, [this] { return now; } };
};

TEST_F(HistoryBookmarkTest, AnEmptyHistoryHasNoFirstEntry)
{
    EXPECT_FALSE(service.isHistory());
    EXPECT_EQ(service.countHistory(), 0);
    // Index 0 of an empty list gives an empty optional, not an empty record.
    EXPECT_FALSE(service.historyAtIndex(0).has_value());
    EXPECT_FALSE(service.isBookmark());
    EXPECT_FALSE(service.bookmarkAtIndex(0).has_value());
}

TEST_F(HistoryBookmarkTest, HistoryIsNewestFirstWithTheStoredTime)
{
    const qint64 ids[] = { 405000000000000001LL, 405000000000000002LL, 405000000000000003LL };
    for (int i = 0; i < 3; ++i) {
        // Steps of 60 give each entry its own time, so a position can be traced to its add: index
        // 0 belongs to i = 2 and must carry 1700000120 plus TimeOffset.
        now = 1700000000 + i * 60;
        QVariantMap record { { HORE_ID, ids[i] }, { HORE_NAME, QStringLiteral("not stored") } };
        if (i == 1)
            record.insert(ANCHOR, QStringLiteral("1:2:3"));
        EXPECT_TRUE(service.addHistory(record));
    }
    EXPECT_TRUE(service.isHistory());
    EXPECT_EQ(service.countHistory(), 3);
    for (int index = 0; index < 3; ++index) {
        const std::optional<QVariantMap> entry = service.historyAtIndex(index);
        ASSERT_TRUE(entry.has_value());
        // A QVariantMap lists its keys in sorted order, which the expected list has to follow. An
        // extra or missing key fails here as well.
        EXPECT_EQ(entry->keys(), (QStringList { ANCHOR, HIST_DATE, HORE_ID, HORE_NAME }));
        EXPECT_EQ(entry->value(HORE_ID).toLongLong(), ids[2 - index]);
        EXPECT_EQ(entry->value(HIST_DATE).toLongLong(),
                  1700000000 + (2 - index) * 60 + LawUserDBSql::TimeOffset);
        // The name passed in is not kept in the history; its key is still present, with an empty
        // text.
        EXPECT_EQ(entry->value(HORE_NAME).toString(), QString());
        EXPECT_EQ(entry->value(ANCHOR).toString(),
                  index == 1 ? QStringLiteral("1:2:3") : QString());
    }
    EXPECT_FALSE(service.historyAtIndex(3).has_value());
    // An absent anchor is stored as the empty text, not NULL.
    EXPECT_EQ(rawText("SELECT f_anchor FROM t_history ORDER BY f_time_int LIMIT 1;"), QString());

    EXPECT_TRUE(service.removeHistoryAtIndex(0));
    // Removing index 0 moves the rest up by one, so the middle entry is now first. Two entries
    // remain, and index 5 is refused.
    EXPECT_EQ(service.historyAtIndex(0)->value(HORE_ID).toLongLong(), ids[1]);
    EXPECT_FALSE(service.removeHistoryAtIndex(5));
    EXPECT_TRUE(service.removeAllHistory());
    EXPECT_FALSE(service.isHistory());
}

TEST_F(HistoryBookmarkTest, HistoryKeepsTheNewestMaxHistoryEntries)
{
    {
        UserDefaults defaults;
        defaults.setInteger(QStringLiteral("MaxHistory"), 3);
        defaults.synchronize();
    }
    // Ids 101 to 105 arrive under a bound of 3, so 101 and 102 are trimmed and 105, 104, 103
    // remain, newest first.
    for (qint64 id = 1; id <= 5; ++id) {
        now = 1700000000 + id;
        ASSERT_TRUE(service.addHistory({ { HORE_ID, 100 + id } }));
    }
    ASSERT_EQ(service.countHistory(), 3);
    EXPECT_EQ(service.historyAtIndex(0)->value(HORE_ID).toLongLong(), 105);
    EXPECT_EQ(service.historyAtIndex(2)->value(HORE_ID).toLongLong(), 103);
}

TEST_F(HistoryBookmarkTest, AnUnusableMaxHistoryCountsAsTwoHundred)
{
    // Rows pile up over the three passes, because the database is not reset between the stored
    // values.
    int visits = 0;
    for (const QVariant &stored : { QVariant(0), QVariant(-1), QVariant(QStringLiteral("abc")) }) {
        SCOPED_TRACE(stored.toString().toStdString());
        {
            UserDefaults defaults;
            // Written through the settings directly, since one of the values is a text and not an
            // integer.
            defaults.settings().setValue(QStringLiteral("MaxHistory"), stored);
            defaults.synchronize();
        }
        EXPECT_EQ(KXLawHistoryBookmarkController::maxHistory(),
                  KXLawHistoryBookmarkController::DefaultMaxHistory);
        now = 1700000000 + visits;
        // Stored, answered as stored, and nothing trimmed away.
        EXPECT_TRUE(service.addHistory({ { HORE_ID, qint64(300 + visits) } }));
        // The increment comes before the comparison, so the first pass expects 1 and the last 3.
        // Taking 0 as a real bound would have trimmed the row just added.
        EXPECT_EQ(service.countHistory(), ++visits);
    }
}

TEST_F(HistoryBookmarkTest, TheDefaultBoundIsTwoHundred)
{
    // A full history written at once, older than anything the service adds.
    std::string rows = "BEGIN;";
    // Row n gets sequence number 201 - n and time 1000 + n: id 1 is the oldest with 200, id 200
    // the newest with 1.
    for (int id = 1; id <= 200; ++id) {
        rows += "INSERT INTO t_history (f_sequence_no, f_hore_id, f_name_full, f_anchor, "
                "f_time_int) VALUES ("
            + std::to_string(201 - id) + ", " + std::to_string(id) + ", '', '', "
            + std::to_string(1000 + id) + ");";
    }
    // One transaction around all the inserts spares SQLite a separate commit for each row.
    rows += "COMMIT;";
    rawExec(rows.c_str());
    ASSERT_EQ(service.countHistory(), 200);
    ASSERT_TRUE(service.addHistory({ { HORE_ID, qint64(901) } }));
    ASSERT_TRUE(service.addHistory({ { HORE_ID, qint64(902) } }));
    EXPECT_EQ(service.countHistory(), KXLawHistoryBookmarkController::DefaultMaxHistory);
    EXPECT_EQ(service.historyAtIndex(0)->value(HORE_ID).toLongLong(), 902);
    EXPECT_EQ(service.historyAtIndex(1)->value(HORE_ID).toLongLong(), 901);
    // The two oldest went.
    EXPECT_EQ(service.historyAtIndex(199)->value(HORE_ID).toLongLong(), 3);
}

TEST_F(HistoryBookmarkTest, BookmarksStoreLawTitleAnchorAndMemo)
{
    // The quote and the %d in the memo would upset a statement put together by pasting or
    // formatting text; the memo has to come back unchanged.
    EXPECT_TRUE(service.addBookmark({ { HORE_ID, qint64(11) },
                                      { TITLE_NO, QStringLiteral("第一条") },
                                      { ANCHOR, QStringLiteral("1:1") },
                                      { HORE_MEMO, QStringLiteral("memo 'quoted' %d") },
                                      { HORE_NAME, QStringLiteral("not stored") } }));
    EXPECT_TRUE(service.addBookmark({ { HORE_ID, qint64(22) } }));
    // Fatal on purpose: the optionals below are dereferenced without a test, which is undefined
    // for an empty one.
    ASSERT_EQ(service.countBookmark(), 2);
    // New bookmarks go on top.
    const QVariantMap first = *service.bookmarkAtIndex(0);
    EXPECT_EQ(first.keys(), (QStringList { ANCHOR, HORE_ID, HORE_MEMO, HORE_NAME, TITLE_NO }));
    EXPECT_EQ(first.value(HORE_ID).toLongLong(), 22);
    EXPECT_EQ(first.value(TITLE_NO).toString(), QString());
    EXPECT_EQ(first.value(ANCHOR).toString(), QString());
    // The service reads NULL and the empty text alike, so only the raw column shows that an absent
    // anchor was stored as a text.
    EXPECT_EQ(rawText("SELECT f_anchor FROM t_bookmark WHERE f_hore_id = 22;"), QString());
    const QVariantMap second = *service.bookmarkAtIndex(1);
    EXPECT_EQ(second.value(HORE_ID).toLongLong(), 11);
    EXPECT_EQ(second.value(TITLE_NO).toString(), QStringLiteral("第一条"));
    EXPECT_EQ(second.value(ANCHOR).toString(), QStringLiteral("1:1"));
    EXPECT_EQ(second.value(HORE_MEMO).toString(), QStringLiteral("memo 'quoted' %d"));
    EXPECT_EQ(second.value(HORE_NAME).toString(), QString());
    EXPECT_FALSE(service.bookmarkAtIndex(2).has_value());

    // Positions, counted from 0 as the list shows them.
    EXPECT_TRUE(service.swapBookmaryAtIndex(0, 1));
    EXPECT_EQ(service.bookmarkAtIndex(0)->value(HORE_ID).toLongLong(), 11);
    EXPECT_EQ(service.bookmarkAtIndex(1)->value(HORE_ID).toLongLong(), 22);
    // Both positions must exist. With two bookmarks, 2 is just past the end and -1 lies before the
    // start; the removal that follows takes id 11.
    EXPECT_FALSE(service.swapBookmaryAtIndex(1, 2));
    EXPECT_FALSE(service.swapBookmaryAtIndex(-1, 0));
    EXPECT_TRUE(service.removeBookmarkAtIndex(0));
    EXPECT_EQ(service.countBookmark(), 1);
    EXPECT_TRUE(service.removeAllBookmark());
    EXPECT_FALSE(service.isBookmark());
}

TEST_F(HistoryBookmarkTest, NullColumnsReadAsEmptyTexts)
{
    // These rows name only some columns. They are planted directly because the service itself
    // writes empty texts for values it is not given.
    rawExec("INSERT INTO t_history (f_sequence_no, f_hore_id, f_time_int) VALUES (1, 7, 99);"
            "INSERT INTO t_bookmark (f_order, f_hore_id) VALUES (1, 8);");
    const QVariantMap history = *service.historyAtIndex(0);
    EXPECT_EQ(history.value(HORE_NAME), QVariant(QString()));
    EXPECT_EQ(history.value(ANCHOR), QVariant(QString()));
    // The 99 comes back as it was planted: TimeOffset is added when an entry is stored, not when
    // it is read.
    EXPECT_EQ(history.value(HIST_DATE).toLongLong(), 99);
    const QVariantMap bookmark = *service.bookmarkAtIndex(0);
    for (const QString &key : { HORE_NAME, TITLE_NO, ANCHOR, HORE_MEMO })
        EXPECT_EQ(bookmark.value(key), QVariant(QString())) << key.toStdString();
}

// The record supplies the law, while title, sub-number, memo and anchor are passed separately.
// Without a sub-number the title is stored alone; with one, an ideographic space and the converted
// number follow it.
TEST_F(HistoryBookmarkTest, TheLongFormBuildsTheTitle)
{
    const QVariantMap record { { HORE_ID, qint64(33) },
                               { REC_ID, 4 },
                               { KEY_WORD, QStringLiteral("w") } };
    EXPECT_TRUE(service.addBookmark(record, QStringLiteral("第三条"), std::nullopt,
                                    QStringLiteral("m"), QStringLiteral("1:3")));
    EXPECT_TRUE(service.addBookmark(record, QStringLiteral("第三条"), QStringLiteral("2:3"),
                                    QStringLiteral("m2"), QStringLiteral("1:3:2")));
    EXPECT_EQ(service.bookmarkAtIndex(1)->value(TITLE_NO).toString(), QStringLiteral("第三条"));
    // The converted number comes from TitleNumberText, so this test checks how the parts are
    // joined and not the wording of the conversion.
    const QString expected = QStringLiteral("第三条") + QStringLiteral("\u3000")
        + QString::fromStdString(TitleNumberText().convertSubTitleNo("2:3"));
    EXPECT_EQ(service.bookmarkAtIndex(0)->value(TITLE_NO).toString(), expected);
    EXPECT_EQ(service.bookmarkAtIndex(0)->value(ANCHOR).toString(), QStringLiteral("1:3:2"));
    EXPECT_EQ(service.bookmarkAtIndex(0)->value(HORE_MEMO).toString(), QStringLiteral("m2"));
}

TEST_F(HistoryBookmarkTest, AClosedUserDatabaseAnswersNothing)
{
    sql.terminateSQL();
    EXPECT_FALSE(service.addHistory({ { HORE_ID, 1 } }));
    EXPECT_FALSE(service.addBookmark({ { HORE_ID, 1 } }));
    EXPECT_EQ(service.countHistory(), 0);
    EXPECT_FALSE(service.historyAtIndex(0).has_value());
    // The first half has a database object that is closed, this service gets no object at all.
    // Both must answer false, zero or an empty optional without reaching SQLite.
    KXLawHistoryBookmarkController without { [] { return nullptr; }, [] { return 0; } };
    EXPECT_FALSE(without.addBookmark({ { HORE_ID, 1 } }));
    EXPECT_FALSE(without.isBookmark());
    EXPECT_FALSE(without.removeAllHistory());
}

// One source record and the keys expected to arrive from it. The name becomes part of the test's
// name, so it must be unique and hold only letters, digits or underscores.
struct CopyCase
{
    const char *name;
    QStringList sourceKeys;
    QStringList copiedKeys;
};

class CheckCopyDictionaryTable : public ::testing::TestWithParam<CopyCase>
{
};

TEST_P(CheckCopyDictionaryTable, CopiesOnlyTheKeysThatFindTheLawAgain)
{
    const CopyCase &c = GetParam();
    QVariantMap source;
    // Each value contains its own key, so a value that landed under another key would be noticed.
    for (const QString &key : c.sourceKeys)
        source.insert(key, QStringLiteral("value of ") + key);
    // An entry already in the destination must survive, as the copy adds to the map and does not
    // replace it.
    QVariantMap destination { { QStringLiteral("kept"), 1 } };
    checkCopyDictionary(destination, source);
    QStringList expected = c.copiedKeys;
    expected.append(QStringLiteral("kept"));
    // The table rows list their keys in free order, but keys() returns them sorted.
    expected.sort();
    EXPECT_EQ(destination.keys(), expected);
    for (const QString &key : c.copiedKeys)
        EXPECT_EQ(destination.value(key), source.value(key)) << key.toStdString();
}

// Everything offers twenty keys, of which ten arrive; HORE_NAME and HORE_MEMO are among those left
// behind. NoLawId shows that a source without HORE_ID still has its other permitted keys copied.
INSTANTIATE_TEST_SUITE_P(
    KeySets, CheckCopyDictionaryTable,
    ::testing::Values(CopyCase { "IdAndName", { HORE_ID, HORE_NAME }, { HORE_ID } },
                      CopyCase { "Everything",
                                 { HORE_ID,   REC_ID,    ANCHOR,    TITLE_NO,   KEY_WORD,
                                   CLMN_TYPE, PUB_DATE,  LAST_DATE, KANA_ORDER, HORE_NOTE,
                                   HORE_NAME, PUB_DESC,  PARENT,    MULTI_SEL,  REVIS_ID,
                                   HORE_MEMO, HIST_DATE, REC_TYPE,  TITLE_SUB,  TEXT_HEAD },
                                 { HORE_ID, REC_ID, ANCHOR, TITLE_NO, KEY_WORD, CLMN_TYPE, PUB_DATE,
                                   LAST_DATE, KANA_ORDER, HORE_NOTE } },
                      CopyCase { "NoLawId", { ANCHOR, KEY_WORD, HORE_MEMO }, { ANCHOR, KEY_WORD } },
                      CopyCase { "Empty", {}, {} },
                      CopyCase { "OnlyLeftOut", { HORE_MEMO, HIST_DATE, PARENT, MULTI_SEL }, {} }),
    [](const ::testing::TestParamInfo<CopyCase> &info) { return std::string(info.param.name); });

TEST(CheckCopyDictionary, ASourceWithoutLawIdIsLogged)
{
    // A message handler is a plain function pointer, so the lambda cannot capture and the list has
    // to be static. It is cleared because a repeated run in the same process would find the old
    // messages.
    static QStringList messages;
    messages.clear();
    const QtMessageHandler previous
        = qInstallMessageHandler([](QtMsgType, const QMessageLogContext &, const QString &message) {
              messages.append(message);
          });
    QVariantMap destination;
    checkCopyDictionary(destination, { { ANCHOR, QStringLiteral("1:1") } });
    checkCopyDictionary(destination, { { HORE_ID, 5 } });
    // The earlier handler returns before the expectations, so later messages no longer land in the
    // list.
    qInstallMessageHandler(previous);
    // Two calls, one message: only the first source lacks HORE_ID.
    EXPECT_EQ(messages, QStringList { QStringLiteral("Error HoreID!") });
    // The values are shared with the source, not copied into other types.
    EXPECT_EQ(destination.value(HORE_ID), QVariant(5));
}

} // namespace
} // namespace jurnith
