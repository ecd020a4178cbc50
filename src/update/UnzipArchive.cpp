// Unpacking zip archives with the minizip reader.
#include "UnzipArchive.h"

#include <QDate>
#include <QDateTime>
#include <QDebug>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTime>

#include <unzip.h>
#include <zlib.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <optional>
#include <utility>

namespace jurnith {

namespace {

// Unpacks zip archives below a destination folder with minizip. unzipFileTo() picks one entry or
// goes through all, and unzipCurrentEntry() turns the entry's name into a path, makes the folders
// and pumps bytes from an EntryReader, which hides whether the entry is encrypted, into an
// OutputFile, which deletes its file unless told to keep it. The open archive and minizip's
// current entry are shared state: openZipFile() must come first, and entries() moves the current
// entry as well.
constexpr int CopyBufferSize = 4096;
constexpr uLong MaxEntryNameLength = 65535; // the zip format's own limit

unzFile handle(void *file)
{
    return static_cast<unzFile>(file);
}

// A stored Unix mode in the high half of the external attributes marks a symbolic link.
template<typename Info> bool isSymbolicLinkEntry(const Info &info)
{
    // The high byte of version names the system that made the entry; only for Unix is the upper
    // half of external_fa read as a file mode. Mode 0120777 masked with S_IFMT leaves 0120000,
    // which is S_IFLNK. The template serves both the 32-bit and the 64-bit info structures.
    const uLong madeBy = info.version >> 8;
    constexpr uLong Unix = 3;
    return madeBy == Unix && ((info.external_fa >> 16) & S_IFMT) == S_IFLNK;
}

// Every folder from below `folder` down to `path` must be a real folder, never a link, so that
// nothing is written outside the destination through a link planted there.
bool linkFreeBelow(const QString &folder, const QString &path)
{
    // Both paths are cleaned so that the lengths can be compared. With /d and /d/a/b the walk
    // tests /d/a/b, then /d/a, and stops at /d, which is not tested itself. A part that does not
    // exist yet is no link and passes.
    const QString base = QDir::cleanPath(folder);
    QString current = QDir::cleanPath(path);
    while (current.size() > base.size() && current.startsWith(base)) {
        const QFileInfo info(current);
        if (info.isSymLink())
            return false;
        current = info.path();
    }
    return true;
}

class OutputFile
{
public:
    // O_NOFOLLOW refuses a link at the file's own name, which linkFreeBelow() does not see, as it
    // is given only the folder. O_TRUNC empties an existing file at once.
    explicit OutputFile(const QString &path)
        : path_(path)
        , descriptor_(::open(QFile::encodeName(path).constData(),
                             O_WRONLY | O_CREAT | O_TRUNC | O_NOFOLLOW | O_CLOEXEC, 0644))
    {
    }
    ~OutputFile()
    {
        if (descriptor_ >= 0)
            ::close(descriptor_);
        // Covers each early return of the caller: without keep(), a half-written file does not
        // stay behind.
        if (!kept_)
            QFile::remove(path_);
    }
    OutputFile(const OutputFile &) = delete;
    OutputFile &operator=(const OutputFile &) = delete;

