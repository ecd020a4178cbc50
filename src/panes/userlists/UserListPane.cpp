// UserListPane: what the history, bookmark, memo and marker panes share: their rows read once
// per reload, the two remove buttons, the confirmed removal and the opening of an entry.
#include "panes/userlists/UserListPane.h"

#include "panes/common/LawNameCell.h"
#include "panes/common/PaneHost.h"
#include "panes/common/TextRuns.h"
#include "panes/userlists/UserListCells.h"
#include "db/LawSql.h"
#include "db/LawUserDBSql.h"
#include "platform/LawRecordKeys.h"
#include "platform/Localized.h"
#include "services/AppGlobals.h"
#include "services/AppServices.h"

#include <QBoxLayout>
#include <QItemSelectionModel>
#include <QMessageBox>
#include <QPushButton>
#include <QTableView>
#include <QtDebug>

namespace jurnith {

namespace {

bool askWithMessageBox(QWidget *parent, const QString &title, const QString &message)
{
    QMessageBox box(QMessageBox::Warning, title, message, QMessageBox::NoButton, parent);
    box.setWindowModality(Qt::ApplicationModal);
    QPushButton *remove = box.addButton(localized("Remove"), QMessageBox::AcceptRole);
    box.addButton(localized("Cancel"), QMessageBox::RejectRole);
    box.setDefaultButton(remove);
    box.exec();
    return box.clickedButton() == remove;
}

} // namespace

bool isRowArgument(const QVariant &argument)
{
    switch (argument.typeId()) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
        return true;
    default:
        return false;
    }
}

UserListPane::UserListPane(QWidget *parent)
    : KXLawDocumentBase(parent)
    , removeButton_(new QPushButton(localized("Remove"), this))
    , allRemoveButton_(new QPushButton(localized("RemoveAll"), this))
{
    setSources({});
    auto *buttons = new QHBoxLayout;
    buttons->setContentsMargins(4, 4, 4, 4);
    buttons->addStretch(1);
    buttons->addWidget(removeButton_);
    buttons->addWidget(allRemoveButton_);
    if (auto *box = qobject_cast<QBoxLayout *>(layout()))
        box->addLayout(buttons);
    removeButton_->setEnabled(false);
    allRemoveButton_->setEnabled(false);
    connect(removeButton_, &QPushButton::clicked, this, [this] { actionRemove(); });
    connect(allRemoveButton_, &QPushButton::clicked, this, [this] { actionAllRemove(); });
    connect(resultTable_->selectionModel(), &QItemSelectionModel::selectionChanged, this,
            &UserListPane::tableViewSelectionDidChange);
}

void UserListPane::setSources(UserListSources sources)
{
    if (!sources.userSql)
        sources.userSql
            = [] { return AppServices::current() ? AppServices::current()->userSql() : nullptr; };
    if (!sources.historyService)
        sources.historyService = [] { return gHistoryBookmarkController; };
    sources_ = std::move(sources);
}

LawUserDBSql *UserListPane::userSql() const
{
    return sources_.userSql();
}

LawSql *UserListPane::tellLawSql() const
{
    return parentDoc() ? parentDoc()->tellLawSql() : nullptr;
}

int UserListPane::colourFilter() const
{
    return parentDoc() ? int(parentDoc()->selectColorPat()) : LawUserDBSql::AllColours;
}

const UserListPane::Row *UserListPane::rowAt(int index) const
{
    return index >= 0 && index < rows_.size() ? &rows_.at(index) : nullptr;
}

std::vector<LawUserDBSql::ListRow> UserListPane::listRows(int colour) const
{
    std::vector<LawUserDBSql::ListRow> rows;
    LawUserDBSql *sql = userSql();
    if (sql && !sql->listRows(userList(), colour, rows))
        qWarning().noquote() << "The user's list could not be read:" << texts().alertTitle;
    return rows;
}

