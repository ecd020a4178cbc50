// MyCategoryFolderSheets: the add and rename sheets and the removal alert of a folder window.
#include "panes/mycategory/MyCategoryFolderSheets.h"

#include "panes/mycategory/FolderNameSheet.h"
#include "platform/Localized.h"
#include "services/KXLawMyCategoryObject.h"

#include <QMessageBox>
#include <QPushButton>

namespace jurnith {

// An edit takes two steps: doAdd(), doRename() or doRemove() opens a sheet and returns, and the
// matching end method later changes the database and rebuilds the tree. moveFolder() has no sheet
// and does both at once.
MyCategoryFolderSheets::MyCategoryFolderSheets(QWidget *window, const QObject *origin,
                                               QObject *parent)
    : QObject(parent)
    , window_(window)
    , origin_(origin)
{
}

void MyCategoryFolderSheets::alert(const QString &title, const QString &message)
{
    // Made on the heap because open() does not wait: the box outlives this call and deletes itself
    // when closed.
    auto *box = new QMessageBox(window_);
    box->setAttribute(Qt::WA_DeleteOnClose);
    box->setWindowModality(Qt::WindowModal);
    box->setWindowTitle(title);
    box->setText(title);
    box->setInformativeText(message);
    box->setStandardButtons(QMessageBox::Ok);
    box->open();
}

FolderNameSheet *MyCategoryFolderSheets::doAdd(const QString &parent)
{
    if (parent.isEmpty())
        return nullptr;
    auto *sheet = new FolderNameSheet(window_, FolderNameSheet::Kind::Add, folders_, parent);
    // finished comes for acceptance and for cancelling alike, so sheetDidEnd() has to sort them by
    // code.
    connect(sheet, &QDialog::finished, this, [this, sheet](int code) { sheetDidEnd(sheet, code); });
    sheet->open();
    return sheet;
}

FolderNameSheet *MyCategoryFolderSheets::doRename(const QString &folder, const QString &title)
{
    if (folder.isEmpty())
        return nullptr;
    auto *sheet
        = new FolderNameSheet(window_, FolderNameSheet::Kind::Rename, folders_, folder, title);
    connect(sheet, &QDialog::finished, this, [this, sheet](int code) { sheetDidEnd(sheet, code); });
    sheet->open();
    return sheet;
}

void MyCategoryFolderSheets::sheetDidEnd(FolderNameSheet *sheet, int returnCode)
{
    // The folder object may have been destroyed while the sheet was open; the QPointer is then
    // null and the edit is dropped.
    if (returnCode != QDialog::Accepted || !folders_)
        return;
    const bool adding = sheet->kind() == FolderNameSheet::Kind::Add;
    const QString name = sheet->text();
    // The sheet's folder is the parent when adding, with 0 as the position among its children, but
    // the folder itself when renaming.
    const bool done = adding ? folders_->addOutlineToDB(sheet->folder(), 0, name)
                             : folders_->renameOutlineToDB(sheet->folder(), name);
    // A failed edit left the file as it was, so the tree shown stays.
    if (!done) {
        alert(localized("Folder Edit Error Title"),
              localizedFormat(adding ? "Add Error %@ MyCategory" : "Rename Error %@ MyCategory",
                              { name }));
        return;
    }
    // Runs only after a successful edit, and origin_ tells listeners which window's view caused
    // the rebuild.
    folders_->createOutlineFromDB(origin_);
}

void MyCategoryFolderSheets::doRemove(const QString &folder, const QString &title)
{
    if (folder.isEmpty())
        return;
    auto *box = new QMessageBox(window_);
    box->setAttribute(Qt::WA_DeleteOnClose);
    box->setWindowModality(Qt::WindowModal);
    box->setWindowTitle(localized("Remove Title"));
    box->setText(localized("Remove Title"));
    box->setInformativeText(localizedFormat("Remove %@ MyCategory", { title }));
    QPushButton *ok = box->addButton(localized("OK"), QMessageBox::AcceptRole);
    box->addButton(localized("Cancel"), QMessageBox::RejectRole);
    box->setDefaultButton(ok);
    // Folder and title are captured by value, since the caller's strings may be gone when the user
    // answers. The clicked button is compared because the code from finished is not dependable for
    // custom buttons. Cancel, Escape and closing the box all give 0.
    connect(box, &QMessageBox::finished, this, [this, box, ok, folder, title](int) {
        sheetDidEndRemove(folder, title, box->clickedButton() == ok ? 1 : 0);
    });
    box->open();
}

void MyCategoryFolderSheets::sheetDidEndRemove(const QString &folder, const QString &title,
                                               int returnCode)
{
    if (returnCode != 1 || !folders_)
        return;
    if (!folders_->removeOutlineFromDB(folder)) {
        alert(localized("Remove Error Title"),
              localizedFormat("Remove Error %@ MyCategory", { title }));
        return;
    }
    // The tree is rebuilt before folderRemoved goes out, so listeners already find the new tree.
    folders_->createOutlineFromDB(origin_);
    emit folderRemoved();
}

bool MyCategoryFolderSheets::moveFolder(const QString &folder, const QString &parent, int index)
{
    if (!folders_)
        return false;
    const bool moved = folders_->moveOutlineToDB(folder, parent, index);
    if (!moved) {
        // The message names only the last part of the path: "a:b" gives "b". Without a colon
        // lastIndexOf() is -1, so mid(0) keeps the whole text.
        alert(localized("Folder Edit Error Title"),
              localizedFormat("Move Error %@ MyCategory",
                              { folder.mid(folder.lastIndexOf(QLatin1Char(':')) + 1) }));
        return false;
    }
    folders_->createOutlineFromDB(origin_);
    // True means that the move was stored; it does not say whether the rebuild could read the
    // tree.
    return true;
}

} // namespace jurnith
