// KXLawRelativePanelController: the sheet of the laws related to one law, strong and weak.
#include "KXLawRelativePanelController.h"

#include "LawPanelTable.h"

#include "db/LawDetailSql.h"
#include "platform/LawRecordKeys.h"
#include "platform/Localized.h"
#include "services/LawNaming.h"

#include <QLabel>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

namespace jurnith {

// Shows the laws linked to one law in a strong and a weak table and opens the one double-clicked.
// reloadData reads the links through detailSql_ into strongArray_ and weakArray_, and each table
// is filled from its own array in order, so a table row is the index of its record. A double click
// picks the record that way, ends the sheet and passes the record to lawOpener_.
KXLawRelativePanelController::KXLawRelativePanelController(QWidget *window)
    : QDialog(window)
{
    setWindowModality(Qt::WindowModal);
    setObjectName(QStringLiteral("KXLawRelativePanel"));
    auto *layout = new QVBoxLayout(this);
    strongRelativeTable_ = LawPanelTable::make(QStringLiteral("strongCell"), 1, this);
    weakRelativeTable_ = LawPanelTable::make(QStringLiteral("weakCell"), 1, this);
    layout->addWidget(new QLabel(localized("StrongRelative"), this));
    layout->addWidget(strongRelativeTable_, 1);
    layout->addWidget(new QLabel(localized("WeakRelative"), this));
    layout->addWidget(weakRelativeTable_, 1);
    auto *close = new QPushButton(localized("Close"), this);
    layout->addWidget(close, 0, Qt::AlignRight);
    connect(close, &QPushButton::clicked, this, &KXLawRelativePanelController::actionClose);
    // The signal carries only a model index, so each lambda keeps a copy of its table pointer to
    // tell the two lists apart.
    for (QTableWidget *table : { strongRelativeTable_, weakRelativeTable_ })
        connect(table, &QTableWidget::doubleClicked, this,
                [this, table] { relatibeDoubleAction(table); });
    resize(520, 420);
}

void KXLawRelativePanelController::reloadData()
{
    // Emptied first, so a missing source or a failed query leaves empty tables instead of the rows
    // of an earlier load.
    strongArray_.clear();
    weakArray_.clear();
    LawPanelTable::applyTextFont(strongRelativeTable_);
    LawPanelTable::applyTextFont(weakRelativeTable_);
    if (detailSql_) {
        auto lock = detailSql_->guard();
        if (detailSql_->makeLink()) {
            RelatedLaw law;
            while (detailSql_->procLink(law)) {
                // Only the name is displayed; the id and the date travel in the record for the
                // opener.
                const QVariantMap row {
                    { HORE_ID, QVariant::fromValue<qint64>(law.horeId) },
                    { HORE_NAME,
                      LawNaming::chosenName(law.horeId, QString::fromStdString(law.name)) },
                    { PUB_DESC, QString::fromStdString(law.pubDesc) },
                };
                (law.strong ? strongArray_ : weakArray_).append(row);
            }
        }
        // Still under the lock, and reached when makeLink fails too.
        detailSql_->clearLink();
    }
    fillTable(strongRelativeTable_, strongArray_);
    fillTable(weakRelativeTable_, weakArray_);
}

void KXLawRelativePanelController::fillTable(QTableWidget *table, const QList<QVariantMap> &rows)
{
    table->clearContents();
    table->setRowCount(static_cast<int>(rows.size()));
    for (int row = 0; row < rows.size(); ++row)
        table->setItem(row, 0, new QTableWidgetItem(rows.at(row).value(HORE_NAME).toString()));
}

void KXLawRelativePanelController::relatibeDoubleAction(QTableWidget *table)
{
    const QList<QVariantMap> &rows = table == strongRelativeTable_ ? strongArray_ : weakArray_;
    const int row = table->currentRow();
    // A current row can remain without being selected, so the selection is checked as well; with
    // no current cell the row is -1.
    if (row < 0 || row >= rows.size() || table->selectedItems().isEmpty())
        return;
    // Copied, because rows refers to a member of the panel.
    const QVariantMap record = rows.at(row);
    // The owner may let the panel go when its sheet ends, so nothing of it is used afterwards.
    LawOpener opener = lawOpener_;
    // Ending the sheet first lifts its window modality before the opener runs.
    actionClose();
    if (opener)
        opener(record);
}

void KXLawRelativePanelController::actionClose()
{
    // The double click ends with this code too, so -1 does not tell whether a law was opened.
    done(-1);
}

} // namespace jurnith
