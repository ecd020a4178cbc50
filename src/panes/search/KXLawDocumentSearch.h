// KXLawDocumentSearch: the option area, results and preview shared by the title and keyword panes.
#pragma once

#include "panes/common/KXLawDocumentBase.h"
#include "panes/common/LawResultRow.h"
#include "panes/common/ResultComparators.h"
#include "panes/common/ResultSortRunner.h"
#include "db/LawTypes.h"

#include <QList>
#include <QTimer>
#include <QVariantMap>

#include <array>
#include <optional>
#include <vector>

class QCheckBox;
class QComboBox;
class QScrollArea;
class QSplitter;
class QTabWidget;
class QTreeView;

namespace jurnith {

class CategoryTableModel;
class PreviewTableModel;

// The option values a search start reads on the main thread and hands to its worker.
struct SearchOptionValues
{
    int rangeTag = 1;
    int typeTag = 0;
    bool pubCheck = false;
    bool lastCheck = false;
    LAW_DATE pubStart;
    LAW_DATE pubEnd;
    LAW_DATE lastStart;
    LAW_DATE lastEnd;
    QString query;
};

class KXLawDocumentSearch : public KXLawDocumentBase
{
    Q_OBJECT

public:
    // The era, year and month popups of one end of a date range.
    struct DatePopups
    {
        QComboBox *era = nullptr;
        QComboBox *year = nullptr;
        QComboBox *month = nullptr;
    };
    enum DateEnd { StartPub, EndPub, StartLast, EndLast };

    explicit KXLawDocumentSearch(QWidget *parent = nullptr);
    ~KXLawDocumentSearch() override;

    QScrollArea *leftScrollView() const { return leftScrollView_; }
    QLineEdit *queryField() const { return queryField_; }
    QCheckBox *categoryCheck() const { return categoryCheck_; }
    QTableView *categoryTable() const { return categoryTable_; }
    CategoryTableModel &categoryModel() const { return *categoryModel_; }
    QComboBox *typePopup() const { return typePopup_; }
    QCheckBox *pubCheck() const { return pubCheck_; }
    QCheckBox *lastCheck() const { return lastCheck_; }
    const DatePopups &datePopups(DateEnd end) const { return datePopups_[end]; }
    QTableView *previewTable() const { return previewTable_; }
    const QList<LawResultRow> &resultRows() const { return resultRows_; }
    // The law-reference record of a row, made now.
    QVariantMap resultRecord(int row) const { return lawRowRecord(resultRows_.at(row)); }
    // The records of every row, made now.
    QList<QVariantMap> resultArray() const { return lawRowRecords(resultRows_); }
    const QList<QVariantMap> &previewArray() const { return previewArray_; }

    // Set-up messages of the document.
    void categoryCheckSetState(bool on);
    void generateCategoryTableCell();
    void createCategoryTable();
    void typePopupSelectItemWithTag(int tag);
    void initializeEraPopup();
    void pubCheckSetState(bool on);
    void lastCheckSetState(bool on);
    void queryFieldSetString(const QString &text);
    void queryFieldMakeFirstResponder();
    void reloadCategoryTable();
    void reloadCategoryOutline();

    // Actions of the option controls; all but the era popups ask for a new search.
    void actionCategoryCheck();
    void actionTypePopup() override;
    void actionPubCheck();
    void actionLastCheck();
    void actionDatePopup();
    void actionEraPopup(QComboBox *eraPopup);

