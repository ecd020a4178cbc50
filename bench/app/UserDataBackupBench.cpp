// Backup and restore of a user database of about 50 MB through the window's flow: each runs on
// the main thread, so its whole time is the time the window is blocked.
#include "SyntheticLibrary.h"
#include "app/UserDataBackupFlow.h"
#include "db/LawUserDBSql.h"
#include "services/UserDatabaseFile.h"
#include "support/qt/RawZip.h"

#include <benchmark/benchmark.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <sqlite3.h>

#include <memory>

using namespace jurnith;

namespace {

// A user database of about megabytes MB: history, notes and markers with texts of real length.
bool makeUserDatabase(const QString &path, int megabytes)
{
    // A file copied out of the Qt resources arrives read-only, so the owner's write permission
    // must be set before SQLite can fill it. The copy also fails when the target already exists.
    if (!QFile::copy(QStringLiteral(":/USER.db"), path)
        || !QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::WriteOwner))
        return false;
    sqlite3 *db = nullptr;
    if (sqlite3_open(QFile::encodeName(path).constData(), &db) != SQLITE_OK) {
        // SQLite usually hands back a handle even when opening fails, and it must still be closed.
        // Closing a null handle does nothing.
        sqlite3_close(db);
        return false;
    }
    // About 1.2 kB a row of history and note together.
    const QByteArray sql
        = QStringLiteral("BEGIN;"
                         "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n"
                         " WHERE i < %1)"
                         " INSERT INTO t_history (f_hore_id, f_name_full, f_time_int, f_anchor)"
                         " SELECT 300000000000000000 + i, hex(randomblob(150)), i,"
                         " '1:' || i FROM n;"
                         "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n"
                         " WHERE i < %1)"
                         " INSERT INTO t_note (f_order, f_hore_id, f_anchor, f_note_text)"
                         " SELECT i, 300000000000000000 + i, '1:' || i,"
                         " hex(randomblob(350)) FROM n;"
                         "COMMIT;")
              .arg(megabytes * 830)
              .toUtf8();
    // Both inserts take the same row count: 50 MB gives 50 * 830 = 41,500 rows in each table.
    // hex() doubles the random bytes, so a pair carries 300 + 700 characters of text. On an error
    // the execution stops before COMMIT, and closing the connection rolls the open transaction
    // back.
    const bool filled = sqlite3_exec(db, sql.constData(), nullptr, nullptr, nullptr) == SQLITE_OK;
    sqlite3_close(db);
    return filled;
}

// The flow over a real user-database object, reopened with its check as the browser does.
struct UserData
{
    // Members are destroyed in reverse order: the flow first, then the database object, and the
    // folder with its files last. Keep the folder declared before the others.
    QTemporaryDir folder;
    QString path;
    std::unique_ptr<LawUserDBSql> sql;
    std::unique_ptr<UserDataBackupFlow> flow;
    QString failure;

    bool make(int megabytes)
    {
        path = folder.filePath(QStringLiteral("LAW/USER.db"));
        QDir().mkpath(QFileInfo(path).absolutePath());
        if (!makeUserDatabase(path, megabytes))
            return false;
        // The hooks capture this object's address, so a UserData must stay where it is once make()
        // has run.
        UserDataBackupFlow::Hooks hooks;
        hooks.databasePath = path;
        hooks.stagingFolder = folder.filePath(QStringLiteral("library"));
        hooks.closeUserDatabase = [this] { sql.reset(); };
        hooks.openUserDatabase = [this] {
            // The file is checked before a connection is made, so an unusable file leaves sql as
            // it was.
            if (!UserDatabaseFile::check(path).usable())
                return false;
            sql = std::make_unique<LawUserDBSql>();
            return sql->initSQL(path.toStdString());
        };
        // Only the message is kept. The benchmarks report it as their error, and the refusal
        // benchmark tests whether it is empty.
        hooks.alert = [this](const QString &, const QString &message) { failure = message; };
        flow = std::make_unique<UserDataBackupFlow>(hooks);
        // This first opening goes through the same hook the flow is given, and its answer decides
        // whether make() succeeded.
        return hooks.openUserDatabase();
    }
};

void BM_UserDataBackup(benchmark::State &state)
{
    UserData data;
    if (!data.make(int(state.range(0)))) {
        state.SkipWithError("the user database could not be made");
        return;
    }
    const QString archive = data.folder.filePath(QStringLiteral("USER.db.zip"));
    for (auto _ : state) {
        // Every run writes to the same path, so the runs after the first meet the archive of the
        // run before.
        if (!data.flow->backupTo(archive)) {
            state.SkipWithError(data.failure.toStdString().c_str());
            return;
        }
    }
    state.counters["database MB"] = double(QFileInfo(data.path).size()) / 1e6;
    state.counters["archive MB"] = double(QFileInfo(archive).size()) / 1e6;
}
BENCHMARK(BM_UserDataBackup)->Arg(50)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

void BM_UserDataRestore(benchmark::State &state)
{
    UserData data;
    if (!data.make(int(state.range(0)))) {
        state.SkipWithError("the user database could not be made");
        return;
    }
    const QString archive = data.folder.filePath(QStringLiteral("USER.db.zip"));
    const QString copy = data.folder.filePath(QStringLiteral("copy.db"));
    if (!data.flow->backupTo(archive) || !QFile::copy(data.path, copy)) {
        state.SkipWithError("no backup to restore");
        return;
    }
    // Both sources are made before the timing starts, and the second argument picks one: 1 the
    // archive, 0 the plain copy.
    const QString source = state.range(1) ? archive : copy;
    for (auto _ : state) {
        if (!data.flow->restoreFrom(source)) {
            state.SkipWithError(data.failure.toStdString().c_str());
            return;
        }
    }
    state.counters["database MB"] = double(QFileInfo(data.path).size()) / 1e6;
}
// From the archive (1) and from a database file (0).
BENCHMARK(BM_UserDataRestore)
    ->Args({ 50, 1 })
    ->Args({ 50, 0 })
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(3);

// The window's refusal of an archive of zeros (1 GiB in about 1 MB): only the entry's first bytes
// are inflated.
void BM_UserDataRefuseZeros(benchmark::State &state)
{
    UserData data;
    // One megabyte means 830 rows in each table, which keeps the setup short. The size of interest
    // here is the archive's.
    if (!data.make(1)) {
        state.SkipWithError("the user database could not be made");
        return;
    }
    const QString archive = data.folder.filePath(QStringLiteral("zeros.zip"));
    if (!test::writeZerosZip(archive, qint64(1) << 30)) {
        state.SkipWithError("the archive of zeros could not be made");
        return;
    }
    for (auto _ : state) {
        // Without this, the message of an earlier run would pass for the refusal of this one.
        data.failure.clear();
        // A refusal needs both signs: restoreFrom answers false and a message reached the alert
        // hook. A restore that succeeds, or one that fails silently, stops the benchmark.
        if (data.flow->restoreFrom(archive) || data.failure.isEmpty()) {
            state.SkipWithError("the archive of zeros was not refused");
            return;
        }
    }
    state.counters["archive MB"] = double(QFileInfo(archive).size()) / 1e6;
}
BENCHMARK(BM_UserDataRefuseZeros)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(5);

} // namespace

int main(int argc, char **argv)
{
    return jurnith::bench::runOffscreen(argc, argv);
}
