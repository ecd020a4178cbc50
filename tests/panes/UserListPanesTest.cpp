// The history, bookmark, memo and marker panes over a real USER.db and the sample law data.
#include "RecordingHost.h"
#include "db/LawSql.h"
#include "db/LawUserDBSql.h"
#include "db/UserDbFiles.h"
#include "panes/common/LawNameCell.h"
#include "panes/userlists/KXLawDocumentBookmark.h"
#include "panes/userlists/KXLawDocumentHistory.h"
#include "panes/userlists/KXLawDocumentMarker.h"
#include "panes/userlists/KXLawDocumentMemo.h"
#include "panes/userlists/UserListCells.h"
#include "platform/LawRecordKeys.h"
#include "platform/Localized.h"
#include "platform/NotificationBus.h"
#include "services/KXLawHistoryBookmarkController.h"
#include "services/UserListStore.h"
#include "support/qt/ListReadCounter.h"
#include "support/qt/UserDbCopy.h"

#include <QApplication>
#include <QFile>
#include <QMessageBox>
#include <QPushButton>
#include <QSignalSpy>
#include <QTableView>
#include <QTemporaryDir>
#include <QTimer>

#include <gtest/gtest.h>

#include <sqlite3.h>

#include <chrono>

namespace jurnith {
namespace {

// Drives the four list panes as a user would, by selecting rows, double clicking and removing, and
// checks what they show, store and report. Each test of the fixture works on a copy of a user
// database; panes read it through source functions, and history and bookmarks also go through the
// service. A RecordingHost notes what a pane hands to its window, and NotificationBus carries the
// reload notices. attach must run before a pane is used, because it sets the sources, host and
// alert and then loads the first rows.
const std::string kSampleBase = JB_SAMPLE_DIR "/HoreDB/hore_base.db";
// A repealed law of the sample library, and two laws in force with their type codes.
constexpr qint64 kRepealedLaw = 132020000008200032;
constexpr qint64 kOrder = 130030000008800001; // code 3
constexpr qint64 kAct = 140020000004300002; // code 2

// 2019-12-30 00:30 GMT: the Monday whose week-based year is 2020.
constexpr qint64 kLateDecember = 1577665800;

// Holds the databases, the service and the recording host, along with the switches that steer the
// alert. Panes are local to the tests, so they are gone before anything they point to.
class UserListPanes : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The tests add and remove entries freely, since they work on a copy in a temporary
        // folder.
        test::openUserDbCopy(folder, user);
        ASSERT_TRUE(tellLaw.initSQL(kSampleBase));
        host.law = &tellLaw;
    }

    // Sources over the test's databases; the alert answers `answer` and counts its calls.
    template<typename Pane> void attach(Pane &pane, quint32 columns)
    {
        // The sources are functions called at the time of use, not fixed pointers. Sources, host
        // and alert are set before the reload, which needs them to read rows and name laws.
        pane.setSources({ [this] { return &user; }, [this] { return &service; }, {} });
        pane.setParentDoc(&host);
        // Takes the place of the modal alert, which would block the test. duringAlert runs before
        // the answer is given, so a test can change the data while the question is open.
        pane.setAlertPresenter([this](const QString &, const QString &) {
            ++alerts;
            if (duringAlert)
                duringAlert();
            return answer;
        });
        pane.manageTableColumn(columns);
        pane.reloadResultTable();
    }

    void addHistory(qint64 horeId, qint64 time)
    {
        // The service stamps a visit with the time its clock function gives, so now is set first.
        // The stored value has nine hours added to it.
        now = time;
        ASSERT_TRUE(service.addHistory({ { HORE_ID, horeId }, { ANCHOR, QStringLiteral("1:1") } }));
    }

    static QString cell(const UserListPane &pane, int row, const char *column)
    {
        // A cell without a value, such as one past the last row, gives an empty string.
        return pane.resultCell(row, QLatin1String(column), Qt::DisplayRole).toString();
    }

    // The folder is declared before the database object, so the file is closed before the folder
    // is deleted.
    QTemporaryDir folder;
    LawUserDBSql user;
    LawSql tellLaw;
    qint64 now = 0;
    // The clock function reads now at each call, so a test sets the time of a visit by changing
    // the member.
    KXLawHistoryBookmarkController service { [this] { return &user; }, [this] { return now; } };
    test::RecordingHost host;
    bool answer = true;
    int alerts = 0;
    std::function<void()> duringAlert;
};