    // Results and preview.
    void resultSingleAction() override;
    void resultDoubleAction() override;
    void previewDoubleAction(int clickedRow);
    void setPreviewDoubleAction() override;
    void reloadPreviewTable();
    void changeTableView() override;
    void sortColumn(int index) override;
    // A click on a column header of the result table: the rows are ordered by the column and
    // the selection stays on its rows. A table of OffThreadSortRows rows or more is ordered on a
    // thread of its own (one at a time: a new click stops the one that runs) and placed when the
    // order is ready. While the header shows the order, rows that arrive take their place in it:
    // at once in a smaller table, in a larger one by an order made at most every
    // ArrivalSortMilliseconds.
    static constexpr qsizetype OffThreadSortRows = 20000;
    static constexpr int ArrivalSortMilliseconds = 200;
    void headerClicked(int index);
    // The order the header shows (nullptr for none).
    RowComparator shownOrder() const;
    // An order is being made off the main thread, or its end has not been taken yet.
    bool isSortingRows() const { return sorter_.busy(); }
    // The key arrays the pane's sorts hold now.
    int sortKeyArraysAlive() const { return sorter_.liveKeyArrays(); }
    // Removes the checked rows and shows the count left.
    void removeMyCategory();
    // Copies the laws of the checked rows into the folder store's law copy in the folder, on a
    // thread of its own with its own connections; the rows it copied are unchecked and the user
    // is told which laws could not be copied. Answers false when a copy still runs.
    bool addMyCategory(const QString &folderPath);
    bool isCopyingMyCategory() const { return !copyWorker_.isIdle(); }
    // Replaces the result list (main thread) and reloads the table; the old rows are freed off
    // the main thread when there are many.
    void setResultRows(QList<LawResultRow> rows);
    // The same with the rows of records.
    void setResultArray(const QList<QVariantMap> &records);
    // Appends rows to the result list (main thread); the selection stays.
    void appendResultRows(const QList<LawResultRow> &rows);

    int resultRowCount() const override { return int(resultRows_.size()); }
    QVariant resultCell(int row, const QString &column, int role) const override;
    bool setResultCell(int row, const QString &column, const QVariant &value) override;
    bool isResultCellEditable(const QString &column) const override;

    // The option values as the controls show them now.
    SearchOptionValues gatherOptions() const;

signals:
    // The copy into a folder store ended: the law ids copied and those that failed.
    void myCategoryAppended(const QList<qint64> &copied, const QList<qint64> &failed);

protected:
    void postSearchRequest();
    // The records of the selected rows, in row order.
    QList<QVariantMap> selectedRecords() const;
    QList<LawResultRow> resultRows_;
    QList<QVariantMap> previewArray_;
    QSplitter *splitView_ = nullptr;

private:
    void previewTableDoubleClicked(const QModelIndex &index);
    void buildOptionArea();
    void fillDatePopups(DatePopups &popups);
    QComboBox *yearPopupOf(QComboBox *eraPopup) const;
    void readPreview(qint64 horeId);
    void endMyCategoryAppend(const QList<qint64> &copied, const QList<qint64> &failed);
    // Brings the rows into the order the header shows; clicked: a new order, which stops one
    // that is being made.
    void orderRows(bool clicked);
    // The task of an order made off the main thread, for the rows as they are now.
    std::optional<ResultSortRunner::Task> sortTask();
    // An order of the first rows is ready (the row index of each place).
    void placeOrderedRows(std::vector<qsizetype> order, RowComparator comparator,
                          quint64 generation);
    // The rows were put into a new order (the new place of each old index): the table reloads
    // and its selection moves with its rows.
    void followSortedRows(const std::vector<qsizetype> &placeOf);

    QScrollArea *leftScrollView_ = nullptr;
    QLineEdit *queryField_ = nullptr;
    QCheckBox *categoryCheck_ = nullptr;
    QTabWidget *categoryTabView_ = nullptr;
    QTreeView *categoryOutline_ = nullptr;
    QTableView *categoryTable_ = nullptr;
    CategoryTableModel *categoryModel_ = nullptr;
    QComboBox *typePopup_ = nullptr;
    QCheckBox *pubCheck_ = nullptr;
    QCheckBox *lastCheck_ = nullptr;
    std::array<DatePopups, 4> datePopups_ {};
    QTableView *previewTable_ = nullptr;
    PreviewTableModel *previewModel_ = nullptr;
    bool previewDoubleActionSet_ = false;
    PaneWorker copyWorker_ { this };
    ResultSortRunner sorter_ { this };
    // Starts the order of rows that arrived in a large table.
    QTimer arrivalSortTimer_;
    // Moves on whenever the rows are replaced or removed, so that an order made for them is
    // dropped.
    quint64 rowsGeneration_ = 0;
    // The first orderedRows_ rows are in the order orderedBy_ (the ones after them arrived since).
    RowComparator orderedBy_ = nullptr;
    qsizetype orderedRows_ = 0;
};

} // namespace jurnith
