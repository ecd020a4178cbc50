// make-sample-library [--synthetic N] OUTDIR: writes the sample law library (OUTDIR/HoreDB,
// OUTDIR/KanpouDB) from the texts, or N generated laws.
#include "LibraryWriter.h"
#include "SampleLibrary.h"

#include <sqlite3.h>

#include <charconv>
#include <chrono>
#include <iostream>
#include <string_view>

// Reads the command line, fills a SampleLibrary, composes it and hands it to LibraryWriter. The
// order matters: generated laws are added after the texts are loaded and before compose, and
// SQLite is configured first because that setting is accepted only before SQLite is initialised.
// Wrong arguments return 2, a failed step 1 and success 0.
int main(int argc, char **argv)
{
    using namespace jurnith;
    const auto usage = [] {
        std::cerr << "usage: make-sample-library [--synthetic N] OUTDIR\n";
        return 2;
    };
    int synthetic = 0;
    std::string outDir;
    for (int i = 1; i < argc; ++i) {
        const std::string_view argument = argv[i];
        if (argument == "--synthetic" && i + 1 < argc) {
            const std::string_view count = argv[++i];
            const auto result
                = std::from_chars(count.data(), count.data() + count.size(), synthetic);
            // The whole argument must be a number: 12x parses as 12 but leaves the x, so it is
            // refused.
            if (result.ec != std::errc() || result.ptr != count.data() + count.size()
                || synthetic < 1 || synthetic > 99999)
                return usage();
        } else if (outDir.empty() && !argument.starts_with("--")) {
            // Only one folder is accepted; a second one, or --synthetic without a value, ends in
            // the usage text.
            outDir = std::string(argument);
        } else {
            return usage();
        }
    }
    if (outDir.empty())
        return usage();

    // Each thread writes its own files: no statistics shared over the threads.
    sqlite3_config(SQLITE_CONFIG_MEMSTATUS, 0);
    const auto start = std::chrono::steady_clock::now();
    SampleLibrary library;
    std::string error;
    // With generated laws the law texts are not read, but the categories and gazette texts still
    // are.
    if (!library.loadTexts(JB_SAMPLE_TEXTS_DIR, synthetic == 0, error)) {
        std::cerr << "make-sample-library: " << error << "\n";
        return 1;
    }
    if (synthetic > 0)
        library.addSynthetic(synthetic);
    // Nothing is written unless compose succeeds.
    if (!library.compose(error) || !LibraryWriter(library).write(outDir, error)) {
        std::cerr << "make-sample-library: " << error << "\n";
        return 1;
    }
    std::size_t records = 0;
    for (const ComposedLaw &page : library.pages())
        records += page.records.size();
    const auto elapsed = std::chrono::duration_cast<std::chrono::milliseconds>(
        std::chrono::steady_clock::now() - start);
    std::cout << "make-sample-library: " << library.laws().size() << " laws, " << records
              << " page records in " << elapsed.count() << " ms\n";
    return 0;
}