TEST(UserListCells, HistoryDatesUseTheCalendarYearInBothTranslations)
{
    // A format with the week-based year would print 2020-12-30 here. The pattern comes with the
    // translation, so both languages are tried.
    for (const char *language : { "en", "ja" }) {
        installTranslations(*QCoreApplication::instance(), { QLatin1String(language) });
        // Stored values carry the nine hours added when they were stored.
        EXPECT_EQ(historyDateText(kLateDecember + 32400), QStringLiteral("2019-12-30 09:30"))
            << language;
        // This value is 22:13 in GMT as well: the text is made without a further time zone shift,
        // because stored times already contain the nine hours.
        EXPECT_EQ(historyDateText(1700000000), QStringLiteral("2023-11-14 22:13")) << language;
    }
}

TEST(UserListCells, TypeLabelsAndMarkerColoursAsTables)
{
    // Codes outside 1 to 10 share the label of code 5, so an unknown type still shows a text.
    const std::pair<int, const char *> labels[]
        = { { 1, "Kenpou" },    { 2, "Houritsu" },     { 3, "Tyokurei" },  { 4, "Seirei" },
            { 5, "Fushourei" }, { 6, "SaibanKisoku" }, { 7, "Jyouyaku" },  { 8, "Kunrei" },
            { 9, "Kokuji" },    { 10, "Sankousiryo" }, { 0, "Fushourei" }, { -1, "Fushourei" },
            { 11, "Fushourei" } };
    for (const auto &[code, key] : labels)
        EXPECT_EQ(lawTypeLabel(code), localized(key)) << code;

    // Numbers 0 to 4 have colours of their own; the others tried here, also negative ones, share
    // the last colour. The marker pane replaces a stored number outside the palette by 0 before it
    // asks for a colour, so it does not show this one for them.
    const std::pair<int, QColor> colours[] = {
        { 0, QColor::fromRgbF(0.992f, 1.0f, 0.525f) },
        { 1, QColor::fromRgbF(0.529f, 1.0f, 1.0f) },
        { 2, QColor::fromRgbF(1.0f, 0.474f, 0.992f) },
        { 3, QColor::fromRgbF(0.752f, 0.752f, 0.752f) },
        { 4, QColor::fromRgbF(0.505f, 1.0f, 0.521f) },
        { 5, QColor::fromRgbF(0.745f, 0.505f, 0.266f) },
        { 7, QColor::fromRgbF(0.745f, 0.505f, 0.266f) },
        { -1, QColor::fromRgbF(0.745f, 0.505f, 0.266f) },
    };
    for (const auto &[number, colour] : colours)
        EXPECT_EQ(markerCellColor(number), colour) << number;
}

TEST_F(UserListPanes, HistoryListsNewestFirstWithTypeAndDate)
{
    // The older visit is stored first, so the order of the rows shows that the newest comes on
    // top.
    addHistory(kAct, 1000);
    addHistory(kOrder, kLateDecember);
    KXLawDocumentHistory pane;
    attach(pane, 0x113);
    ASSERT_EQ(pane.resultRowCount(), 2);
    EXPECT_EQ(cell(pane, 0, "horeType"), localized("Tyokurei"));
    EXPECT_EQ(cell(pane, 0, "histDate"), QStringLiteral("2019-12-30 09:30"));
    EXPECT_EQ(cell(pane, 1, "horeType"), localized("Houritsu"));
    EXPECT_TRUE(cell(pane, 0, "titleNo").isEmpty()) << "history entries have no title number";
    EXPECT_TRUE(cell(pane, 0, "horeMemo").isEmpty());
    EXPECT_TRUE(cell(pane, 5, "horeType").isEmpty()) << "past the end";

    // Painting reads the rows of the last reload; the next reload reads the database again.
    addHistory(kRepealedLaw, 500);
    // The new visit is in the database, but the pane still holds the rows of its last reload.
    EXPECT_EQ(pane.resultRowCount(), 2);
    pane.reloadResultTable();
    // Time 500 is the oldest, so the repealed law lands in row 2 although it was stored last.
    ASSERT_EQ(pane.resultRowCount(), 3);
    // The first text run is the mark H followed by the name. The memo pane shows the same law
    // without the mark.
    EXPECT_EQ(pane.resultCell(2, "horeName", TextRunsRole).value<TextRunList>().value(0).text,
              QStringLiteral("H耕地整理組合法"))
        << "the history's name cell marks a repealed law";

    // The selected entry's law goes to the action button, and a double click opens the entry.
    pane.resultTable()->selectRow(1);
    EXPECT_EQ(host.actionLaws.value(0), kAct);
    pane.resultDoubleAction();
    ASSERT_EQ(host.adjusted.size(), 1);
    EXPECT_EQ(host.adjusted.at(0).value(HORE_ID).toLongLong(), kAct);
    EXPECT_EQ(host.adjusted.at(0).value(ANCHOR).toString(), QStringLiteral("1:1"));
    pane.resultTable()->clearSelection();
    // Clearing the selection is reported as well, with -1 in place of a law id.
    EXPECT_EQ(host.actionLaws.value(1), -1) << "no row: the button is disabled";
}

