// The list panes and the History and Bookmark menus over a user database of real size (200 or
// 10,000 history entries, 1,000 bookmarks, 500 notes, 3,000 markers) on the synthetic library:
// a pane's reload, one annotation change with several windows' panes open, and a law opened.
// The figures are the work of the GUI thread from the change to the last pane refreshed: the
// longest stall it can make (per window: divided by the windows).
#include "app/LawMenuSource.h"
#include "panes/common/PaneHost.h"
#include "panes/userlists/KXLawDocumentBookmark.h"
#include "panes/userlists/KXLawDocumentHistory.h"
#include "panes/userlists/KXLawDocumentMarker.h"
#include "panes/userlists/KXLawDocumentMemo.h"
#include "platform/NotificationBus.h"
#include "services/AppServices.h"
#include "services/UserListStore.h"

#include "db/LawSql.h"
#include "db/LawUserDBSql.h"

#include "BenchServices.h"
#include "SetupSql.h"
#include "SyntheticLibrary.h"

#include <benchmark/benchmark.h>

#include <QAction>
#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QMenu>
#include <QTemporaryDir>

#include <sqlite3.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

using namespace jurnith;
using jurnith::bench::syntheticBase;

namespace {

// Only what the list panes ask of their window: the law connection and the colour filter.
class BenchHost : public PaneHost
{
public:
    QWidget *hostWindow() override { return nullptr; }
    LawSql *lawSql() const override { return law.get(); }
    LawSql *tellLawSql() const override { return law.get(); }
    void showStatusMessage(const QString &) override { }
    void showStatusCount(qint64) override { }
    void buttonControl(bool) override { }
    void actionButtonControl(bool, std::int64_t) override { }
    void adjustNewDoc(const QVariantMap &) override { }
    void openRecordsInNewTab(const QList<QVariantMap> &) override { }
    void openRecordInNewTab(const QVariantMap &, std::int64_t) override { }
    std::int64_t selectColorPat() const override { return colour; }
    void changeSearchTab(int) override { }
    void directSearchKeyword(const QString &) override { }

    std::unique_ptr<LawSql> law;
    // The default lies outside the values 0 to 5 that fillMarkers stores. The benchmark replaces
    // it with its second argument.
    std::int64_t colour = 99;
};



// count rows of one list over the laws in turn; ?1 row number, ?2 law id.
void fill(bench::SetupDb &db, const char *sql, const std::vector<std::int64_t> &laws, int count)
{
    bench::SetupStatement insert(db, sql);
    for (int n = 0; db.ok() && n < count; ++n)
        insert.run({ std::int64_t { n + 1 }, laws[std::size_t(n) % laws.size()] });
}

// A USER.db of real size: the history has `history` entries over 2,000 laws. Answers why it
// could not be made, empty when it holds every row written.
std::string makeUserDatabase(const QString &path, const std::vector<std::int64_t> &laws,
                             int history)
{
    if (!QFile::copy(QStringLiteral(":/USER.db"), path)
        || !QFile(path).setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner))
        return "USER.db not copied";
    constexpr int Bookmarks = 1000;
    constexpr int Notes = 500;
    constexpr int Markers = 3000;
    {
        bench::SetupDb db(path.toStdString());
        db.exec("BEGIN;");
        fill(db,
             "INSERT INTO t_history (f_sequence_no, f_hore_id, f_name_full, f_anchor,"
             " f_time_int) VALUES (?1, ?2, '', '1:1', 1700000000 + ?1);",
             laws, history);
        fill(db,
             "INSERT INTO t_bookmark (f_order, f_hore_id, f_name_full, f_bookmark_text,"
             " f_sequence_no, f_bookmark_no, f_anchor, f_abbr_user, f_title_no, f_update)"
             " VALUES (?1, ?2, '', '読み返す', 0, 0, '1:1', '', '第一条', 0);",
             std::vector<std::int64_t>(laws.begin(), laws.begin() + 800), Bookmarks);
        fill(db,
             "INSERT INTO t_note (f_order, f_hore_id, f_name_full, f_note_text, f_sequence_no,"
             " f_note_no, f_anchor, f_abbr_user, f_title_no, f_update) VALUES (?1, ?2, '',"
             " '改正に注意', 0, 0, '1:2', '', '第二条', 0);",
             std::vector<std::int64_t>(laws.begin(), laws.begin() + 400), Notes);
        fill(db,
             "INSERT INTO t_marker (f_order, f_hore_id, f_name_full, f_title_no, f_anchor,"
             " f_marker_no, f_marker_text, f_sequence_no, f_time_int, f_abbr_user, f_update)"
             " VALUES (?1, ?2, '', '第一条', '1:1', ?1 % 6, '届出の様式', 0, 0, '', 0);",
             std::vector<std::int64_t>(laws.begin(), laws.begin() + 1000), Markers);
        db.exec("COMMIT;");
        if (!db.ok())
            return db.error();
    }
    LawUserDBSql check;
    if (!check.initSQL(path.toStdString()))
        return "USER.db not opened by its reader";
    if (check.countOfHistory() != history || check.countOfBookmark() != Bookmarks
        || check.countOfNote() != Notes || check.countOfMarker(LawUserDBSql::AllColours) != Markers)
        return "USER.db does not hold the rows written";
    return {};
}

