// Reading the user's lists by position (one row per table cell) and adding on top of a long list.
#include "db/LawUserDBSql.h"

#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

using namespace jurnith;

namespace {

// A fresh user database from the schema, in a private folder removed at the end.
class BenchUserDb
{
public:
    // Fills t_note with `notes` rows. If the folder cannot be made, both members stay empty and
    // the destructor has nothing to remove.
    explicit BenchUserDb(int notes)
    {
        // mkdtemp replaces the six X characters in place, so the pattern has to be a writable
        // string and holds the real folder name afterwards.
        std::string pattern
            = (std::filesystem::temp_directory_path() / "jb-userbench-XXXXXX").string();
        if (!mkdtemp(pattern.data()))
            return;
        folder_ = pattern;
        path_ = (folder_ / "USER.db").string();
        // Two parent steps from bench/db/UserListBench.cpp give bench, and ".." gives the folder
        // above it. The path is fixed at compile time, so the source tree must still be there when
        // this runs.
        const auto schema = std::filesystem::path(__FILE__).parent_path().parent_path() / ".."
            / "resources" / "USER.sql";
        std::ifstream in(schema);
        std::ostringstream text;
        text << in.rdbuf();
        sqlite3 *db = nullptr;
        sqlite3_open_v2(path_.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
        sqlite3_exec(db, text.str().c_str(), nullptr, nullptr, nullptr);
        // One transaction around the rows: otherwise each INSERT would commit on its own and slow
        // the set-up.
        sqlite3_exec(db, "BEGIN;", nullptr, nullptr, nullptr);
        // Rows go in with f_order falling. For 3 notes the first row inserted has f_order 3 and
        // anchor &&A3, the last has 1 and &&A1, so insertion order is the reverse of f_order.
        for (int i = notes; i >= 1; --i) {
            const std::string row = "INSERT INTO t_note (f_order, f_hore_id, f_anchor, f_note_text)"
                                    " VALUES ("
                + std::to_string(i) + ", 1, '&&A" + std::to_string(i) + "', 'note');";
            sqlite3_exec(db, row.c_str(), nullptr, nullptr, nullptr);
        }
        sqlite3_exec(db, "COMMIT;", nullptr, nullptr, nullptr);
        sqlite3_close(db);
    }
    ~BenchUserDb()
    {
        // The error_code form reports a file system failure here instead of throwing out of the
        // destructor.
        std::error_code ignored;
        if (!folder_.empty())
            std::filesystem::remove_all(folder_, ignored);
    }
    const std::string &path() const { return path_; }

private:
    std::filesystem::path folder_;
    std::string path_;
};

void BM_NoteAtIndex(benchmark::State &state)
{
    const int rows = static_cast<int>(state.range(0));
    // Declared before `user`, so it is destroyed after it: the folder goes only once the database
    // object is gone.
    BenchUserDb file(rows);
    LawUserDBSql user;
    if (!user.initSQL(file.path())) {
        state.SkipWithError("cannot open the user database");
        return;
    }
    std::int64_t id = 0;
    std::string name, title, anchor, text;
    int index = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(user.itemAtIndexFromNote(index, id, name, title, anchor, text));
        // Wraps round so that successive passes visit each position: with 100 rows, 99 is followed
        // by 0.
        index = (index + 1) % rows;
    }
}
BENCHMARK(BM_NoteAtIndex)->Arg(100)->Arg(1000);

void BM_AppendNoteAndRemoveTop(benchmark::State &state)
{
    BenchUserDb file(static_cast<int>(state.range(0)));
    LawUserDBSql user;
    if (!user.initSQL(file.path())) {
        state.SkipWithError("cannot open the user database");
        return;
    }
    // Each pass adds one note and removes one, so the list keeps its length and later passes
    // measure the same work as early ones.
    for (auto _ : state) {
        benchmark::DoNotOptimize(user.appendToNote(1, "", "", "&&new", "note"));
        benchmark::DoNotOptimize(user.removeAtIndexFromNote(0));
    }
}
BENCHMARK(BM_AppendNoteAndRemoveTop)->Arg(100)->Arg(1000);

} // namespace

BENCHMARK_MAIN();