TEST_F(UserListPanes, RemovingOneEntryNeedsConfirmationAndTakesThePinnedRow)
{
    // Newest first, these visits fill the rows as 3, 2, 1.
    addHistory(1, 100);
    addHistory(2, 200);
    addHistory(3, 300);
    KXLawDocumentHistory pane;
    attach(pane, 0x113);
    // Nothing here reloads the pane on the notice; the spy just counts the notices.
    QSignalSpy reloads(&NotificationBus::instance(), &NotificationBus::lawReloadHistory);

    // The refused removal comes first. It must leave both the list and the selection of row 0 as
    // they were for the second try.
    answer = false;
    pane.resultTable()->selectRow(0);
    EXPECT_TRUE(pane.removeButton()->isEnabled());
    pane.actionHistoryRemove();
    EXPECT_EQ(alerts, 1);
    EXPECT_EQ(service.countHistory(), 3) << "Cancel removes nothing";
    EXPECT_EQ(reloads.count(), 0) << "and posts nothing";

    // A visit stored while the alert is up shifts the rows: the row the user chose still goes.
    answer = true;
    // While the alert is up the stored list becomes 4, 3, 2, 1. A removal by position would now
    // take 4; the pane must remember the entry chosen before it asked and take 3.
    duringAlert = [this] { addHistory(4, 400); };
    pane.actionHistoryRemove();
    EXPECT_EQ(reloads.count(), 1);
    // Three visits and one new make four, less the removed one.
    ASSERT_EQ(service.countHistory(), 3);
    EXPECT_EQ(service.historyAtIndex(0)->value(HORE_ID).toLongLong(), 4);
    EXPECT_EQ(service.historyAtIndex(1)->value(HORE_ID).toLongLong(), 2);
    EXPECT_EQ(service.historyAtIndex(2)->value(HORE_ID).toLongLong(), 1);
}

TEST_F(UserListPanes, RemoveAllEmptiesTheListWithOneReloadAndDisablesTheButtons)
{
    // The first bookmark moves down when the second is added, so it is read from row 1 below.
    ASSERT_TRUE(service.addBookmark({ { HORE_ID, kAct },
                                      { TITLE_NO, QStringLiteral("第一条") },
                                      { ANCHOR, QStringLiteral("1:1") },
                                      { HORE_MEMO, QStringLiteral("読み返す") } }));
    ASSERT_TRUE(service.addBookmark({ { HORE_ID, kOrder }, { ANCHOR, QStringLiteral("1:2") } }));
    KXLawDocumentBookmark pane;
    attach(pane, 0x93);
    EXPECT_EQ(cell(pane, 1, "horeMemo"), QStringLiteral("読み返す"));
    EXPECT_EQ(cell(pane, 1, "titleNo"), QStringLiteral("第一条"));
    EXPECT_TRUE(pane.allRemoveButton()->isEnabled());
    pane.resultTable()->selectRow(0);

    QSignalSpy reloads(&NotificationBus::instance(), &NotificationBus::lawReloadBookmark);
    // The reload is wired as the window would do it. With the pane as context the connection ends
    // with the pane, while the bus lives on for other tests.
    QObject::connect(&NotificationBus::instance(), &NotificationBus::lawReloadBookmark, &pane,
                     [&pane] { pane.reloadResultTable(); });
    pane.actionBookmarkAllRemove();
    // Two entries are removed, yet one notice is posted for the whole action.
    EXPECT_EQ(reloads.count(), 1);
    EXPECT_EQ(service.countBookmark(), 0);
    EXPECT_EQ(pane.resultRowCount(), 0);
    // The row selected before is gone with the reload, so nothing is left that a button could act
    // on.
    EXPECT_FALSE(pane.removeButton()->isEnabled());
    EXPECT_FALSE(pane.allRemoveButton()->isEnabled());
}

