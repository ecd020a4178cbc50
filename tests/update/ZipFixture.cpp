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
    // The zip tool packs files from disk, so the entries are first written to a temporary folder,
    // which is removed when the function returns.
    QTemporaryDir staging;
    QStringList names;
    for (const ZipEntry &entry : entries) {
        const QString file = staging.filePath(entry.name);
        if (entry.name.endsWith(u'/')) {
            QDir().mkpath(file);
        } else {
            // An entry such as "a/b.txt" may come without a folder entry of its own, so its parent
            // folder is made here.
            QDir().mkpath(QFileInfo(file).path());
            QFile out(file);
            if (!out.open(QIODevice::WriteOnly) || out.write(entry.data) != entry.data.size())
                return false;
            out.setFileTime(entry.modified, QFileDevice::FileModificationTime);
        }
        names.append(entry.name);
    }
    QProcess zip;
    zip.setWorkingDirectory(staging.path());
    // The tool runs inside the staging folder so that the entry names stay relative. The archive
    // path must therefore be absolute, or a relative one would end up in the staging folder and
    // vanish with it.
    zip.start(QStringLiteral("/usr/bin/zip"),
              QStringList { "-q", "-X", "-P", QString::fromUtf8(password),
                            QFileInfo(path).absoluteFilePath() }
                  + names);
    return zip.waitForFinished(30000) && zip.exitStatus() == QProcess::NormalExit
        && zip.exitCode() == 0;
}

} // namespace

// With a password the work goes to the zip tool, and neither `stored` nor symbolicLink has an
// effect there.
bool writeZip(const QString &path, const QList<ZipEntry> &entries, const QByteArray &password,
              bool stored)
{
    if (!password.isEmpty())
        return writeEncryptedZip(path, entries, password);
    zipFile zip = zipOpen(QFile::encodeName(path).constData(), APPEND_STATUS_CREATE);
    if (!zip)
        return false;
    bool ok = true;
    for (const ZipEntry &entry : entries) {
        zip_fileinfo info {};
        const QDate date = entry.modified.date();
        const QTime time = entry.modified.time();
        // The minizip date counts months from 0 while QDate counts from 1: 4 March 2021 becomes
        // day 4, month 2, year 2021.
        info.tmz_date = { uInt(time.second()), uInt(time.minute()),    uInt(time.hour()),
                          uInt(date.day()),    uInt(date.month() - 1), uInt(date.year()) };
        const uLong mode = entry.symbolicLink ? (S_IFLNK | 0777) : (S_IFREG | 0644);
        // Unix file modes sit in the upper 16 bits of the external attributes. For a link entry
        // the data is the path it points to.
        info.external_fa = mode << 16;
        const uLong crc = crc32(0, reinterpret_cast<const Bytef *>(entry.data.constData()),
                                uInt(entry.data.size()));
        // The high byte 3 names Unix as the maker. Without it a reader has no reason to take the
        // upper attribute bits as a file mode, and links would come out as plain files.
        constexpr uLong UnixMadeBy = (3 << 8) | 20;
        // After the first failure the chain skips the remaining entries.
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
    // zipClose stands first so that the archive is closed even when an entry has failed.
    return zipClose(zip, nullptr) == ZIP_OK && ok;
}

bool damageStoredEntry(const QString &path, const QByteArray &data)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadWrite))
        return false;
    QByteArray bytes = file.readAll();
    // This finds the first match in the raw file, so data must not be empty and must not also
    // occur earlier, for instance in an entry name. In a compressed archive the plain bytes are
    // normally not found and the answer is false.
    const qsizetype at = bytes.indexOf(data);
    if (at < 0)
        return false;
    // XOR with a non-zero value changes the byte whatever it was, and the length stays the same,
    // so the sizes and offsets in the archive still hold.
    bytes[at] = char(bytes[at] ^ 0x55);
    return file.seek(0) && file.write(bytes) == bytes.size();
}

} // namespace jurnith::test
