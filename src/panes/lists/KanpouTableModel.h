// KanpouTableModel: the result table of the gazette pane: title, sub-title and date of each entry.
#pragma once

#include <QAbstractTableModel>
#include <QList>
#include <QVariantMap>

namespace jurnith {

class KanpouTableModel : public QAbstractTableModel
{
    Q_OBJECT

public:
    // The column identifiers, left to right.
    static const QStringList &columnIdentifiers();

    KanpouTableModel(const QList<QVariantMap> &rows, QObject *parent = nullptr);

    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

    void reload();

private:
    const QList<QVariantMap> &rows_;
};

} // namespace jurnith
