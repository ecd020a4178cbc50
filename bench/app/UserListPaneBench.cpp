// The marker list pane read afresh over a user database of growing size: every row and its
// finished cells (name, type label, colour) in one reload, all colours and one colour.
#include "panes/userlists/KXLawDocumentMarker.h"
#include "panes/common/PaneHost.h"

#include "db/LawSql.h"
#include "db/LawUserDBSql.h"

#include "SyntheticLibrary.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <sqlite3.h>

#include <string>
#include <vector>

using namespace jurnith;
using jurnith::bench::syntheticBase;

namespace {

// Only what the marker pane asks of its window: the law connection and the colour filter.
class BenchHost : public PaneHost
{
public:
    QWidget *hostWindow() override { return nullptr; }
    LawSql *lawSql() const override { return law; }
    LawSql *tellLawSql() const override { return law; }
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

    LawSql *law = nullptr;
    std::int64_t colour = 99;
};

std::vector<std::int64_t> lawIds(const std::string &base, int count)
{
    std::vector<std::int64_t> ids;
    sqlite3 *db = nullptr;
    sqlite3_stmt *statement = nullptr;
    if (sqlite3_open_v2(base.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK
        && sqlite3_prepare_v2(db, "SELECT f_hore_id FROM t_hore LIMIT ?1;", -1, &statement, nullptr)
            == SQLITE_OK) {
        sqlite3_bind_int(statement, 1, count);
        while (sqlite3_step(statement) == SQLITE_ROW)
            ids.push_back(sqlite3_column_int64(statement, 0));
    }
    sqlite3_finalize(statement);
    sqlite3_close(db);
    return ids;
}

// Markers on 200 laws, six colours in turn, in one transaction.
bool fillMarkers(const QString &path, const std::vector<std::int64_t> &laws, int count)
{
    sqlite3 *db = nullptr;
    sqlite3_stmt *statement = nullptr;
    bool ok = sqlite3_open(path.toUtf8().constData(), &db) == SQLITE_OK
        && sqlite3_exec(db, "BEGIN;", nullptr, nullptr, nullptr) == SQLITE_OK
        && sqlite3_prepare_v2(db,
                              "INSERT INTO t_marker (f_order, f_hore_id, f_name_full, f_title_no,"
                              " f_anchor, f_marker_no, f_marker_text, f_sequence_no, f_time_int,"
                              " f_abbr_user, f_update) VALUES (?1, ?2, '', '第一条', '1:1', ?3,"
                              " '届出の様式', 0, 0, '', 0);",
                              -1, &statement, nullptr)
            == SQLITE_OK;
    for (int n = 0; ok && n < count; ++n) {
        sqlite3_bind_int(statement, 1, n + 1);
        sqlite3_bind_int64(statement, 2, laws[n % laws.size()]);
        sqlite3_bind_int(statement, 3, n % 6);
        ok = sqlite3_step(statement) == SQLITE_DONE && sqlite3_reset(statement) == SQLITE_OK;
    }
    sqlite3_finalize(statement);
    ok = ok && sqlite3_exec(db, "COMMIT;", nullptr, nullptr, nullptr) == SQLITE_OK;
    sqlite3_close(db);
    return ok;
}

void BM_MarkerPaneReload(benchmark::State &state)
{
    const std::string base = syntheticBase();
    if (base.empty()) {
        state.SkipWithError("JB_SYNTHETIC_DIR holds no synthetic library");
        return;
    }
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("USER.db"));
    const std::vector<std::int64_t> laws = lawIds(base, 200);
    if (laws.empty() || !QFile::copy(QStringLiteral(":/USER.db"), path)
        || !QFile(path).setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner)
        || !fillMarkers(path, laws, int(state.range(0)))) {
        state.SkipWithError("the user database could not be made");
        return;
    }
    LawUserDBSql user;
    LawSql law;
    if (!user.initSQL(path.toStdString()) || !law.initSQL(base)) {
        state.SkipWithError("the databases could not be opened");
        return;
    }
    BenchHost host;
    host.law = &law;
    host.colour = state.range(1);
    KXLawDocumentMarker pane;
    pane.setSources({ [&user] { return &user; }, {} });
    pane.setParentDoc(&host);
    pane.manageTableColumn(0x253);
    for (auto _ : state)
        pane.reloadResultTable();
    state.counters["rows"] = pane.resultRowCount();
}
BENCHMARK(BM_MarkerPaneReload)
    ->ArgsProduct({ { 500, 3000, 10000 }, { 99, 2 } })
    ->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    return jurnith::bench::runOffscreen(argc, argv);
}
