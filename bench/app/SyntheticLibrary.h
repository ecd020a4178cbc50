// What the benchmarks of the application share: the synthetic library, the measures of the main
// thread's stalls and of the process's memory, waiting on the event loop and the main functions.
#pragma once

#include "platform/UserDefaults.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QByteArray>
#include <QDeadlineTimer>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QList>
#include <QSettings>
#include <QTemporaryDir>
#include <QTimer>

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include <unistd.h>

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

// The ids of the count largest per-law databases below lawData (a law's file is named by its
// id), the largest first.
inline QList<qint64> largestLaws(const QString &lawData, int count)
{
    std::vector<std::pair<qint64, qint64>> sized;
    QDirIterator files(lawData, { QStringLiteral("*.db") }, QDir::Files,
                       QDirIterator::Subdirectories);
    while (files.hasNext()) {
        const QFileInfo file(files.next());
        bool numeric = false;
        const qint64 id = file.completeBaseName().toLongLong(&numeric);
        if (numeric)
            sized.emplace_back(file.size(), id);
    }
    std::sort(sized.begin(), sized.end(), std::greater<>());
    QList<qint64> ids;
    for (std::size_t i = 0; i < sized.size() && int(i) < count; ++i)
        ids.append(sized[i].second);
    return ids;
}

// The longest time the event loop went without running a timer of intervalMs between start and
// stop: how long the main thread was held up.
class StallMeter
{
public:
    explicit StallMeter(int intervalMs = 1)
    {
        timer_.setInterval(intervalMs);
        timer_.setTimerType(Qt::PreciseTimer);
        QObject::connect(&timer_, &QTimer::timeout, &timer_, [this] {
            longest_ = std::max(longest_, clock_.nsecsElapsed());
            clock_.restart();
            ++ticks_;
        });
    }
    void start()
    {
        longest_ = 0;
        clock_.start();
        timer_.start();
    }
    // The longest stall in milliseconds, the time since the last tick included.
    double stop()
    {
        timer_.stop();
        longest_ = std::max(longest_, clock_.nsecsElapsed());
        return double(longest_) / 1e6;
    }
    // The ticks so far: a tick after a call shows the events queued before it have run.
    qint64 ticks() const { return ticks_; }

private:
    QTimer timer_;
    QElapsedTimer clock_;
    qint64 longest_ = 0;
    qint64 ticks_ = 0;
};

// Runs the event loop until done holds or boundMs pass; false when the bound passed first.
inline bool waitFor(const std::function<bool()> &done, int boundMs = 120000)
{
    const QDeadlineTimer deadline(boundMs);
    while (!done()) {
        if (deadline.hasExpired())
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    }
    return true;
}

// A value of /proc/self/status in kB ("VmRSS", "VmHWM"), or -1 when it cannot be read.
inline qint64 statusKilobytes(const char *key)
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    const QByteArray prefix = QByteArray(key) + ':';
    for (const QByteArray &line : status.readAll().split('\n')) {
        if (line.startsWith(prefix))
            return line.mid(prefix.size()).trimmed().split(' ').value(0).toLongLong();
    }
    return -1;
}

// Sets the peak resident size (VmHWM) back to the current one; false when it cannot.
inline bool resetPeakResident()
{
    QFile refs(QStringLiteral("/proc/self/clear_refs"));
    return refs.open(QIODevice::WriteOnly) && refs.write("5") == 1;
}

// A setting for one benchmark's time: the value it had before comes back at the end,
// or none when it had none.
class ScopedSetting
{
public:
    ScopedSetting(const QString &key, const QString &value)
        : key_(key)
    {
        UserDefaults defaults;
        if (defaults.contains(key_))
            previous_ = defaults.variant(key_);
        defaults.setString(key_, value);
        defaults.synchronize();
    }
    ~ScopedSetting()
    {
        UserDefaults defaults;
        if (previous_.isValid())
            defaults.setVariant(key_, previous_);
        else
            defaults.remove(key_);
        defaults.synchronize();
    }
    ScopedSetting(const ScopedSetting &) = delete;
    ScopedSetting &operator=(const ScopedSetting &) = delete;

private:
    QString key_;
    QVariant previous_;
};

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

// Runs the benchmarks on the platform the environment names, with settings of their own in a
// temporary folder, away from the user's; prepare runs once the application object is there, to
// write the settings the benchmarks start from.
inline int runWithOwnSettings(int argc, char **argv, const std::function<void()> &prepare = {})
{
    // The web engine of law pages refuses to run as root without this switch.
    if (geteuid() == 0)
        qputenv("QTWEBENGINE_CHROMIUM_FLAGS", "--no-sandbox");
    QTemporaryDir settingsFolder;
    qputenv("XDG_CONFIG_HOME", settingsFolder.path().toLocal8Bit());
    QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, settingsFolder.path());
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, settingsFolder.path());
    QApplication app(argc, argv);
    if (prepare)
        prepare();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}

// The same on the offscreen platform, for the benchmarks of windows and viewers.
inline int runOffscreenWithOwnSettings(int argc, char **argv, const std::function<void()> &prepare)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    return runWithOwnSettings(argc, argv, prepare);
}

} // namespace jurnith::bench
