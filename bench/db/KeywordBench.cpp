// Keyword search statements on the synthetic library, each beside the same SQL in the sqlite3
// shell.
#include "db/LawSqlRenovate.h"

#include "ShellTiming.h"

#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

using namespace jurnith;
using namespace jurnith::bench;

namespace {

// One copy serves the whole-text pair and another the caption pair, so the two pairs can search
// different words in the same library.
struct Setup
{
    std::string searchDb; // hore_search_a.db
    std::string horejoDb; // horejo_base.db
    std::vector<std::string> words; // only the first is searched
};

const LAW_DATE NoDate {};
const std::int32_t NoCategories[] = { 0 };

// Doubles each single quote, as SQL asks inside a literal: a'b becomes 'a''b'. The LIKE wildcards
// % and _ pass through unchanged.
std::string sqlLiteral(std::string_view text)
{
    std::string result = "'";
    for (const char c : text) {
        result += c;
        if (c == '\'')
            result += '\'';
    }
    return result + "'";
}

// The statement texts the query object writes, with the bound values written in.
std::string wholeTextSql(std::string_view word, std::int64_t from, std::int64_t to)
{
    // The range includes from and excludes to, so neighbouring slices can share a bound without
    // reading a row twice. From 1 to 101 covers the rowids 1 to 100.
    return "SELECT f_hore_id FROM t_hore WHERE ((f_text_plane LIKE "
        + sqlLiteral("%" + std::string(word) + "%") + ")) AND (" + std::to_string(from)
        + " <= rowid AND rowid < " + std::to_string(to)
        + ") GROUP BY f_hore_id ORDER BY f_kana_order;\n";
}

// Unlike the whole-text search, this is one statement over the whole table, with no rowid range.
std::string captionSql(std::string_view word)
{
    return "SELECT f_hore_id, f_rec_id, f_rec_type, f_title_no, f_title_sub, f_anchor FROM "
           "t_horejomi WHERE ((f_title_sub LIKE "
        + sqlLiteral("%" + std::string(word) + "%")
        + ")) GROUP BY f_hore_id ORDER BY f_kana_order;\n";
}

// The query object looks up the largest rowid within its timed work, so the shell script starts
// with a lookup of its own to keep the pair comparable.
const char MaxRowidSql[]
    = "SELECT rowid FROM t_hore WHERE rowid=(SELECT MAX(rowid) FROM t_hore);\n";

// Times the search in slices on a connection opened once. The body returns the rows of all slices
// together, or -1, which makes timed() skip the benchmark with an error.
void wholeTextStatements(benchmark::State &state, const Setup &setup)
{
    LawSqlRenovate sql;
    if (!sql.initSQL(setup.searchDb)) {
        state.SkipWithError("cannot open hore_search_a.db");
        return;
    }
    timed(state, [&]() -> std::int64_t {
        auto lock = sql.guard();
        // The bounds are worked out anew in each pass and therefore count in the time. Slice k
        // runs from bounds[k] to bounds[k + 1], so there must be one more bound than there are
        // slices.
        const auto bounds = LawSqlRenovate::sliceBounds(sql.maxRowidFromTHore());
        std::int64_t rows = 0;
        KeywordHit hit;
        for (std::size_t k = 0; k < LawSqlRenovate::SliceCount; ++k) {
            if (!sql.makeZenjyoEither(setup.words, 0, NoCategories, 0, NoDate, NoDate, NoDate,
                                      NoDate, true, bounds[k], bounds[k + 1]))
                return -1;
            while (sql.procZenjyoEither(hit))
                ++rows;
            // The row loop also ends when a step fails, so the slot is asked for a failure before
            // it is cleared. Without this a broken search would pass as a short one.
            if (sql.hasFailed(LawSqlRenovate::SlotZenjyoEither))
                return -1;
            sql.clearZenjyoEither();
        }
        return rows;
    });
}

void wholeTextShell(benchmark::State &state, const Setup &setup)
{
    // The inner block closes this connection before the shell is started. The bounds have to be
    // known beforehand because they are written into the script as numbers.
    std::int64_t largest = 0;
    {
        LawSqlRenovate sql;
        if (sql.initSQL(setup.searchDb))
            largest = sql.maxRowidFromTHore();
    }
    const auto bounds = LawSqlRenovate::sliceBounds(largest);
    // One script holds the rowid lookup and a statement for each slice. A single shell process
    // runs them in turn, and shellSeconds adds up their times.
    std::string script = MaxRowidSql;
    for (std::size_t k = 0; k < LawSqlRenovate::SliceCount; ++k)
        script += wholeTextSql(setup.words.front(), bounds[k], bounds[k + 1]);
    for (auto _ : state) {
        const std::optional<double> seconds = shellSeconds(setup.searchDb, script);
        if (!seconds) {
            state.SkipWithError("the sqlite3 shell did not run the statements");
            return;
        }
        state.SetIterationTime(*seconds);
    }
}

void captionStatements(benchmark::State &state, const Setup &setup)
{
    LawSqlRenovate sql;
    if (!sql.initSQL(setup.horejoDb)) {
        state.SkipWithError("cannot open horejo_base.db");
        return;
    }
    // The lock, the preparation, the reading of all rows and the clearing lie inside the timed
    // body. Opening the file does not.
    timed(state, [&]() -> std::int64_t {
        auto lock = sql.guard();
        if (!sql.makeJyobunEither(setup.words, 0, NoCategories, 0, NoDate, NoDate, NoDate, NoDate,
                                  true))
            return -1;
        std::int64_t rows = 0;
        KeywordHit hit;
        while (sql.procJyobunEither(hit))
            ++rows;
        // The failure is noted before the clear, while the slot still belongs to this search, and
        // is turned into -1 afterwards so that the statement is cleared on this path too.
        const bool failed = sql.hasFailed(LawSqlRenovate::SlotJyobunEither);
        sql.clearJyobunEither();
        return failed ? -1 : rows;
    });
}

void captionShell(benchmark::State &state, const Setup &setup)
{
    const std::string script = captionSql(setup.words.front());
    for (auto _ : state) {
        const std::optional<double> seconds = shellSeconds(setup.horejoDb, script);
        if (!seconds) {
            state.SkipWithError("the sqlite3 shell did not run the statement");
            return;
        }
        state.SetIterationTime(*seconds);
    }
}

} // namespace

