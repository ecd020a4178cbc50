// What the benchmarks of the application share: the synthetic library and an offscreen main.
#pragma once

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QFileInfo>

#include <cstdlib>
#include <string>

namespace jurnith::bench {

// A file of the synthetic library that JB_SYNTHETIC_DIR names, or empty.
inline std::string syntheticFile(const std::string &relative)
{
    const char *folder = std::getenv("JB_SYNTHETIC_DIR");
    if (!folder)
        return {};
    const std::string path = std::string(folder) + "/" + relative;
    return QFileInfo::exists(QString::fromStdString(path)) ? path : std::string();
}

// hore_base.db of the synthetic library, or empty.
inline std::string syntheticBase()
{
    return syntheticFile("HoreDB/hore_base.db");
}

// The two keyword databases of the synthetic library; both empty when either is missing.
struct KeywordLibrary
{
    std::string horejo;
    std::string search;
};

inline KeywordLibrary syntheticKeywordLibrary()
{
    KeywordLibrary library { syntheticFile("HoreDB/horejo_base.db"),
                             syntheticFile("HoreDB/hore_search_a.db") };
    if (library.horejo.empty() || library.search.empty())
        return {};
    return library;
}

// Runs the benchmarks with an application object on the offscreen platform.
inline int runOffscreen(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}

} // namespace jurnith::bench
