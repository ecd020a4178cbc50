// UserDataBackupFlow: the two user-data actions of a window, backup and restore.
#include "UserDataBackupFlow.h"

#include "UserDataArchiveEntry.h"
#include "platform/Localized.h"
#include "platform/NotificationBus.h"
#include "services/UserDatabaseFile.h"
#include "services/UserDatabaseReplacement.h"

#include <QDebug>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QStandardPaths>

#include <utility>

namespace jurnith {

// Runs backup and restore of the user database from the file panel to the final alert. The panel
// hands a path to backupTo or restoreFrom, and an empty path ends the action. A restore goes
// through two stages: stageCandidate prepares and checks a copy while the database is open, and
// swapAndReopen then closes it, replaces the file and opens the result, or puts the old file back.
// Files, tools and callbacks come from the shared hooks_, read anew at each action, so a setter
// takes effect from the next one.
UserDataBackupFlow::UserDataBackupFlow(Hooks hooks, QObject *parent)
    : QObject(parent)
    , hooks_(std::move(hooks))
{
}

QString UserDataBackupFlow::startFolder()
{
    const QString desktop = QStandardPaths::writableLocation(QStandardPaths::DesktopLocation);
    // Qt can name a desktop folder that does not exist, hence the test on disk before the panel is
    // pointed at it.
    if (!desktop.isEmpty() && desktop != QDir::homePath() && QFileInfo(desktop).isDir())
        return desktop;
    return QDir::homePath();
}

void UserDataBackupFlow::openPanel(QWidget *window, Panel panel,
                                   std::function<void(const QString &)> done)
{
    auto *dialog = new QFileDialog(
        window, localized(panel == Panel::Backup ? "Backup UserData" : "Restore UserData"));
    // The dialog is on the heap and deletes itself on closing, because open() at the end returns
    // while the panel is still showing.
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->setWindowModality(Qt::WindowModal);
    dialog->setDirectory(startFolder());
    if (panel == Panel::Backup) {
        dialog->setAcceptMode(QFileDialog::AcceptSave);
        dialog->setFileMode(QFileDialog::AnyFile);
        dialog->setNameFilter(QStringLiteral("zip (*.zip)"));
        dialog->setDefaultSuffix(QStringLiteral("zip"));
    } else {
        dialog->setAcceptMode(QFileDialog::AcceptOpen);
        dialog->setFileMode(QFileDialog::ExistingFile);
        dialog->setNameFilter(QStringLiteral("db, zip (*.db *.zip)"));
    }
    dialog->selectFile(QLatin1String(UserDataArchive::SuggestedArchiveName));
    // The finished signal comes for accepting and cancelling alike, so done is called in both
    // cases, with an empty path for a cancel. The paths are read here, while the dialog still
    // exists.
    QObject::connect(
        dialog, &QFileDialog::finished, dialog, [dialog, done = std::move(done)](int result) {
            const QStringList files = dialog->selectedFiles();
            done(result == QDialog::Accepted && !files.isEmpty() ? files.first() : QString());
        });
    dialog->open();
}

void UserDataBackupFlow::choose(QWidget *window, Panel panel,
                                std::function<void(const QString &)> done)
{
    // A chooser set in the hooks takes the place of the Qt panel and must keep the same contract:
    // an empty path for a cancel.
    if (hooks_.choosePath)
        hooks_.choosePath(window, panel, std::move(done));
    else
        openPanel(window, panel, std::move(done));
}

void UserDataBackupFlow::backupUserData(QWidget *window)
{
    choose(window, Panel::Backup, [this](const QString &path) {
        // A chosen "notes.db" is written as "notes.db.zip". The test is needed beside the dialog's
        // default suffix, which Qt adds only to a name without one, and which a chooser from the
        // hooks does not have.
        if (path.isEmpty())
            return;
        // The panel allows archives only: a name of another type gets the suffix.
        backupTo(UserDataArchive::isArchiveName(path) ? path : path + QStringLiteral(".zip"));
    });
}

void UserDataBackupFlow::restoreUserData(QWidget *window)
{
    choose(window, Panel::Restore, [this](const QString &path) {
        if (!path.isEmpty())
            restoreFrom(path);
    });
}

void UserDataBackupFlow::alert(const char *titleKey, const char *messageKey,
                               const QVariantList &arguments)
{
    // Without an alert hook the message is dropped; the callers have already logged the reason.
    // The hooks that close and open the database have no such test, so both must be set before a
    // restore.
    if (hooks_.alert)
        hooks_.alert(localized(titleKey), localizedFormat(messageKey, arguments));
}

bool UserDataBackupFlow::backupTo(const QString &target)
{
    using Fault = UserDataArchive::Fault;
    const UserDataArchive archive(hooks_.stagingFolder, hooks_.tools);
    const UserDataArchive::Outcome outcome = archive.backup(hooks_.databasePath, target);
    if (!outcome.ok) {
        qWarning().noquote() << QStringLiteral("Backup error(%1)").arg(outcome.reason);
        // The argument differs with the message: a target in use is named by its path, the other
        // two messages carry the reason text.
        if (outcome.fault == Fault::TargetInUse)
            alert("BackupAlertTitle", "BackupTargetInUse %@", { target });
        else if (outcome.fault == Fault::NoSpace)
            alert("BackupAlertTitle", "BackupNoSpace %@", { outcome.reason });
        else
            alert("BackupAlertTitle", "BackupError %@", { outcome.reason });
    }
    return outcome.ok;
}

namespace {

// The alert of a restore refused before the open database was touched.
const char *refusalMessage(UserDataArchive::Fault fault)
{
    using Fault = UserDataArchive::Fault;
    // Leaving out a default label lets a compiler warn when a new fault has no case here. The
    // three faults listed last share the general message after the switch.
    switch (fault) {
    case Fault::NoEntry:
        return "RestoreNoEntry %@";
    case Fault::ManyEntries:
        return "RestoreManyEntries %@";
    case Fault::Encrypted:
        return "RestoreEncrypted %@";
    case Fault::TooLarge:
        return "RestoreTooLarge %@";
    case Fault::NoSpace:
        return "RestoreNoSpace %@";
    case Fault::NotDatabase:
        return "RestoreRefused %@";
    case Fault::None:
    case Fault::TargetInUse:
    case Fault::Failed:
        break;
    }
    return "RestoreUnreadable %@";
}

qint64 sizeOf(const QString &path)
{
    const QFileInfo info(path);
    // A missing file counts as 0 bytes, so a restore with no database in place asks for the room
    // of the new file alone.
    return info.isFile() ? info.size() : 0;
}

} // namespace

UserDataBackupFlow::Refusal
UserDataBackupFlow::stageCandidate(const QString &source, const UserDataArchive::Staging &staging)
{
    using Fault = UserDataArchive::Fault;
    const UserDataArchive archive(hooks_.stagingFolder, hooks_.tools);
    UserDataArchive::Outcome staged;
    // This comes first because both ways of staging write into that folder. Whichever is taken,
    // the candidate ends up at staging.databasePath(), and the checks below treat it the same.
    if (!staging.isValid())
        staged = UserDataArchive::failure(
            QStringLiteral("no staging folder can be made in %1").arg(hooks_.stagingFolder));
    else if (UserDataArchive::isArchiveName(source))
        staged = UserDataArchiveEntry::extract(source, archive, staging);
    else
        staged = archive.stageCopy(source, staging);
    if (!staged.ok) {
        // For lack of space the alert shows the reason in place of the source path; the log gets
        // the reason in each case.
        return { refusalMessage(staged.fault),
                 staged.fault == Fault::NoSpace ? staged.reason : source, staged.reason };
    }
    if (const UserDatabaseFile::Check check
        = UserDatabaseFile::checkCandidate(staging.databasePath());
        !check.usable()) {
        using Problem = UserDatabaseFile::Problem;
        // Only two problems have a message of their own; any other that makes the file unusable
        // falls to the general refusal.
        const char *message = check.problem == Problem::HasCode ? "RestoreHasCode %@"
            : check.problem == Problem::UnfitLayout             ? "RestoreUnfitLayout %@"
                                                                : "RestoreRefused %@";
        return { message, source, check.reason };
    }
    // The replaced file is kept beside the new one until the new one opens, and then removed.
    const UserDataArchive::Outcome room
        = archive.ensureSpace({ { QFileInfo(hooks_.databasePath).absolutePath(),
                                  sizeOf(hooks_.databasePath) + sizeOf(staging.databasePath()) } });
    if (!room.ok)
        return { "RestoreNoSpace %@", room.reason, room.reason };
    // An empty Refusal has a null messageKey, which restoreFrom takes as leave to swap.
    return {};
}

bool UserDataBackupFlow::restoreFrom(const QString &source)
{
    // Everything is read and checked in a staging folder of its own before the open database is
    // touched: a file that cannot serve leaves it open and unchanged. The source is only read.
    const UserDataArchive::Staging staging(hooks_.stagingFolder);
    if (const Refusal refusal = stageCandidate(source, staging); refusal.messageKey) {
        qWarning().noquote() << QStringLiteral("Restore error(%1).").arg(refusal.reason);
        alert("RestoreAlertTitle", refusal.messageKey, { refusal.detail });
        return false;
    }
    const bool restored = swapAndReopen(staging.databasePath());
    // The reloads go out after a failed swap too, because the database was closed there and
    // perhaps opened again. A refusal above returns without them, as nothing was closed.
    postReloads();
    return restored;
}

bool UserDataBackupFlow::swapAndReopen(const QString &staged)
{
    // The database is closed before its file is replaced, so no connection goes on using the old
    // file.
    hooks_.closeUserDatabase();
    UserDatabaseReplacement replacement(hooks_.databasePath);
    const UserDataArchive::Outcome written = replacement.replace(staged);
    if (!written.ok) {
        qWarning().noquote() << QStringLiteral("Restore error(%1).").arg(written.reason);
        // The old file is as it was; whether it opens again is said too.
        if (hooks_.openUserDatabase()) {
            alert("RestoreAlertTitle", "RestoreNotWritten %@", { written.reason });
        } else {
            qWarning().noquote() << "The user database" << hooks_.databasePath
                                 << "did not open again";
            alert("RestoreAlertTitle", "RestoreNotWrittenNotReopened %@ %@",
                  { written.reason, hooks_.databasePath });
        }
        return false;
    }
    if (hooks_.openUserDatabase()) {
        // The kept file is the only way back, so it is dropped only after the new one has opened.
        replacement.dropKept();
        return true;
    }
    // The restored file passed the check and still did not open: the replaced one goes back.
    hooks_.closeUserDatabase();
    // The path is taken before the attempt to put the file back, so the last alert can tell where
    // the old data was kept.
    const QString kept = replacement.keptPath();
    const UserDataArchive::Outcome back = replacement.putBack();
    // When putting back fails, the open is not tried and the database stays closed. That gives
    // three endings: old file open again, old file back but not open, and old file still to be
    // found at the kept path.
    const bool reopened = back.ok && hooks_.openUserDatabase();
    qWarning().noquote() << QStringLiteral("Restore error(the restored database did not open%1).")
                                .arg(back.ok ? QString() : QStringLiteral("; ") + back.reason);
    if (reopened)
        alert("RestoreAlertTitle", "RestoreNotOpened %@", { hooks_.databasePath });
    else if (back.ok)
        alert("RestoreAlertTitle", "RestoreNotReopened %@", { hooks_.databasePath });
    else
        alert("RestoreAlertTitle", "RestoreNotPutBack %@", { kept });
    return false;
}

void UserDataBackupFlow::postReloads()
{
    NotificationBus &bus = NotificationBus::instance();
    for (const QString &name : { KXLawReloadBookmarkNotification, KXLawReloadHistoryNotification,
                                 KXLawReloadMarkerNotification, KXLawReloadMemoNotification })
        bus.post(name);
    // Every open law tab rebuilds its page with the restored markers, notes and bookmarks.
    bus.post(KXLawChangeFontNotification, true);
}

} // namespace jurnith
