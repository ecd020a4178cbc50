// The marker list pane read afresh over a user database of growing size: every row and its
// finished cells (name, type label, colour) in one reload, all colours and one colour.
#include "panes/userlists/KXLawDocumentMarker.h"
#include "panes/common/PaneHost.h"

#include "db/LawSql.h"
#include "db/LawUserDBSql.h"

#include "SetupSql.h"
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

// The first count law ids of the library; the error of the first failed statement, if any.
std::vector<std::int64_t> lawIds(const std::string &base, int count, std::string &error)
{
    std::vector<std::int64_t> ids;
    bench::SetupDb db(base, SQLITE_OPEN_READONLY);
    bench::SetupStatement select(db, "SELECT f_hore_id FROM t_hore LIMIT ?1;");
    if (select.bind({ std::int64_t { count } })) {
        while (select.step())
            ids.push_back(sqlite3_column_int64(select.handle(), 0));
    }
    error = db.error();
    return ids;
}

// Markers on 200 laws, six colours in turn, in one transaction; the error of the first failed
// statement, empty when all were written.
std::string fillMarkers(const QString &path, const std::vector<std::int64_t> &laws, int count)
{
    bench::SetupDb db(path.toStdString());
    db.exec("BEGIN;");
    {
        bench::SetupStatement insert(
            db,
            "INSERT INTO t_marker (f_order, f_hore_id, f_name_full, f_title_no,"
            " f_anchor, f_marker_no, f_marker_text, f_sequence_no, f_time_int,"
            " f_abbr_user, f_update) VALUES (?1, ?2, '', '第一条', '1:1', ?3,"
            " '届出の様式', 0, 0, '', 0);");
        for (int n = 0; db.ok() && n < count; ++n)
            insert.run({ std::int64_t { n + 1 }, laws[n % laws.size()], std::int64_t { n % 6 } });
    }
    db.exec("COMMIT;");
    return db.error();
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
    std::string error;
    const std::vector<std::int64_t> laws = lawIds(base, 200, error);
    if (laws.empty()) {
        state.SkipWithError(error.empty() ? "the library holds no laws" : error.c_str());
        return;
    }
    if (!QFile::copy(QStringLiteral(":/USER.db"), path)
        || !QFile(path).setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner)) {
        state.SkipWithError("the user database could not be copied");
        return;
    }
    if (error = fillMarkers(path, laws, int(state.range(0))); !error.empty()) {
        state.SkipWithError(error.c_str());
        return;
    }
    if (LawUserDBSql counter; !counter.initSQL(path.toStdString())
        || counter.countOfMarker(LawUserDBSql::AllColours) != int(state.range(0))) {
        state.SkipWithError("the user database does not hold the markers written");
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
