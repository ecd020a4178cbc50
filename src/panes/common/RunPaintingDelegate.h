// RunPaintingDelegate: draws cells whose text is made of coloured runs, on one or more lines.
#pragma once

#include <QStyledItemDelegate>

namespace jurnith {

class RunPaintingDelegate : public QStyledItemDelegate
{
    Q_OBJECT

public:
    using QStyledItemDelegate::QStyledItemDelegate;

    void paint(QPainter *painter, const QStyleOptionViewItem &option,
               const QModelIndex &index) const override;
};

} // namespace jurnith
