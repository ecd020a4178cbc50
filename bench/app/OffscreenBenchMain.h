// What the widget benchmarks share: the synthetic library's files and a main() without a display.
#pragma once

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QFileInfo>

#include <cstdlib>
#include <string>

namespace jurnith {

// A file of the synthetic library named by JB_SYNTHETIC_DIR; empty when there is none.
inline std::string syntheticLibraryFile(const std::string &relative)
{
    const char *folder = std::getenv("JB_SYNTHETIC_DIR");
    if (!folder)
        return {};
    const std::string path = std::string(folder) + "/" + relative;
    return QFileInfo::exists(QString::fromStdString(path)) ? path : std::string();
}

// Runs the registered benchmarks with an offscreen application object.
inline int runOffscreenBenchmarks(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}

} // namespace jurnith
