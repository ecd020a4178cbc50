// KXLawAppController: backup and restore of the user database, for the menu items of every window.
#include "KXLawAppController.h"

#include "UserDataBackupFlow.h"
#include "document/KXLawDocument.h"
#include "services/AppGlobals.h"

#include <QApplication>

namespace jurnith {

UserDataBackupFlow &KXLawAppController::userDataBackup()
{
    if (!userDataBackup_) {
        UserDataBackupFlow::Hooks hooks;
        hooks.closeUserDatabase = [this] {
            // Every window's workers end first: each holds the object it started with. They are
            // cancelled and handed off, and end at their next check or step; the wait for them
            // has a bound.
            for (QWidget *widget : QApplication::topLevelWidgets()) {
                if (auto *document = qobject_cast<KXLawDocument *>(widget))
                    document->stopWorkers();
            }
            handedOffThreads().joinAll();
            closeUserDB();
        };
        hooks.openUserDatabase = [this] { return openUserDB(); };
        hooks.alert
            = [this](const QString &title, const QString &message) { showAlert(title, message); };
        userDataBackup_ = std::make_unique<UserDataBackupFlow>(std::move(hooks));
    }
    // The folders are known only once launching made them.
    userDataBackup_->setFiles(userSqlPath_, gLibraryPathString);
    return *userDataBackup_;
}

void KXLawAppController::backupUserData(QWidget *window)
{
    userDataBackup().backupUserData(window);
}

void KXLawAppController::restoreUserData(QWidget *window)
{
    userDataBackup().restoreUserData(window);
}

} // namespace jurnith