// One window's four list panes, each with the columns its window gives it.
struct WindowPanes
{
    explicit WindowPanes(const std::string &base)
    {
        host.law = std::make_unique<LawSql>();
        host.law->initSQL(base);
        const std::pair<UserListPane *, quint32> panes[]
            = { { &history, 0x113 }, { &bookmark, 0x93 }, { &memo, 0x33 }, { &marker, 0x253 } };
        for (const auto &[pane, columns] : panes) {
            pane->setParentDoc(&host);
            pane->manageTableColumn(columns);
            pane->reloadResultTable();
        }
    }
    QList<UserListPane *> all() { return { &history, &bookmark, &memo, &marker }; }
    bool refreshing()
    {
        for (UserListPane *pane : all()) {
            if (pane->isRefreshScheduled())
                return true;
        }
        return false;
    }

    BenchHost host;
    KXLawDocumentHistory history;
    KXLawDocumentBookmark bookmark;
    KXLawDocumentMemo memo;
    KXLawDocumentMarker marker;
};

// The user database and the windows of one benchmark.
struct Fixture
{
    // Answers whether the fixture was made; else error tells why.
    bool make(int history, int windowCount)
    {
        const std::string base = syntheticBase();
        const std::vector<std::int64_t> laws
            = base.empty() ? std::vector<std::int64_t>() : bench::lawIds(base, 2000, error);
        if (laws.size() < 2000) {
            if (error.empty())
                error = "JB_SYNTHETIC_DIR holds no synthetic library of 2,000 laws";
            return false;
        }
        const QString path = folder.filePath(QStringLiteral("USER.db"));
        error = makeUserDatabase(path, laws, history);
        if (error.empty() && !services.open(path.toStdString(), base))
            error = "the databases could not be opened";
        if (!error.empty())
            return false;
        law = laws.front();
        for (int i = 0; i < windowCount; ++i)
            windows.push_back(std::make_unique<WindowPanes>(base));
        return true;
    }
    // The GUI thread's work until every pane refreshed after the notifications.
    void settle()
    {
        for (bool busy = true; busy;) {
            QCoreApplication::processEvents();
            busy = false;
            for (auto &window : windows)
                busy = busy || window->refreshing();
        }
    }
    // What a window does on the font notification: its panes are laid out again.
    void changeFont()
    {
        for (auto &window : windows) {
            for (UserListPane *pane : window->all())
                pane->changeTableView();
        }
    }

    std::string error;
    QTemporaryDir folder;
    bench::BenchServices services;
    std::vector<std::unique_ptr<WindowPanes>> windows;
    std::int64_t law = 0;
};

// Arguments: the list (0 history, 1 bookmarks, 2 notes, 3 markers), the history's size.
void BM_ListPaneReload(benchmark::State &state)
{
    Fixture fixture;
    if (!fixture.make(int(state.range(1)), 1)) {
        state.SkipWithError(fixture.error.c_str());
        return;
    }
    UserListPane *pane = fixture.windows.front()->all().at(int(state.range(0)));
    for (auto _ : state)
        pane->reloadResultTable();
    state.counters["rows"] = pane->resultRowCount();
}
BENCHMARK(BM_ListPaneReload)
    ->ArgsProduct({ { 0, 1, 2, 3 }, { 200 } })
    ->Args({ 0, 10000 })
    ->Unit(benchmark::kMillisecond);

