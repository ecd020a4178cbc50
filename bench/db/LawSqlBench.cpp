// The law-data query object on the synthetic library: a two-word title search and the
// once-prepared law-by-id statement, each beside the same SQL run by SQLite alone.
#include "db/LawSql.h"

#include "SetupSql.h"
#include "ShellTiming.h"

#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <sqlite3.h>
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

constexpr std::size_t kIdCount = 10000;
const LAW_DATE kNoDate {};
const std::int32_t kNoCategories[] = { 0 };

// Registration copies the values it is given, so main fills the whole setup before it registers a
// benchmark. Later changes would not reach the copies.
struct Setup
{
    std::string base; // hore_base.db
    std::vector<std::string> words;
    std::vector<std::int64_t> ids; // kIdCount law ids, the laws of the library in turn
    std::string titleSql; // the title statement with its values written in
    std::string byIdScript; // one law-by-id statement per id
};

// Shows the statement the title search prepared, with its values written in.
struct TitleProbe : LawSql
{
    std::string expandedTitleSql()
    {
        // SQLite allocates this text, so it goes back through sqlite3_free, which accepts null.
        // Null, as when memory runs out, becomes an empty string. The statement must still be
        // prepared when this is called.
        char *text = sqlite3_expanded_sql(slot(SlotHoreSearch).handle());
        std::string result = text ? text : "";
        sqlite3_free(text);
        return result;
    }
};

// The order of the columns and the ending are both relied on: byIdSqlite reads the columns by
// index, and prepareSetup cuts the last two characters, "?;", to write an id in their place.
constexpr char kByIdSql[]
    = "SELECT f_hore_type, f_pub_inst1, f_pub_inst2, f_pub_no, f_pub_desc,"
      " f_pub_date, f_last_date, f_name, f_name_sub, f_abbr1, f_abbr2, f_abbr3,"
      " f_abbr4, f_abbr5, f_abbr6, f_abbr7, f_category_id, f_kana_order FROM t_hore WHERE "
      "f_hore_id == ?;";

// Fills the title statement, the ids and the script from setup.base and setup.words, which must be
// set before. The guard is held through both searches.
bool prepareSetup(Setup &setup)
{
    TitleProbe sql;
    if (!sql.initSQL(setup.base))
        return false;
    auto lock = sql.guard();
    if (!sql.makeHoreSearchStatement_v2(setup.words, true, false, 0, kNoCategories, 0, kNoDate,
                                        kNoDate, kNoDate, kNoDate))
        return false;
    // The text is taken before the clear, while the statement still holds its bound values.
    setup.titleSql = sql.expandedTitleSql() + "\n";
    sql.clearHoreSearchStatement();
    std::vector<std::int64_t> laws;
    // A search without words lists the laws whose ids the lookups use.
    if (!sql.makeHoreSearchStatement({}, true, false, 0, kNoCategories, 0, kNoDate, kNoDate,
                                     kNoDate, kNoDate, false))
        return false;
    std::int64_t id = 0;
    while (sql.procHoreSearch(id))
        laws.push_back(id);
    sql.clearHoreSearchStatement();
    // An empty library must stop here, since the loop below takes a remainder by the number of
    // laws.
    if (laws.empty())
        return false;
    const std::string byId(kByIdSql);
    const std::string head = byId.substr(0, byId.size() - 2); // without "?;"
    for (std::size_t i = 0; i < kIdCount; ++i) {
        // The laws are repeated in turn until there are 10,000 ids. With 2,000 laws, index 2,000
        // starts again at the first law and each is looked up five times. The id just added also
        // goes into the script, so both forms ask for the same laws in the same order.
        setup.ids.push_back(laws[i % laws.size()]);
        setup.byIdScript += head + std::to_string(setup.ids.back()) + ";\n";
    }
    return true;
}

// The connection is opened outside the timed part. Each run makes the statement, reads every row
// and clears it, then answers the row count, or -1 for a failure.
void titleStatements(benchmark::State &state, const Setup &setup)
{
    LawSql sql;
    if (!sql.initSQL(setup.base)) {
        state.SkipWithError("cannot open hore_base.db");
        return;
    }
    timed(state, [&]() -> std::int64_t {
        auto lock = sql.guard();
        if (!sql.makeHoreSearchStatement_v2(setup.words, true, false, 0, kNoCategories, 0, kNoDate,
                                            kNoDate, kNoDate, kNoDate))
            return -1;
        std::int64_t rows = 0;
        LawSearchRow row;
        while (sql.procHoreSearch_v2(row)) {
            benchmark::DoNotOptimize(row.name.data());
            ++rows;
        }
        // The loop above ends in the same way after the last row and after an error, so the slot
        // is asked which it was. It is asked before the clear.
        const bool failed = sql.hasFailed(LawSql::SlotHoreSearch);
        sql.clearHoreSearchStatement_v2();
        return failed ? -1 : rows;
    });
}

// The statement is made once per run and serves all 10,000 lookups, so the cost of making it is
// spread thin. An id without a row is not an error here: it only lowers the count.
void byIdStatements(benchmark::State &state, const Setup &setup)
{
    LawSql sql;
    if (!sql.initSQL(setup.base)) {
        state.SkipWithError("cannot open hore_base.db");
        return;
    }
    timed(state, [&]() -> std::int64_t {
        auto lock = sql.guard();
        if (!sql.makeHoreNameSearchStatement())
            return -1;
        std::int64_t rows = 0;
        LawSearchRow row;
        for (const std::int64_t id : setup.ids) {
            if (sql.procHoreNameSearch(id, row)) {
                benchmark::DoNotOptimize(row.name.data());
                ++rows;
            }
        }
        sql.clearHoreNameSearch();
        return rows;
    });
}

