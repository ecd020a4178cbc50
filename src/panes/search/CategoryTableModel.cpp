// CategoryTableModel: the category rows of a search pane's option area, with the select-all row.
#include "panes/search/CategoryTableModel.h"

#include "panes/common/PaneRecordKeys.h"
#include "db/LawSql.h"
#include "platform/Localized.h"

namespace jurnith {

// Holds the rows of a two-column table, a check and a label, for choosing categories.
// createCategoryTable copies the categories out of the law connection and puts a select-all row in
// front, so category rows start at 1. flipCheck is where clicks arrive through setData; it keeps
// row 0 in step with the rest. The filter switch decides both whether the cells are enabled and
// whether a flip counts, but leaves the stored checks as they are.
CategoryTableModel::CategoryTableModel(QObject *parent)
    : QAbstractTableModel(parent)
{
}

void CategoryTableModel::createCategoryTable(LawSql *lawSql)
{
    beginResetModel();
    rows_.clear();
    if (lawSql) {
        // The connection stays guarded for the whole read, because the loop steps through one
        // running query until it reports no more rows.
        auto lock = lawSql->guard();
        int id = 0;
        std::string_view name;
        while (lawSql->getCategoryTableIdName(id, name)) {
            rows_.append({ { CAT_CHECK, false },
                           { CAT_ID, id },
                           { CAT_LABEL, QString::fromUtf8(name.data(), qsizetype(name.size())) } });
        }
    }
    // Row 0 exists only when there are categories, so an empty table shows no lone select-all row.
    // It carries no CAT_CHECK yet, which reads as unchecked.
    if (!rows_.isEmpty())
        rows_.prepend({ { CAT_ID, 0 }, { CAT_LABEL, localized("All select") } });
    endResetModel();
}

void CategoryTableModel::setFilterOn(bool on)
{
    // The checks survive switching off and on again; the signal below only makes views ask again
    // for the cells.
    filterOn_ = on;
    if (!rows_.isEmpty())
        emit dataChanged(index(0, 0), index(int(rows_.size()) - 1, 1));
}

bool CategoryTableModel::flipCheck(int row)
{
    if (!filterOn_ || row < 0 || row >= rows_.size())
        return false;
    const bool checked = !rows_[row].value(CAT_CHECK).toBool();
    rows_[row][CAT_CHECK] = checked;
    if (row == 0) {
        for (qsizetype i = 1; i < rows_.size(); ++i)
            rows_[i][CAT_CHECK] = checked;
    } else {
        // Row 0 is checked exactly when every category is. With rows 1 and 2 of three categories
        // checked, a click on row 3 checks row 0 too; a further click on row 1 unchecks rows 1 and
        // 0 and leaves 2 and 3 checked.
        bool all = true;
        for (qsizetype i = 1; i < rows_.size(); ++i)
            all = all && rows_[i].value(CAT_CHECK).toBool();
        rows_[0][CAT_CHECK] = all;
    }
    emit dataChanged(index(0, 0), index(int(rows_.size()) - 1, 1));
    emit checksEdited();
    return true;
}

int CategoryTableModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(rows_.size());
}

int CategoryTableModel::columnCount(const QModelIndex &parent) const
{
    // "check1" and "label1".
    return parent.isValid() ? 0 : 2;
}

QVariant CategoryTableModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() >= rows_.size())
        return {};
    const QVariantMap &row = rows_.at(index.row());
    if (index.column() == 0 && role == Qt::CheckStateRole)
        return row.value(CAT_CHECK).toBool() ? Qt::Checked : Qt::Unchecked;
    if (index.column() == 1 && role == Qt::DisplayRole)
        return row.value(CAT_LABEL);
    return {};
}

bool CategoryTableModel::setData(const QModelIndex &index, const QVariant &, int role)
{
    // The value the table proposes is not used: a click always flips.
    if (!index.isValid() || index.column() != 0 || role != Qt::CheckStateRole)
        return false;
    return flipCheck(index.row());
}

Qt::ItemFlags CategoryTableModel::flags(const QModelIndex &index) const
{
    if (!index.isValid())
        return Qt::NoItemFlags;
    Qt::ItemFlags flags = Qt::ItemIsSelectable;
    // Without the enabled flag a view does not pass clicks on to setData; flipCheck tests the
    // filter again for direct callers.
    if (filterOn_)
        flags |= Qt::ItemIsEnabled;
    if (index.column() == 0)
        flags |= Qt::ItemIsUserCheckable;
    return flags;
}

QVariant CategoryTableModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole)
        return {};
    return section == 1 ? localized("CategoryLabel") : QString();
}

} // namespace jurnith