TEST_F(UserListPanes, MarkersFollowTheColourFilterAndGoByTheirOwnRow)
{
    // List order: number 0, then 2, then 2 (each new marker goes on top).
    ASSERT_TRUE(user.appendToMarker(kAct, "", "", "c", 2, "third", 0, 0));
    ASSERT_TRUE(user.appendToMarker(kAct, "", "", "b", 2, "second", 0, 0));
    ASSERT_TRUE(user.appendToMarker(kOrder, "", "", "a", 0, "first", 0, 0));
    KXLawDocumentMarker pane;
    attach(pane, 0x253);
    ASSERT_EQ(pane.resultRowCount(), 3) << "99 lists every colour";
    EXPECT_EQ(cell(pane, 1, "horeMark"), QStringLiteral("second"));

    // With the filter at 2 the rows are second and third; the marker of number 0 is hidden.
    host.colourFilter = 2;
    pane.reloadResultTable();
    ASSERT_EQ(pane.resultRowCount(), 2);
    EXPECT_EQ(cell(pane, 0, "horeMark"), QStringLiteral("second"));
    EXPECT_EQ(pane.resultCell(0, "horeColor", Qt::BackgroundRole).value<QColor>(),
              markerCellColor(2));
    // The colour cell is painted through its background and has no text to show.
    EXPECT_FALSE(pane.resultCell(0, "horeColor", Qt::DisplayRole).isValid());
    // Row 0 is now second, but in the unfiltered list it would be first. The pane must remove what
    // its own row shows, not the entry at that position in the database.
    pane.selectClearMarker(0);
    ASSERT_EQ(user.countOfMarker(LawUserDBSql::AllColours), 2);
    EXPECT_EQ(user.countOfMarker(0), 1) << "the marker of number 0 stays";
    pane.reloadResultTable();
    EXPECT_EQ(cell(pane, 0, "horeMark"), QStringLiteral("third"));

    // An invalid QVariant stands for all markers. The filter is still 2, and the marker of number
    // 0 goes all the same.
    pane.selectClearMarker(QVariant());
    EXPECT_EQ(user.countOfMarker(LawUserDBSql::AllColours), 0) << "remove all takes every colour";
}

