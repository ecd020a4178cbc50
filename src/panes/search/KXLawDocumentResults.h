// KXLawDocumentResults: the result list and the provision preview that the classification, kana
// and number panes share, beside an option area of their own.
#pragma once

#include "panes/common/KXLawDocumentBase.h"

#include <QList>
#include <QVariantMap>

class QTableView;

namespace jurnith {

class PreviewTableModel;

class KXLawDocumentResults : public KXLawDocumentBase
{
    Q_OBJECT

public:
    ~KXLawDocumentResults() override;

    QTableView *previewTable() const { return previewTable_; }
    const QList<QVariantMap> &resultArray() const { return resultArray_; }
    const QList<QVariantMap> &previewArray() const { return previewArray_; }

    void actionAddMyCategory() override;
    void resultDoubleAction() override;
    // A double click on a preview row (-1 below the rows).
    void previewDoubleAction(int clickedRow);
    void setPreviewDoubleAction() override;
    void reloadPreviewTable();
    void changeTableView() override;

    int resultRowCount() const override { return int(resultArray_.size()); }
    QVariant resultCell(int row, const QString &column, int role) const override;
    bool setResultCell(int row, const QString &column, const QVariant &value) override;
    bool isResultCellEditable(const QString &column) const override;

signals:
    // The user asked to file the selected law into a my-category folder.
    void editMyCategoryRequested(qint64 horeId);

protected:
    explicit KXLawDocumentResults(QWidget *parent);
    // Lays the option area out at the left of the result and preview tables, at its width.
    void layOut(QWidget *optionArea, int width);
    // The result list changed: nothing selected, the table reloaded.
    void showResults();

    QList<QVariantMap> resultArray_;
    QList<QVariantMap> previewArray_;
    QTableView *previewTable_ = nullptr;

private:
    PreviewTableModel *previewModel_ = nullptr;
    bool previewDoubleActionSet_ = false;
};

} // namespace jurnith
