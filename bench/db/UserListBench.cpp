// Reading the user's lists by position (one row per table cell) and adding on top of a long list.
#include "db/LawUserDBSql.h"

#include "SetupSql.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

using namespace jurnith;
using jurnith::bench::SetupDb;
using jurnith::bench::SetupStatement;

namespace {

// A fresh user database from the schema, in a private folder removed at the end.
class BenchUserDb
{
public:
    // A step that fails leaves its reason in error_ and returns early, so path() may be empty or
    // name a file without notes. Check error() before using path().
    explicit BenchUserDb(int notes)
    {
        std::string pattern
            = (std::filesystem::temp_directory_path() / "jb-userbench-XXXXXX").string();
        // mkdtemp writes the real name over the X characters, so it needs a writable string.
        // folder_ is set only after success, and the destructor removes nothing while it is empty.
        if (!mkdtemp(pattern.data())) {
            error_ = "cannot make a folder in " + pattern;
            return;
        }
        folder_ = pattern;
        path_ = (folder_ / "USER.db").string();
        const std::filesystem::path schema = JB_SOURCE_DIR "/resources/USER.sql";
        std::ifstream in(schema);
        std::ostringstream text;
        text << in.rdbuf();
        // A file that could not be opened leaves the stream failed, and an empty one gives empty
        // text. Both stop here, before a database without tables is made.
        if (!in || text.str().empty()) {
            error_ = "cannot read " + schema.string();
            return;
        }
        SetupDb db(path_);
        db.exec(text.str().c_str());
        // One transaction holds all the inserts; otherwise SQLite would commit each row on its own
        // and the setup would grow slow with the row count.
        db.exec("BEGIN;");
        {
            // The inner block destroys the statement before COMMIT runs.
            SetupStatement insert(db,
                                  "INSERT INTO t_note (f_order, f_hore_id, f_anchor,"
                                  " f_note_text) VALUES (?1, 1, ?2, 'note');");
            // Rows go in with falling order: for 100 notes the first row has f_order 100 and the
            // last 1, so reading by f_order runs against the order of insertion. The first
            // database error ends the loop.
            for (int i = notes; db.ok() && i >= 1; --i)
                insert.run({ std::int64_t { i }, "&&A" + std::to_string(i) });
        }
        db.exec("COMMIT;");
        error_ = db.error();
    }
    ~BenchUserDb()
    {
        // The error_code form reports failure without throwing, which a destructor must not do.
        std::error_code ignored;
        if (!folder_.empty())
            std::filesystem::remove_all(folder_, ignored);
    }
    const std::string &path() const { return path_; }
    // Empty when the database holds its notes; else why it does not.
    const std::string &error() const { return error_; }

private:
    std::filesystem::path folder_;
    std::string path_;
    std::string error_;
};

void BM_NoteAtIndex(benchmark::State &state)
{
    const int rows = static_cast<int>(state.range(0));
    BenchUserDb file(rows);
    LawUserDBSql user;
    // The checks run left to right, so a broken file is never opened. The count must match, or the
    // positions read below would not all exist.
    if (!file.error().empty() || !user.initSQL(file.path()) || user.countOfNote() != rows) {
        state.SkipWithError(file.error().empty() ? "the user database lacks its notes"
                                                 : file.error().c_str());
        return;
    }
    std::int64_t id = 0;
    std::string name, title, anchor, text;
    int index = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(user.itemAtIndexFromNote(index, id, name, title, anchor, text));
        // Positions wrap: with 100 rows, 99 is followed by 0, so the reads spread over the whole
        // list and not just its start.
        index = (index + 1) % rows;
    }
}
BENCHMARK(BM_NoteAtIndex)->Arg(100)->Arg(1000);

void BM_AppendNoteAndRemoveTop(benchmark::State &state)
{
    const int rows = static_cast<int>(state.range(0));
    BenchUserDb file(rows);
    LawUserDBSql user;
    if (!file.error().empty() || !user.initSQL(file.path()) || user.countOfNote() != rows) {
        state.SkipWithError(file.error().empty() ? "the user database lacks its notes"
                                                 : file.error().c_str());
        return;
    }
    for (auto _ : state) {
        benchmark::DoNotOptimize(user.appendToNote(1, "", "", "&&new", "note"));
        // The removal offsets the append, so the list keeps its length however many passes are
        // timed.
        benchmark::DoNotOptimize(user.removeAtIndexFromNote(0));
    }
}
BENCHMARK(BM_AppendNoteAndRemoveTop)->Arg(100)->Arg(1000);

} // namespace

BENCHMARK_MAIN();
