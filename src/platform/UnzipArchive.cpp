// Unpacking zip archives with the minizip reader.
#include "UnzipArchive.h"

#include "platform/Localized.h"

#include <QDate>
#include <QDateTime>
#include <QDebug>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QTime>

#include <unzip.h>
#include <zlib.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <limits>
#include <optional>
#include <utility>

namespace jurnith {

namespace {

constexpr int CopyBufferSize = 4096;
constexpr uLong MaxEntryNameLength = 65535; // the zip format's own limit
constexpr uLong MaxExtraFieldLength = 65535;
// The largest entry the zip reader unpacks: it counts an entry's bytes in the 32-bit fields of
// the directory, which hold 0xFFFFFFFF for a ZIP64 entry.
constexpr qint64 ReadableEntryBytes = 0xFFFFFFFE;

unzFile handle(void *file)
{
    return static_cast<unzFile>(file);
}

// A stored Unix mode in the high half of the external attributes marks a symbolic link.
template<typename Info> bool isSymbolicLinkEntry(const Info &info)
{
    const uLong madeBy = info.version >> 8;
    constexpr uLong Unix = 3;
    return madeBy == Unix && ((info.external_fa >> 16) & S_IFMT) == S_IFLNK;
}

// The plain size an entry states, bounded to what a qint64 holds.
qint64 statedSize(const unz_file_info64 &info)
{
    return qint64(
        qMin<ZPOS64_T>(info.uncompressed_size, ZPOS64_T(std::numeric_limits<qint64>::max())));
}

// Every folder from below `folder` down to `path` must be a real folder, never a link, so that
// nothing is written outside the destination through a link planted there.
bool linkFreeBelow(const QString &folder, const QString &path)
{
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

// A zip reader's view of an open file descriptor: its own copy of it, read with pread at the
// reader's own position, so no path is opened again.
struct DescriptorStream
{
    int descriptor = -1;
    ZPOS64_T position = 0;
    int error = 0;
};

voidpf ZCALLBACK openDescriptor(voidpf, const void *descriptor, int)
{
    const int copy = ::fcntl(*static_cast<const int *>(descriptor), F_DUPFD_CLOEXEC, 0);
    if (copy < 0)
        return nullptr;
    return new DescriptorStream { copy, 0, 0 };
}

uLong ZCALLBACK readDescriptor(voidpf, voidpf stream, void *buffer, uLong size)
{
    auto *file = static_cast<DescriptorStream *>(stream);
    uLong done = 0;
    while (done < size) {
        const ssize_t count = ::pread(file->descriptor, static_cast<char *>(buffer) + done,
                                      size - done, off_t(file->position));
        if (count < 0 && errno == EINTR)
            continue;
        if (count < 0) {
            file->error = errno;
            break;
        }
        if (count == 0)
            break;
        done += uLong(count);
        file->position += ZPOS64_T(count);
    }
    return done;
}

uLong ZCALLBACK writeDescriptor(voidpf, voidpf, const void *, uLong)
{
    return 0; // the reader never writes
}

ZPOS64_T ZCALLBACK tellDescriptor(voidpf, voidpf stream)
{
    return static_cast<DescriptorStream *>(stream)->position;
}

long ZCALLBACK seekDescriptor(voidpf, voidpf stream, ZPOS64_T offset, int origin)
{
    auto *file = static_cast<DescriptorStream *>(stream);
    ZPOS64_T base = 0;
    switch (origin) {
    case ZLIB_FILEFUNC_SEEK_SET:
        break;
    case ZLIB_FILEFUNC_SEEK_CUR:
        base = file->position;
        break;
    case ZLIB_FILEFUNC_SEEK_END: {
        struct stat info {};
        if (::fstat(file->descriptor, &info) != 0)
            return -1;
        base = ZPOS64_T(info.st_size);
        break;
    }
    default:
        return -1;
    }
    file->position = base + offset;
    return 0;
}

int ZCALLBACK closeDescriptor(voidpf, voidpf stream)
{
    auto *file = static_cast<DescriptorStream *>(stream);
    const int closed = ::close(file->descriptor);
    delete file;
    return closed;
}

int ZCALLBACK errorOfDescriptor(voidpf, voidpf stream)
{
    return static_cast<DescriptorStream *>(stream)->error;
}

// An entry's bytes go to a temporary file beside its target; only commit() puts them in place,
// and the destructor removes the temporary file when it was not committed. The target itself is
// never opened, truncated or removed.
class OutputFile
{
public:
    explicit OutputFile(const QString &target)
        : target_(target)
    {
        const QFileInfo info(target);
        QByteArray pattern
            = QFile::encodeName(info.path() + QStringLiteral("/.") + info.fileName().left(64)
                                + QStringLiteral(".unzip-XXXXXX"));
        descriptor_ = ::mkostemp(pattern.data(), O_CLOEXEC);
        if (descriptor_ >= 0) {
            temporary_ = pattern;
            ::fchmod(descriptor_, 0644);
        }
    }
    ~OutputFile()
    {
        if (descriptor_ >= 0)
            ::close(descriptor_);
        if (!temporary_.isEmpty())
            ::unlink(temporary_.constData());
    }
    OutputFile(const OutputFile &) = delete;
    OutputFile &operator=(const OutputFile &) = delete;

    bool isOpen() const { return descriptor_ >= 0; }
    int lastErrno() const { return errno_; }
    bool write(const char *data, qsizetype length)
    {
        while (length > 0) {
            const ssize_t written = ::write(descriptor_, data, size_t(length));
            if (written < 0) {
                if (errno == EINTR)
                    continue;
                errno_ = errno;
                return false;
            }
            data += written;
            length -= written;
        }
        return true;
    }
    bool close()
    {
        const int descriptor = std::exchange(descriptor_, -1);
        if (::close(descriptor) == 0)
            return true;
        errno_ = errno;
        return false;
    }
    // Renames the finished file over its target; a target that is a link is refused.
    bool commit()
    {
        const QByteArray target = QFile::encodeName(target_);
        struct stat info {};
        if (::lstat(target.constData(), &info) == 0 && S_ISLNK(info.st_mode))
            return false;
        if (::rename(temporary_.constData(), target.constData()) != 0) {
            errno_ = errno;
            return false;
        }
        temporary_.clear();
        return true;
    }

private:
    QString target_;
    QByteArray temporary_;
    int descriptor_ = -1;
    int errno_ = 0;
};

// The zip format's traditional encryption. The system's zip reader is built without it, so
// encrypted entries are read raw and deciphered here.
class ZipDecrypter
{
public:
    explicit ZipDecrypter(const QByteArray &password)
    {
        for (char c : password)
            update(quint8(c));
    }
    quint8 decode(quint8 c)
    {
        const quint32 temp = (keys_[2] | 2) & 0xffff;
        const quint8 plain = c ^ quint8((temp * (temp ^ 1)) >> 8);
        update(plain);
        return plain;
    }

private:
    static quint32 crc(quint32 value, quint8 byte)
    {
        return quint32(get_crc_table()[(value ^ byte) & 0xff]) ^ (value >> 8);
    }
    void update(quint8 c)
    {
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
    EntryReader(unzFile file, const unz_file_info64 &info, const QByteArray &password)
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
        if (password.isEmpty()) {
            passwordRefused_ = true;
            return;
        }
        if (unzOpenCurrentFile2(file, &method, &level, 1) != UNZ_OK)
            return;
        open_ = true;
        if (method != 0 && method != Z_DEFLATED)
            return;
        decrypter_.emplace(password);
        std::array<quint8, 12> header {};
        if (unzReadCurrentFile(file, header.data(), header.size()) != int(header.size()))
            return;
        for (quint8 &byte : header)
            byte = decrypter_->decode(byte);
        // The last header byte repeats the CRC's high byte (the time's, with a data descriptor).
        const quint8 check = (info.flag & 8) ? quint8(info.dosDate >> 8) : quint8(info.crc >> 24);
        if (header[11] != check) {
            passwordRefused_ = true;
            return;
        }
        inflating_ = method == Z_DEFLATED;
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

    // Why the entry cannot be read, or empty when it can: an encrypted entry without a password
    // or whose password check byte does not match, or one that did not open. An entry opened only
    // to be refused is closed again.
    QString openFailure()
    {
        if (open_ && !passwordRefused_)
            return {};
        if (open_)
            close();
        return passwordRefused_ ? localized("UnzipWrongPassword") : localized("UnzipDamaged");
    }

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
        while (stream_.avail_out > 0 && !ended_) {
            if (stream_.avail_in == 0) {
                const int count
                    = readRaw(reinterpret_cast<char *>(input_.data()), int(input_.size()));
                if (count < 0)
                    return -1;
                stream_.next_in = input_.data();
                stream_.avail_in = uInt(count);
            }
            const int result = inflate(&stream_, Z_NO_FLUSH);
            if (result == Z_STREAM_END)
                ended_ = true;
            else if (result != Z_OK && !(result == Z_BUF_ERROR && stream_.avail_in == 0))
                return -1;
            else if (result == Z_BUF_ERROR)
                return -1; // the data ended before the stream did
        }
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
        return ready_ && (!inflating_ || ended_) && crc_ == info_.crc;
    }

private:
    int readRaw(char *buffer, int size)
    {
        const int count = unzReadCurrentFile(file_, buffer, unsigned(size));
        for (int i = 0; i < count; ++i)
            buffer[i] = char(decrypter_->decode(quint8(buffer[i])));
        return count;
    }

    unzFile file_;
    unz_file_info64 info_;
    bool encrypted_ = false;
    bool open_ = false;
    bool ready_ = false;
    bool inflating_ = false;
    bool ended_ = false;
    bool passwordRefused_ = false;
    std::optional<ZipDecrypter> decrypter_;
    z_stream stream_ {};
    std::array<Bytef, 4096> input_ {};
    uLong crc_ = crc32(0, nullptr, 0);
};

} // namespace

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

void UnzipArchive::setLimits(const Limits &limits)
{
    limits_ = limits;
}

bool UnzipArchive::openZipFile(const QString &path)
{
    unzipCloseFile();
    lastError_.clear();
    const int descriptor
        = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC | O_NOCTTY);
    if (descriptor < 0)
        return fail(localizedFormat("UnzipCannotOpen", { QFileInfo(path).fileName() }));
    const bool opened = openZipDescriptor(descriptor);
    ::close(descriptor);
    return opened;
}

bool UnzipArchive::openZipDescriptor(int descriptor)
{
    unzipCloseFile();
    lastError_.clear();
    zlib_filefunc64_def functions {};
    functions.zopen64_file = openDescriptor;
    functions.zread_file = readDescriptor;
    functions.zwrite_file = writeDescriptor;
    functions.ztell64_file = tellDescriptor;
    functions.zseek64_file = seekDescriptor;
    functions.zclose_file = closeDescriptor;
    functions.zerror_file = errorOfDescriptor;
    unzipFile_ = unzOpen2_64(&descriptor, &functions);
    if (!unzipFile_)
        return fail(localized("UnzipDamaged"));
    return true;
}

namespace {
bool currentEntry(unzFile file, unz_file_info64 *info, QString *name);
} // namespace

std::optional<QList<UnzipArchive::Entry>> UnzipArchive::entries()
{
    if (!unzipFile_)
        return std::nullopt;
    unzFile file = handle(unzipFile_);
    QList<Entry> list;
    for (int step = unzGoToFirstFile(file); step != UNZ_END_OF_LIST_OF_FILE;
         step = unzGoToNextFile(file)) {
        unz_file_info64 info {};
        QString name;
        if (step != UNZ_OK || !currentEntry(file, &info, &name))
            return std::nullopt;
        list.append({ name, statedSize(info), (info.flag & 1) != 0, isSymbolicLinkEntry(info) });
    }
    return list;
}

std::optional<QByteArray> UnzipArchive::entryStart(const QString &name, int count)
{
    lastError_.clear();
    if (!unzipFile_) {
        fail(localized("UnzipDamaged"));
        return std::nullopt;
    }
    unzFile file = handle(unzipFile_);
    if (unzLocateFile(file, name.toUtf8().constData(), 1) != UNZ_OK) {
        fail(localizedFormat("UnzipNoEntry", { name }));
        return std::nullopt;
    }
    unz_file_info64 info {};
    QString entryName;
    if (!currentEntry(file, &info, &entryName)) {
        fail(localized("UnzipDamaged"));
        return std::nullopt;
    }
    EntryReader reader(file, info, password_);
    if (const QString failure = reader.openFailure(); !failure.isEmpty()) {
        fail(failure);
        return std::nullopt;
    }
    QByteArray bytes(qMax(count, 0), '\0');
    int have = 0;
    int read = 0;
    while (have < bytes.size()
           && (read = reader.read(bytes.data() + have, int(bytes.size()) - have)) > 0)
        have += read;
    // Only an entry read to its end can be checked against its CRC.
    const bool closed = reader.close();
    if (read < 0 || (have < bytes.size() && !closed)) {
        fail(localizedFormat("UnzipDamagedEntry", { name }));
        return std::nullopt;
    }
    bytes.resize(have);
    return bytes;
}

void UnzipArchive::setMaxEntrySize(qint64 bytes)
{
    maxEntrySize_ = bytes;
}

bool UnzipArchive::unzipCloseFile()
{
    if (!unzipFile_)
        return true;
    const int result = unzClose(handle(std::exchange(unzipFile_, nullptr)));
    return result == UNZ_OK;
}

bool UnzipArchive::overWrite(const QString &path) const
{
    return !delegate_ || delegate_(path);
}

QString UnzipArchive::lastError() const
{
    return lastError_;
}

qint64 UnzipArchive::entryCap() const
{
    return maxEntrySize_ > 0 ? qMin(maxEntrySize_, ReadableEntryBytes) : ReadableEntryBytes;
}

bool UnzipArchive::fail(const QString &reason)
{
    lastError_ = reason;
    qWarning().noquote() << reason;
    return false;
}

namespace {

quint64 littleEndian(const unsigned char *bytes, int count)
{
    quint64 value = 0;
    for (int at = count - 1; at >= 0; --at)
        value = (value << 8) | bytes[at];
    return value;
}

// The sizes of a ZIP64 entry, from its extra field. The system's zip reader compares the 32-bit
// fields with (unsigned long)-1, which on a 64-bit system is never 0xFFFFFFFF, so it leaves the
// marker in place of the real sizes; a reader that did read them leaves no marker to replace.
void readZip64Sizes(unz_file_info64 *info, const unsigned char *extra, uLong length)
{
    constexpr ZPOS64_T Marker = 0xFFFFFFFFu;
    uLong at = 0;
    while (at + 4 <= length) {
        const quint64 id = littleEndian(extra + at, 2);
        const uLong size = uLong(littleEndian(extra + at + 2, 2));
        at += 4;
        if (at + size > length)
            return;
        if (id == 0x0001) {
            uLong field = at;
            const uLong end = at + size;
            // Only the fields whose 32-bit value is the marker are present, in this order.
            for (ZPOS64_T *value : { &info->uncompressed_size, &info->compressed_size }) {
                if (*value != Marker)
                    continue;
                if (field + 8 > end)
                    return;
                *value = littleEndian(extra + field, 8);
                field += 8;
            }
            return;
        }
        at += size;
    }
}

// The name and the 64-bit information of the current entry.
bool currentEntry(unzFile file, unz_file_info64 *info, QString *name)
{
    std::array<char, MaxEntryNameLength + 1> buffer {};
    std::array<unsigned char, MaxExtraFieldLength> extra {};
    if (unzGetCurrentFileInfo64(file, info, buffer.data(), MaxEntryNameLength, extra.data(),
                                MaxExtraFieldLength, nullptr, 0)
        != UNZ_OK)
        return false;
    readZip64Sizes(info, extra.data(), qMin<uLong>(info->size_file_extra, MaxExtraFieldLength));
    *name = QString::fromUtf8(buffer.data(),
                              qsizetype(qMin<uLong>(info->size_filename, MaxEntryNameLength)));
    return true;
}

bool isFolderName(const QString &name)
{
    return name.endsWith(u'/') || name.endsWith(u'\\');
}

} // namespace

qint64 UnzipArchive::statedTotalSize()
{
    if (!unzipFile_)
        return -1;
    unzFile file = handle(unzipFile_);
    qint64 total = 0;
    for (int at = unzGoToFirstFile(file); at == UNZ_OK; at = unzGoToNextFile(file)) {
        unz_file_info64 info {};
        QString name;
        if (!currentEntry(file, &info, &name))
            return -1;
        if (info.uncompressed_size > ZPOS64_T(std::numeric_limits<qint64>::max() - total))
            return std::numeric_limits<qint64>::max();
        total += qint64(info.uncompressed_size);
    }
    return total;
}

// Before anything is written: the entry count and the stated sizes within the limits, and no two
// entries that name one path.
bool UnzipArchive::scanEntries(const QString &folder, bool wholeArchive)
{
    unzFile file = handle(unzipFile_);
    unz_global_info64 global {};
    if (unzGetGlobalInfo64(file, &global) != UNZ_OK)
        return fail(localized("UnzipDamaged"));
    if (qint64(global.number_entry) > limits_.maxEntries)
        return fail(localizedFormat("UnzipTooManyEntries", { limits_.maxEntries }));
    if (!wholeArchive)
        return true;
    QHash<QString, bool> seen; // path -> is a folder
    qint64 stated = 0;
    qint64 count = 0;
    int at = unzGoToFirstFile(file);
    for (; at == UNZ_OK; at = unzGoToNextFile(file)) {
        if (++count > limits_.maxEntries)
            return fail(localizedFormat("UnzipTooManyEntries", { limits_.maxEntries }));
        unz_file_info64 info {};
        QString name;
        if (!currentEntry(file, &info, &name))
            return fail(localized("UnzipDamaged"));
        const QString path = entryPathBelow(folder, name);
        if (path.isEmpty())
            continue; // refused with its name when it is reached
        if (info.uncompressed_size > ZPOS64_T(entryCap()))
            return fail(localizedFormat("UnzipEntryTooLarge", { name, entryCap() }));
        stated += qint64(qMin<ZPOS64_T>(info.uncompressed_size, ZPOS64_T(limits_.maxTotalBytes) + 1));
        if (stated > limits_.maxTotalBytes)
            return fail(localizedFormat("UnzipTooLarge", { limits_.maxTotalBytes }));
        const bool folderEntry = isFolderName(name);
        const auto found = seen.constFind(path);
        if (found != seen.cend() && !(folderEntry && *found))
            return fail(localizedFormat("UnzipDuplicateEntry", { name }));
        seen.insert(path, folderEntry);
    }
    if (at != UNZ_END_OF_LIST_OF_FILE)
        return fail(localized("UnzipDamaged"));
    return true;
}

bool UnzipArchive::unzipFileTo(const QString &folder, const QString &targetFile, bool overWrite)
{
    lastError_.clear();
    written_ = 0;
    if (!unzipFile_)
        return fail(localized("UnzipDamaged"));
    if (!scanEntries(folder, targetFile.isNull()))
        return false;
    const int positioned = targetFile.isNull()
        ? unzGoToFirstFile(handle(unzipFile_))
        : unzLocateFile(handle(unzipFile_), targetFile.toUtf8().constData(), 1);
    if (positioned != UNZ_OK)
        return fail(localizedFormat("UnzipNoEntry", { targetFile }));
    for (;;) {
        if (unzipCurrentEntry(folder, overWrite) == EntryResult::Failed)
            return false;
        if (!targetFile.isNull())
            return true;
        const int next = unzGoToNextFile(handle(unzipFile_));
        if (next == UNZ_END_OF_LIST_OF_FILE)
            return true;
        if (next != UNZ_OK)
            return fail(localized("UnzipDamaged"));
    }
}

UnzipArchive::EntryResult UnzipArchive::unzipCurrentEntry(const QString &folder, bool overWrite)
{
    unzFile file = handle(unzipFile_);
    unz_file_info64 info {};
    QString entryName;
    if (!currentEntry(file, &info, &entryName)) {
        fail(localized("UnzipDamaged"));
        return EntryResult::Failed;
    }
    const QString fullPath = entryPathBelow(folder, entryName);
    if (fullPath.isEmpty() || isSymbolicLinkEntry(info)) {
        fail(localizedFormat("UnzipRefusedEntry", { entryName }));
        return EntryResult::Failed;
    }
    const bool isFolder = isFolderName(entryName);
    const QString folderPath = isFolder ? fullPath : QFileInfo(fullPath).path();
    if (!linkFreeBelow(folder, folderPath) || !QDir().mkpath(folderPath)
        || !linkFreeBelow(folder, folderPath)) {
        fail(localizedFormat("UnzipCannotWrite", { folderPath }));
        return EntryResult::Failed;
    }
    if (isFolder)
        return EntryResult::Written;
    if (QFileInfo(fullPath).isSymLink()) {
        fail(localizedFormat("UnzipCannotWrite", { fullPath }));
        return EntryResult::Failed;
    }
    if (!overWrite && QFileInfo::exists(fullPath) && !this->overWrite(fullPath))
        return EntryResult::Skipped;

    const qint64 stated = statedSize(info);
    // Named as too large before anything is read: past the entry's own cap, or past what the
    // whole unpacking may still write.
    if (stated > entryCap()) {
        fail(localizedFormat("UnzipEntryTooLarge", { entryName, entryCap() }));
        return EntryResult::Failed;
    }
    if (stated > limits_.maxTotalBytes - written_) {
        fail(localizedFormat("UnzipTooLarge", { limits_.maxTotalBytes }));
        return EntryResult::Failed;
    }
    EntryReader reader(file, info, password_);
    if (const QString failure = reader.openFailure(); !failure.isEmpty()) {
        fail(failure);
        return EntryResult::Failed;
    }
    OutputFile output(fullPath);
    if (!output.isOpen()) {
        reader.close();
        fail(localizedFormat("UnzipCannotWrite", { fullPath }));
        return EntryResult::Failed;
    }
    std::array<char, CopyBufferSize> buffer {};
    int read = 0;
    bool written = true;
    qint64 entryBytes = 0;
    QString limitReason;
    while ((read = reader.read(buffer.data(), int(buffer.size()))) > 0) {
        entryBytes += read;
        written_ += read;
        // An entry that inflates past what it states, or past the whole unpacking's limit, stops
        // before its bytes are written.
        if (written_ > limits_.maxTotalBytes) {
            limitReason = localizedFormat("UnzipTooLarge", { limits_.maxTotalBytes });
            break;
        }
        if (entryBytes > stated) {
            limitReason = localized("UnzipDamaged");
            break;
        }
        if (!(written = output.write(buffer.data(), read)))
            break;
    }
    const bool whole = reader.close();
    if (!limitReason.isEmpty()) {
        fail(limitReason);
        return EntryResult::Failed;
    }
    if (!written || !output.close()) {
        fail(output.lastErrno() == ENOSPC || output.lastErrno() == EDQUOT
                 ? localized("UnzipDiskFull")
                 : localizedFormat("UnzipCannotWrite", { fullPath }));
        return EntryResult::Failed;
    }
    if (read < 0 || !whole || entryBytes != stated) {
        fail(localizedFormat("UnzipDamagedEntry", { entryName }));
        return EntryResult::Failed;
    }
    if (!output.commit()) {
        fail(output.lastErrno() == ENOSPC ? localized("UnzipDiskFull")
                                          : localizedFormat("UnzipCannotWrite", { fullPath }));
        return EntryResult::Failed;
    }
    const tm_unz &stored = info.tmu_date;
    const QDateTime modified(
        QDate(int(stored.tm_year), int(stored.tm_mon) + 1, int(stored.tm_mday)),
        QTime(int(stored.tm_hour), int(stored.tm_min), int(stored.tm_sec)));
    QFile stamped(fullPath);
    if (!modified.isValid() || !stamped.open(QIODevice::ReadWrite)
        || !stamped.setFileTime(modified, QFileDevice::FileModificationTime))
        qWarning().noquote() << "Failed to set attributes" << fullPath;
    return EntryResult::Written;
}

} // namespace jurnith
