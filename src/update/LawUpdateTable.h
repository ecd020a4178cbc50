// The table of the law-data update window: one row per update, with its title, its install
// button and its information button. The rows live in a model and the buttons are painted by a
// delegate that also takes their clicks, so a list of any length costs no widget per row.
#pragma once

#include <QAbstractTableModel>
#include <QPersistentModelIndex>
#include <QString>
#include <QStyledItemDelegate>

#include <vector>

namespace jurnith {

class LawUpdateTableModel : public QAbstractTableModel
{
    Q_OBJECT
public:
    enum Column { NameColumn, ButtonColumn, InfoColumn, ColumnCount };
    // Whether a button cell can be pressed (bool).
    static constexpr int ButtonEnabledRole = Qt::UserRole + 1;

    struct Row
    {
        QString title;
        bool installed = false;
    };

    using QAbstractTableModel::QAbstractTableModel;

    // Replaces every row; the install buttons are enabled when installing is allowed.
    void setRows(std::vector<Row> rows, bool installAllowed);

    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;

private:
    std::vector<Row> rows_;
    bool installAllowed_ = true;
};

// Paints the button columns as push buttons and answers a click (or Space / Return on the
// current cell) on an enabled one with clicked(row, column).
class LawUpdateButtonDelegate : public QStyledItemDelegate
{
    Q_OBJECT
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    void paint(QPainter *painter, const QStyleOptionViewItem &option,
               const QModelIndex &index) const override;
    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const override;
    bool editorEvent(QEvent *event, QAbstractItemModel *model, const QStyleOptionViewItem &option,
                     const QModelIndex &index) override;

    // The width a button column needs for the widest of texts.
    static int buttonWidth(const QWidget *view, const QStringList &texts);

signals:
    void clicked(int row, int column);

private:
    static bool isButton(const QModelIndex &index);
    static QRect buttonRect(const QRect &cell);

    QPersistentModelIndex pressed_; // the button held down, painted sunken
};

} // namespace jurnith
