// ResultTableModel: a table model whose columns follow a ColumnManager and whose cells a pane
// gives.
#include "panes/common/ResultTableModel.h"

#include "panes/common/ColumnManager.h"
#include "panes/common/ColumnStatus.h"
#include "services/AppGlobals.h"

#include <QPixmap>

namespace jurnith {

// Serves a Qt view by forwarding its questions: rows and cell contents come from the pane's
// source, columns from the ColumnManager, and no copy of either is kept here. A column number is
// turned into its identifier before the source is asked, so the source need not know the order of
// the columns. Both references must outlive the model. A change of the source is not noticed by
// itself: it has to be followed by reload, or an append framed by beginAppendRows and
// endAppendRows.
ResultTableModel::ResultTableModel(ResultCellSource &source, ColumnManager &columns,
                                   QObject *parent)
    : QAbstractTableModel(parent)
    , source_(source)
    , columns_(columns)
{
    connect(&columns_, &ColumnManager::columnsChanged, this, &ResultTableModel::reload);
    // Only the header is announced as changed, without a reset, so the selection stays. With no
    // columns the last section would be -1, hence the check.
    connect(&columns_, &ColumnManager::columnsRedrawn, this, [this] {
        if (columnCount() > 0)
            emit headerDataChanged(Qt::Horizontal, 0, columnCount() - 1);
    });
}

int ResultTableModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : source_.resultRowCount();
}

int ResultTableModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(columns_.shownColumns().size());
}

QString ResultTableModel::columnIdentifier(int column) const
{
    return columns_.shownColumns().value(column);
}

QVariant ResultTableModel::data(const QModelIndex &index, int role) const
{
    // The row is held against the source's present count, so an index from before the source
    // shrank gets an empty value.
    if (!index.isValid() || index.row() >= source_.resultRowCount())
        return {};
    return source_.resultCell(index.row(), columnIdentifier(index.column()), role);
}

bool ResultTableModel::setData(const QModelIndex &index, const QVariant &value, int role)
{
    if (!index.isValid() || role != Qt::CheckStateRole)
        return false;
    // Qt::PartiallyChecked reaches the source as false.
    return source_.setResultCell(index.row(), columnIdentifier(index.column()),
                                 value.toInt() == Qt::Checked);
}

Qt::ItemFlags ResultTableModel::flags(const QModelIndex &index) const
{
    Qt::ItemFlags flags = QAbstractTableModel::flags(index);
    if (index.isValid() && source_.isResultCellEditable(columnIdentifier(index.column())))
        flags |= Qt::ItemIsUserCheckable;
    return flags;
}

QVariant ResultTableModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal)
        return {};
    const ResultColumn *column = columns_.columnAt(section);
    if (!column)
        return {};
    if (role == Qt::DisplayRole)
        return column->title;
    if (role == Qt::DecorationRole) {
        if (column->indicator == ColumnState::Descending && !imageColumnStatusDown.isNull())
            return QPixmap::fromImage(imageColumnStatusDown);
        if (column->indicator == ColumnState::Ascending && !imageColumnStatusUp.isNull())
            return QPixmap::fromImage(imageColumnStatusUp);
    }
    return {};
}

void ResultTableModel::reload()
{
    beginResetModel();
    endResetModel();
}

void ResultTableModel::beginAppendRows(int count)
{
    // Has to run before the source grows, since its count gives the first new row: 20 rows and a
    // count of 5 announce rows 20 to 24. count must be at least 1, or the last row would lie
    // before the first.
    const int first = source_.resultRowCount();
    beginInsertRows(QModelIndex(), first, first + count - 1);
}

void ResultTableModel::endAppendRows()
{
    endInsertRows();
}

} // namespace jurnith
