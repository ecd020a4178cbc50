// The main function of the benchmarks that may run a web engine: an application object with
// widgets when there is a display (offscreen counts), a core one otherwise.
#pragma once

#include <benchmark/benchmark.h>

#include <QApplication>

#include <memory>

#include <unistd.h>

inline int runWebBenchmarks(int argc, char **argv)
{
    // Chromium refuses to start as root without this switch; nobody else gets it.
    if (geteuid() == 0)
        qputenv("QTWEBENGINE_CHROMIUM_FLAGS", "--no-sandbox");
    benchmark::Initialize(&argc, argv);
    const bool withDisplay = !qEnvironmentVariableIsEmpty("DISPLAY")
        || !qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY")
        || qEnvironmentVariable("QT_QPA_PLATFORM") == u"offscreen";
    // The application object also tells where the sample library lies, beside bin/.
    std::unique_ptr<QCoreApplication> app;
    if (withDisplay)
        app = std::make_unique<QApplication>(argc, argv);
    else
        app = std::make_unique<QCoreApplication>(argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
