// Zip archives for the tests.
#include "ZipFixture.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>

#include <zip.h>
#include <zlib.h>

#include <sys/stat.h>

namespace jurnith::test {

namespace {

// The system's zip writer library is built without encryption: encrypted archives come from the
// zip tool, as the law-data archives do.
bool writeEncryptedZip(const QString &path, const QList<ZipEntry> &entries,
                       const QByteArray &password)
{
    // The zip tool reads from disk, so the entries are first laid out here as real files; the
    // folder goes away when the function returns.
    QTemporaryDir staging;
    QStringList names;
    for (const ZipEntry &entry : entries) {
        const QString file = staging.filePath(entry.name);
        if (entry.name.endsWith(u'/')) {
            QDir().mkpath(file);
        } else {
            QDir().mkpath(QFileInfo(file).path());
            QFile out(file);
            if (!out.open(QIODevice::WriteOnly) || out.write(entry.data) != entry.data.size())
                return false;
            out.setFileTime(entry.modified, QFileDevice::FileModificationTime);
        }
        names.append(entry.name);
    }
    QProcess zip;
    // Running inside the staging folder lets the relative names both find the files and become the
    // entry names. For the same reason the archive's path has to be made absolute.
    zip.setWorkingDirectory(staging.path());
    zip.start(QStringLiteral("/usr/bin/zip"),
              QStringList { "-q", "-X", "-P", QString::fromUtf8(password),
                            QFileInfo(path).absoluteFilePath() }
                  + names);
    // An exit code has a meaning only after a normal exit, hence this order. A tool that cannot
    // start, or needs more than 30 seconds, counts as a failure.
    return zip.waitForFinished(30000) && zip.exitStatus() == QProcess::NormalExit
        && zip.exitCode() == 0;
}

} // namespace

bool writeZip(const QString &path, const QList<ZipEntry> &entries, const QByteArray &password,
              bool stored)
{
    // The tool's branch takes neither symbolicLink nor stored: both count only for archives
    // without a password.
    if (!password.isEmpty())
        return writeEncryptedZip(path, entries, password);
    zipFile zip = zipOpen(QFile::encodeName(path).constData(), APPEND_STATUS_CREATE);
    if (!zip)
        return false;
    // After a first failure the && chain skips the writer calls for the later entries, while the
    // loop still runs on to zipClose.
    bool ok = true;
    for (const ZipEntry &entry : entries) {
        zip_fileinfo info {};
        const QDate date = entry.modified.date();
        const QTime time = entry.modified.time();
        // Months count from 0 here: the default date 2021-03-04 05:06:08 becomes { 8, 6, 5, 4, 2,
        // 2021 }.
        info.tmz_date = { uInt(time.second()), uInt(time.minute()),    uInt(time.hour()),
                          uInt(date.day()),    uInt(date.month() - 1), uInt(date.year()) };
        const uLong mode = entry.symbolicLink ? (S_IFLNK | 0777) : (S_IFREG | 0644);
        // The upper 16 bits of the external attributes hold the Unix mode: 0100644 is 0x81A4 and
        // becomes 0x81A40000.
        info.external_fa = mode << 16;
        const uLong crc = crc32(0, reinterpret_cast<const Bytef *>(entry.data.constData()),
                                uInt(entry.data.size()));
        constexpr uLong UnixMadeBy = (3 << 8) | 20;
        ok = ok
            && zipOpenNewFileInZip4(zip, entry.name.toUtf8().constData(), &info, nullptr, 0,
                                    nullptr, 0, nullptr, stored ? 0 : Z_DEFLATED,
                                    stored ? 0 : Z_DEFAULT_COMPRESSION, 0, -MAX_WBITS,
                                    DEF_MEM_LEVEL, Z_DEFAULT_STRATEGY, nullptr, crc, UnixMadeBy,
                                    1 << 11 /* UTF-8 names */)
                == ZIP_OK
            && zipWriteInFileInZip(zip, entry.data.constData(), unsigned(entry.data.size()))
                == ZIP_OK
            && zipCloseFileInZip(zip) == ZIP_OK;
    }
    // zipClose stands before ok so that it also runs after a failed entry: it writes the directory
    // and frees the handle.
    return zipClose(zip, nullptr) == ZIP_OK && ok;
}

bool damageStoredEntry(const QString &path, const QByteArray &data)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadWrite))
        return false;
    QByteArray bytes = file.readAll();
    // This finds the data only where it was stored uncompressed. The first match counts, so data
    // must not be empty or occur earlier, such as in the entry's name.
    const qsizetype at = bytes.indexOf(data);
    if (at < 0)
        return false;
    // The XOR changes the byte whatever its value ('a', 0x61, becomes 0x34) and keeps the length,
    // so the sizes and offsets in the headers still hold.
    bytes[at] = char(bytes[at] ^ 0x55);
    return file.seek(0) && file.write(bytes) == bytes.size();
}

