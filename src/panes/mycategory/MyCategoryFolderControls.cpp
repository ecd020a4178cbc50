// MyCategoryFolderControls: folder buttons wired to the outline, the sheets and the rebuilds.
#include "panes/mycategory/MyCategoryFolderControls.h"

#include "panes/mycategory/MyCategoryFolderSheets.h"
#include "panes/mycategory/MyCategoryOutlineModel.h"
#include "panes/mycategory/MyCategoryOutlineView.h"
#include "platform/Localized.h"
#include "services/KXLawMyCategoryObject.h"

#include <QPushButton>

namespace jurnith {

// The outline is also the origin that the sheets pass on when they rebuild the tree.
// treeWasRebuilt() and the rebuildFailed handler compare against it to tell this window's rebuilds
// from those of others.
MyCategoryFolderControls::MyCategoryFolderControls(QWidget *window, MyCategoryOutlineView *outline,
                                                   QObject *parent)
    : QObject(parent)
    , outline_(outline)
    , sheets_(new MyCategoryFolderSheets(window, outline, this))
    , createButton_(new QPushButton(localized("AddFolder"), window))
    , renameButton_(new QPushButton(localized("RenameFolder"), window))
    , removeButton_(new QPushButton(localized("RemoveFolder"), window))
{
    setButtons(false, false);
    connect(createButton_, &QPushButton::clicked, this, &MyCategoryFolderControls::doAdd);
    connect(renameButton_, &QPushButton::clicked, this, &MyCategoryFolderControls::doRename);
    connect(removeButton_, &QPushButton::clicked, this, &MyCategoryFolderControls::doRemove);
    connect(sheets_, &MyCategoryFolderSheets::folderRemoved, this,
            [this] { setButtons(false, false); });
}

// The outline needs its model before this call, because setting a model on a view replaces its
// selection model. Connections add up, so call it once for a given model and folder tree.
void MyCategoryFolderControls::attach(KXLawMyCategoryObject *folders)
{
    folders_ = folders;
    sheets_->setFolders(folders);
    if (MyCategoryOutlineModel *model = outline_->folderModel()) {
        connect(model, &MyCategoryOutlineModel::treeRebuilt, this,
                &MyCategoryFolderControls::treeWasRebuilt);
    }
    if (folders) {
        connect(folders, &KXLawMyCategoryObject::folderPathChanged, this,
                [this](const QString &oldPath, const QString &newPath) {
                    chosenPath_ = KXLawMyCategoryObject::followPath(chosenPath_, oldPath, newPath);
                });
        connect(folders, &KXLawMyCategoryObject::rebuildFailed, this,
                [this](const QObject *origin) {
                    // The folder object is shared between windows, so a failure started from
                    // another outline is not reported here.
                    if (origin == outline_)
                        emit rebuildFailed();
                });
    }
    connect(outline_->selectionModel(), &QItemSelectionModel::selectionChanged, this,
            &MyCategoryFolderControls::selectionChanged);
    outline_->expandAll();
}

void MyCategoryFolderControls::treeWasRebuilt(const QObject *origin)
{
    // The reset took the selection with the old tree; another window's rebuild gives it back.
    const QString chosen = keepsChoice_ && origin != outline_ ? chosenPath_ : QString();
    // The choice was copied above because clearing can run selectionChanged(), which empties
    // chosenPath_.
    outline_->clearSelection();
    outline_->expandAll();
    // Set directly, since a model reset drops the selection without a signal and
    // selectionChanged() may not have run.
    setButtons(false, false);
    chosenPath_.clear();
    // Selecting the path runs selectionChanged(), which sets the buttons and chosenPath_ again. If
    // nothing gets selected, the buttons stay off and no choice is kept.
    if (!chosen.isEmpty())
        outline_->selectPath(chosen);
    emit treeRebuilt();
}

void MyCategoryFolderControls::setButtons(bool enabled, bool rootSelected)
{
    // With the root selected (true, true) only create is on; with false all three are off,
    // whatever the second value.
    createButton_->setEnabled(enabled);
    renameButton_->setEnabled(enabled && !rootSelected);
    removeButton_->setEnabled(enabled && !rootSelected);
}

void MyCategoryFolderControls::selectionChanged()
{
    const QString path = outline_->selectedPath();
    const MyCategoryNode *node
        = folders_ && !path.isEmpty() ? folders_->findOutlineDictionary(nullptr, path) : nullptr;
    // A selected path that the tree does not contain counts as no selection: the buttons go off
    // and the choice is forgotten.
    setButtons(node != nullptr, node && node->isRoot());
    chosenPath_ = node ? path : QString();
    emit folderSelected();
}

void MyCategoryFolderControls::doAdd()
{
    sheets_->doAdd(outline_->selectedPath());
}

void MyCategoryFolderControls::doRename()
{
    const MyCategoryNode *node
        = folders_ ? folders_->findOutlineDictionary(nullptr, outline_->selectedPath()) : nullptr;
    // Checked here as well as through the button state, because this method is public and can be
    // called without the button.
    if (node && !node->isRoot())
        sheets_->doRename(node->hierarchy, node->title);
}

void MyCategoryFolderControls::doRemove()
{
    const MyCategoryNode *node
        = folders_ ? folders_->findOutlineDictionary(nullptr, outline_->selectedPath()) : nullptr;
    if (node && !node->isRoot())
        sheets_->doRemove(node->hierarchy, node->title);
}

} // namespace jurnith
