// MyCategoryFolderSheets: making, renaming and removing folders through sheets on one window.
#pragma once

#include <QObject>
#include <QPointer>
#include <QString>

class QWidget;

namespace jurnith {

class FolderNameSheet;
class KXLawMyCategoryObject;

// Shared by every window that edits folders. Each sheet holds the folder's path; the edit runs
// when the sheet ends and the folder model is rebuilt with the window's view as origin.
class MyCategoryFolderSheets : public QObject
{
    Q_OBJECT

public:
    MyCategoryFolderSheets(QWidget *window, const QObject *origin, QObject *parent = nullptr);

    void setFolders(KXLawMyCategoryObject *folders) { folders_ = folders; }
    KXLawMyCategoryObject *folders() const { return folders_; }

    // The new folder becomes the parent's first child.
    FolderNameSheet *doAdd(const QString &parent);
    FolderNameSheet *doRename(const QString &folder, const QString &title);
    void doRemove(const QString &folder, const QString &title);

    // The end of a sheet (code 1: its button) and of the removal alert (code 1: OK).
    void sheetDidEnd(FolderNameSheet *sheet, int returnCode);
    void sheetDidEndRemove(const QString &folder, const QString &title, int returnCode);
    // Moves a folder dropped in the window's outline; a refused move says so.
    bool moveFolder(const QString &folder, const QString &parent, int index);

    // A window-modal alert on the window, which deletes itself when closed.
    void alert(const QString &title, const QString &message);

signals:
    void folderRemoved();

private:
    QPointer<QWidget> window_;
    const QObject *origin_;
    QPointer<KXLawMyCategoryObject> folders_;
};

} // namespace jurnith