UserListPane::Row UserListPane::lawRow(const LawUserDBSql::ListRow &stored, QVariantMap record,
                                       LawStateMark mark) const
{
    Row row;
    row.identity = stored.rowid;
    auto cells = lawCells_.find(stored.horeId);
    if (cells == lawCells_.end()) {
        LawSql *sql = tellLawSql();
        const QVariantMap law { { HORE_ID, qint64(stored.horeId) } };
        cells = lawCells_.insert(stored.horeId,
                                 { QVariant::fromValue(lawNameCell(law, sql, mark)),
                                   lawTypeLabel(sql ? sql->horeIDtoHoreType(stored.horeId) : 0) });
    }
    // A stored name shown in the cell is the row's own, not the law's.
    const bool ownName = !record.value(HORE_NAME).toString().isEmpty();
    row.cells.insert(QStringLiteral("horeName"),
                     ownName ? QVariant::fromValue(lawNameCell(record, tellLawSql(), mark))
                             : cells->name);
    row.cells.insert(QStringLiteral("horeType"), cells->type);
    row.record = std::move(record);
    return row;
}

UserListPane::Row UserListPane::annotationRow(const LawUserDBSql::ListRow &stored) const
{
    Row row = lawRow(
        stored,
        { { HORE_ID, qint64(stored.horeId) }, { ANCHOR, QString::fromStdString(stored.anchor) } },
        LawStateMark::Left);
    row.cells.insert(QStringLiteral("titleNo"), QString::fromStdString(stored.titleNo));
    return row;
}

int UserListPane::selectedRow() const
{
    const QModelIndexList selected = resultTable_->selectionModel()->selectedRows();
    return selected.isEmpty() ? -1 : selected.first().row();
}

void UserListPane::reloadResultTable()
{
    lawCells_.clear();
    rows_ = readRows();
    lawCells_.clear();
    KXLawDocumentBase::reloadResultTable();
    showRemoveButton();
    showAllRemoveButton();
}

QVariant UserListPane::resultCell(int row, const QString &column, int role) const
{
    const Row *entry = rowAt(row);
    if (!entry)
        return {};
    if (role == Qt::BackgroundRole)
        return column == u"horeColor" && entry->background.isValid() ? entry->background
                                                                     : QVariant();
    const QVariant cell = entry->cells.value(column);
    if (cell.metaType() == QMetaType::fromType<TextRunList>()) {
        if (role == TextRunsRole)
            return cell;
        return role == Qt::DisplayRole ? plainTextOfRuns(cell.value<TextRunList>()) : QVariant();
    }
    return role == Qt::DisplayRole ? cell : QVariant();
}

void UserListPane::showRemoveButton()
{
    removeButton_->setEnabled(selectedRow() >= 0);
}

void UserListPane::showAllRemoveButton()
{
    allRemoveButton_->setEnabled(storeCount() > 0);
}

void UserListPane::actionRemove()
{
    const int row = selectedRow();
    if (row >= 0)
        selectClear(row);
}

void UserListPane::actionAllRemove()
{
    selectClear(QVariant());
}

void UserListPane::selectClear(const QVariant &argument)
{
    const bool one = isRowArgument(argument);
    // The row is pinned before the alert: its event loop may let the list change under it.
    std::optional<std::int64_t> identity;
    if (one) {
        if (const Row *row = rowAt(argument.toInt()))
            identity = row->identity;
    }
    const Texts keys = texts();
    const QString title = localized(keys.alertTitle);
    const QString message = formatText(QStringLiteral("%@"), { localized(keys.alertMessage) });
    QWidget *parent
        = parentDoc() && parentDoc()->hostWindow() ? parentDoc()->hostWindow() : window();
    const bool confirmed = alertPresenter_ ? alertPresenter_(title, message)
                                           : askWithMessageBox(parent, title, message);
    if (!confirmed)
        return;
    // The reload that follows shows what the database then holds.
    if (!one ? !removeAllRows() : identity && !removeRow(*identity))
        qWarning().noquote() << "A removal from the user's list failed:" << title;
    postRemoval();
    showRemoveButton();
    showAllRemoveButton();
}

bool UserListPane::removeRow(std::int64_t identity)
{
    LawUserDBSql *sql = userSql();
    return sql && sql->removeAtRowid(userList(), identity);
}

void UserListPane::resultDoubleAction()
{
    const Row *row = rowAt(selectedRow());
    if (row && !row->record.isEmpty() && parentDoc())
        parentDoc()->adjustNewDoc(row->record);
}

void UserListPane::tableViewSelectionDidChange()
{
    selectionChanged(rowAt(selectedRow()));
    showRemoveButton();
    showAllRemoveButton();
}

} // namespace jurnith