// Values an older or damaged file may hold, and what each pane shows and opens for them.
TEST_F(UserListPanes, StoredValuesOutsideTheirRangeAsATable)
{
    constexpr qint64 kMissing = 499999999999999999; // a law the library does not hold
    // The values are written by a connection of the test's own, past the calls that would normally
    // store an entry.
    sqlite3 *db = nullptr;
    ASSERT_EQ(sqlite3_open_v2(folder.filePath(QStringLiteral("USER.db")).toUtf8().constData(), &db,
                              SQLITE_OPEN_READWRITE, nullptr),
              SQLITE_OK);
    // The history times are a text, a number past the year 9999, NULL and two real dates. 1032400
    // is 1000000 + 32400, the nine hours again, and shows as 1970-01-12 22:46.
    const std::string rows
        = "INSERT INTO t_history (f_sequence_no, f_hore_id, f_name_full, f_anchor, f_time_int)"
          " VALUES (1, "
        + std::to_string(kAct) + ", '', '', 'yesterday'), (2, " + std::to_string(kAct)
        + ", '', '', 99999999999999), (3, " + std::to_string(kAct) + ", '', '', NULL), (4, "
        + std::to_string(kMissing) + ", '', '1:2', 1032400), (5, " + std::to_string(kOrder)
        + ", '', '', " + std::to_string(kLateDecember + 32400) + ");"
        + "INSERT INTO t_marker (f_order, f_hore_id, f_anchor, f_marker_no, f_marker_text)"
          " VALUES (1, "
        + std::to_string(kAct) + ", 'a', NULL, 'null'), (2, " + std::to_string(kAct)
        + ", 'b', 'red', 'text'), (3, " + std::to_string(kAct) + ", 'c', 9, 'nine'), (4, "
        + std::to_string(kAct) + ", 'd', -1, 'minus'), (5, " + std::to_string(kMissing)
        + ", '1:2', 2, 'missing');"
        + "INSERT INTO t_note (f_order, f_hore_id, f_anchor, f_note_text) VALUES (1, "
        + std::to_string(kMissing) + ", '1:2', 'note');"
        + "INSERT INTO t_bookmark (f_order, f_hore_id, f_anchor, f_bookmark_text) VALUES (1, "
        + std::to_string(kMissing) + ", '1:2', 'mark');";
    ASSERT_EQ(sqlite3_exec(db, rows.c_str(), nullptr, nullptr, nullptr), SQLITE_OK);
    sqlite3_close(db);

    // History: real visits newest first, then every time that gives no date, shown as unknown.
    KXLawDocumentHistory history;
    attach(history, 0x113);
    const QString unknown = localized("History UnknownDate");
    const QString act = localized("Houritsu");
    // The two real dates come first, newest on top. A law the library lacks has no type code to
    // show and gets the fallback label.
    const std::pair<QString, QString> shown[] = {
        { localized("Tyokurei"), QStringLiteral("2019-12-30 09:30") },
        { localized("Fushourei"), QStringLiteral("1970-01-12 22:46") }, // the missing law
        { act, unknown },
        { act, unknown },
        { act, unknown },
    };
    ASSERT_EQ(history.resultRowCount(), int(std::size(shown)));
    for (int row = 0; row < int(std::size(shown)); ++row) {
        EXPECT_EQ(cell(history, row, "horeType"), shown[row].first) << row;
        EXPECT_EQ(cell(history, row, "histDate"), shown[row].second) << row;
    }
    EXPECT_EQ(historyDateText(LawUserDBSql::UnknownTime), unknown);
    // 253402300799 is the last second of the year 9999. One second more would need a five-digit
    // year and counts as unknown.
    EXPECT_EQ(historyDateText(253402300800), unknown) << "the year 10000";
    EXPECT_EQ(historyDateText(253402300799), QStringLiteral("9999-12-31 23:59"));

    // Markers: a colour outside the palette is the first colour, drawn and filtered alike.
    KXLawDocumentMarker markers;
    attach(markers, 0x253);
    ASSERT_EQ(markers.resultRowCount(), 5);
    // The first four rows hold NULL, a text, 9 and -1 as their colour. The fifth has the valid
    // number 2.
    for (int row = 0; row < 4; ++row)
        EXPECT_EQ(markers.resultCell(row, "horeColor", Qt::BackgroundRole).value<QColor>(),
                  markerCellColor(0))
            << row;
    host.colourFilter = 0;
    markers.reloadResultTable();
    EXPECT_EQ(markers.resultRowCount(), 4);
    // The database counts by the same rule as the pane filters; otherwise the count and the list
    // would disagree.
    EXPECT_EQ(user.countOfMarker(0), 4);
    // The filter stays at 2 for the rest of the test, so row 0 of the markers is the entry of the
    // missing law.
    host.colourFilter = 2;
    markers.reloadResultTable();
    ASSERT_EQ(markers.resultRowCount(), 1);
    EXPECT_EQ(cell(markers, 0, "horeMark"), QStringLiteral("missing"));

    // An entry of a missing law shows no name and is still handed to the window when chosen;
    // the window says that the law is not there (the document's own test).
    KXLawDocumentMemo memo;
    attach(memo, 0x33);
    KXLawDocumentBookmark bookmarks;
    attach(bookmarks, 0x93);
    // The row of the missing law differs by pane: in the history it is the older of the two real
    // dates, in the others it is row 0.
    const std::pair<UserListPane *, int> missing[]
        = { { &history, 1 }, { &markers, 0 }, { &memo, 0 }, { &bookmarks, 0 } };
    for (const auto &[pane, row] : missing) {
        // The host adds to its list on each request, so it is emptied to see the one entry of this
        // pane.
        host.adjusted.clear();
        EXPECT_TRUE(pane->resultCell(row, "horeName", TextRunsRole)
                        .value<TextRunList>()
                        .value(0)
                        .text.isEmpty());
        pane->resultTable()->selectRow(row);
        pane->resultDoubleAction();
        ASSERT_EQ(host.adjusted.size(), 1);
        EXPECT_EQ(host.adjusted.at(0).value(HORE_ID).toLongLong(), kMissing);
        EXPECT_EQ(host.adjusted.at(0).value(ANCHOR).toString(), QStringLiteral("1:2"));
    }
}

// A law connection whose statements a test can trace.
struct TracedLawSql : LawSql
{
    using LawSql::db;
};

