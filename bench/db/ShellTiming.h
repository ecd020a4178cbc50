// Timing helpers the database benchmarks share: a statement run by the sqlite3 shell, and
// manual iteration times with a row count.
#pragma once

#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <optional>
#include <sstream>
#include <string>

namespace jurnith::bench {

// Runs a script in the sqlite3 shell on a file and answers the sum of the shell's own timings of
// its statements (neither the start of the process nor the opening of the file counts).
inline std::optional<double> shellSeconds(const std::string &database, const std::string &script)
{
    // This must be a writable array, because mkstemp replaces the X characters with the name it
    // chose.
    char scriptPath[] = "/tmp/jb-bench-shell-XXXXXX";
    const int scriptFd = ::mkstemp(scriptPath);
    if (scriptFd < 0)
        return std::nullopt;
    const std::string text = ".timer on\n.output /dev/null\n" + script;
    // The child shares the file offset through the inherited descriptor. It is moved back to the
    // start after the write, or the shell would find nothing left to read.
    const bool written
        = ::write(scriptFd, text.data(), text.size()) == static_cast<ssize_t>(text.size());
    ::lseek(scriptFd, 0, SEEK_SET);
    int out[2];
    if (!written || ::pipe(out) != 0) {
        ::close(scriptFd);
        ::unlink(scriptPath);
        return std::nullopt;
    }
    // The exit code tells the parent what went wrong: a shell that cannot be started gives 127,
    // and -bail stops at the first SQL error.
    const pid_t child = ::fork();
    if (child == 0) {
        ::dup2(scriptFd, STDIN_FILENO);
        ::dup2(out[1], STDOUT_FILENO);
        ::close(out[0]);
        ::close(out[1]);
        ::execlp("sqlite3", "sqlite3", "-batch", "-bail", "-readonly", database.c_str(),
                 static_cast<char *>(nullptr));
        ::_exit(127);
    }
    ::close(out[1]);
    ::close(scriptFd);
    std::string output;
    char buffer[65536];
    ssize_t got = 0;
    // The parent has closed its own write end, without which this loop would never see the end of
    // the output. Reading comes before waiting, since a child blocked on a full pipe would not
    // exit.
    while ((got = ::read(out[0], buffer, sizeof buffer)) > 0)
        output.append(buffer, static_cast<std::size_t>(got));
    ::close(out[0]);
    int status = 0;
    ::waitpid(child, &status, 0);
    ::unlink(scriptPath);
    if (child < 0 || !WIFEXITED(status) || WEXITSTATUS(status) != 0)
        return std::nullopt;
    double total = 0;
    int timings = 0;
    std::istringstream lines(output);
    std::string line;
    while (std::getline(lines, line)) {
        double real = 0;
        // A line such as "Run Time: real 0.012 user 0.010" adds 0.012, and lines of another form
        // are passed over.
        if (std::sscanf(line.c_str(), "Run Time: real %lf", &real) == 1) {
            total += real;
            ++timings;
        }
    }
    // No timing at all is a failure, not a run of zero seconds.
    if (timings == 0)
        return std::nullopt;
    return total;
}

// The body does one whole pass and returns its row count, or a negative number on failure. The
// benchmark must be registered with UseManualTime for the measured seconds to count.
template<typename Body> void timed(benchmark::State &state, Body body)
{
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        const std::int64_t rows = body();
        const std::chrono::duration<double> elapsed = std::chrono::steady_clock::now() - start;
        if (rows < 0) {
            state.SkipWithError("the statement failed");
            return;
        }
        state.SetIterationTime(elapsed.count());
        state.counters["rows"] = static_cast<double>(rows);
    }
}

// The ready-made shell side of a pair: each iteration runs the whole script in a new process.
inline void shell(benchmark::State &state, const std::string &database, const std::string &script)
{
    for (auto _ : state) {
        const std::optional<double> seconds = shellSeconds(database, script);
        if (!seconds) {
            state.SkipWithError("the sqlite3 shell did not run the statements");
            return;
        }
        state.SetIterationTime(*seconds);
    }
}

} // namespace jurnith::bench
