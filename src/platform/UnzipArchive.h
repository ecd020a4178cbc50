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
// Each entry is written to a temporary file beside its target and renamed over it only once it
// was read whole and its CRC matched; on a failure only that temporary file is removed, so a file
// already there stays as it was. An archive in which two entries name one path is refused, and
// the bytes written are bounded by the limits.
class UnzipArchive
{
public:
    // Asked before an existing file is replaced (when unzipFileTo's overwrite flag is off);
    // answers whether it may be.
    using Delegate = std::function<bool(const QString &path)>;

    // What one unpacking may write at most: the plain bytes of all entries together and the
    // number of entries. An entry also never writes more than its own stated size.
    struct Limits
    {
        qint64 maxTotalBytes = qint64(16) * 1024 * 1024 * 1024;
        qint64 maxEntries = 500000;
    };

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
    void setLimits(const Limits &limits);
    const Limits &limits() const { return limits_; }

    bool openZipFile(const QString &path);
    // Reads the archive through an open file descriptor (a copy of it is taken, the caller's
    // stays open): what was checked through that descriptor is what is unpacked, whatever
    // happens to the path since.
    bool openZipDescriptor(int descriptor);
    // Unpacks the entry named targetFile (case-sensitive), or every entry when it is null.
    bool unzipFileTo(const QString &folder, const QString &targetFile, bool overWrite);
    bool unzipCloseFile();
    // The entries of the open archive, in their order; none when its directory cannot be read.
    std::optional<QList<Entry>> entries();
    // The first count plain bytes of the entry named name (case-sensitive), or all of a shorter
    // one, read without inflating the rest; none when it is missing or cannot be read.
    std::optional<QByteArray> entryStart(const QString &name, int count);
    // The most bytes one entry may inflate to (0: no limit of its own; the reader still reads
    // no entry of 4 GiB or more). A larger entry is refused as too large before it is read, and
    // one that inflates past its stated size stops at the limit; neither leaves a file.
    void setMaxEntrySize(qint64 bytes);
    // Whether an existing file may be replaced: yes without a delegate, else its answer.
    bool overWrite(const QString &path) const;

    // The plain size all entries state together, for a free-space check before unpacking;
    // -1 without an open archive or when its directory cannot be read.
    qint64 statedTotalSize();

    // Why the last operation failed, for the user; empty after a success.
    QString lastError() const;

private:
    enum class EntryResult { Written, Skipped, Failed };
    struct Scan;
    bool scanEntries(const QString &folder, bool wholeArchive);
    EntryResult unzipCurrentEntry(const QString &folder, bool overWrite);
    bool fail(const QString &reason);
    // The most bytes one entry may state: the set limit, and never more than the reader reads.
    qint64 entryCap() const;

    Delegate delegate_;
    QByteArray password_;
    Limits limits_;
    qint64 maxEntrySize_ = 0;
    void *unzipFile_ = nullptr; // unzFile of the zip reader
    qint64 written_ = 0;
    QString lastError_;
};

// The path below folder that an entry name stands for, or an empty text when the name would
// leave the folder (absolute, a drive letter, a ".." component) or is empty. "\" counts as "/".
QString entryPathBelow(const QString &folder, const QString &entryName);

} // namespace jurnith
