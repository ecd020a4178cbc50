// KXLawAppController: the online updates (the daily check, the two update windows) and the swap of
// the law data they install.
#include "KXLawAppController.h"

#include "LawMenuSource.h"

#include "document/KXLawDocument.h"
#include "platform/AppVersion.h"
#include "platform/NotificationBus.h"
#include "services/AppGlobals.h"
#include "update/KXLawHoreUpdateController.h"
#include "update/KXLawUpdate.h"
#include "update/KXLawUpdateCheck.h"

#include <QApplication>
#include <QDesktopServices>
#include <QMessageBox>
#include <QProcess>
#include <QPushButton>

namespace jurnith {

// Creates the update check and the two update windows on first use and hands them callbacks,
// through which they ask questions, open links, start the launcher and quit the application. One
// KXLawUpdateCheck serves both automatic and manual checks, and its hooks can make the update
// window or bring up the law-data window. A swap of law data is bracketed by closeLawData and
// reopenLawData. gLawHoreUpdate is a non-owning alias of lawHoreUpdate_, set and cleared along
// with it.
KXLawHoreUpdateController *gLawHoreUpdate = nullptr;

namespace {

// A failed start gives nullopt, so the initial 0 is never handed on as a process id.
std::optional<qint64> startDetached(const QString &program, const QString &folder)
{
    qint64 pid = 0;
    if (!QProcess::startDetached(program, {}, folder, &pid))
        return std::nullopt;
    return pid;
}

} // namespace

// The result is an index into buttons: with two buttons the first gives 0 and is the default, the
// second gives 1. It is -1 when the box ends without one of these buttons. A questionPresenter_
// replaces the box and must answer by the same indexes.
int KXLawAppController::askQuestion(const QString &title, const QString &message,
                                    const QStringList &buttons)
{
    if (questionPresenter_)
        return questionPresenter_(title, message, buttons);
    QMessageBox box(QMessageBox::Question, title, message, QMessageBox::NoButton, currentWindow());
    box.setWindowModality(Qt::ApplicationModal);
    QList<QAbstractButton *> added;
    for (int index = 0; index < buttons.size(); ++index)
        added.append(box.addButton(buttons.at(index),
                                   index == 0 ? QMessageBox::AcceptRole : QMessageBox::RejectRole));
    if (!added.isEmpty())
        box.setDefaultButton(qobject_cast<QPushButton *>(added.first()));
    box.exec();
    return int(added.indexOf(box.clickedButton()));
}

void KXLawAppController::checkUpdate()
{
    if (!updateCheck_) {
        KXLawUpdateCheck::Hooks hooks;
        hooks.alert
            = [this](const QString &title, const QString &message, const QStringList &buttons) {
                  return askQuestion(title, message, buttons);
              };
        hooks.openUrl = [](const QUrl &url) { QDesktopServices::openUrl(url); };
        hooks.hasUpdateWindow = [this] { return bool(lawUpdate_); };
        hooks.makeUpdateWindow = [this](const QVariantMap &list) {
            KXLawUpdate::Hooks windowHooks;
            windowHooks.startLauncher = startDetached;
            windowHooks.terminate = [this] {
                // Queued, so the call from the update window returns before termination starts.
                QMetaObject::invokeMethod(
                    this, [this] { terminate(); }, Qt::QueuedConnection);
            };
            windowHooks.openUrl = [](const QUrl &url) { QDesktopServices::openUrl(url); };
            windowHooks.downloadParent = gCachePathString;
            // The assignment deletes a window still held here at once; hasUpdateWindow lets the
            // check ask first.
            lawUpdate_ = std::make_unique<KXLawUpdate>(
                list, true, QString::fromLatin1(ApplicationVersion), std::move(windowHooks));
        };
        hooks.showLawDataUpdate = [this] { horeUpdateAction(); };
        hooks.runningVersion = QString::fromLatin1(ApplicationVersion);
        updateCheck_ = std::make_unique<KXLawUpdateCheck>(std::move(hooks));
    }
    updateCheck_->checkUpdate(flagStartup_);
}

void KXLawAppController::updateCheckAction()
{
    // A check from the menu does not count as the startup one, and the flag stays false
    // afterwards.
    flagStartup_ = false;
    checkUpdate();
}

// release() empties lawUpdate_ at once, so hasUpdateWindow answers false while the window still
// awaits deletion. A repeated call finds null and does nothing.
void KXLawAppController::updateWindowCloseAction()
{
    // Posted from the window's own buttons: it goes once that call has returned.
    if (KXLawUpdate *update = lawUpdate_.release())
        update->deleteLater();
}

void KXLawAppController::horeUpdateAction()
{
    if (!lawHoreUpdate_) {
        KXLawHoreUpdateController::Hooks hooks
            = KXLawHoreUpdateController::defaultTargets(gLibraryPathString);
        hooks.host = this;
        hooks.openUrl = [](const QUrl &url) { QDesktopServices::openUrl(url); };
        lawHoreUpdate_ = std::make_unique<KXLawHoreUpdateController>(std::move(hooks));
        gLawHoreUpdate = lawHoreUpdate_.get();
    }
    lawHoreUpdate_->orderFront();
}

void KXLawAppController::recoverLawDataSwaps()
{
    KXLawHoreUpdateController::recoverLeftovers(
        KXLawHoreUpdateController::defaultTargets(gLibraryPathString), handedOffThreads());
}

// Deletes at once, unlike updateWindowCloseAction, so it must not run from inside a call of these
// objects. The alias is cleared first so that it never dangles.
void KXLawAppController::releaseUpdateWindows()
{
    gLawHoreUpdate = nullptr;
    lawHoreUpdate_.reset();
    lawUpdate_.reset();
    updateCheck_.reset();
}

void KXLawAppController::closeLawData()
{
    for (QWidget *widget : QApplication::topLevelWidgets()) {
        if (auto *document = qobject_cast<KXLawDocument *>(widget))
            document->closeLawData();
    }
    // The menu source stays closed, giving no new names, until the bus announces the reload.
    menuSource_->closeLawData();
    global_->closeLawData();
}

// The order matters: paths are resolved before the database is opened, and listeners are told last
// so that they can read the new data at once.
void KXLawAppController::reopenLawData()
{
    resolveLawDataPaths();
    global_->openHoreDB();
    NotificationBus::instance().post(KXLawReloadDocumentNotification);
}

} // namespace jurnith
