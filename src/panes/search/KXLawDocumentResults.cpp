// KXLawDocumentResults: the result list and the provision preview that the classification, kana
// and number panes share, beside an option area of their own.
#include "panes/search/KXLawDocumentResults.h"

#include "panes/common/LawRowTables.h"
#include "panes/common/PaneHost.h"
#include "panes/common/PreviewTableModel.h"
#include "platform/LawRecordKeys.h"

#include <QPushButton>
#include <QSplitter>
#include <QTableView>
#include <QVBoxLayout>

namespace jurnith {

// The base is told that the subclass makes the layout, so a subclass constructor has to call
// layOut once its option area exists. The preview model is built from previewArray_, which must
// therefore stay declared before previewModel_.
KXLawDocumentResults::KXLawDocumentResults(QWidget *parent)
    : KXLawDocumentBase(parent, Layout::BySubclass)
    , previewModel_(new PreviewTableModel(previewArray_, this))
{
    previewTable_ = new QTableView(this);
    setUpPreviewTable(previewTable_, previewModel_);
    connect(addMyCategoryButton_, &QPushButton::clicked, this, [this] { actionAddMyCategory(); });
}

KXLawDocumentResults::~KXLawDocumentResults() = default;

// To be called once per pane: Qt refuses a second layout on a widget that already has one. The
// splitters take over the option area and both tables as children.
void KXLawDocumentResults::layOut(QWidget *optionArea, int width)
{
    optionArea->setFixedWidth(width);
    auto *tables = new QSplitter(Qt::Vertical, this);
    tables->addWidget(resultTable_);
    tables->addWidget(previewTable_);
    auto *split = new QSplitter(Qt::Horizontal, this);
    split->addWidget(optionArea);
    split->addWidget(tables);
    // Extra width goes to the tables, and the option area cannot be dragged shut.
    split->setStretchFactor(1, 1);
    split->setCollapsible(0, false);
    auto *box = new QVBoxLayout(this);
    box->setContentsMargins(0, 0, 0, 0);
    box->addWidget(split);
}

void KXLawDocumentResults::showResults()
{
    {
        // Unblocked, the clearing would run the subclass's selection handler while resultArray_
        // already holds new rows and the table still shows the old ones. The caller has to refresh
        // the preview and buttons itself.
        const QSignalBlocker blocker(resultTable_->selectionModel());
        resultTable_->clearSelection();
    }
    reloadResultTable();
}

void KXLawDocumentResults::actionAddMyCategory()
{
    // Only the first selected row is filed, whatever the number of rows selected.
    const QList<int> rows = selectedResultRows();
    if (rows.isEmpty())
        return;
    emit editMyCategoryRequested(resultArray_.at(rows.first()).value(HORE_ID).toLongLong());
}

void KXLawDocumentResults::resultDoubleAction()
{
    openResultRows(parentDoc(), resultArray_, selectedResultRows());
}

void KXLawDocumentResults::setPreviewDoubleAction()
{
    // A second connection would open the provision twice for one double click.
    if (previewDoubleActionSet_)
        return;
    previewDoubleActionSet_ = true;
    connect(previewTable_, &QTableView::doubleClicked, this, [this](const QModelIndex &index) {
        previewDoubleAction(index.isValid() ? index.row() : -1);
    });
}

void KXLawDocumentResults::previewDoubleAction(int clickedRow)
{
    openPreviewRows(parentDoc(), resultArray_, selectedResultRows(), previewArray_, previewTable_,
                    clickedRow);
}

void KXLawDocumentResults::reloadPreviewTable()
{
    previewModel_->reload();
}

void KXLawDocumentResults::changeTableView()
{
    KXLawDocumentBase::changeTableView();
    fontPreviewTable(*this, previewTable_);
}

QVariant KXLawDocumentResults::resultCell(int row, const QString &column, int role) const
{
    // A search empties resultArray_ before the table is reloaded, so the view may still ask for a
    // row that is gone; it then gets an empty value.
    if (row < 0 || row >= resultArray_.size())
        return {};
    return lawRowCell(*this, resultArray_.at(row), column, role);
}

bool KXLawDocumentResults::setResultCell(int row, const QString &column, const QVariant &value)
{
    if (!setCheckCell(resultArray_, row, column, value))
        return false;
    // The host's button depends on all rows: unchecking one of two checked rows leaves it on.
    if (parentDoc())
        parentDoc()->buttonControl(anyRowChecked(resultArray_));
    reloadResultTable();
    addMyCategoryButton_->setEnabled(true);
    return true;
}

bool KXLawDocumentResults::isResultCellEditable(const QString &column) const
{
    return column == u"horeCheck";
}

} // namespace jurnith
