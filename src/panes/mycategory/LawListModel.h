// LawListModel: a one-column list of laws by name, over rows the window owns.
#pragma once

#include "panes/common/PreviewTableModel.h"

namespace jurnith {

// The row and column handling of the preview list; only what a cell shows differs.
class LawListModel : public PreviewTableModel
{
    Q_OBJECT

public:
    explicit LawListModel(const QList<QVariantMap> &rows, QObject *parent = nullptr);

    QVariant data(const QModelIndex &index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

private:
    const QList<QVariantMap> &rows_;
};

} // namespace jurnith