// Statements run on a law connection.
int lawStatements(TracedLawSql &law, const std::function<void()> &work)
{
    // The count lives on this stack frame and SQLite keeps a pointer to it, so the trace must be
    // taken off before the function returns.
    int count = 0;
    sqlite3_trace_v2(
        law.db(), SQLITE_TRACE_STMT,
        [](unsigned, void *context, void *, void *) {
            // SQLite calls this as a statement begins to run. Work put off to the event loop is
            // counted only if the caller settles the events inside work.
            ++*static_cast<int *>(context);
            return 0;
        },
        &count);
    work();
    // An empty event mask ends the trace.
    sqlite3_trace_v2(law.db(), 0, nullptr, nullptr);
    return count;
}

TEST_F(UserListPanes, LawCellsOutliveReloadsUntilTheLawDataChanges)
{
    ASSERT_TRUE(user.appendToMarker(kAct, "", "", "a", 1, "one", 0, 0));
    ASSERT_TRUE(user.appendToMarker(kOrder, "", "", "b", 2, "two", 0, 0));
    // A connection of its own, used for law names, so the count holds look-ups of laws and no
    // reads of the user database.
    TracedLawSql names;
    ASSERT_TRUE(names.initSQL(kSampleBase));
    host.tellLaw = &names;
    KXLawDocumentMarker pane;
    attach(pane, 0x253);
    ASSERT_EQ(pane.resultRowCount(), 2);
    // The newest marker is on top: row 1 is the act's.
    const QString name = cell(pane, 1, "horeName");
    ASSERT_FALSE(name.isEmpty());

    // A new marker of a known law and a change of the filter look no law up again.
    ASSERT_TRUE(user.appendToMarker(kAct, "", "", "c", 1, "three", 0, 0));
    EXPECT_EQ(lawStatements(names,
                            [&] {
                                // What the window does on the notification, twice in a turn.
                                NotificationBus::instance().post(KXLawReloadMarkerNotification);
                                // Two requests in one turn of the event loop. The refresh is still
                                // pending after them and runs when the events are settled.
                                pane.scheduleRefresh();
                                pane.scheduleRefresh();
                                EXPECT_TRUE(pane.isRefreshScheduled());
                                // The events are settled inside the counted block, or the refresh
                                // would run after the trace has ended and go unnoticed.
                                test::settleEvents();
                                host.colourFilter = 1;
                                // After the scheduled refresh comes a direct one with a new
                                // filter. Both laws were named at the first load, so neither needs
                                // a statement.
                                pane.refreshResultTable();
                            }),
              0);
    EXPECT_EQ(pane.resultRowCount(), 2) << "the act's two markers of colour 1";
    // Newest on top again: three is row 0 and one is row 1.
    EXPECT_EQ(cell(pane, 0, "horeMark"), QStringLiteral("three"));
    EXPECT_EQ(cell(pane, 1, "horeName"), name);

    // New law data: the laws are named again.
    EXPECT_GT(lawStatements(names,
                            [&] {
                                // Dropping the kept cells makes the next refresh look the laws up
                                // again. The name must come out the same, as the law data itself
                                // did not change.
                                pane.dropLawCells();
                                test::settleEvents();
                            }),
              0);
    EXPECT_EQ(cell(pane, 1, "horeName"), name);
}