    bool isOpen() const { return descriptor_ >= 0; }
    bool write(const char *data, qsizetype length)
    {
        // The system may take fewer bytes than asked: 1000 of 4096 leaves 3096 for the next round.
        // A call interrupted by a signal before it wrote anything is repeated.
        while (length > 0) {
            const ssize_t written = ::write(descriptor_, data, size_t(length));
            if (written < 0) {
                if (errno == EINTR)
                    continue;
                return false;
            }
            data += written;
            length -= written;
        }
        return true;
    }
    bool close()
    {
        // Cleared first, so that the destructor cannot close the same number again, which could by
        // then belong to another file. The result matters because some file systems report a
        // failed write only on closing.
        const int descriptor = std::exchange(descriptor_, -1);
        return ::close(descriptor) == 0;
    }
    void keep() { kept_ = true; }

private:
    QString path_;
    int descriptor_;
    bool kept_ = false;
};

// The zip format's traditional encryption. The system's zip reader is built without it, so
// encrypted entries are read raw and deciphered here.
class ZipDecrypter
{
public:
    // The password only moves the three keys away from their starting values; nothing is compared
    // here, so a wrong one shows up later.
    explicit ZipDecrypter(const QByteArray &password)
    {
        for (char c : password)
            update(quint8(c));
    }
    quint8 decode(quint8 c)
    {
        // The keys move on with the plain byte, so each byte depends on all before it: bytes must
        // be decoded once, in order and without gaps. With temp at most 65535, the product stays
        // within 32 bits.
        const quint32 temp = (keys_[2] | 2) & 0xffff;
        const quint8 plain = c ^ quint8((temp * (temp ^ 1)) >> 8);
        update(plain);
        return plain;
    }

private:
    // A single table step of CRC-32. zlib's crc32() inverts the value before and after, which the
    // cipher's keys must not have.
    static quint32 crc(quint32 value, quint8 byte)
    {
        return quint32(get_crc_table()[(value ^ byte) & 0xff]) ^ (value >> 8);
    }
    void update(quint8 c)
    {
        // The order counts: the second key uses the new first one, and the third uses the new
        // second one. The unsigned arithmetic is meant to wrap at 32 bits.
        keys_[0] = crc(keys_[0], c);
        keys_[1] = (keys_[1] + (keys_[0] & 0xff)) * 134775813 + 1;
        keys_[2] = crc(keys_[2], quint8(keys_[1] >> 24));
    }

    quint32 keys_[3] = { 305419896, 591751049, 878082192 };
};

// Reads the current entry's plain bytes: through the zip reader for a plain entry, or raw,
// deciphered and inflated here for an encrypted one, checking the password's check byte and the
// CRC itself (the reader checks the CRC of plain entries when the entry is closed).
class EntryReader
{
public:
    // An encrypted entry can end up not open, open but not ready, or ready. In the middle case,
    // such as a wrong password, isOpen() is true and read() answers -1, so the caller still goes
    // through close().
    EntryReader(unzFile file, const unz_file_info &info, const QByteArray &password)
        : file_(file)
        , info_(info)
    {
        encrypted_ = (info.flag & 1) != 0;
        if (!encrypted_) {
            open_ = unzOpenCurrentFile(file) == UNZ_OK;
            return;
        }
        int method = 0;
        int level = 0;
        // The last argument asks for raw bytes, so minizip neither inflates the data nor checks
        // its CRC; both are done in this class. Without a password the entry is not opened.
        if (password.isEmpty() || unzOpenCurrentFile2(file, &method, &level, 1) != UNZ_OK)
            return;
        open_ = true;
        if (method != 0 && method != Z_DEFLATED)
            return;
        decrypter_.emplace(password);
        std::array<quint8, 12> header {};
        if (unzReadCurrentFile(file, header.data(), header.size()) != int(header.size()))
            return;
        // All twelve bytes must be decoded although only the last is tested, because they also
        // advance the keys for the data that follows.
        for (quint8 &byte : header)
            byte = decrypter_->decode(byte);
        // The last header byte repeats the CRC's high byte (the time's, with a data descriptor).
        const quint8 check = (info.flag & 8) ? quint8(info.dosDate >> 8) : quint8(info.crc >> 24);
        // One byte lets about one wrong password in 256 through; the CRC test in close() is there
        // for those.
        if (header[11] != check)
            return;
        inflating_ = method == Z_DEFLATED;
        // Negative window bits tell zlib to expect bare deflate data without its own header. On
        // failure inflating_ is reset, so that the destructor does not end a stream that never
        // began.
        if (inflating_ && inflateInit2(&stream_, -MAX_WBITS) != Z_OK) {
            inflating_ = false;
            return;
        }
        ready_ = true;
    }
    ~EntryReader()
    {
        if (inflating_)
            inflateEnd(&stream_);
    }
    EntryReader(const EntryReader &) = delete;
    EntryReader &operator=(const EntryReader &) = delete;

    bool isOpen() const { return open_; }

