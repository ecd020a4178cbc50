// UserDataBackupFlow: the two user-data actions of a window: save the user database to a zip
// archive, and replace it with such an archive or a database file.
#pragma once

#include "services/UserDataArchive.h"

#include <QObject>
#include <QString>

#include <functional>

class QWidget;

namespace jurnith {

class UserDataBackupFlow : public QObject
{
    Q_OBJECT

public:
    enum class Panel { Backup, Restore };
    // Shows the panel of the action as a sheet on the window; done gets the chosen path, or an
    // empty one when the panel was cancelled.
    using PathChooser = std::function<void(QWidget *window, Panel panel,
                                           std::function<void(const QString &path)> done)>;

    struct Hooks
    {
        QString databasePath; // the user database file
        QString stagingFolder; // the library folder, which holds the private staging folders
        UserDataArchive::Tools tools;
        // Stops every search worker and closes the user database object.
        std::function<void()> closeUserDatabase;
        // Opens the user database object (and its folder model) again; answers whether it opened.
        std::function<bool()> openUserDatabase;
        std::function<void(const QString &title, const QString &message)> alert;
        PathChooser choosePath; // the file panels when empty
    };

    explicit UserDataBackupFlow(Hooks hooks, QObject *parent = nullptr);

    void setPathChooser(PathChooser chooser) { hooks_.choosePath = std::move(chooser); }
    void setTools(UserDataArchive::Tools tools) { hooks_.tools = std::move(tools); }
    void setFiles(QString databasePath, QString stagingFolder)
    {
        hooks_.databasePath = std::move(databasePath);
        hooks_.stagingFolder = std::move(stagingFolder);
    }

    // The panel, then backupTo / restoreFrom with the chosen path; a cancelled panel does nothing.
    // A backup name that does not end in ".zip" gets the suffix.
    void backupUserData(QWidget *window);
    void restoreUserData(QWidget *window);

    // Run on the main thread and block it meanwhile, so nothing reaches the user database while
    // it is closed. Each answers whether it succeeded; every failure is logged and shown in an
    // alert saying why. A backup target in use is refused before anything is written; a restore
    // reads its source only, and is refused, with the open database untouched, unless the
    // candidate passed every check and fits the disk.
    bool backupTo(const QString &target);
    bool restoreFrom(const QString &source);

    // The folder the panels start in: the desktop folder when it exists, else the home folder.
    static QString startFolder();

private:
    // Why a restore is refused before the open database is touched: the alert's message and its
    // argument, and the reason for the log; no message key when the candidate may go in.
    struct Refusal
    {
        const char *messageKey = nullptr;
        QString detail;
        QString reason;
    };

    void choose(QWidget *window, Panel panel, std::function<void(const QString &)> done);
    // Puts source in the staging folder as the candidate and checks it: its entry or file, its
    // contents, and the room its swap needs.
    Refusal stageCandidate(const QString &source, const UserDataArchive::Staging &staging);
    static void openPanel(QWidget *window, Panel panel, std::function<void(const QString &)> done);
    // Replaces the closed database with the staged file and opens the result; answers whether the
    // staged file is the one open now.
    bool swapAndReopen(const QString &staged);
    void alert(const char *titleKey, const char *messageKey, const QVariantList &arguments);
    static void postReloads();

    Hooks hooks_;
};

} // namespace jurnith