TEST_F(UserListPanes, AReloadAndThePageRebuildFollowANoteRemovalInThatOrder)
{
    // This note is stored with the name "stored", but the pane takes the name from the law data.
    // The second note goes on top, so this one is row 1.
    ASSERT_TRUE(user.appendToNote(kRepealedLaw, "stored", "第二条", "1:2", "見直す"));
    ASSERT_TRUE(user.appendToNote(kAct, "", "", "1:1", "other"));
    KXLawDocumentMemo pane;
    attach(pane, 0x33);
    host.colourFilter = 3;
    pane.reloadResultTable();
    ASSERT_EQ(pane.resultRowCount(), 2) << "notes ignore the colour filter";

    // The repealed law's name and its publication text, with no mark before the name.
    const auto runs = pane.resultCell(1, "horeName", TextRunsRole).value<TextRunList>();
    // The name cell has two runs: the name, and the publication text that starts with a line break
    // and has its own colour.
    ASSERT_EQ(runs.size(), 2);
    EXPECT_EQ(runs.at(0).text, QStringLiteral("耕地整理組合法"));
    EXPECT_EQ(runs.at(1).text, QStringLiteral("\n（明治三十二年法律第八十二号）"));
    EXPECT_EQ(runs.at(1).color, lawNameCellSecondLineColor());
    EXPECT_EQ(cell(pane, 1, "horeNote"), QStringLiteral("見直す"));
    EXPECT_EQ(cell(pane, 1, "titleNo"), QStringLiteral("第二条"));
    pane.resultTable()->selectRow(1);
    pane.resultDoubleAction();
    ASSERT_EQ(host.adjusted.size(), 1);
    EXPECT_EQ(host.adjusted.at(0),
              (QVariantMap { { HORE_ID, kRepealedLaw }, { ANCHOR, QStringLiteral("1:2") } }));
    EXPECT_TRUE(host.actionLaws.isEmpty()) << "notes do not report their law";

    // Both notices write into one list, so their order can be checked and not just their number.
    QStringList posted;
    NotificationBus &bus = NotificationBus::instance();
    QObject::connect(&bus, &NotificationBus::lawReloadMemo, &pane,
                     [&posted] { posted << QStringLiteral("memo"); });
    QObject::connect(&bus, &NotificationBus::lawChangeFont, &pane,
                     [&posted](const QVariant &object) {
                         posted << QStringLiteral("font %1").arg(object.toBool());
                     });
    pane.selectClearMemo(1);
    // The list is reloaded before the page is rebuilt. The font notice carries true, which the
    // text shows as 1.
    EXPECT_EQ(posted, (QStringList { "memo", "font 1" }));
    EXPECT_EQ(user.countOfNote(), 1);
    std::int64_t horeId = 0;
    std::string name, titleNo, anchor, text;
    // Index 0 is what remains: the newer note of the act, so row 1 was the one removed.
    ASSERT_TRUE(user.itemAtIndexFromNote(0, horeId, name, titleNo, anchor, text));
    EXPECT_EQ(horeId, kAct);
}

TEST_F(UserListPanes, WithoutAPresenterTheAlertAsksWithRemoveAsTheDefault)
{
    addHistory(1, 100);
    addHistory(2, 200);
    KXLawDocumentHistory pane;
    attach(pane, 0x113);
    // attach has set the test's presenter; an empty one takes it away, and the pane has to open a
    // real message box.
    pane.setAlertPresenter({});
    QStringList shown;
    // Answers the application-modal alert the way the user would: Cancel first, then Return.
    auto answerWith = [&shown](bool byDefault) {
        // The timer is set before the removal starts. The box blocks in its own event loop, and
        // there the timer fires and finds it as the active modal widget.
        QTimer::singleShot(0, [&shown, byDefault] {
            auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
            ASSERT_NE(box, nullptr);
            // Each alert adds its title and then its text, so the first two entries belong to the
            // refused one.
            shown << box->windowTitle() << box->text();
            for (QAbstractButton *button : box->buttons()) {
                // The default button is what Return would press. The other way looks for Cancel by
                // its translated text.
                if (byDefault ? button == box->defaultButton()
                              : button->text() == localized("Cancel"))
                    button->click();
            }
        });
    };
    answerWith(false);
    pane.selectClearHistory(0);
    EXPECT_EQ(service.countHistory(), 2);
    // The rows are laws 2 and 1. The first answer removed nothing, so row 0 is still law 2 and law
    // 1 is left at the end.
    answerWith(true);
    pane.selectClearHistory(0);
    EXPECT_EQ(service.countHistory(), 1);
    EXPECT_EQ(service.historyAtIndex(0)->value(HORE_ID).toLongLong(), 1);
    EXPECT_EQ(shown.value(0), localized("Remove History"));
    EXPECT_EQ(shown.value(1), localized("Remove History Message"));
}

