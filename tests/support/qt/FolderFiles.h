// The files of a test's folders: one written or read whole, the entries of a folder and a
// snapshot of every file below it.
#pragma once

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMap>
#include <QString>
#include <QStringList>

#include <gtest/gtest.h>

namespace jurnith::test {

// Writes data to path, making the folders above it.
inline void writeFile(const QString &path, const QByteArray &data)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly) && file.write(data) == data.size())
        << path.toStdString();
}

// The bytes of a file, or "<missing>" when it cannot be read.
inline QByteArray contents(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
}

// The names in a folder, hidden and system entries too, sorted.
inline QStringList entriesOf(const QString &folder)
{
    return QDir(folder).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden
                                      | QDir::System,
                                  QDir::Name);
}

// Every file below a folder with its contents, by its path there; a link counts as a file and is
// not followed. Two snapshots are equal when nothing changed.
inline QMap<QString, QByteArray> snapshot(const QString &folder)
{
    QMap<QString, QByteArray> files;
    const QDir base(folder);
    const auto walk = [&](const auto &self, const QString &path) -> void {
        for (const QFileInfo &info : QDir(path).entryInfoList(
                 QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System)) {
            if (info.isDir() && !info.isSymLink())
                self(self, info.filePath());
            else
                files.insert(base.relativeFilePath(info.filePath()), contents(info.filePath()));
        }
    };
    walk(walk, folder);
    return files;
}

} // namespace jurnith::test
