// The my-category folder model over a user database of real size: 2,000 folders 8 levels deep
// holding 20,000 laws. Each edit and rebuild runs on the GUI thread, so every iteration is a
// stall of the window; "max_ms" is the longest one seen.
#include "db/LawUserDBSql.h"
#include "services/KXLawMyCategoryObject.h"

#include "SyntheticLibrary.h"

#include <benchmark/benchmark.h>

#include <QFile>
#include <QTemporaryDir>

#include <sqlite3.h>

#include <algorithm>
#include <chrono>
#include <deque>
#include <string>

using namespace jurnith;

namespace {

constexpr int kFolders = 2000;
constexpr int kDepth = 8;
constexpr int kLawsPerFolder = 10;
const std::string kRoot = "マイカテゴリ";

// Eight top-level folders, every folder above the last level with two children, breadth first
// until 2,000 (the last level is cut short); ten laws in each.
bool fillFolders(const QString &path)
{
    sqlite3 *db = nullptr;
    sqlite3_stmt *folder = nullptr;
    sqlite3_stmt *law = nullptr;
    bool ok = sqlite3_open(path.toUtf8().constData(), &db) == SQLITE_OK
        && sqlite3_exec(db, "BEGIN;", nullptr, nullptr, nullptr) == SQLITE_OK
        && sqlite3_prepare_v2(db, "INSERT INTO t_favo_info VALUES (?1, ?2, ?3, ?4, 0, 0, 0);", -1,
                              &folder, nullptr)
            == SQLITE_OK
        && sqlite3_prepare_v2(db,
                              "INSERT INTO t_favo_list VALUES (?1, ?2, '法令の名', '', '', '', 1);",
                              -1, &law, nullptr)
            == SQLITE_OK;
    struct Pending
    {
        std::string parent;
        int level;
        int order;
    };
    std::deque<Pending> queue;
    for (int order = 1; order <= 8; ++order)
        queue.push_back({ kRoot, 1, order });
    std::int64_t lawId = 140010000000100001;
    for (int made = 0; ok && made < kFolders && !queue.empty(); ++made) {
        const Pending next = queue.front();
        queue.pop_front();
        const std::string title = "フォルダ" + std::to_string(made);
        const std::string key = next.parent + ":" + title;
        sqlite3_bind_text(folder, 1, key.c_str(), -1, SQLITE_TRANSIENT);
        sqlite3_bind_text(folder, 2, next.parent.c_str(), -1, SQLITE_TRANSIENT);
        sqlite3_bind_text(folder, 3, title.c_str(), -1, SQLITE_TRANSIENT);
        sqlite3_bind_int(folder, 4, next.order);
        ok = sqlite3_step(folder) == SQLITE_DONE && sqlite3_reset(folder) == SQLITE_OK;
        for (int n = 0; ok && n < kLawsPerFolder; ++n) {
            sqlite3_bind_text(law, 1, key.c_str(), -1, SQLITE_TRANSIENT);
            sqlite3_bind_int64(law, 2, lawId++);
            ok = sqlite3_step(law) == SQLITE_DONE && sqlite3_reset(law) == SQLITE_OK;
        }
        if (next.level < kDepth) {
            queue.push_back({ key, next.level + 1, 1 });
            queue.push_back({ key, next.level + 1, 2 });
        }
    }
    sqlite3_finalize(folder);
    sqlite3_finalize(law);
    ok = ok && sqlite3_exec(db, "COMMIT;", nullptr, nullptr, nullptr) == SQLITE_OK;
    sqlite3_close(db);
    return ok;
}

class FolderBench : public benchmark::Fixture
{
public:
    void SetUp(benchmark::State &state) override
    {
        path_ = folder_.filePath(QStringLiteral("USER.db"));
        if (!QFile::exists(path_)
            && (!QFile::copy(QStringLiteral(":/USER.db"), path_)
                || !QFile(path_).setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner)
                || !fillFolders(path_))) {
            state.SkipWithError("the user database could not be made");
            return;
        }
        if (!user_.initSQL(path_.toStdString()) || !model_.createOutlineFromDB())
            state.SkipWithError("the user database could not be read");
    }
    void TearDown(benchmark::State &) override { user_.terminateSQL(); }

    // Times each call and keeps the longest.
    template<typename Step> void run(benchmark::State &state, Step &&step)
    {
        double longest = 0;
        for (auto _ : state) {
            const auto start = std::chrono::steady_clock::now();
            if (!step()) {
                state.SkipWithError("the edit failed");
                return;
            }
            longest = std::max(
                longest,
                std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start)
                    .count());
        }
        state.counters["max_ms"] = longest;
    }

    QString top(int n) const
    {
        return QString::fromStdString(kRoot + ":フォルダ" + std::to_string(n));
    }

    QTemporaryDir folder_;
    QString path_;
    LawUserDBSql user_;
    KXLawMyCategoryObject model_ { [this] { return &user_; } };
};

BENCHMARK_F(FolderBench, Rebuild)(benchmark::State &state)
{
    run(state, [this] { return model_.createOutlineFromDB(); });
    state.counters["folders"] = kFolders;
}

// A top-level folder with its 250 folders and 2,500 laws, renamed and back: one edit and the
// rebuild its window then asks for, per iteration.
BENCHMARK_F(FolderBench, RenameSubtreeAndRebuild)(benchmark::State &state)
{
    // The file outlives one run of iterations: which way to go is read from the tree.
    run(state, [&] {
        const bool there = model_.findOutlineDictionary(nullptr, top(0)) != nullptr;
        const QString from = there ? top(0) : QString::fromStdString(kRoot + ":改名");
        return model_.renameOutlineToDB(
                   from, there ? QStringLiteral("改名") : QStringLiteral("フォルダ0"))
            && model_.createOutlineFromDB();
    });
}

// The same subtree moved under another top-level folder and back.
BENCHMARK_F(FolderBench, MoveSubtreeAndRebuild)(benchmark::State &state)
{
    run(state, [&] {
        const bool there = model_.findOutlineDictionary(nullptr, top(0)) != nullptr;
        const bool ok = there
            ? model_.moveOutlineToDB(top(0), top(1), 0)
            : model_.moveOutlineToDB(QString::fromStdString(kRoot + ":フォルダ1:フォルダ0"),
                                     QString::fromStdString(kRoot), 0);
        return ok && model_.createOutlineFromDB();
    });
}

// A new folder deep in the tree, then its removal, each with its rebuild.
BENCHMARK_F(FolderBench, AddAndRemoveAFolderAndRebuild)(benchmark::State &state)
{
    const MyCategoryNode *deep = &model_.outlineDictionary();
    while (!deep->child.empty())
        deep = deep->child.front().get();
    const QString parent = deep->hierarchy;
    const QString added = KXLawMyCategoryObject::childPath(parent, QStringLiteral("新規"));
    run(state, [&] {
        const bool ok = model_.findOutlineDictionary(nullptr, added)
            ? model_.removeOutlineFromDB(added)
            : model_.addOutlineToDB(parent, 0, QStringLiteral("新規"));
        return ok && model_.createOutlineFromDB();
    });
}

} // namespace

int main(int argc, char **argv)
{
    return jurnith::bench::runOffscreen(argc, argv);
}