// One marker made in a page, as the page posts it, with the panes of several windows open.
// Arguments: the windows, the history's size.
void BM_AnnotationChange(benchmark::State &state)
{
    Fixture fixture;
    const int windows = int(state.range(0));
    if (!fixture.make(int(state.range(1)), windows)) {
        state.SkipWithError(fixture.error.c_str());
        return;
    }
    LawUserDBSql *user = fixture.services.userSql();
    double longest = 0;
    for (auto _ : state) {
        QElapsedTimer timer;
        timer.start();
        user->appendToMarker(fixture.law, "", "第三条", "1:3", 1, "期間", 0, 0);
        NotificationBus::instance().post(KXLawReloadMarkerNotification);
        NotificationBus::instance().post(KXLawChangeFontNotification, true);
        fixture.changeFont();
        fixture.settle();
        const double milliseconds = double(timer.nsecsElapsed()) / 1e6;
        longest = std::max(longest, milliseconds);
        state.SetIterationTime(milliseconds / 1e3);
    }
    state.counters["stall_ms"] = longest;
    state.counters["stall_per_window_ms"] = longest / windows;
}
BENCHMARK(BM_AnnotationChange)
    ->ArgsProduct({ { 1, 2, 5 }, { 200, 10000 } })
    ->UseManualTime()
    ->Iterations(20)
    ->Unit(benchmark::kMillisecond);

// A law opened: a history entry added and posted; every window's history pane refreshes (the
// stall of the opening). Then the History menu of one window is made as it shows, in a turn of
// its own (menu_shown_ms); the other windows' menus are made only when they show.
// Arguments: the windows, the history's size.
void BM_LawOpened(benchmark::State &state)
{
    Fixture fixture;
    const int windows = int(state.range(0));
    if (!fixture.make(int(state.range(1)), windows)) {
        state.SkipWithError(fixture.error.c_str());
        return;
    }
    LawMenuSource source;
    QMenu menu;
    const auto fillMenu = [&] {
        for (QAction *action : menu.actions())
            delete action;
        for (const LawMenuItem &item : source.items(LawMenuSource::Kind::History)) {
            auto *action = new QAction(item.title, &menu);
            action->setData(item.entry);
            action->setEnabled(item.enabled);
            menu.addAction(action);
        }
    };
    // The names the menu shows are looked up once, when it first shows.
    QElapsedTimer first;
    first.start();
    fillMenu();
    state.counters["first_menu_ms"] = double(first.nsecsElapsed()) / 1e6;
    LawUserDBSql *user = fixture.services.userSql();
    double longest = 0;
    double longestMenu = 0;
    std::int64_t time = 1800000000;
    for (auto _ : state) {
        QElapsedTimer timer;
        timer.start();
        user->appendToHistory(fixture.law, "", ++time, "1:1");
        NotificationBus::instance().post(KXLawReloadHistoryNotification);
        fixture.settle();
        const double opened = double(timer.nsecsElapsed()) / 1e6;
        // The menu is made when the user opens it, in its own turn.
        fillMenu();
        const double milliseconds = double(timer.nsecsElapsed()) / 1e6;
        longest = std::max(longest, opened);
        longestMenu = std::max(longestMenu, milliseconds - opened);
        state.SetIterationTime(milliseconds / 1e3);
    }
    state.counters["stall_ms"] = longest;
    state.counters["menu_shown_ms"] = longestMenu;
    const QList<QAction *> items = menu.actions();
    state.counters["named_items"]
        = int(std::count_if(items.begin(), items.end(),
                            [](const QAction *action) { return !action->text().isEmpty(); }));
    state.counters["menu_items"] = menu.actions().size();
}
BENCHMARK(BM_LawOpened)
    ->ArgsProduct({ { 1, 5 }, { 200, 10000 } })
    ->UseManualTime()
    ->Iterations(20)
    ->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    return jurnith::bench::runOffscreen(argc, argv);
}
