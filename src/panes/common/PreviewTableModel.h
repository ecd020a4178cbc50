// PreviewTableModel: the one-column "previewTitle" table of a result's provisions.
#pragma once

#include <QAbstractTableModel>
#include <QList>
#include <QVariantMap>

namespace jurnith {

class PreviewTableModel : public QAbstractTableModel
{
    Q_OBJECT

public:
    explicit PreviewTableModel(const QList<QVariantMap> &rows, QObject *parent = nullptr);

    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
    void reload();

private:
    // A reference, not a copy: the list must outlive the model, and whoever changes it must call
    // reload() afterwards, since the model cannot notice the change itself.
    const QList<QVariantMap> &rows_;
};

} // namespace jurnith