// SQLite's C interface alone, prepared once and rebound: the frame's floor. Every id is one of
// the library's, so each step answers a row; anything else stops the benchmark.
void byIdSqlite(benchmark::State &state, const Setup &setup)
{
    SetupDb db(setup.base, SqlConnection::ReadOnlyFlags);
    SetupStatement byId(db, kByIdSql);
    if (!db.ok()) {
        state.SkipWithError(db.error().c_str());
        return;
    }
    sqlite3_stmt *statement = byId.handle();
    std::string name;
    timed(state, [&]() -> std::int64_t {
        std::int64_t rows = 0;
        for (const std::int64_t id : setup.ids) {
            // SQLite refuses to bind to a statement that has been stepped and not reset, so the
            // reset comes first. On the fresh statement of the first id it does nothing.
            if (sqlite3_reset(statement) != SQLITE_OK
                || sqlite3_bind_int64(statement, 1, id) != SQLITE_OK) {
                db.fail("bind", kByIdSql);
                return -1;
            }
            const int step = sqlite3_step(statement);
            if (step == SQLITE_DONE)
                db.failWith("no row for the law id " + std::to_string(id));
            else if (step != SQLITE_ROW)
                db.fail("step", kByIdSql);
            if (step != SQLITE_ROW)
                return -1;
            // The same columns as the frame reads, the name joined the same way.
            for (const int column : { 0, 1, 2, 3, 16, 17 })
                benchmark::DoNotOptimize(sqlite3_column_int(statement, column));
            // Columns 4 to 15 run from f_pub_desc to f_abbr7. The text is asked for before its
            // length, so that the length is that of the UTF-8 form.
            for (int column = 4; column <= 15; ++column) {
                benchmark::DoNotOptimize(sqlite3_column_text(statement, column));
                benchmark::DoNotOptimize(sqlite3_column_bytes(statement, column));
            }
            // Columns 7 and 8 are f_name and f_name_sub. The string lives outside the loop, so its
            // buffer is reused from row to row.
            name.assign(reinterpret_cast<const char *>(sqlite3_column_text(statement, 7)),
                        static_cast<std::size_t>(sqlite3_column_bytes(statement, 7)));
            name.append(reinterpret_cast<const char *>(sqlite3_column_text(statement, 8)),
                        static_cast<std::size_t>(sqlite3_column_bytes(statement, 8)));
            benchmark::DoNotOptimize(name.data());
            ++rows;
        }
        return rows;
    });
    // The failure itself, in place of the general word of timed().
    if (!db.ok())
        state.SkipWithError(db.error().c_str());
}

} // namespace

int main(int argc, char **argv)
{
    // Interleaved repetitions let each pair see the same drift of the machine's load.
    std::vector<char *> arguments(argv, argv + argc);
    // Placed right behind the program name, so the same flag given on the command line is parsed
    // later and wins. The vector holds only a pointer into this string, which must therefore
    // outlive it.
    std::string interleave = "--benchmark_enable_random_interleaving=true";
    arguments.insert(arguments.begin() + 1, interleave.data());
    int count = static_cast<int>(arguments.size());
    benchmark::Initialize(&count, arguments.data());
    // Initialize has removed the flags it knows and lowered the count, so the first argument left
    // is the folder. It goes before the environment variable.
    const char *folder = count > 1 ? arguments[1] : std::getenv("JB_SYNTHETIC_DIR");
    if (!folder || !*folder) {
        std::cout << "LawSqlBench skipped: give the folder of a library written by "
                     "make-sample-library --synthetic (argument or JB_SYNTHETIC_DIR)\n";
        return 0;
    }
    Setup setup;
    setup.base = std::string(folder) + "/HoreDB/hore_base.db";
    if (!std::filesystem::exists(setup.base)) {
        std::cout << "LawSqlBench skipped: no " << setup.base << "\n";
        // A library that is absent counts as a skip and ends with 0, while one that is there but
        // cannot be read ends with 1.
        return 0;
    }
    // Set before prepareSetup, which writes these words into the statement for the shell. Both
    // title benchmarks thus search for the same two words.
    setup.words = { "整備", "法" };
    if (!prepareSetup(setup)) {
        std::cout << "LawSqlBench: cannot read the laws of " << setup.base << "\n";
        return 1;
    }

    const auto configure = [](benchmark::internal::Benchmark *bench) {
        // Three iterations in each of 31 repetitions make 93 timed runs per benchmark, or 930,000
        // lookups by id. Manual time counts only what the benchmark itself reports for an
        // iteration.
        bench->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3)->Repetitions(31);
    };
    configure(benchmark::RegisterBenchmark("TitleTwoWords/statements", titleStatements, setup));
    configure(
        benchmark::RegisterBenchmark("TitleTwoWords/sqlite3", shell, setup.base, setup.titleSql));
    configure(benchmark::RegisterBenchmark("LawById10000/statements", byIdStatements, setup));
    configure(benchmark::RegisterBenchmark("LawById10000/sqlite3-api", byIdSqlite, setup));
    configure(
        benchmark::RegisterBenchmark("LawById10000/sqlite3", shell, setup.base, setup.byIdScript));
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