    // The next plain bytes into buffer: their count, 0 at the end, negative on a failure.
    int read(char *buffer, int size)
    {
        if (!encrypted_)
            return unzReadCurrentFile(file_, buffer, unsigned(size));
        if (!ready_)
            return -1;
        if (!inflating_) {
            const int count = readRaw(buffer, size);
            if (count > 0)
                crc_ = crc32(crc_, reinterpret_cast<Bytef *>(buffer), uInt(count));
            return count;
        }
        stream_.next_out = reinterpret_cast<Bytef *>(buffer);
        stream_.avail_out = uInt(size);
        // Runs until the buffer is full or the stream has ended, so that 0 can mean only the end.
        // Input left over stays in stream_ for the next call.
        while (stream_.avail_out > 0 && !ended_) {
            if (stream_.avail_in == 0) {
                const int count
                    = readRaw(reinterpret_cast<char *>(input_.data()), int(input_.size()));
                if (count < 0)
                    return -1;
                stream_.next_in = input_.data();
                stream_.avail_in = uInt(count);
            }
            // When the raw data is used up, avail_in is 0 and inflate() cannot go on; it answers
            // Z_BUF_ERROR, and the entry counts as cut short.
            const int result = inflate(&stream_, Z_NO_FLUSH);
            if (result == Z_STREAM_END)
                ended_ = true;
            else if (result != Z_OK && !(result == Z_BUF_ERROR && stream_.avail_in == 0))
                return -1;
            else if (result == Z_BUF_ERROR)
                return -1; // the data ended before the stream did
        }
        // The space filled: a size of 4096 with 96 left over gives 4000. Only these bytes enter
        // the CRC.
        const int count = size - int(stream_.avail_out);
        crc_ = crc32(crc_, reinterpret_cast<Bytef *>(buffer), uInt(count));
        return count;
    }

    // Closes the entry; answers whether it was read whole and its CRC matches.
    bool close()
    {
        const int closed = unzCloseCurrentFile(file_);
        if (!encrypted_)
            return closed == UNZ_OK;
        // Complete only after reading to the end: a deflated stream must have reached its end
        // mark, and the CRC of the plain bytes must equal the stored one.
        return ready_ && (!inflating_ || ended_) && crc_ == info_.crc;
    }

private:
    int readRaw(char *buffer, int size)
    {
        const int count = unzReadCurrentFile(file_, buffer, unsigned(size));
        // A count of 0 or below skips the loop and goes to the caller unchanged.
        for (int i = 0; i < count; ++i)
            buffer[i] = char(decrypter_->decode(quint8(buffer[i])));
        return count;
    }

