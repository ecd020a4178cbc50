// UserListPane: what the history, bookmark, memo and marker panes share: their rows taken from
// the shared read of their list, the laws' cells kept between reloads, the two remove buttons,
// the confirmed removal and the opening of an entry.
#include "panes/userlists/UserListPane.h"

#include "db/LawAbbrSql.h"
#include "db/LawSql.h"
#include "db/LawUserDBSql.h"
#include "panes/common/LawNameCell.h"
#include "panes/common/PaneHost.h"
#include "panes/common/TextRuns.h"
#include "panes/userlists/UserListCells.h"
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
    , snapshot_(std::make_shared<const UserListStore::Rows>())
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
    // Interval 0: once the events already queued are handled.
    refreshTimer_.setSingleShot(true);
    refreshTimer_.setInterval(0);
    connect(&refreshTimer_, &QTimer::timeout, this, &UserListPane::refreshResultTable);
}

UserListPane::~UserListPane() = default;

void UserListPane::setSources(UserListSources sources)
{
    ownLists_.reset();
    if (!sources.lists && sources.userSql) {
        ownLists_ = std::make_unique<UserListStore>(sources.userSql);
        sources.lists = [store = ownLists_.get()] { return store; };
    }
    if (!sources.userSql)
        sources.userSql
            = [] { return AppServices::current() ? AppServices::current()->userSql() : nullptr; };
    if (!sources.historyService)
        sources.historyService = [] { return gHistoryBookmarkController; };
    if (!sources.lists)
        sources.lists
            = [] { return AppServices::current() ? AppServices::current()->userLists() : nullptr; };
    sources_ = std::move(sources);
}

LawUserDBSql *UserListPane::userSql() const
{
    return sources_.userSql();
}

UserListStore *UserListPane::lists() const
{
    return sources_.lists();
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
    return index >= 0 && index < int(rows_.size()) ? &rows_[std::size_t(index)] : nullptr;
}

QVariantMap UserListPane::record(const ListRow &row) const
{
    return { { HORE_ID, qint64(row.horeId) }, { ANCHOR, QString::fromStdString(row.anchor) } };
}

const UserListPane::LawCells &UserListPane::lawCells(std::int64_t horeID)
{
    auto cells = lawCells_.find(horeID);
    if (cells != lawCells_.end())
        return cells->second;
    LawSql *sql = tellLawSql();
    const QVariantMap law { { HORE_ID, qint64(horeID) } };
    LawCells made { QVariant::fromValue(lawNameCell(law, sql, stateMark())),
                    lawTypeLabel(sql ? sql->horeIDtoHoreType(horeID) : 0) };
    return lawCells_.emplace(horeID, std::move(made)).first->second;
}

void UserListPane::rebuildRows(UserListStore::Snapshot snapshot, bool report)
{
    refreshTimer_.stop();
    // A law's cells stay until the law data or the naming changes: looking every law up again
    // at each change of a list of thousands would stall the window.
    const LawAbbrSql *abbrSql
        = AppServices::current() ? AppServices::current()->abbrSql() : nullptr;
    const std::uint64_t choices = abbrSql ? abbrSql->choiceChanges() : 0;
    if (lawCellsDropped_ || lawCellsByAbbreviation_ != gAbbrName
        || (gAbbrName && lawCellsAbbreviationChoices_ != choices)) {
        rows_.clear();
        lawCells_.clear();
        lawCellsDropped_ = false;
    }
    lawCellsByAbbreviation_ = gAbbrName;
    lawCellsAbbreviationChoices_ = choices;
    // A list that could not be read is no empty list: the line says so, and the next request
    // reads it again.
    const bool wasRead = listRead_;
    listRead_ = snapshot != nullptr;
    if (report && parentDoc()) {
        if (!listRead_)
            parentDoc()->showStatusMessage(UserListStore::notReadText(userList()));
        else if (!wasRead)
            parentDoc()->showStatusMessage(QString());
    }
    snapshot_ = snapshot ? std::move(snapshot) : std::make_shared<const UserListStore::Rows>();
    std::vector<Row> rows;
    rows.reserve(snapshot_->size());
    for (const ListRow &stored : *snapshot_) {
        if (shows(stored))
            rows.push_back({ &stored, &lawCells(stored.horeId), {} });
    }
    rows_ = std::move(rows);
    KXLawDocumentBase::reloadResultTable();
    showRemoveButton();
    showAllRemoveButton();
}

