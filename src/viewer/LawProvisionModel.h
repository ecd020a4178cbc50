// LawProvisionModel: the table of provisions of a law tab, one styled row per provision.
#pragma once

#include <QAbstractListModel>
#include <QList>
#include <QVariantMap>

#include <functional>

namespace jurnith {

class LawProvisionModel : public QAbstractListModel
{
    Q_OBJECT

public:
    using TextFilter = std::function<QString(const QString &)>;

    explicit LawProvisionModel(QObject *parent = nullptr);

    // The rows (tableViewArray), records with REC_ID, REC_TYPE, TITLE_NO, TITLE_SUB, TEXT_HEAD
    // and ANCHOR.
    void setRows(QList<QVariantMap> rows);
    const QList<QVariantMap> &rows() const { return rows_; }
    // Circled-number references of head texts to their characters.
    void setConvertMaru(TextFilter filter) { convertMaru_ = std::move(filter); }

    int rowCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;

private:
    QList<QVariantMap> rows_;
    TextFilter convertMaru_;
};

} // namespace jurnith
