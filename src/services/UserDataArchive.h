// UserDataArchive: the files of a backup of the user database and of a restore from one: the zip
// tools of the system, the staging files in the library folder, the atomic writes.
#pragma once

#include <QString>
#include <QStringList>

namespace jurnith {

class UserDataArchive
{
public:
    struct Tools
    {
        QString zip = QStringLiteral("/usr/bin/zip");
        QString unzip = QStringLiteral("/usr/bin/unzip");
        // A tool that runs longer than this is ended and counts as failed.
        int timeoutMilliseconds = 120000;
    };

    // What an operation did; reason says why it failed, for the log and the alert.
    struct Outcome
    {
        bool ok = true;
        QString reason;
    };

    enum class Staged {
        Ready, // the staging database is in place
        NoEntry, // the archive holds no entry "USER.db"
        Failed, // the tool failed or the file could not be read or copied
    };
    struct Staging
    {
        Staged state = Staged::Failed;
        QString reason;
    };

    // The one entry of a backup archive, and the name the system suggests for the archive.
    static constexpr const char *EntryName = "USER.db";
    static constexpr const char *SuggestedArchiveName = "USER.db.zip";

    UserDataArchive(QString stagingFolder, Tools tools);

    QString backupStagingPath() const; // "U.zip" in the staging folder
    QString stagedDatabasePath() const; // "USER.db" in the staging folder

    // Zips the database, stored under its file name alone, and writes the archive to target
    // atomically; the staging archive is removed either way.
    Outcome backup(const QString &databasePath, const QString &target) const;
    // Puts the staging database in place from source: a path ending in "zip" gives its entry
    // "USER.db" (and nothing else), any other path is copied as it is. The staged file is
    // writable, so the start-up check can run on it.
    Staging stage(const QString &source) const;
    void removeStagedDatabase() const;

    // Writes source over target through a temporary file that replaces target only complete.
    static Outcome writeAtomically(const QString &source, const QString &target);

private:
    // Runs a tool to its end; on a normal exit, its status and the first line it printed.
    Outcome run(const QString &program, const QStringList &arguments, int *exitCode,
                QString *firstLine) const;
    static QString exited(const QString &program, int exitCode, const QString &firstLine);

    QString stagingFolder_;
    Tools tools_;
};

} // namespace jurnith