    unzFile file_;
    unz_file_info info_;
    bool encrypted_ = false;
    bool open_ = false;
    bool ready_ = false;
    bool inflating_ = false;
    bool ended_ = false;
    std::optional<ZipDecrypter> decrypter_;
    z_stream stream_ {};
    std::array<Bytef, 4096> input_ {};
    uLong crc_ = crc32(0, nullptr, 0);
};

} // namespace

// An empty result means refused. Backslashes become slashes first, so "..\x" is caught like
// "../x"; absolute names, names like "C:x" and any ".." part are refused, even in "a/../b", which
// would stay inside. "a//b/./c" gives a/b/c below the folder.
QString entryPathBelow(const QString &folder, const QString &entryName)
{
    QString name = entryName;
    name.replace(u'\\', u'/');
    if (name.isEmpty() || name.startsWith(u'/') || (name.size() >= 2 && name.at(1) == u':'))
        return {};
    const QStringList parts = name.split(u'/', Qt::SkipEmptyParts);
    if (parts.isEmpty())
        return {};
    for (const QString &part : parts) {
        if (part == QLatin1String(".."))
            return {};
    }
    return QDir::cleanPath(folder + u'/' + parts.join(u'/'));
}

UnzipArchive::UnzipArchive() = default;

UnzipArchive::~UnzipArchive()
{
    unzipCloseFile();
}

void UnzipArchive::setDelegate(Delegate delegate)
{
    delegate_ = std::move(delegate);
}

const UnzipArchive::Delegate &UnzipArchive::delegate() const
{
    return delegate_;
}

void UnzipArchive::setPassword(const QByteArray &password)
{
    password_ = password;
}

bool UnzipArchive::openZipFile(const QString &path)
{
    // One object holds one archive at a time, so opening another closes the one before, even if
    // the new one then fails to open.
    unzipCloseFile();
    lastError_.clear();
    unzipFile_ = unzOpen(path.toUtf8().constData());
    if (!unzipFile_)
        return fail(QStringLiteral("Cannot open the archive %1").arg(path));
    unz_global_info info;
    unzGetGlobalInfo(handle(unzipFile_), &info);
    return true;
}

std::optional<QList<UnzipArchive::Entry>> UnzipArchive::entries()
{
    if (!unzipFile_)
        return std::nullopt;
    unzFile file = handle(unzipFile_);
    QList<Entry> list;
    std::array<char, MaxEntryNameLength + 1> name {};
    // The first step and the later ones share the test inside the loop. An error midway gives
    // nothing at all, not a partial list.
    for (int step = unzGoToFirstFile(file); step != UNZ_END_OF_LIST_OF_FILE;
         step = unzGoToNextFile(file)) {
        unz_file_info64 info;
        if (step != UNZ_OK
            || unzGetCurrentFileInfo64(file, &info, name.data(), MaxEntryNameLength, nullptr, 0,
                                       nullptr, 0)
                != UNZ_OK)
            return std::nullopt;
        list.append(
            { QString::fromUtf8(name.data(),
                                qsizetype(qMin(uLong(info.size_filename), MaxEntryNameLength))),
              qint64(info.uncompressed_size), (info.flag & 1) != 0, isSymbolicLinkEntry(info) });
    }
    return list;
}

// Zero or less means no limit, since the limit is tested only when above zero.
void UnzipArchive::setMaxEntrySize(qint64 bytes)
{
    maxEntrySize_ = bytes;
}

bool UnzipArchive::unzipCloseFile()
{
    if (!unzipFile_)
        return true;
    // The member is cleared as the handle is passed on, so a second call answers true and the
    // destructor cannot close it twice.
    const int result = unzClose(handle(std::exchange(unzipFile_, nullptr)));
    return result == UNZ_OK;
}

bool UnzipArchive::overWrite(const QString &path) const
{
    // Without a delegate, existing files are replaced.
    return !delegate_ || delegate_(path);
}

QString UnzipArchive::lastError() const
{
    return lastError_;
}

bool UnzipArchive::fail(const QString &reason)
{
    lastError_ = reason;
    qWarning().noquote() << reason;
    return false;
}

bool UnzipArchive::unzipFileTo(const QString &folder, const QString &targetFile, bool overWrite)
{
    lastError_.clear();
    if (!unzipFile_)
        return fail(QStringLiteral("Failed"));
    // A null name means the whole archive, while an empty one that is not null is looked up like
    // any other. The final 1 makes the lookup case-sensitive.
    const int positioned = targetFile.isNull()
        ? unzGoToFirstFile(handle(unzipFile_))
        : unzLocateFile(handle(unzipFile_), targetFile.toUtf8().constData(), 1);
    if (positioned != UNZ_OK)
        return fail(QStringLiteral("Failed"));
    for (;;) {
        // The first failure ends the run, and entries already unpacked stay on disk. A skipped
        // entry is no failure.
        if (unzipCurrentEntry(folder, overWrite) == EntryResult::Failed)
            return false;
        if (!targetFile.isNull())
            return true;
        const int next = unzGoToNextFile(handle(unzipFile_));
        if (next == UNZ_END_OF_LIST_OF_FILE)
            return true;
        if (next != UNZ_OK)
            return fail(QStringLiteral("Failed to move to the next entry"));
    }
}

UnzipArchive::EntryResult UnzipArchive::unzipCurrentEntry(const QString &folder, bool overWrite)
{
    unzFile file = handle(unzipFile_);
    unz_file_info info;
    std::array<char, MaxEntryNameLength + 1> name {};
    if (unzGetCurrentFileInfo(file, &info, name.data(), MaxEntryNameLength, nullptr, 0, nullptr, 0)
        != UNZ_OK) {
        fail(QStringLiteral("Error occurs while getting file info"));
        return EntryResult::Failed;
    }
    const QString entryName
        = QString::fromUtf8(name.data(), qsizetype(qMin(info.size_filename, MaxEntryNameLength)));
    const QString fullPath = entryPathBelow(folder, entryName);
    // Refused before anything is made on disk for this entry; in a run over the whole archive this
    // also ends the run.
    if (fullPath.isEmpty() || isSymbolicLinkEntry(info)) {
        fail(QStringLiteral("Refused the archive entry \"%1\"").arg(entryName));
        return EntryResult::Failed;
    }
    // Asked of the name as stored, because fullPath has lost its trailing slash.
    const bool isFolder = entryName.endsWith(u'/') || entryName.endsWith(u'\\');
    const QString folderPath = isFolder ? fullPath : QFileInfo(fullPath).path();
    // The first check keeps mkpath() from building through a link; the second looks again at the
    // folders as they stand afterwards.
    if (!linkFreeBelow(folder, folderPath) || !QDir().mkpath(folderPath)
        || !linkFreeBelow(folder, folderPath)) {
        fail(QStringLiteral("Cannot make the folder %1").arg(folderPath));
        return EntryResult::Failed;
    }
    if (isFolder)
        return EntryResult::Written;
    // The delegate is asked only about a file that exists, and only when the caller has not
    // already allowed overwriting. The parameter hides the method of the same name, hence this->.
    if (!overWrite && QFileInfo::exists(fullPath) && !this->overWrite(fullPath))
        return EntryResult::Skipped;

    // Spares opening an entry that admits to being too large. The declared size need not be true,
    // so the copy loop counts the real bytes as well.
    if (maxEntrySize_ > 0 && qint64(info.uncompressed_size) > maxEntrySize_) {
        fail(QStringLiteral("The entry \"%1\" is larger than %2 bytes")
                 .arg(entryName)
                 .arg(maxEntrySize_));
        return EntryResult::Failed;
    }
    EntryReader reader(file, info, password_);
    if (!reader.isOpen()) {
        fail(QStringLiteral("Error occurs"));
        return EntryResult::Failed;
    }
    OutputFile output(fullPath);
    if (!output.isOpen()) {
        reader.close();
        fail(QStringLiteral("Cannot write %1").arg(fullPath));
        return EntryResult::Failed;
    }
    std::array<char, CopyBufferSize> buffer {};
    int read = 0;
    bool written = true;
    qint64 total = 0;
    while ((read = reader.read(buffer.data(), int(buffer.size()))) > 0) {
        total += read;
        if (maxEntrySize_ > 0 && total > maxEntrySize_) {
            reader.close();
            fail(QStringLiteral("The entry \"%1\" is larger than %2 bytes")
                     .arg(entryName)
                     .arg(maxEntrySize_));
            return EntryResult::Failed;
        }
        // Leaves read positive, so the test after the loop can tell a failed write from a failed
        // read.
        if (!(written = output.write(buffer.data(), read)))
            break;
    }
    // Closed before the result is judged, as the CRC's answer comes only from here.
    const bool whole = reader.close();
    // output.close() runs only when all else went well; otherwise the destructor closes the file
    // and removes it.
    if (read < 0 || !whole || !written || !output.close()) {
        fail(read < 0 || !whole ? QStringLiteral("Failed to reading zip file %1").arg(entryName)
                                : QStringLiteral("Cannot write %1").arg(fullPath));
        return EntryResult::Failed;
    }
    // From here the file stays; a time stamp that cannot be set gives only a warning.
    output.keep();
    const tm_unz &stored = info.tmu_date;
    // The stored month counts from 0 and QDate's from 1, so 11 becomes December. The time carries
    // no zone and is taken as local time.
    const QDateTime modified(
        QDate(int(stored.tm_year), int(stored.tm_mon) + 1, int(stored.tm_mday)),
        QTime(int(stored.tm_hour), int(stored.tm_min), int(stored.tm_sec)));
    // Set after the last write, which would otherwise change the time again. Opening for reading
    // and writing does not empty the file.
    QFile stamped(fullPath);
    if (!modified.isValid() || !stamped.open(QIODevice::ReadWrite)
        || !stamped.setFileTime(modified, QFileDevice::FileModificationTime))
        qWarning().noquote() << "Failed to set attributes" << fullPath;
    return EntryResult::Written;
}

} // namespace jurnith
