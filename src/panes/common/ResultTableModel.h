// ResultTableModel: a table model whose columns follow a ColumnManager and whose cells a pane
// gives.
#pragma once

#include <QAbstractTableModel>

namespace jurnith {

class ColumnManager;

// What a pane answers for the cells of its result table.
class ResultCellSource
{
public:
    virtual ~ResultCellSource() = default;
    virtual int resultRowCount() const = 0;
    // Display text, runs (TextRunsRole) or check state of a cell of a column identifier.
    virtual QVariant resultCell(int row, const QString &column, int role) const = 0;
    virtual bool setResultCell(int row, const QString &column, const QVariant &value)
    {
        Q_UNUSED(row);
        Q_UNUSED(column);
        Q_UNUSED(value);
        return false;
    }
    virtual bool isResultCellEditable(const QString &column) const
    {
        Q_UNUSED(column);
        return false;
    }
};

class ResultTableModel : public QAbstractTableModel
{
    Q_OBJECT

public:
    ResultTableModel(ResultCellSource &source, ColumnManager &columns, QObject *parent = nullptr);

    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    bool setData(const QModelIndex &index, const QVariant &value, int role) override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

    // The rows or the cells changed: the table reads everything again.
    void reload();
    // count rows are about to be appended to the source, then were: the table adds them and
    // keeps its selection.
    void beginAppendRows(int count);
    void endAppendRows();
    QString columnIdentifier(int column) const;

private:
    ResultCellSource &source_;
    ColumnManager &columns_;
};

} // namespace jurnith
