// UserDataArchive: the files of a backup of the user database and of a restore from one: the
// snapshot SQLite makes, the zip tool of the system, the private staging folders in the library
// folder, the limits on what a restore may write, and the atomic writes.
#pragma once

#include <QByteArrayView>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include <functional>
#include <initializer_list>
#include <utility>

namespace jurnith {

class UserDataArchive
{
public:
    struct Tools
    {
        QString zip = QStringLiteral("/usr/bin/zip");
        // A tool that runs longer than this is ended and counts as failed.
        int timeoutMilliseconds = 120000;
        // The largest database a restore takes in: the archive entry inflated, or the file.
        qint64 maxDatabaseBytes = qint64(1) << 30;
        // The bytes free on the file system of a folder; the system's figure when empty.
        std::function<qint64(const QString &folder)> freeSpace;
    };

    // Why an operation failed, for the choice of the alert.
    enum class Fault {
        None,
        TargetInUse, // the backup target is the user database, one of its files or a staging file
        NoSpace, // the disk is full, or would be
        TooLarge, // the database would be larger than the restore takes in
        Encrypted, // the archive entry is password-protected
        NoEntry, // the archive holds no entry "USER.db"
        ManyEntries, // the archive holds more than one entry "USER.db"
        NotDatabase, // the source is no SQLite database, or its header disagrees with its size
        Failed, // a tool failed, or a file could not be read or written
    };

    // What an operation did; reason says why it failed, for the log and the alert.
    struct Outcome
    {
        bool ok = true;
        QString reason;
        Fault fault = Fault::None;
    };
    static Outcome failure(QString reason, Fault fault = Fault::Failed)
    {
        return { false, std::move(reason), fault };
    }

    // A private folder of unique name in the library folder (mode 0700), removed with
    // everything in it when the object goes: no two runs, and no two operations, share one.
    class Staging
    {
    public:
        explicit Staging(const QString &libraryFolder);
        bool isValid() const { return folder_.isValid(); }
        QString path() const { return folder_.path(); }
        // The database staged there: "USER.db".
        QString databasePath() const;

    private:
        QTemporaryDir folder_;
    };

    // The one entry of a backup archive, the name the system suggests for the archive, and the
    // start of the names of the staging folders.
    static constexpr const char *EntryName = "USER.db";
    static constexpr const char *SuggestedArchiveName = "USER.db.zip";
    static constexpr const char *StagingPrefix = ".userdata-";

    UserDataArchive(QString libraryFolder, Tools tools);

    // Whether path names an archive: it ends in ".zip", in any case.
    static bool isArchiveName(const QString &path);

    // Empty when target may take a backup of the database; else why not: it resolves (links
    // followed) to the database, its journal, -wal or -shm file, or a file of a staging folder.
    QString targetRefusal(const QString &databasePath, const QString &target) const;
    // Refuses a target in use; else has SQLite write a snapshot of the database into a staging
    // folder, zips it there as the one entry "USER.db" and writes the archive to target
    // atomically. Nothing but target is written outside the staging folder.
    Outcome backup(const QString &databasePath, const QString &target) const;
    // Has SQLite read the database file source (not an archive) into the staged database, when
    // it is within the size limit and fits the disk: committed rows of its write-ahead log come
    // along, and a file SQLite cannot read is refused. The source is opened read-only; a -wal or
    // -shm file that its read made beside it goes again once no other connection uses it. The
    // copy is writable, so the check can run on it.
    Outcome stageCopy(const QString &source, const Staging &staging) const;

    // The length of a database file's header, which states its page size and page count.
    static constexpr int HeaderBytes = 100;
    // Whether bytes begin with the string every SQLite database file begins with.
    static bool beginsAsDatabase(QByteArrayView bytes);
    // Whether header, the first bytes of a database of bytes in all, is an SQLite header whose
    // stated size is bytes and within the limit: NotDatabase or TooLarge when not.
    Outcome checkHeader(const QByteArray &header, qint64 bytes) const;
    // TooLarge when bytes exceed the limit on a restored database.
    Outcome checkSize(qint64 bytes) const;
    // NoSpace unless every file system can take what the folders on it need.
    Outcome ensureSpace(std::initializer_list<std::pair<QString, qint64>> needs) const;
    // A write that failed may have failed on a full disk: then the NoSpace outcome for needs,
    // which names it, else failed as it is.
    Outcome namingFullDisk(Outcome failed,
                           std::initializer_list<std::pair<QString, qint64>> needs) const;
    // A size for the user: bytes, kB or MB, with a figure that is never a bare zero.
    static QString sizeText(qint64 bytes);
    qint64 freeSpace(const QString &folder) const;
    const Tools &tools() const { return tools_; }

    // A consistent copy of the database at source, made by SQLite (committed rows of its
    // write-ahead log included), written to the new file copy in rollback-journal mode.
    static Outcome snapshot(const QString &source, const QString &copy);
    // Writes source over target through a temporary file that replaces target only complete.
    static Outcome writeAtomically(const QString &source, const QString &target);

private:
    // Runs a tool to its end, with no input and no terminal; on a normal exit, its status and
    // the first line it printed.
    Outcome run(const QString &program, const QStringList &arguments, int *exitCode,
                QString *firstLine) const;
    bool inStagingFolder(const QString &resolvedPath) const;

    QString libraryFolder_;
    Tools tools_;
};

} // namespace jurnith
