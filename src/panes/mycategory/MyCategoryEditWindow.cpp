// MyCategoryEditWindow: pick a folder (or make one) and file the waiting law into it.
#include "panes/mycategory/MyCategoryEditWindow.h"

#include "panes/mycategory/FolderWindowParts.h"
#include "panes/mycategory/MyCategoryFolderControls.h"
#include "panes/mycategory/MyCategoryLaws.h"
#include "panes/mycategory/MyCategoryOutlineModel.h"
#include "panes/mycategory/MyCategoryOutlineView.h"
#include "platform/Localized.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace jurnith {

MyCategoryEditWindow::MyCategoryEditWindow(MyCategorySources sources, QWidget *parent)
    : QWidget(parent, Qt::Window)
    , sources_(std::move(sources))
    , model_(new MyCategoryOutlineModel(sources_.folders, this))
    , outline_(new MyCategoryOutlineView(this))
    , controls_(new MyCategoryFolderControls(this, outline_, this))
{
    // These windows never keep the application running once its browser windows are closed.
    setAttribute(Qt::WA_QuitOnClose, false);
    setWindowTitle(localized("AddMyCategory"));
    outline_->setFolderModel(model_);
    outline_->setFolderDragEnabled(false);
    controls_->attach(sources_.folders);
    // The folder chosen for the waiting law stays chosen whatever another window does to the tree.
    controls_->setKeepsChoice(true);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(outline_, 1);
    auto *folderButtons = new QHBoxLayout;
    folderButtons->addWidget(controls_->createButton());
    folderButtons->addWidget(controls_->renameButton());
    folderButtons->addWidget(controls_->removeButton());
    folderButtons->addStretch(1);
    layout->addLayout(folderButtons);
    problem_ = addProblemLine(this, layout);
    const CancelOkButtons buttons = addCancelOkRow(this, layout);
    resize(360, 420);

    connect(buttons.ok, &QPushButton::clicked, this,
            &MyCategoryEditWindow::actionEditSaveMyCategory);
    connect(buttons.cancel, &QPushButton::clicked, this,
            &MyCategoryEditWindow::actionEditCloseMyCategory);
    connect(controls_, &MyCategoryFolderControls::folderSelected, problem_, &QLabel::hide);
    connect(controls_, &MyCategoryFolderControls::rebuildFailed, this,
            [this] { showProblem(problem_, localized("MyCategory ReadError")); });
}

MyCategoryEditWindow::~MyCategoryEditWindow() = default;

void MyCategoryEditWindow::showEditMyCategory(qint64 horeId)
{
    addHoreIDArray_ = { horeId };
    problem_->hide();
    // A tree that cannot be read again stays as it was read last, and the window says so.
    if (sources_.folders)
        sources_.folders->createOutlineFromDB(outline_);
    outline_->expandAll();
    outline_->setCurrentIndex(model_->index(0, 0));
    show();
    raise();
    activateWindow();
}

void MyCategoryEditWindow::actionEditSaveMyCategory()
{
    const QString folder = outline_->selectedPath();
    if (folder.isEmpty()) {
        showProblem(problem_, localized("MyCategory NoFolder"));
        return;
    }
    const FilingResult result
        = fileLawsIntoFolder(sources_.user(), sources_.law(), folder, addHoreIDArray_);
    if (result != FilingResult::Filed) {
        showProblem(problem_, filingProblemText(result));
        return;
    }
    hide();
    addHoreIDArray_.clear();
}

void MyCategoryEditWindow::actionEditCloseMyCategory()
{
    hide();
    addHoreIDArray_.clear();
}

} // namespace jurnith
