// The law-data update window's table.
#include "LawUpdateTable.h"

#include "platform/Localized.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QStyle>
#include <QStyleOptionButton>

#include <utility>

namespace jurnith {

// Shows the updates as table rows whose buttons are drawn, not real widgets. The model holds the
// rows and one install flag and answers each cell's text and enabled state; the delegate reads
// both through the model's roles, paints the cell as a push button and turns input into
// clicked(row, column). A mouse click spans two events: the press stores the cell in pressed_, the
// release compares with it. setRows() changes rows and flag inside one model reset, so views read
// everything anew and a button held down at that moment is forgotten.
void LawUpdateTableModel::setRows(std::vector<Row> rows, bool installAllowed)
{
    beginResetModel();
    rows_ = std::move(rows);
    installAllowed_ = installAllowed;
    endResetModel();
}

int LawUpdateTableModel::rowCount(const QModelIndex &parent) const
{
    // A valid parent is a cell, and cells have no children; zero keeps the model a flat table.
    return parent.isValid() ? 0 : int(rows_.size());
}

int LawUpdateTableModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : ColumnCount;
}

QVariant LawUpdateTableModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() >= int(rows_.size()))
        return {};
    const Row &row = rows_[size_t(index.row())];
    switch (role) {
    case Qt::DisplayRole:
        switch (index.column()) {
        case NameColumn:
            return row.title;
        case ButtonColumn:
            return localized(row.installed ? "Already Install" : "Not Install");
        case InfoColumn:
            return localized("Update Information");
        default:
            return {};
        }
    case ButtonEnabledRole:
        // The information button works even when installing is not allowed. A row's installed flag
        // changes only the button's text, not whether it can be pressed.
        return index.column() == InfoColumn || (index.column() == ButtonColumn && installAllowed_);
    default:
        return {};
    }
}

// A cell stays enabled and selectable even when its button is not; the button's state travels
// through ButtonEnabledRole alone.
Qt::ItemFlags LawUpdateTableModel::flags(const QModelIndex &index) const
{
    return index.isValid() ? Qt::ItemIsEnabled | Qt::ItemIsSelectable : Qt::NoItemFlags;
}

bool LawUpdateButtonDelegate::isButton(const QModelIndex &index)
{
    return index.column() == LawUpdateTableModel::ButtonColumn
        || index.column() == LawUpdateTableModel::InfoColumn;
}

QRect LawUpdateButtonDelegate::buttonRect(const QRect &cell)
{
    // Painting and hit testing share this rectangle, so a click on the margin misses. A cell of
    // 100 by 30 holds a button of 96 by 28.
    return cell.adjusted(2, 1, -2, -1);
}

int LawUpdateButtonDelegate::buttonWidth(const QWidget *view, const QStringList &texts)
{
    QStyleOptionButton option;
    option.initFrom(view);
    int width = 0;
    for (const QString &text : texts) {
        const QSize textSize = option.fontMetrics.size(Qt::TextShowMnemonic, text);
        width = qMax(width, view->style()
                                ->sizeFromContents(QStyle::CT_PushButton, &option, textSize, view)
                                .width());
    }
    // Gives back the two pixels on each side that buttonRect() takes off: a button needing 80 asks
    // for a column of 84.
    return width + 4;
}

void LawUpdateButtonDelegate::paint(QPainter *painter, const QStyleOptionViewItem &option,
                                    const QModelIndex &index) const
{
    if (!isButton(index)) {
        QStyledItemDelegate::paint(painter, option, index);
        return;
    }
    QStyleOptionButton button;
    button.rect = buttonRect(option.rect);
    button.text = index.data(Qt::DisplayRole).toString();
    button.palette = option.palette;
    button.fontMetrics = option.fontMetrics;
    button.direction = option.direction;
    button.state = QStyle::State_None;
    if (index.data(LawUpdateTableModel::ButtonEnabledRole).toBool()) {
        button.state |= QStyle::State_Enabled;
        button.state |= pressed_ == index ? QStyle::State_Sunken : QStyle::State_Raised;
        if (option.state & QStyle::State_MouseOver)
            button.state |= QStyle::State_MouseOver;
    } else {
        // Besides the missing enabled flag, the palette's group is switched, so that colours taken
        // from its current group are the disabled ones.
        button.palette.setCurrentColorGroup(QPalette::Disabled);
    }
    const QWidget *widget = option.widget;
    QStyle *style = widget ? widget->style() : QApplication::style();
    style->drawControl(QStyle::CE_PushButton, &button, painter, widget);
}

QSize LawUpdateButtonDelegate::sizeHint(const QStyleOptionViewItem &option,
                                        const QModelIndex &index) const
{
    QSize size = QStyledItemDelegate::sizeHint(option, index);
    // Without a widget there is no style to measure with, and the base class's size stands.
    if (isButton(index) && option.widget) {
        size.setWidth(buttonWidth(option.widget, { index.data(Qt::DisplayRole).toString() }));
        size.setHeight(qMax(size.height(), option.fontMetrics.height() + 10));
    }
    return size;
}

bool LawUpdateButtonDelegate::editorEvent(QEvent *event, QAbstractItemModel *model,
                                          const QStyleOptionViewItem &option,
                                          const QModelIndex &index)
{
    // Events on title cells and disabled buttons get the base class's handling, so they never
    // reach clicked().
    if (!isButton(index) || !index.data(LawUpdateTableModel::ButtonEnabledRole).toBool())
        return QStyledItemDelegate::editorEvent(event, model, option, index);
    // Null when the option carries no item view; the repaint helper then does nothing.
    auto *view = qobject_cast<QAbstractItemView *>(const_cast<QWidget *>(option.widget));
    const auto repaint = [view](const QModelIndex &cell) {
        if (view && cell.isValid())
            view->update(cell);
    };
    switch (event->type()) {
    case QEvent::MouseButtonPress:
    // Qt sends the second press of a quick pair as a double click; handling it like a press lets
    // each of two fast clicks count.
    case QEvent::MouseButtonDblClick: {
        const auto *mouse = static_cast<QMouseEvent *>(event);
        if (mouse->button() != Qt::LeftButton
            || !buttonRect(option.rect).contains(mouse->position().toPoint()))
            return false;
        pressed_ = index;
        repaint(index);
        return true;
    }
    case QEvent::MouseButtonRelease: {
        const auto *mouse = static_cast<QMouseEvent *>(event);
        // pressed_ is cleared before any test, so a release that misses cannot leave a button
        // sunken. The old cell is repainted, as the release may arrive for another one.
        const QPersistentModelIndex was = std::exchange(pressed_, QPersistentModelIndex());
        repaint(was);
        // A click counts only when press and release fall on the same button; dragging off before
        // letting go cancels it.
        if (mouse->button() != Qt::LeftButton || was != index
            || !buttonRect(option.rect).contains(mouse->position().toPoint()))
            return false;
        emit clicked(index.row(), index.column());
        return true;
    }
    case QEvent::KeyPress: {
        const int key = static_cast<QKeyEvent *>(event)->key();
        if (key != Qt::Key_Space && key != Qt::Key_Return && key != Qt::Key_Enter)
            return false;
        emit clicked(index.row(), index.column());
        return true;
    }
    default:
        return QStyledItemDelegate::editorEvent(event, model, option, index);
    }
}

} // namespace jurnith
