// KanpouTableModel: the result table of the gazette pane: title, sub-title and date of each entry.
#include "panes/lists/KanpouTableModel.h"

#include "panes/lists/ListSearchWorkers.h"
#include "platform/LawRecordKeys.h"
#include "platform/Localized.h"

namespace jurnith {

// Presents a list of row maps, owned elsewhere, as a read-only table. The identifiers returned
// here fix both the number of columns and the key each cell is looked up by. Since the model holds
// only a reference, the list must outlive it, and whoever changes the rows must call reload
// afterwards.
const QStringList &KanpouTableModel::columnIdentifiers()
{
    // The row keys are the identifiers; "horeType" holds the entry's title.
    static const QStringList identifiers { CLMN_TYPE, KANPOU_TITLE, KANPOU_DATE };
    return identifiers;
}

KanpouTableModel::KanpouTableModel(const QList<QVariantMap> &rows, QObject *parent)
    : QAbstractTableModel(parent)
    , rows_(rows)
{
}

int KanpouTableModel::rowCount(const QModelIndex &parent) const
{
    // Cells have no children, so a valid parent has no rows.
    return parent.isValid() ? 0 : int(rows_.size());
}

int KanpouTableModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(columnIdentifiers().size());
}

QVariant KanpouTableModel::data(const QModelIndex &index, int role) const
{
    // The list can shrink before reload is called, so an older index may point past its end.
    if (role != Qt::DisplayRole || !index.isValid() || index.row() >= rows_.size()
        || index.column() >= columnIdentifiers().size())
        return {};
    return rows_.at(index.row()).value(columnIdentifiers().at(index.column())).toString();
}

QVariant KanpouTableModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    // These titles must keep the order of columnIdentifiers().
    static const char *const titles[] = { "KanpouName", "KanpouTitle", "KanpouDate" };
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole || section < 0
        || section >= int(std::size(titles)))
        return {};
    return localized(titles[section]);
}

void KanpouTableModel::reload()
{
    beginResetModel();
    endResetModel();
}

} // namespace jurnith