int UserListPane::selectedRow() const
{
    const QModelIndexList selected = resultTable_->selectionModel()->selectedRows();
    return selected.isEmpty() ? -1 : selected.first().row();
}

void UserListPane::reloadResultTable()
{
    // Without the application's services there are no lists at all, and nothing to say.
    UserListStore *store = lists();
    rebuildRows(store ? store->reread(userList()) : std::make_shared<const UserListStore::Rows>(),
                true);
}

void UserListPane::refreshResultTable()
{
    UserListStore *store = lists();
    // A pane of another mode leaves the line to the pane that shows.
    rebuildRows(store ? store->rows(userList()) : std::make_shared<const UserListStore::Rows>(),
                isVisible());
}

void UserListPane::scheduleRefresh()
{
    if (!refreshTimer_.isActive())
        refreshTimer_.start();
}

void UserListPane::dropLawCells()
{
    lawCellsDropped_ = true;
    scheduleRefresh();
}

void UserListPane::changeTableView()
{
    KXLawDocumentBase::changeTableView();
    resultTable_->viewport()->update();
}

QVariant UserListPane::resultCell(int row, const QString &column, int role) const
{
    const Row *entry = rowAt(row);
    if (!entry)
        return {};
    if (role == Qt::BackgroundRole) {
        const QColor colour = column == u"horeColor" ? background(*entry->stored) : QColor();
        return colour.isValid() ? QVariant(colour) : QVariant();
    }
    QVariant cell;
    if (column == u"horeName") {
        cell = entry->law->name;
        // A stored name shown in the cell is the row's own, not the law's.
        if (showsStoredName() && !entry->stored->nameFull.empty()) {
            if (!entry->ownName.isValid()) {
                const QVariantMap named { { HORE_ID, qint64(entry->stored->horeId) },
                                          { HORE_NAME,
                                            QString::fromStdString(entry->stored->nameFull) } };
                entry->ownName = QVariant::fromValue(lawNameCell(named, tellLawSql(), stateMark()));
            }
            cell = entry->ownName;
        }
    } else if (column == u"horeType") {
        cell = entry->law->type;
    } else {
        cell = ownCell(*entry->stored, column);
    }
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
    // The rows shown are the list as last read: no count is read for the button.
    allRemoveButton_->setEnabled(!rows_.empty());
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
            identity = row->stored->rowid;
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
    if (one && !identity)
        return;
    // The removal is one action of the user database: a busy file is given up at its deadline
    // and said so, the list as it was.
    bool removed = false;
    {
        LawUserDBSql *sql = userSql();
        std::optional<LawUserDBSql::Action> action;
        if (sql)
            action.emplace(*sql, sql->actionDeadline());
        removed = (!action || action->held()) && (one ? removeRow(*identity) : removeAllRows());
    }
    if (!removed) {
        qWarning().noquote() << "A removal from the user's list failed:" << title;
        if (parentDoc())
            parentDoc()->showStatusMessage(localized("UserList RemoveFailed"));
    }
    // The refresh that follows the notification shows what the database then holds.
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
    if (row && parentDoc())
        parentDoc()->adjustNewDoc(record(*row->stored));
}

void UserListPane::tableViewSelectionDidChange()
{
    const Row *row = rowAt(selectedRow());
    selectionChanged(row ? std::optional(row->stored->horeId) : std::nullopt);
    showRemoveButton();
    showAllRemoveButton();
}

} // namespace jurnith