// Another program holds an exclusive lock on USER.db (rollback journal): each pane's reload and a
// removal from a pane end within seconds and say that they failed, never an empty list; the same
// actions succeed once the lock is gone. The deadline is the one the browser runs with.
TEST_F(UserListPanes, ListsOfAUserDatabaseHeldByAnotherProgramSayTheyCouldNotBeRead)
{
    // The time limits below are about the deadline users have, so a changed one would make them
    // meaningless.
    ASSERT_EQ(user.actionDeadline(), LawUserDBSql::DefaultActionDeadline);
    const std::string path = folder.filePath(QStringLiteral("USER.db")).toStdString();
    // With a rollback journal an exclusive lock shuts out readers as well. In WAL mode they could
    // go on reading, and the locked half of the test would prove nothing.
    ASSERT_EQ(test::TestDb(path).value("PRAGMA journal_mode;"), "delete");
    addHistory(kAct, 1000);
    ASSERT_TRUE(service.addBookmark({ { HORE_ID, kAct }, { ANCHOR, QStringLiteral("1:1") } }));
    ASSERT_TRUE(service.addBookmark({ { HORE_ID, kOrder }, { ANCHOR, QStringLiteral("1:2") } }));
    ASSERT_TRUE(user.appendToNote(kAct, "", "", "1:1", "note"));
    ASSERT_TRUE(user.appendToMarker(kAct, "", "", "1:1", 2, "mark", 0, 0));
    KXLawDocumentHistory history;
    KXLawDocumentBookmark bookmarks;
    KXLawDocumentMemo notes;
    KXLawDocumentMarker markers;
    // The panes load while the file is free, so they hold rows before the lock comes. A later
    // count of 0 therefore shows that old rows are not left standing.
    attach(history, 0x113);
    attach(bookmarks, 0x93);
    attach(notes, 0x33);
    attach(markers, 0x253);
    const std::pair<UserListPane *, LawUserDBSql::UserList> panes[] = {
        { &history, LawUserDBSql::UserList::History },
        { &bookmarks, LawUserDBSql::UserList::Bookmark },
        { &notes, LawUserDBSql::UserList::Note },
        { &markers, LawUserDBSql::UserList::Marker },
    };
    // Counts on a new connection, so it must not be called while the exclusive lock is held. Below
    // it runs before BEGIN and after ROLLBACK.
    const auto bookmarkCount
        = [&path] { return test::TestDb(path).value("SELECT COUNT(*) FROM t_bookmark;"); };
    // The locked round comes first, so the second shows that the same pane objects recover.
    for (const bool locked : { true, false }) {
        for (const auto &[pane, list] : panes) {
            SCOPED_TRACE(std::string("list ") + std::to_string(int(list))
                         + (locked ? " while the file is held" : ""));
            // Opened anew in each pass and closed at its end, so a lock cannot pass from one pane
            // to the next.
            test::TestDb other(path);
            if (locked)
                ASSERT_TRUE(other.exec("BEGIN EXCLUSIVE;"));
            // Whatever earlier reloads reported is dropped, so the list holds the messages of this
            // reload alone.
            host.messages.clear();
            const auto start = std::chrono::steady_clock::now();
            pane->reloadResultTable();
            EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(3));
            // The row count cannot tell an empty list from an unread one; isListRead can.
            EXPECT_EQ(pane->isListRead(), !locked);
            if (locked) {
                EXPECT_EQ(pane->resultRowCount(), 0);
                // Remove all must not be offered for a list whose content is unknown.
                EXPECT_FALSE(pane->allRemoveButton()->isEnabled());
                EXPECT_EQ(host.messages, QStringList { UserListStore::notReadText(list) });
            } else {
                EXPECT_GE(pane->resultRowCount(), 1);
                // The line no longer says the list could not be read.
                EXPECT_EQ(host.messages, QStringList { QString() });
            }
            if (locked)
                other.exec("ROLLBACK;");
        }
    }

    // A removal of the row shown: the list as it was, and the line says so.
    for (const bool locked : { true, false }) {
        SCOPED_TRACE(std::string("a bookmark removal") + (locked ? " while the file is held" : ""));
        // The row is chosen from a freshly read list, so the lock affects just the removal.
        bookmarks.reloadResultTable();
        ASSERT_EQ(bookmarks.resultRowCount(), 2);
        bookmarks.resultTable()->selectRow(0);
        const std::string before = bookmarkCount();
        test::TestDb other(path);
        if (locked)
            ASSERT_TRUE(other.exec("BEGIN EXCLUSIVE;"));
        host.messages.clear();
        const auto start = std::chrono::steady_clock::now();
        // The presenter of attach answers yes, so the action goes on to the database at once.
        bookmarks.actionBookmarkRemove();
        EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(3));
        if (locked) {
            // The lock is given up before the count below, which would otherwise not be able to
            // read the table.
            other.exec("ROLLBACK;");
            EXPECT_EQ(host.messages, QStringList { localized("UserList RemoveFailed") });
        } else {
            EXPECT_TRUE(host.messages.isEmpty());
        }
        // The count is unchanged exactly when the file was held; in the free round one bookmark is
        // gone.
        EXPECT_EQ(bookmarkCount() == before, locked);
    }
}

} // namespace
} // namespace jurnith
