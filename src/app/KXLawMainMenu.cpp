// The application menu every main window carries.
#include "KXLawMainMenu.h"

#include "KXLawAppController.h"
#include "platform/Localized.h"

#include <QAction>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>

namespace jurnith {

QMenu *KXLawMainMenu::install(QMainWindow &window, KXLawAppController &controller)
{
    QMenu *menu = window.menuBar()->addMenu(localized("AppMenu"));
    menu->setObjectName(QStringLiteral("appMenu"));
    QAction *preferences = menu->addAction(localized("PreferencesMenuItem"));
    preferences->setObjectName(QStringLiteral("preferencesAction"));
    preferences->setMenuRole(QAction::PreferencesRole);
    preferences->setShortcut(QKeySequence::Preferences);
    QObject::connect(preferences, &QAction::triggered, &controller,
                     &KXLawAppController::preferencesAction);
    menu->addSeparator();
    QAction *backup = menu->addAction(localized("BackupUserDataMenuItem"));
    backup->setObjectName(QStringLiteral("backupUserDataAction"));
    QObject::connect(backup, &QAction::triggered, &controller,
                     [&controller, &window] { controller.backupUserData(&window); });
    QAction *restore = menu->addAction(localized("RestoreUserDataMenuItem"));
    restore->setObjectName(QStringLiteral("restoreUserDataAction"));
    QObject::connect(restore, &QAction::triggered, &controller,
                     [&controller, &window] { controller.restoreUserData(&window); });
    menu->addSeparator();
    QAction *quit = menu->addAction(localized("QuitMenuItem"));
    quit->setObjectName(QStringLiteral("quitAction"));
    quit->setMenuRole(QAction::QuitRole);
    quit->setShortcut(QKeySequence::Quit);
    QObject::connect(quit, &QAction::triggered, &controller, &KXLawAppController::terminate,
                     Qt::QueuedConnection);
    return menu;
}

} // namespace jurnith
