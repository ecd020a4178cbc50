// Marks of folders in use.
#include "FolderInUse.h"

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QStringList>

#include <optional>

namespace jurnith::FolderInUse {

namespace {

constexpr qint64 MaxMarkBytes = 256;
constexpr qint64 MaxStatBytes = 4096;

QByteArray readBounded(const QString &path, qint64 limit)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return file.read(limit);
}

// This boot's id: a process id and start time are only unique within one boot.
QByteArray bootId()
{
    return readBounded(QStringLiteral("/proc/sys/kernel/random/boot_id"), 64).trimmed();
}

// The start time of a running process, in clock ticks since boot (field 22 of its stat line);
// nothing when it does not run.
std::optional<qulonglong> startTime(qint64 pid)
{
    if (pid <= 0)
        return std::nullopt;
    const QByteArray stat = readBounded(QStringLiteral("/proc/%1/stat").arg(pid), MaxStatBytes);
    // The command name in parentheses may itself hold spaces and parentheses.
    const qsizetype nameEnd = stat.lastIndexOf(')');
    if (nameEnd < 0)
        return std::nullopt;
    const QList<QByteArray> fields = stat.mid(nameEnd + 2).split(' ');
    // After the name: state (3), ... start time (22).
    if (fields.size() < 20 || fields.at(0) == "Z" || fields.at(0) == "X")
        return std::nullopt;
    bool ok = false;
    const qulonglong ticks = fields.at(19).toULongLong(&ok);
    return ok ? std::optional<qulonglong>(ticks) : std::nullopt;
}

} // namespace

QString markName()
{
    return QStringLiteral(".in-use");
}

bool mark(const QString &folder, qint64 pid)
{
    const std::optional<qulonglong> started = startTime(pid);
    const QByteArray boot = bootId();
    if (!started || boot.isEmpty())
        return false;
    QSaveFile file(folder + u'/' + markName());
    if (!file.open(QIODevice::WriteOnly))
        return false;
    file.write(QByteArray::number(pid) + ' ' + QByteArray::number(*started) + ' ' + boot + '\n');
    return file.commit();
}

bool isInUse(const QString &folder)
{
    // Only a plain file is read: a pipe or a device in its place would hold the start up.
    const QString path = folder + u'/' + markName();
    const QFileInfo info(path);
    if (info.isSymLink() || !info.isFile())
        return false;
    const QList<QByteArray> fields = readBounded(path, MaxMarkBytes).trimmed().split(' ');
    if (fields.size() != 3)
        return false;
    bool pidOk = false;
    bool startOk = false;
    const qint64 pid = fields.at(0).toLongLong(&pidOk);
    const qulonglong started = fields.at(1).toULongLong(&startOk);
    if (!pidOk || !startOk || fields.at(2) != bootId())
        return false;
    const std::optional<qulonglong> now = startTime(pid);
    return now && *now == started;
}

} // namespace jurnith::FolderInUse
