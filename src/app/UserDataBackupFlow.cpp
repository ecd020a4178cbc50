// UserDataBackupFlow: the two user-data actions of a window, backup and restore.
#include "UserDataBackupFlow.h"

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

// Runs backup and restore of the user database from file choice to final alert. Both actions get a
// path through choose, where an empty path means cancelled and ends the action. A backup goes
// straight to the archive object; a restore first stages and checks the source, then closes the
// open database, swaps the file and reopens it, putting the former file back if the new one does
// not open. The hooks supply the paths and the opening and closing; choosePath and alert may be
// unset, while the two database hooks are called without a test.
UserDataBackupFlow::UserDataBackupFlow(Hooks hooks, QObject *parent)
    : QObject(parent)
    , hooks_(std::move(hooks))
{
}

QString UserDataBackupFlow::startFolder()
{
    const QString desktop = QStandardPaths::writableLocation(QStandardPaths::DesktopLocation);
    // Qt may report the home folder as the desktop location when there is no separate one; that
    // case and a missing folder both end at the home folder.
    if (!desktop.isEmpty() && desktop != QDir::homePath() && QFileInfo(desktop).isDir())
        return desktop;
    return QDir::homePath();
}

// Returns at once; done runs later, when the panel finishes, with an empty string on cancel. The
// dialog deletes itself on closing, so no caller needs to keep it.
void UserDataBackupFlow::openPanel(QWidget *window, Panel panel,
                                   std::function<void(const QString &)> done)
{
    auto *dialog = new QFileDialog(
        window, localized(panel == Panel::Backup ? "Backup UserData" : "Restore UserData"));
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
    if (hooks_.choosePath)
        hooks_.choosePath(window, panel, std::move(done));
    else
        openPanel(window, panel, std::move(done));
}

// The callback captures this and may run long after the call returns, so the flow must still exist
// when the panel finishes.
void UserDataBackupFlow::backupUserData(QWidget *window)
{
    choose(window, Panel::Backup, [this](const QString &path) {
        if (!path.isEmpty())
            backupTo(path);
    });
}

void UserDataBackupFlow::restoreUserData(QWidget *window)
{
    choose(window, Panel::Restore, [this](const QString &path) {
        if (!path.isEmpty())
            restoreFrom(path);
    });
}

// Without an alert hook the user sees nothing, and the failure shows only in the log line its
// callers write.
void UserDataBackupFlow::alert(const char *titleKey, const char *messageKey,
                               const QVariantList &arguments)
{
    if (hooks_.alert)
        hooks_.alert(localized(titleKey), localizedFormat(messageKey, arguments));
}

bool UserDataBackupFlow::backupTo(const QString &target)
{
    const UserDataArchive archive(hooks_.stagingFolder, hooks_.tools);
    const UserDataArchive::Outcome outcome = archive.backup(hooks_.databasePath, target);
    if (!outcome.ok) {
        qWarning().noquote() << QStringLiteral("Backup error(%1)").arg(outcome.reason);
        alert("BackupAlertTitle", "BackupError %@", { outcome.reason });
    }
    return outcome.ok;
}

bool UserDataBackupFlow::restoreFrom(const QString &source)
{
    // Everything is read and checked before the open database is touched: a file that cannot
    // serve leaves it open and unchanged.
    const UserDataArchive archive(hooks_.stagingFolder, hooks_.tools);
    const UserDataArchive::Staging staging = archive.stage(source);
    QString refusal;
    const char *messageKey = nullptr;
    if (staging.state == UserDataArchive::Staged::NoEntry) {
        refusal = QStringLiteral("Filename is not \"USER.db\"");
        messageKey = "RestoreNoEntry %@";
    } else if (staging.state == UserDataArchive::Staged::Failed) {
        refusal = staging.reason;
        messageKey = "RestoreUnreadable %@";
    } else if (const UserDatabaseFile::Check check
               = UserDatabaseFile::check(archive.stagedDatabasePath());
               !check.usable()) {
        refusal = check.reason;
        messageKey = "RestoreRefused %@";
    }
    if (messageKey) {
        // Refused sources are cleaned up too, since staging may have written a file before the
        // check turned it down.
        archive.removeStagedDatabase();
        qWarning().noquote() << QStringLiteral("Restore error(%1).").arg(refusal);
        alert("RestoreAlertTitle", messageKey, { source });
        return false;
    }
    const bool restored = swapAndReopen(archive.stagedDatabasePath());
    archive.removeStagedDatabase();
    // Posted even when the restore failed, because by now the database has been closed and the
    // views must read again from whichever one is open.
    postReloads();
    return restored;
}

// The database is closed before its file is replaced, and the former file is kept until the new
// one has opened. Returns true just for a restored database that is open; each other path alerts
// and returns false.
bool UserDataBackupFlow::swapAndReopen(const QString &staged)
{
    hooks_.closeUserDatabase();
    UserDatabaseReplacement replacement(hooks_.databasePath);
    const UserDataArchive::Outcome written = replacement.replace(staged);
    if (!written.ok) {
        qWarning().noquote() << QStringLiteral("Restore error(%1).").arg(written.reason);
        // Reopened before the alert, so the application has its database back while the user reads
        // the message.
        hooks_.openUserDatabase();
        alert("RestoreAlertTitle", "RestoreNotWritten %@", { written.reason });
        return false;
    }
    if (hooks_.openUserDatabase()) {
        replacement.dropKept();
        return true;
    }
    // The restored file passed the check and still did not open: the replaced one goes back.
    hooks_.closeUserDatabase();
    const UserDataArchive::Outcome back = replacement.putBack();
    // The open is tried only if the former file was put back; otherwise reopened is false.
    const bool reopened = back.ok && hooks_.openUserDatabase();
    qWarning().noquote() << QStringLiteral("Restore error(the restored database did not open%1).")
                                .arg(reopened ? QString() : QStringLiteral("; ") + back.reason);
    // The message names the database path when the former data is in use again, otherwise the path
    // of the kept copy, so the user knows where that data lies.
    alert("RestoreAlertTitle", reopened ? "RestoreNotOpened %@" : "RestoreNotPutBack %@",
          { reopened ? hooks_.databasePath : replacement.keptPath() });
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
