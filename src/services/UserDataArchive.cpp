// UserDataArchive: the files of a backup of the user database and of a restore from one.
#include "UserDataArchive.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QSaveFile>

#include <utility>

namespace jurnith {

namespace {

// unzip's exit status when no entry matched the names asked for.
constexpr int UnzipNoMatch = 11;
// unzip's exit status for warnings only: what was asked for was extracted.
constexpr int UnzipWarning = 1;

UserDataArchive::Outcome failed(QString reason)
{
    return { false, std::move(reason) };
}

} // namespace

UserDataArchive::UserDataArchive(QString stagingFolder, Tools tools)
    : stagingFolder_(std::move(stagingFolder))
    , tools_(std::move(tools))
{
}

QString UserDataArchive::backupStagingPath() const
{
    return stagingFolder_ + QStringLiteral("/U.zip");
}

QString UserDataArchive::stagedDatabasePath() const
{
    return stagingFolder_ + u'/' + QLatin1String(EntryName);
}

// Success here means only that the tool ran to a normal exit: a non-zero status still gives ok,
// and the caller judges it, since the statuses of zip and unzip are read differently. The two out
// parameters are set only in that case.
UserDataArchive::Outcome UserDataArchive::run(const QString &program, const QStringList &arguments,
                                              int *exitCode, QString *firstLine) const
{
    QProcess process;
    process.setProgram(program);
    process.setArguments(arguments);
    // With both channels merged, an error message of the tool can become the first line that ends
    // up in the reason.
    process.setProcessChannelMode(QProcess::MergedChannels);
    process.start();
    if (!process.waitForStarted())
        return failed(program + QStringLiteral(": ") + process.errorString());
    // The second wait, after the kill, lets the process end before its QProcess is destroyed.
    if (!process.waitForFinished(tools_.timeoutMilliseconds)) {
        process.kill();
        process.waitForFinished();
        return failed(program + QStringLiteral(": did not finish"));
    }
    if (process.exitStatus() != QProcess::NormalExit)
        return failed(program + QStringLiteral(": crashed"));
    *exitCode = process.exitCode();
    *firstLine = QString::fromLocal8Bit(process.readAll()).section(u'\n', 0, 0).trimmed();
    return {};
}

// Status 12 with the line "nothing to do" gives "/usr/bin/zip exited with 12: nothing to do"; with
// no output the part from the colon on is left out.
QString UserDataArchive::exited(const QString &program, int exitCode, const QString &firstLine)
{
    const QString status = QStringLiteral("%1 exited with %2").arg(program).arg(exitCode);
    return firstLine.isEmpty() ? status : status + QStringLiteral(": ") + firstLine;
}

// The archive is built in the staging folder and only then copied to target, so a failing zip run
// leaves an existing target as it was.
UserDataArchive::Outcome UserDataArchive::backup(const QString &databasePath,
                                                 const QString &target) const
{
    const QString staging = backupStagingPath();
    // zip adds to an archive that is there; a staging file left by an earlier run must go.
    QFile::remove(staging);
    if (!QDir().mkpath(stagingFolder_))
        return failed(QStringLiteral("%1 cannot be made").arg(stagingFolder_));
    int exitCode = 0;
    QString firstLine;
    // "-j" drops the folders, so the entry bears the database's bare file name. stage() asks for
    // "USER.db", so a backup can be restored only if the database has that name.
    Outcome outcome = run(tools_.zip,
                          { QStringLiteral("-j"), QStringLiteral("-q"), staging,
                            QFileInfo(databasePath).absoluteFilePath() },
                          &exitCode, &firstLine);
    if (outcome.ok && exitCode != 0)
        outcome = failed(exited(tools_.zip, exitCode, firstLine));
    if (outcome.ok)
        outcome = writeAtomically(staging, target);
    QFile::remove(staging);
    return outcome;
}

// Both ways in, unpacking and copying, end at the same staged path and the same permission step.
// The caller gets Ready only when all steps have passed.
UserDataArchive::Staging UserDataArchive::stage(const QString &source) const
{
    const QString staged = stagedDatabasePath();
    // This must come before unpacking: when unzip yields nothing, a file left by an earlier run
    // would otherwise pass for the entry.
    removeStagedDatabase();
    if (!QDir().mkpath(stagingFolder_))
        return { Staged::Failed, QStringLiteral("%1 cannot be made").arg(stagingFolder_) };
    // An absolute path never reads as an option of the tool.
    const QString absolute = QFileInfo(source).absoluteFilePath();
    if (source.endsWith(QLatin1String("zip"))) {
        int exitCode = 0;
        QString firstLine;
        // "-o" overwrites without asking; a question from unzip would find nobody to answer it and
        // last until the timeout.
        const Outcome outcome
            = run(tools_.unzip,
                  { QStringLiteral("-o"), QStringLiteral("-qq"), absolute, QLatin1String(EntryName),
                    QStringLiteral("-d"), stagingFolder_ },
                  &exitCode, &firstLine);
        if (!outcome.ok)
            return { Staged::Failed, outcome.reason };
        if (exitCode == UnzipNoMatch)
            return { Staged::NoEntry, {} };
        // Status 1 goes on to the checks below. Any other status here may have left a partly
        // written file, which is removed.
        if (exitCode != 0 && exitCode != UnzipWarning) {
            removeStagedDatabase();
            return { Staged::Failed, exited(tools_.unzip, exitCode, firstLine) };
        }
        const QFileInfo info(staged);
        // exists() follows links and is false for a link to nothing, so isSymLink() is asked too;
        // such an entry then counts as Failed and not as NoEntry.
        if (!info.exists() && !info.isSymLink())
            return { Staged::NoEntry, {} };
        // An entry stored as a link would make the restore read whatever it points at.
        if (info.isSymLink() || !info.isFile()) {
            removeStagedDatabase();
            return { Staged::Failed, QStringLiteral("\"USER.db\" is not a plain file") };
        }
    } else {
        const Outcome outcome = writeAtomically(absolute, staged);
        if (!outcome.ok)
            return { Staged::Failed, outcome.reason };
    }
    // unzip gives a file the mode stored in the archive, and that may be read-only. The mode set
    // here lets the owner alone read and write.
    if (!QFile::setPermissions(staged, QFileDevice::ReadOwner | QFileDevice::WriteOwner)) {
        removeStagedDatabase();
        return { Staged::Failed, QStringLiteral("%1 cannot be made writable").arg(staged) };
    }
    return { Staged::Ready, {} };
}

// Files that are not there are passed over, so this can be called at any time. A leftover "-wal"
// or "-journal" could be applied by SQLite to the next database staged under this name.
void UserDataArchive::removeStagedDatabase() const
{
    const QString staged = stagedDatabasePath();
    QFile::remove(staged);
    // SQLite's files beside a staged database that was checked before.
    for (const char *suffix : { "-journal", "-wal", "-shm" })
        QFile::remove(staged + QLatin1String(suffix));
}

// Copies in pieces of 1 MiB, so memory use does not grow with the database. QSaveFile writes to a
// temporary file and replaces target at commit(); on every failure before that, target keeps its
// old content.
UserDataArchive::Outcome UserDataArchive::writeAtomically(const QString &source,
                                                          const QString &target)
{
    QFile in(source);
    if (!in.open(QIODevice::ReadOnly))
        return failed(QStringLiteral("%1: %2").arg(source, in.errorString()));
    QSaveFile out(target);
    if (!out.open(QIODevice::WriteOnly))
        return failed(QStringLiteral("%1: %2").arg(target, out.errorString()));
    constexpr qint64 ChunkSize = 1 << 20;
    while (!in.atEnd()) {
        const QByteArray chunk = in.read(ChunkSize);
        // An empty piece alone is no failure; only with an error set does it stop the copy, since
        // the part read so far must not replace target.
        if (chunk.isEmpty() && in.error() != QFileDevice::NoError) {
            out.cancelWriting();
            return failed(QStringLiteral("%1: %2").arg(source, in.errorString()));
        }
        if (out.write(chunk) != chunk.size()) {
            const QString reason = QStringLiteral("%1: %2").arg(target, out.errorString());
            out.cancelWriting();
            return failed(reason);
        }
    }
    if (!out.commit())
        return failed(QStringLiteral("%1: %2").arg(target, out.errorString()));
    return {};
}

} // namespace jurnith
