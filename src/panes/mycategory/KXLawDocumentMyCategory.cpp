// KXLawDocumentMyCategory: folders on the left, the selected folder's laws and a law's provisions
// on the right; folders are made, renamed, removed and moved here.
#include "panes/mycategory/KXLawDocumentMyCategory.h"

#include "panes/common/LawRowTables.h"
#include "panes/mycategory/MyCategoryFolderControls.h"
#include "panes/mycategory/MyCategoryFolderSheets.h"
#include "panes/mycategory/MyCategoryLaws.h"
#include "panes/mycategory/MyCategoryOutlineModel.h"
#include "panes/mycategory/MyCategoryOutlineView.h"
#include "panes/common/PaneHost.h"
#include "panes/common/PreviewLine.h"
#include "panes/common/PreviewTableModel.h"
#include "panes/common/RunPaintingDelegate.h"
#include "db/LawUserDBSql.h"
#include "platform/LawRecordKeys.h"
#include "platform/Localized.h"
#include "services/KXLawMyCategoryObject.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QPushButton>
#include <QSplitter>
#include <QTableView>
#include <QVBoxLayout>

#include <algorithm>

namespace jurnith {

namespace {

// Shows the user's folders as a tree and drives two tables from it. Selecting a folder refills
// resultArray_ with its laws, and selecting a law refills previewArray_ with its provisions. Those
// two arrays are the state the handlers share, so code that changes one must reload its table
// afterwards. The folder controls own the editing buttons and sheets, while this pane only places
// them and reacts to their signals. setFolderSources() has to come before the tree can show
// anything; until then the handlers find no sources and list nothing.
const QString kHierarchy = QStringLiteral("hierarchy");

} // namespace

// The base is told to leave the layout to this class, so resultTable_ is placed below. Members are
// initialised in the order the header declares them, which is why the outline already exists when
// controls_ receives it.
KXLawDocumentMyCategory::KXLawDocumentMyCategory(QWidget *parent)
    : KXLawDocumentBase(parent, Layout::BySubclass)
    , myCategoryOutline_(new MyCategoryOutlineView(this))
    , controls_(new MyCategoryFolderControls(this, myCategoryOutline_, this))
    , selRemoveButton_(new QPushButton(localized("RemoveFromFolder"), this))
    , previewTable_(new QTableView(this))
    , previewModel_(new PreviewTableModel(previewArray_, this))
{
    auto *left = new QWidget(this);
    auto *leftBox = new QVBoxLayout(left);
    leftBox->setContentsMargins(0, 0, 0, 0);
    leftBox->addWidget(myCategoryOutline_, 1);
    auto *buttons = new QHBoxLayout;
    for (QPushButton *button : { createButton(), renameButton(), removeButton() })
        buttons->addWidget(button);
    leftBox->addLayout(buttons);

    setUpPreviewTable(previewTable_, previewModel_);

    auto *results = new QWidget(this);
    auto *resultBox = new QVBoxLayout(results);
    resultBox->setContentsMargins(0, 0, 0, 0);
    resultBox->addWidget(resultTable_, 1);
    auto *removeRow = new QHBoxLayout;
    removeRow->addStretch(1);
    selRemoveButton_->setEnabled(false);
    removeRow->addWidget(selRemoveButton_);
    resultBox->addLayout(removeRow);

    auto *tables = new QSplitter(Qt::Vertical, this);
    tables->addWidget(results);
    tables->addWidget(previewTable_);
    splitView_ = new QSplitter(Qt::Horizontal, this);
    splitView_->addWidget(left);
    splitView_->addWidget(tables);
    // Extra width goes to the tables, not to the folder tree.
    splitView_->setStretchFactor(1, 1);
    auto *box = new QVBoxLayout(this);
    box->setContentsMargins(0, 0, 0, 0);
    box->addWidget(splitView_);

    connect(selRemoveButton_, &QPushButton::clicked, this,
            &KXLawDocumentMyCategory::actionSelRemove);
    connect(resultTable_->horizontalHeader(), &QHeaderView::sectionClicked, this,
            &KXLawDocumentMyCategory::headerClicked);
    // This also fires when a selection is cleared, and still turns the button on; code that
    // empties the list must turn it off afterwards.
    connect(resultTable_->selectionModel(), &QItemSelectionModel::selectionChanged, this, [this] {
        selRemoveButton_->setEnabled(true);
        resultSingleAction();
    });
    connect(myCategoryOutline_, &MyCategoryOutlineView::folderDropped, controls_->sheets(),
            &MyCategoryFolderSheets::moveFolder);
}

KXLawDocumentMyCategory::~KXLawDocumentMyCategory() = default;

void KXLawDocumentMyCategory::setFolderSources(KXLawMyCategoryObject *folders, LawData lawData,
                                               UserDatabase userDatabase)
{
    folders_ = folders;
    lawData_ = std::move(lawData);
    userDatabase_ = std::move(userDatabase);
    // Deleting null does nothing, so the first call needs no test; a later call replaces the old
    // model.
    delete outlineModel_;
    outlineModel_ = new MyCategoryOutlineModel(folders, this);
    myCategoryOutline_->setFolderModel(outlineModel_);
    myCategoryOutline_->setFolderDragEnabled(true);
    controls_->attach(folders);
    connect(controls_, &MyCategoryFolderControls::folderSelected, this,
            &KXLawDocumentMyCategory::outlineViewSelectionDidChange);
    connect(controls_, &MyCategoryFolderControls::rebuildFailed, this, [this] {
        if (parentDoc())
            parentDoc()->showStatusMessage(localized("MyCategory ReadError"));
    });
}

QPushButton *KXLawDocumentMyCategory::createButton() const
{
    return controls_->createButton();
}

QPushButton *KXLawDocumentMyCategory::removeButton() const
{
    return controls_->removeButton();
}

QPushButton *KXLawDocumentMyCategory::renameButton() const
{
    return controls_->renameButton();
}

MyCategoryFolderSheets *KXLawDocumentMyCategory::folderSheets() const
{
    return controls_->sheets();
}

void KXLawDocumentMyCategory::reloadOutlineView()
{
    if (folders_)
        folders_->createOutlineFromDB(myCategoryOutline_);
    // After the rebuild no folder is selected, so the folder buttons that depend on one are
    // switched off too.
    myCategoryOutline_->clearSelection();
    controls_->setButtons(false, false);
}

void KXLawDocumentMyCategory::expandOutline(bool)
{
    myCategoryOutline_->expandAll();
}

void KXLawDocumentMyCategory::outlineViewSelectionDidChange()
{
    // The path is looked up again in the current tree, so one that no longer names a folder gives
    // no node and ends as an empty list.
    const QString path = myCategoryOutline_->selectedPath();
    const MyCategoryNode *node
        = folders_ && !path.isEmpty() ? folders_->findOutlineDictionary(nullptr, path) : nullptr;

    resultArray_.clear();
    QString problem;
    if (node) {
        // The sources are tested before the call because calling an empty std::function throws; a
        // source that was never set is passed on as null.
        FolderLaws laws = folderLawRows(userDatabase_ ? userDatabase_() : nullptr,
                                        lawData_ ? lawData_() : nullptr, path);
        // A folder whose laws could not be read is no empty folder: the line says so.
        problem = folderLawsProblemText(laws.status);
        resultArray_ = std::move(laws.rows);
    }
    // The order matters: clearing the selection can run the selectionChanged handler, which
    // enables the remove button. It is therefore disabled only further down, after this.
    resultTable_->clearSelection();
    reloadResultTable();
    if (parentDoc()) {
        if (!problem.isEmpty())
            parentDoc()->showStatusMessage(problem);
        else
            parentDoc()->showStatusCount(resultArray_.size());
    }
    selRemoveButton_->setEnabled(false);
    previewArray_.clear();
    previewModel_->reload();
}

void KXLawDocumentMyCategory::actionSelRemove()
{
    // With several rows selected, only the first is removed.
    const QList<int> rows = selectedResultRows();
    LawUserDBSql *userSql = userDatabase_ ? userDatabase_() : nullptr;
    if (rows.isEmpty() || !userSql)
        return;
    const QVariantMap &row = resultArray_.at(rows.first());
    // Folder and id are copied out of the row, the folder coming from the row itself and not from
    // the tree's present selection.
    const std::string folder = row.value(kHierarchy).toString().toStdString();
    const qint64 horeId = row.value(HORE_ID).toLongLong();
    bool removed = false;
    // The action object lives until the end of this if statement, so the removal runs inside it.
    // If the action cannot be had, removed stays false and the user gets the same alert as for a
    // failed removal.
    if (const LawUserDBSql::Action action = userSql->action())
        removed = userSql->removeHore(folder, horeId);
    if (!removed) {
        // The list stays as it is, the law still in it, as it still is in the folder.
        controls_->sheets()->alert(localized("Folder Edit Error Title"),
                                   localized("MyCategory RemoveLawFailed"));
        return;
    }
    // The folder is read again instead of dropping the row here, which also refreshes the count
    // and empties the preview.
    outlineViewSelectionDidChange();
}

QList<int> KXLawDocumentMyCategory::selectedResultRows() const
{
    return sortedSelectedRows(resultTable_);
}

void KXLawDocumentMyCategory::headerClicked(int index)
{
    // The actual sorting is passed in as a callback. previewArray_ is handed over as well, hence
    // the reload of its model afterwards.
    sortByHeader(resultTable_, previewTable_, previewArray_, !resultArray_.isEmpty(), parentDoc(),
                 [this, index] { sortColumn(index); });
    previewModel_->reload();
}

void KXLawDocumentMyCategory::resultSingleAction()
{
    // Cleared before anything is looked up, so losing the selection leaves an empty preview and
    // not the previous law's provisions.
    previewArray_.clear();
    const QList<int> rows = selectedResultRows();
    if (!resultArray_.isEmpty() && !rows.isEmpty()) {
        // A multiple selection previews its first row only.
        const qint64 horeId = resultArray_.at(rows.first()).value(HORE_ID).toLongLong();
        previewArray_ = readPreviewRowsOfLaw(horeId);
        if (parentDoc())
            parentDoc()->actionButtonControl(true, horeId);
    }
    previewTable_->clearSelection();
    previewModel_->reload();
}

void KXLawDocumentMyCategory::resultDoubleAction()
{
    openResultRows(parentDoc(), resultArray_, selectedResultRows());
}

void KXLawDocumentMyCategory::setPreviewDoubleAction()
{
    // A second connection would make one double click open the provision twice, so later calls do
    // nothing.
    if (previewDoubleActionSet_)
        return;
    previewDoubleActionSet_ = true;
    connect(previewTable_, &QTableView::doubleClicked, this, [this](const QModelIndex &index) {
        // An invalid index is passed on as row -1.
        previewDoubleAction(index.isValid() ? index.row() : -1);
    });
}

void KXLawDocumentMyCategory::previewDoubleAction(int clickedRow)
{
    openPreviewRows(parentDoc(), resultArray_, selectedResultRows(), previewArray_, previewTable_,
                    clickedRow);
}

void KXLawDocumentMyCategory::changeTableView()
{
    // The base class handles its own table first; the preview table is unknown to it and gets its
    // font here.
    KXLawDocumentBase::changeTableView();
    fontPreviewTable(*this, previewTable_);
}

void KXLawDocumentMyCategory::sortColumn(int index)
{
    // Sorts the array in place, so row numbers taken before this call no longer point to the same
    // laws.
    sortResultRows(columns(), resultArray_, index);
    reloadResultTable();
}

QVariant KXLawDocumentMyCategory::resultCell(int row, const QString &column, int role) const
{
    // A view may still ask for a row that a shorter list no longer has; it gets an empty value.
    if (row < 0 || row >= resultArray_.size())
        return {};
    return lawRowCell(*this, resultArray_.at(row), column, role);
}

bool KXLawDocumentMyCategory::isResultCellEditable(const QString &column) const
{
    return column == u"horeCheck";
}

bool KXLawDocumentMyCategory::setResultCell(int row, const QString &column, const QVariant &value)
{
    // A refused change returns before the button state or the table is touched.
    if (!setCheckCell(resultArray_, row, column, value))
        return false;
    // The state is worked out over all rows, not from the new value: with two laws checked,
    // unchecking one still leaves the button on.
    if (parentDoc())
        parentDoc()->buttonControl(anyRowChecked(resultArray_));
    reloadResultTable();
    return true;
}

} // namespace jurnith