int main(int argc, char **argv)
{
    // The machine's load drifts; interleaved repetitions let each pair see the same drift.
    std::vector<char *> arguments(argv, argv + argc);
    // The argument list keeps a pointer into this string, so it must live as long as the list. It
    // goes in right after the program name, ahead of the flags given by the user, so that a later
    // flag of the same name can still override it.
    std::string interleave = "--benchmark_enable_random_interleaving=true";
    arguments.insert(arguments.begin() + 1, interleave.data());
    int count = static_cast<int>(arguments.size());
    benchmark::Initialize(&count, arguments.data());
    const char *folder = std::getenv("JB_SYNTHETIC_DIR");
    // A library that is not there counts as a skip with exit code 0, not as a failed run.
    if (!folder || !*folder) {
        std::cout << "KeywordBench skipped: set JB_SYNTHETIC_DIR to a library written by "
                     "make-sample-library --synthetic\n";
        return 0;
    }
    Setup setup;
    setup.searchDb = std::string(folder) + "/HoreDB/hore_search_a.db";
    setup.horejoDb = std::string(folder) + "/HoreDB/horejo_base.db";
    if (!std::filesystem::exists(setup.searchDb) || !std::filesystem::exists(setup.horejoDb)) {
        std::cout << "KeywordBench skipped: no hore_search_a.db and horejo_base.db under " << folder
                  << "/HoreDB\n";
        return 0;
    }
    // Either variable replaces the first word of its pair. An empty value counts as unset, so the
    // built-in word stays.
    const char *word = std::getenv("JB_BENCH_WORD");
    const char *caption = std::getenv("JB_BENCH_CAPTION");
    setup.words = { word && *word ? word : "届出", "国債" };
    Setup captionSetup = setup;
    captionSetup.words.front() = caption && *caption ? caption : "罰則";

    // Manual time is needed because the bodies report their own seconds; otherwise the start of
    // the shell process would be measured as well. Two iterations in 15 repetitions make 30 timed
    // passes for each benchmark.
    const auto configure = [](benchmark::internal::Benchmark *bench) {
        bench->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(2)->Repetitions(15);
    };
    configure(benchmark::RegisterBenchmark("WholeText/statements", wholeTextStatements, setup));
    configure(benchmark::RegisterBenchmark("WholeText/sqlite3", wholeTextShell, setup));
    configure(benchmark::RegisterBenchmark("Caption/statements", captionStatements, captionSetup));
    configure(benchmark::RegisterBenchmark("Caption/sqlite3", captionShell, captionSetup));
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
