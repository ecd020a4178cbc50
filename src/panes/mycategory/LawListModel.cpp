// LawListModel: the names of the rows' laws.
#include "panes/mycategory/LawListModel.h"

#include "platform/LawRecordKeys.h"
#include "platform/Localized.h"

namespace jurnith {

// The base class and rows_ both get the caller's list, and rows_ is a reference, so the list must
// outlive the model.
LawListModel::LawListModel(const QList<QVariantMap> &rows, QObject *parent)
    : PreviewTableModel(rows, parent)
    , rows_(rows)
{
}

QVariant LawListModel::data(const QModelIndex &index, int role) const
{
    // With two rows, an index for row 2 gives an empty value instead of reading past the list.
    if (!index.isValid() || index.row() >= rows_.size()
        || (role != Qt::DisplayRole && role != Qt::ToolTipRole))
        return {};
    return rows_.at(index.row()).value(HORE_NAME);
}

QVariant LawListModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    // The base class is not asked for the rest, so other sections and the vertical header get no
    // text.
    if (orientation == Qt::Horizontal && role == Qt::DisplayRole && section == 0)
        return localized("HoreName");
    return {};
}

} // namespace jurnith
