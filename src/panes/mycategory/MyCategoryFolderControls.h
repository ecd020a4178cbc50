// MyCategoryFolderControls: the create, rename and remove buttons of a folder outline.
#pragma once

#include <QObject>
#include <QPointer>
#include <QString>

class QPushButton;
class QWidget;

namespace jurnith {

class KXLawMyCategoryObject;
class MyCategoryFolderSheets;
class MyCategoryOutlineView;

// The buttons follow the outline's selection (create: any folder; rename and remove: any folder
// but the root) and are off after every rebuild of the tree, which takes the selection with it.
// An outline that keeps its choice (the add-to-folder window's) selects the chosen folder again
// after a rebuild by another window, and a rename or move anywhere takes the choice along.
class MyCategoryFolderControls : public QObject
{
    Q_OBJECT

public:
    // window is the parent of the sheets; the outline's model may be set later (attach()).
    MyCategoryFolderControls(QWidget *window, MyCategoryOutlineView *outline,
                             QObject *parent = nullptr);

    // Follows the outline's current model and folder tree.
    void attach(KXLawMyCategoryObject *folders);
    void setKeepsChoice(bool keeps) { keepsChoice_ = keeps; }

    QPushButton *createButton() const { return createButton_; }
    QPushButton *renameButton() const { return renameButton_; }
    QPushButton *removeButton() const { return removeButton_; }
    MyCategoryFolderSheets *sheets() const { return sheets_; }

    void doAdd();
    void doRename();
    void doRemove();
    void setButtons(bool enabled, bool rootSelected);

signals:
    // The tree was rebuilt (by any window); the outline shows it expanded, nothing selected.
    void treeRebuilt();
    // The outline's selection changed.
    void folderSelected();
    // This outline's rebuild could not read the folders; the tree shown stays.
    void rebuildFailed();

private:
    void selectionChanged();
    void treeWasRebuilt(const QObject *origin);

    MyCategoryOutlineView *outline_;
    QPointer<KXLawMyCategoryObject> folders_;
    MyCategoryFolderSheets *sheets_;
    QPushButton *createButton_;
    QPushButton *renameButton_;
    QPushButton *removeButton_;
    // The folder chosen last, kept by path across rebuilds; empty when none.
    QString chosenPath_;
    bool keepsChoice_ = false;
};

} // namespace jurnith
