// CategoryTableModel: the category rows of a search pane's option area, with the select-all row.
#pragma once

#include <QAbstractTableModel>
#include <QList>
#include <QVariantMap>

namespace jurnith {

class LawSql;

class CategoryTableModel : public QAbstractTableModel
{
    Q_OBJECT

public:
    explicit CategoryTableModel(QObject *parent = nullptr);

    // Refills the rows from the categories of the law connection (absent: no rows).
    void createCategoryTable(LawSql *lawSql);
    // Cells are enabled, and clicks count, only while the category filter is on.
    void setFilterOn(bool on);
    bool filterOn() const { return filterOn_; }
    // A click on a check: flips it (the select-all row flips every row); false when the filter is
    // off or the row does not exist.
    bool flipCheck(int row);
    const QList<QVariantMap> &categoryArray() const { return rows_; }

    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    bool setData(const QModelIndex &index, const QVariant &value, int role) override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

signals:
    // A check changed through a click.
    void checksEdited();

private:
    QList<QVariantMap> rows_;
    bool filterOn_ = false;
};

} // namespace jurnith
