// PreviewTableModel: the one-column "previewTitle" table of a result's provisions.
#include "panes/common/PreviewTableModel.h"

#include "panes/common/PreviewLine.h"
#include "platform/Localized.h"
#include "services/AppGlobals.h"
#include "services/AppServices.h"

namespace jurnith {

PreviewTableModel::PreviewTableModel(const QList<QVariantMap> &rows, QObject *parent)
    : QAbstractTableModel(parent)
    , rows_(rows)
{
}

int PreviewTableModel::rowCount(const QModelIndex &parent) const
{
    // The table is flat: a valid parent is a cell, and cells have no children.
    return parent.isValid() ? 0 : int(rows_.size());
}

int PreviewTableModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : 1;
}

QVariant PreviewTableModel::data(const QModelIndex &index, int role) const
{
    // The list belongs to the caller and may have become shorter since the index was made, so the
    // row is checked against its present size.
    if (!index.isValid() || index.row() >= rows_.size())
        return {};
    if (role != TextRunsRole && role != Qt::DisplayRole)
        return {};
    // The runs are built anew on each call and serve both roles, so the plain text matches the
    // painted text.
    const TextRunList runs
        = previewLine(rows_.at(index.row()), localized("OneSpace"), [](const QString &text) {
              // Without services the entities stay in the text as they are.
              return AppServices::current() ? AppServices::current()->convertMaru(text) : text;
          });
    if (role == Qt::DisplayRole)
        return plainTextOfRuns(runs);
    return QVariant::fromValue(runs);
}

QVariant PreviewTableModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation == Qt::Horizontal && role == Qt::DisplayRole && section == 0)
        return localized("previewTitle");
    return {};
}

void PreviewTableModel::reload()
{
    // Nothing is fetched here: the reset makes attached views ask again for the row count and
    // cells of the caller's changed list.
    beginResetModel();
    endResetModel();
}

} // namespace jurnith