namespace {

void put16(QByteArray &out, quint32 value)
{
    out.append(char(value & 0xff)).append(char((value >> 8) & 0xff));
}

// Low half first, as in put16: 0x04034b50 goes out as 50 4b 03 04.
void put32(QByteArray &out, quint32 value)
{
    put16(out, value & 0xffff);
    put16(out, value >> 16);
}

void put64(QByteArray &out, quint64 value)
{
    put32(out, quint32(value & 0xffffffffu));
    put32(out, quint32(value >> 32));
}

} // namespace

bool writeZip64Claim(const QString &path, const QString &name, const QByteArray &data,
                     quint64 claimedSize)
{
    const QByteArray fileName = name.toUtf8();
    const quint32 crc = quint32(crc32(0, reinterpret_cast<const Bytef *>(data.constData()),
                                      uInt(data.size())));
    // Seconds are kept in steps of two, so 4 stands for 8 seconds; the year counts from 1980. Both
    // give the default date of ZipEntry.
    constexpr quint32 DosTime = (5 << 11) | (6 << 5) | 4; // 05:06:08
    constexpr quint32 DosDate = ((2021 - 1980) << 9) | (3 << 5) | 4;
    // The ZIP64 extra field: the plain size, then the stored size.
    QByteArray extra;
    put16(extra, 0x0001);
    put16(extra, 16);
    // Only the plain size is claimed; the stored size is the true one, so the entry's bytes still
    // end where the directory begins.
    put64(extra, claimedSize);
    put64(extra, quint64(data.size()));
    // The local header and the directory entry hold these five fields in the same order. The extra
    // field has to be filled before the first call, since its length is written here.
    const auto sizes = [&](QByteArray &out) {
        put32(out, crc);
        put32(out, 0xffffffffu); // both sizes in the extra field
        put32(out, 0xffffffffu);
        put16(out, quint32(fileName.size()));
        put16(out, quint32(extra.size()));
    };

    QByteArray zip;
    put32(zip, 0x04034b50);
    put16(zip, 45); // version needed: ZIP64
    put16(zip, 0); // flags
    put16(zip, 0); // stored
    put16(zip, DosTime);
    put16(zip, DosDate);
    sizes(zip);
    zip += fileName + extra + data;

    // Taken before the directory is written, for the end record. With a 5-byte name and 3 bytes of
    // data it is 30 + 5 + 20 + 3 = 58.
    const quint32 directoryAt = quint32(zip.size());
    put32(zip, 0x02014b50);
    put16(zip, (3 << 8) | 45); // made on Unix
    put16(zip, 45);
    put16(zip, 0);
    put16(zip, 0);
    put16(zip, DosTime);
    put16(zip, DosDate);
    sizes(zip);
    put16(zip, 0); // comment
    put16(zip, 0); // disk
    put16(zip, 0); // internal attributes
    put32(zip, quint32(0100644) << 16); // a regular file
    put32(zip, 0); // the local header's place
    zip += fileName + extra;
    const quint32 directorySize = quint32(zip.size()) - directoryAt;

    // The end record counts one entry, on this disk and in total. The directory's size and place
    // go into 32-bit fields, so data has to stay small whatever size is claimed.
    put32(zip, 0x06054b50);
    put16(zip, 0);
    put16(zip, 0);
    put16(zip, 1);
    put16(zip, 1);
    put32(zip, directorySize);
    put32(zip, directoryAt);
    put16(zip, 0);

    QFile file(path);
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(zip) == zip.size();
}


} // namespace jurnith::test
