// UserDataArchive: the files of a backup of the user database and of a restore from one.
#include "UserDataArchive.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QSaveFile>
#include <QStorageInfo>

#include <sqlite3.h>

#include <fcntl.h>
#include <unistd.h>

#include <map>
#include <memory>

namespace jurnith {

namespace {

using Outcome = UserDataArchive::Outcome;
using Fault = UserDataArchive::Fault;

constexpr int MaxLinkDepth = 128;
constexpr int BusyTimeoutMilliseconds = 2000;
const char *const DatabaseFileSuffixes[] = { "", "-journal", "-wal", "-shm" };

// The path a write to path lands on: links followed, as the atomic write follows them, even
// when the last one leads nowhere yet; then the folder made canonical.
QString resolvedPath(const QString &path)
{
    QFileInfo info(QFileInfo(path).absoluteFilePath());
    for (int depth = 0; depth < MaxLinkDepth && info.isSymLink(); ++depth)
        info.setFile(info.symLinkTarget());
    if (info.exists())
        return info.canonicalFilePath();
    const QString folder = QFileInfo(info.absolutePath()).canonicalFilePath();
    return folder.isEmpty() ? QDir::cleanPath(info.absoluteFilePath())
                            : folder + u'/' + info.fileName();
}

// The nearest folder at or above path that exists, for the figures of its file system.
QString existingFolder(const QString &path)
{
    QFileInfo info(QFileInfo(path).absoluteFilePath());
    while (!info.isDir() && !info.isRoot() && info.absoluteFilePath() != info.absolutePath())
        info.setFile(info.absolutePath());
    return info.absoluteFilePath();
}

// The files SQLite keeps beside a database in write-ahead-log mode.
constexpr const char *WalSuffix = "-wal";
constexpr const char *ShmSuffix = "-shm";
// The byte of the -shm file that every connection to the database holds a read lock on.
constexpr off_t ShmConnectedByte = 128;

struct SqliteClose
{
    void operator()(sqlite3 *db) const { sqlite3_close_v2(db); }
};
using SqliteHandle = std::unique_ptr<sqlite3, SqliteClose>;

SqliteHandle openSqlite(const QString &path, int flags)
{
    sqlite3 *db = nullptr;
    sqlite3_open_v2(QFile::encodeName(path).constData(), &db, flags, nullptr);
    return SqliteHandle(db);
}

QString sqliteError(sqlite3 *db)
{
    return db ? QString::fromUtf8(sqlite3_errmsg(db)) : QStringLiteral("out of memory");
}

qint64 fileSize(const QString &path)
{
    const QFileInfo info(path);
    return info.isFile() ? info.size() : 0;
}

quint32 bigEndian(const QByteArray &bytes, int at, int length)
{
    quint32 value = 0;
    for (int i = 0; i < length; ++i)
        value = (value << 8) | quint8(bytes.at(at + i));
    return value;
}

// The -wal and -shm files a read-only read of database made where there were none: they go once
// no connection holds the -shm's connection lock, which this process takes for the removal, so no
// other reader or writer loses the files it shares.
class SidecarFiles
{
public:
    explicit SidecarFiles(QString database)
        : database_(std::move(database))
        , hadWal_(QFileInfo::exists(database_ + QLatin1String(WalSuffix)))
        , hadShm_(QFileInfo::exists(database_ + QLatin1String(ShmSuffix)))
    {
    }
    SidecarFiles(const SidecarFiles &) = delete;
    SidecarFiles &operator=(const SidecarFiles &) = delete;
    // Called once the connection that read the database is closed.
    void removeMade() const
    {
        const QString wal = database_ + QLatin1String(WalSuffix);
        const QString shm = database_ + QLatin1String(ShmSuffix);
        if (hadShm_ && hadWal_)
            return;
        const QByteArray shmName = QFile::encodeName(shm);
        const int shmFile = ::open(shmName.constData(), O_RDWR | O_CLOEXEC | O_NOFOLLOW);
        if (shmFile < 0 && QFileInfo::exists(shm))
            return;
        flock lock {};
        lock.l_type = F_WRLCK;
        lock.l_whence = SEEK_SET;
        lock.l_start = ShmConnectedByte;
        lock.l_len = 1;
        if (shmFile >= 0 && ::fcntl(shmFile, F_SETLK, &lock) != 0) {
            ::close(shmFile);
            return; // another connection uses the files
        }
        // A -wal file a reader made holds nothing; one with frames is a writer's.
        if (!hadWal_ && QFileInfo(wal).isFile() && QFileInfo(wal).size() == 0)
            QFile::remove(wal);
        if (!hadShm_ && shmFile >= 0)
            QFile::remove(shm);
        if (shmFile >= 0)
            ::close(shmFile); // releases the lock
    }

private:
    QString database_;
    bool hadWal_;
    bool hadShm_;
};

// The name pattern of a new staging folder; the library folder is made first when missing.
QString stagingTemplate(const QString &libraryFolder)
{
    QDir().mkpath(libraryFolder);
    return libraryFolder + u'/' + QLatin1String(UserDataArchive::StagingPrefix)
        + QStringLiteral("XXXXXX");
}

} // namespace

UserDataArchive::Staging::Staging(const QString &libraryFolder)
    : folder_(stagingTemplate(libraryFolder))
{
}

QString UserDataArchive::Staging::databasePath() const
{
    return folder_.filePath(QLatin1String(EntryName));
}

UserDataArchive::UserDataArchive(QString libraryFolder, Tools tools)
    : libraryFolder_(std::move(libraryFolder))
    , tools_(std::move(tools))
{
}

bool UserDataArchive::isArchiveName(const QString &path)
{
    return path.endsWith(QLatin1String(".zip"), Qt::CaseInsensitive);
}

bool UserDataArchive::inStagingFolder(const QString &resolved) const
{
    const QString library = resolvedPath(libraryFolder_);
    return resolved.startsWith(library + u'/' + QLatin1String(StagingPrefix));
}

QString UserDataArchive::targetRefusal(const QString &databasePath, const QString &target) const
{
    const QString resolved = resolvedPath(target);
    for (const QString &database :
         { QFileInfo(databasePath).absoluteFilePath(), resolvedPath(databasePath) }) {
        for (const char *suffix : DatabaseFileSuffixes) {
            if (resolvedPath(database + QLatin1String(suffix)) == resolved)
                return QStringLiteral("%1 is the user database or one of its files").arg(target);
        }
    }
    if (inStagingFolder(resolved))
        return QStringLiteral("%1 lies in a staging folder of the user data").arg(target);
    return {};
}

qint64 UserDataArchive::freeSpace(const QString &folder) const
{
    if (tools_.freeSpace)
        return tools_.freeSpace(folder);
    const QStorageInfo storage(existingFolder(folder));
    return storage.isValid() ? storage.bytesAvailable() : -1;
}

UserDataArchive::Outcome UserDataArchive::checkSize(qint64 bytes) const
{
    if (bytes > tools_.maxDatabaseBytes) {
        return failure(
            QStringLiteral("the database would take %1, more than the %2 a restore takes")
                .arg(sizeText(bytes), sizeText(tools_.maxDatabaseBytes)),
            Fault::TooLarge);
    }
    return {};
}

bool UserDataArchive::beginsAsDatabase(QByteArrayView bytes)
{
    static constexpr char Magic[] = "SQLite format 3"; // with its closing zero byte
    return bytes.startsWith(QByteArrayView(Magic, sizeof Magic));
}

UserDataArchive::Outcome UserDataArchive::checkHeader(const QByteArray &header, qint64 bytes) const
{
    if (header.size() < HeaderBytes || !beginsAsDatabase(header))
        return failure(QStringLiteral("it does not begin as an SQLite database"),
                       Fault::NotDatabase);
    const quint32 pageField = bigEndian(header, 16, 2);
    const qint64 pageSize = pageField == 1 ? 65536 : pageField;
    if (pageSize < 512 || (pageSize & (pageSize - 1)) != 0)
        return failure(QStringLiteral("its header states no valid page size"), Fault::NotDatabase);
    // The page count in the header holds where the file's last writer stamped it with the
    // change counter; else the size alone tells the pages.
    const bool countValid = bigEndian(header, 92, 4) == bigEndian(header, 24, 4);
    const qint64 pages = countValid ? bigEndian(header, 28, 4) : 0;
    if (pages == 0) {
        if (bytes % pageSize != 0)
            return failure(QStringLiteral("its %1 are no whole number of its pages of %2 bytes")
                               .arg(sizeText(bytes))
                               .arg(pageSize),
                           Fault::NotDatabase);
        return checkSize(bytes);
    }
    const qint64 stated = pages * pageSize;
    if (Outcome size = checkSize(stated); !size.ok)
        return size;
    if (stated != bytes)
        return failure(QStringLiteral("its header states %1, the file holds %2")
                           .arg(sizeText(stated), sizeText(bytes)),
                       Fault::NotDatabase);
    return {};
}

UserDataArchive::Outcome
UserDataArchive::namingFullDisk(Outcome failed,
                                std::initializer_list<std::pair<QString, qint64>> needs) const
{
    if (failed.ok || failed.fault != Fault::Failed)
        return failed;
    if (Outcome room = ensureSpace(needs); !room.ok)
        return room;
    return failed;
}

QString UserDataArchive::sizeText(qint64 bytes)
{
    if (bytes < 1000)
        return QStringLiteral("%1 bytes").arg(bytes);
    if (bytes < 1000 * 1000)
        return QString::number(double(bytes) / 1e3, 'f', 1) + QStringLiteral(" kB");
    return QString::number(double(bytes) / 1e6, 'f', 1) + QStringLiteral(" MB");
}

UserDataArchive::Outcome
UserDataArchive::ensureSpace(std::initializer_list<std::pair<QString, qint64>> needs) const
{
    // Folders on one file system share its free space.
    std::map<QString, std::pair<QString, qint64>> byDisk;
    for (const auto &[folder, bytes] : needs) {
        const QStorageInfo storage(existingFolder(folder));
        const QString disk = storage.isValid()
            ? QString::fromLocal8Bit(storage.device()) + u'\n' + storage.rootPath()
            : folder;
        auto &need = byDisk.try_emplace(disk, folder, 0).first->second;
        need.second += bytes;
    }
    for (const auto &[disk, need] : byDisk) {
        const qint64 free = freeSpace(need.first);
        if (free >= 0 && free < need.second) {
            return failure(QStringLiteral("the disk is full: %1 needs %2, %3 are free")
                               .arg(need.first, sizeText(need.second), sizeText(free)),
                           Fault::NoSpace);
        }
    }
    return {};
}

UserDataArchive::Outcome UserDataArchive::run(const QString &program, const QStringList &arguments,
                                              int *exitCode, QString *firstLine) const
{
    QProcess process;
    process.setProgram(program);
    process.setArguments(arguments);
    process.setProcessChannelMode(QProcess::MergedChannels);
    // A tool that would ask something finds no input and no terminal to ask on.
    process.setStandardInputFile(QProcess::nullDevice());
    process.setChildProcessModifier([] { ::setsid(); });
    process.start();
    if (!process.waitForStarted())
        return failure(program + QStringLiteral(": ") + process.errorString());
    if (!process.waitForFinished(tools_.timeoutMilliseconds)) {
        process.kill();
        process.waitForFinished();
        return failure(program + QStringLiteral(": did not finish"));
    }
    if (process.exitStatus() != QProcess::NormalExit)
        return failure(program + QStringLiteral(": crashed"));
    *exitCode = process.exitCode();
    *firstLine = QString::fromLocal8Bit(process.readAll()).section(u'\n', 0, 0).trimmed();
    return {};
}

UserDataArchive::Outcome UserDataArchive::snapshot(const QString &source, const QString &copy)
{
    const SqliteHandle from = openSqlite(source, SQLITE_OPEN_READONLY);
    if (!from || sqlite3_errcode(from.get()) != SQLITE_OK)
        return failure(QStringLiteral("%1: %2").arg(source, sqliteError(from.get())));
    sqlite3_busy_timeout(from.get(), BusyTimeoutMilliseconds);
    const SqliteHandle to = openSqlite(copy, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE);
    if (!to || sqlite3_errcode(to.get()) != SQLITE_OK)
        return failure(QStringLiteral("%1: %2").arg(copy, sqliteError(to.get())));
    // One step over every page holds one read transaction: the copy is one state of the file.
    sqlite3_backup *backup = sqlite3_backup_init(to.get(), "main", from.get(), "main");
    if (!backup)
        return failure(QStringLiteral("%1: %2").arg(copy, sqliteError(to.get())));
    const int stepped = sqlite3_backup_step(backup, -1);
    const int finished = sqlite3_backup_finish(backup);
    if (stepped != SQLITE_DONE || finished != SQLITE_OK) {
        const int code = stepped != SQLITE_DONE ? stepped : finished;
        const Fault fault = code == SQLITE_FULL               ? Fault::NoSpace
            : code == SQLITE_NOTADB || code == SQLITE_CORRUPT ? Fault::NotDatabase
                                                              : Fault::Failed;
        return failure(
            QStringLiteral("%1: %2").arg(source, QString::fromUtf8(sqlite3_errstr(code))), fault);
    }
    // The archive holds one self-contained file, whatever journal mode the database uses.
    if (sqlite3_exec(to.get(), "PRAGMA journal_mode = DELETE;", nullptr, nullptr, nullptr)
        != SQLITE_OK)
        return failure(QStringLiteral("%1: %2").arg(copy, sqliteError(to.get())));
    return {};
}

UserDataArchive::Outcome UserDataArchive::backup(const QString &databasePath,
                                                 const QString &target) const
{
    if (const QString refusal = targetRefusal(databasePath, target); !refusal.isEmpty())
        return failure(refusal, Fault::TargetInUse);
    const Staging staging(libraryFolder_);
    if (!staging.isValid())
        return failure(QStringLiteral("no staging folder can be made in %1").arg(libraryFolder_));
    const QString copy = staging.databasePath();
    const QString archive = staging.path() + u'/' + QLatin1String(SuggestedArchiveName);
    Outcome outcome = ensureSpace(
        { { staging.path(),
            fileSize(databasePath) + fileSize(databasePath + QStringLiteral("-wal")) } });
    if (outcome.ok)
        outcome = snapshot(databasePath, copy);
    if (outcome.ok) {
        int exitCode = 0;
        QString firstLine;
        // The fastest level: the window waits on it, and a higher one saves little on a
        // database's pages.
        outcome = run(
            tools_.zip,
            { QStringLiteral("-j"), QStringLiteral("-q"), QStringLiteral("-1"), archive, copy },
            &exitCode, &firstLine);
        if (outcome.ok && exitCode != 0) {
            const QString status
                = QStringLiteral("%1 exited with %2").arg(tools_.zip).arg(exitCode);
            outcome = namingFullDisk(
                failure(firstLine.isEmpty() ? status : status + QStringLiteral(": ") + firstLine),
                { { staging.path(), fileSize(copy) } });
        }
    }
    if (outcome.ok) {
        const QString folder = QFileInfo(resolvedPath(target)).absolutePath();
        outcome = ensureSpace({ { folder, fileSize(archive) } });
        if (outcome.ok)
            outcome = namingFullDisk(writeAtomically(archive, target),
                                     { { folder, fileSize(archive) } });
    }
    return outcome;
}

UserDataArchive::Outcome UserDataArchive::stageCopy(const QString &source,
                                                    const Staging &staging) const
{
    const QFileInfo info(source);
    if (!info.isFile())
        return failure(QStringLiteral("%1: not a file").arg(source));
    // SQLite keeps the log and its index beside the file a link leads to.
    const QString path = info.canonicalFilePath();
    // What SQLite reads: the file and the committed frames of its log.
    const qint64 bytes = info.size() + fileSize(path + QLatin1String(WalSuffix));
    Outcome outcome = checkSize(bytes);
    if (outcome.ok)
        outcome = ensureSpace({ { staging.path(), bytes } });
    if (!outcome.ok)
        return outcome;
    const QString staged = staging.databasePath();
    {
        const SidecarFiles sidecars(path);
        outcome = snapshot(path, staged);
        sidecars.removeMade();
    }
    // A writer may have added to the source since its size was taken.
    if (outcome.ok)
        outcome = checkSize(fileSize(staged));
    if (outcome.ok
        && !QFile::setPermissions(staged, QFileDevice::ReadOwner | QFileDevice::WriteOwner))
        outcome = failure(QStringLiteral("%1 cannot be made writable").arg(staged));
    if (!outcome.ok)
        QFile::remove(staged);
    return namingFullDisk(std::move(outcome), { { staging.path(), bytes } });
}

UserDataArchive::Outcome UserDataArchive::writeAtomically(const QString &source,
                                                          const QString &target)
{
    QFile in(source);
    if (!in.open(QIODevice::ReadOnly))
        return failure(QStringLiteral("%1: %2").arg(source, in.errorString()));
    QSaveFile out(target);
    // Unbuffered, so a failed write reports the system's reason (a full disk names itself).
    if (!out.open(QIODevice::WriteOnly | QIODevice::Unbuffered))
        return failure(QStringLiteral("%1: %2").arg(target, out.errorString()));
    constexpr qint64 ChunkSize = 1 << 20;
    while (!in.atEnd()) {
        const QByteArray chunk = in.read(ChunkSize);
        if (chunk.isEmpty() && in.error() != QFileDevice::NoError) {
            out.cancelWriting();
            return failure(QStringLiteral("%1: %2").arg(source, in.errorString()));
        }
        if (out.write(chunk) != chunk.size()) {
            const QString reason = QStringLiteral("%1: %2").arg(target, out.errorString());
            out.cancelWriting();
            return failure(reason);
        }
    }
    if (!out.commit())
        return failure(QStringLiteral("%1: %2").arg(target, out.errorString()));
    return {};
}

} // namespace jurnith
