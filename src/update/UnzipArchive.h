// Unpacks a zip archive, whole or one entry, into a folder, in process.
#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

#include <functional>
#include <optional>

namespace jurnith {

// Entry names are taken as paths below the destination folder only: a name that is absolute,
// climbs out with "..", or is a symbolic link is refused, and nothing is written through a link.
// Every read and each entry's CRC are checked; a file that could not be written whole is removed.
class UnzipArchive
{
public:
    // Asked before an existing file is replaced (when unzipFileTo's overwrite flag is off);
    // answers whether it may be.
    using Delegate = std::function<bool(const QString &path)>;

    // An entry as the archive's directory lists it.
    struct Entry
    {
        QString name;
        qint64 size = 0; // inflated, as the archive states it
        bool encrypted = false;
        bool link = false;
    };

    UnzipArchive();
    ~UnzipArchive();
    UnzipArchive(const UnzipArchive &) = delete;
    UnzipArchive &operator=(const UnzipArchive &) = delete;

    void setDelegate(Delegate delegate);
    const Delegate &delegate() const;
    // The password of an encrypted archive; empty for none.
    void setPassword(const QByteArray &password);

    bool openZipFile(const QString &path);
    // Unpacks the entry named targetFile (case-sensitive), or every entry when it is null.
    bool unzipFileTo(const QString &folder, const QString &targetFile, bool overWrite);
    bool unzipCloseFile();
    // The entries of the open archive, in their order; none when its directory cannot be read.
    std::optional<QList<Entry>> entries();
    // The most bytes one entry may inflate to (0: no limit). A larger entry is refused before it
    // is read, and one that inflates past its stated size stops at the limit; neither leaves a
    // file.
    void setMaxEntrySize(qint64 bytes);
    // Whether an existing file may be replaced: yes without a delegate, else its answer.
    bool overWrite(const QString &path) const;

    // Why the last operation failed, for the user; empty after a success.
    QString lastError() const;

private:
    enum class EntryResult { Written, Skipped, Failed };
    EntryResult unzipCurrentEntry(const QString &folder, bool overWrite);
    bool fail(const QString &reason);

    Delegate delegate_;
    QByteArray password_;
    qint64 maxEntrySize_ = 0;
    void *unzipFile_ = nullptr; // unzFile of the zip reader
    QString lastError_;
};

// The path below folder that an entry name stands for, or an empty text when the name would
// leave the folder (absolute, a drive letter, a ".." component) or is empty. "\" counts as "/".
QString entryPathBelow(const QString &folder, const QString &entryName);

} // namespace jurnith
