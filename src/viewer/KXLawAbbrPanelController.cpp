// KXLawAbbrPanelController: the sheet that chooses the name (full name or abbreviation) of a law.
#include "KXLawAbbrPanelController.h"

#include "LawPanelTable.h"

#include "db/LawAbbrSql.h"
#include "db/LawSql.h"
#include "platform/Localized.h"
#include "services/AppServices.h"

#include <QHeaderView>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

namespace jurnith {

namespace {

constexpr int CheckColumn = 0;
constexpr int NameColumn = 1;

} // namespace

KXLawAbbrPanelController::KXLawAbbrPanelController(QWidget *window)
    : QDialog(window)
{
    setWindowModality(Qt::WindowModal);
    setObjectName(QStringLiteral("KXLawAbbrPanel"));
    auto *layout = new QVBoxLayout(this);
    abbrTable_ = LawPanelTable::make(QStringLiteral("abbrTable"), 2, this);
    abbrTable_->horizontalHeader()->setSectionResizeMode(CheckColumn,
                                                         QHeaderView::ResizeToContents);
    layout->addWidget(abbrTable_, 1);
    auto *close = new QPushButton(localized("Close"), this);
    layout->addWidget(close, 0, Qt::AlignRight);
    connect(close, &QPushButton::clicked, this, &KXLawAbbrPanelController::closeAction);
    connect(abbrTable_, &QTableWidget::itemChanged, this, &KXLawAbbrPanelController::checkClicked);
    resize(460, 300);
}

void KXLawAbbrPanelController::setSources(LawSql *baseSql, LawAbbrSql *abbrSql)
{
    // A flag of its own, not a test for null, marks the sources as set: a null passed here then
    // stays null and does not fall back to the app-wide object.
    ownSources_ = true;
    baseSql_ = baseSql;
    abbrSql_ = abbrSql;
}

LawSql *KXLawAbbrPanelController::baseSql() const
{
    if (ownSources_)
        return baseSql_;
    // Looked up at each call and null while there are no services, so callers test the result.
    return AppServices::current() ? AppServices::current()->lawSql() : nullptr;
}

LawAbbrSql *KXLawAbbrPanelController::abbrSql() const
{
    if (ownSources_)
        return abbrSql_;
    return AppServices::current() ? AppServices::current()->abbrSql() : nullptr;
}

void KXLawAbbrPanelController::reloadData()
{
    abbrArray_.clear();
    if (LawSql *sql = baseSql()) {
        // Held to the end of this block, so the names are copied into QStrings before the guard is
        // released.
        auto lock = sql->guard();
        const char *name = sql->horeIDtoName(horeID_);
        // A law without a name still gets an empty row 0, which keeps row numbers equal to choice
        // numbers.
        abbrArray_.append(name ? QString::fromUtf8(name) : QString());
        for (int n = 1; n <= LawAbbrSql::LastAbbreviation; ++n) {
            const char *abbreviation = sql->horeIDtoAbbrevName(horeID_, n);
            // Stopping at the first gap keeps row n equal to abbreviation n; skipping the gap
            // would shift the later rows and store the wrong choice.
            if (!abbreviation || !*abbreviation)
                break;
            abbrArray_.append(QString::fromUtf8(abbreviation));
        }
    } else {
        abbrArray_.append(QString());
    }
    LawAbbrSql *store = abbrSql();
    abbrSelect_ = store ? store->abbrSelect(horeID_) : LawAbbrSql::DefaultChoice;
    fillTable();
}

void KXLawAbbrPanelController::fillTable()
{
    // Placing items in the table emits itemChanged too. The flag makes checkClicked ignore those
    // signals; without it a fill would choose a row and start another fill.
    filling_ = true;
    LawPanelTable::applyTextFont(abbrTable_);
    abbrTable_->clearContents();
    abbrTable_->setRowCount(static_cast<int>(abbrArray_.size()));
    for (int row = 0; row < abbrArray_.size(); ++row) {
        auto *check = new QTableWidgetItem;
        check->setFlags(Qt::ItemIsEnabled | Qt::ItemIsUserCheckable);
        // At most one row is checked; a stored choice beyond the last row leaves all of them
        // unchecked.
        check->setCheckState(row == abbrSelect_ ? Qt::Checked : Qt::Unchecked);
        abbrTable_->setItem(row, CheckColumn, check);
        auto *name = new QTableWidgetItem(abbrArray_.at(row));
        name->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
        abbrTable_->setItem(row, NameColumn, name);
    }
    filling_ = false;
}

void KXLawAbbrPanelController::checkClicked(QTableWidgetItem *item)
{
    // Only the row number goes on to chooseRow, because the refill there deletes this item and
    // puts a new one in its place.
    if (filling_ || !item || item->column() != CheckColumn)
        return;
    // The clicked cell's new state does not matter: a click on the chosen row keeps it chosen.
    chooseRow(item->row());
}

void KXLawAbbrPanelController::chooseRow(int row)
{
    // Before the first reloadData the list is empty, so every row is refused.
    if (row < 0 || row >= abbrArray_.size())
        return;
    // The choice counts only once the store kept it; the names shown elsewhere read the store.
    LawAbbrSql *store = abbrSql();
    // The store is written first. If it is missing or refuses, abbrSelect_ keeps the old choice
    // and abbrKanaIni is not called.
    if (store && store->setSelectedAbbr(horeID_, row)) {
        abbrSelect_ = row;
        if (LawSql *sql = baseSql())
            sql->abbrKanaIni(horeID_, row);
    }
    // Needed after success and failure alike, since the click has already toggled a box. With row
    // 0 chosen, a click on row 2 leaves both checked until this refill clears row 0, or clears row
    // 2 if the store refused.
    fillTable();
}

void KXLawAbbrPanelController::closeAction()
{
    // Differs from QDialog's Accepted (1) and Rejected (0), so the button can be told from the
    // Escape key.
    done(-1);
}

} // namespace jurnith
