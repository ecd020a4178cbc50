// KXLawDocumentBase: what every pane of the search tab shares: result table, query timer, flags.
#pragma once

#include "panes/common/ColumnManager.h"
#include "panes/common/PaneWorker.h"
#include "panes/common/ResultTableModel.h"
#include "panes/common/TextRuns.h"

#include <QList>
#include <QPointer>
#include <QString>
#include <QTimer>
#include <QVariant>
#include <QVariantMap>
#include <QWidget>

#include <cstdint>
#include <memory>
#include <utility>

class QAbstractButton;
class QButtonGroup;
class QLineEdit;
class QPushButton;
class QTableView;

namespace jurnith {

class PaneHost;

class KXLawDocumentBase : public QWidget, public ResultCellSource
{
    Q_OBJECT

public:
    // The typing delay before a search request goes out.
    static constexpr int QueryDelayMilliseconds = 1500;
    // The pixels inside a search pane's result table (less its frame and scroll bar) in a window
    // of the default size; the column widths are made from it, so that they all show there.
    static constexpr double ResultTableLayoutPixels = 750;

    explicit KXLawDocumentBase(QWidget *parent = nullptr);
    ~KXLawDocumentBase() override;

    void setClassType(int classType) { classType_ = classType; }
    int classType() const { return classType_; }
    // The window side the pane talks to (see PaneHost.h); nullptr once its window has gone.
    void setParentDoc(PaneHost *host);
    PaneHost *parentDoc() const;

    QTableView *resultTable() const { return resultTable_; }
    QPushButton *queryButton() const { return queryButton_; }
    QPushButton *addMyCategoryButton() const { return addMyCategoryButton_; }
    QButtonGroup *rangeMatrix() const { return rangeMatrix_; }
    QPushButton *bunruiButton() const { return bunruiButton_; }
    QPushButton *myCategoryButton() const { return myCategoryButton_; }
    ColumnManager &columns() { return columns_; }
    const ColumnManager &columns() const { return columns_; }
    ResultTableModel &resultModel() { return *resultModel_; }
    const QString &queryString() const { return queryString_; }
    bool isQueryTimerActive() const { return queryTimer_.isActive(); }

    // A query as the panes search it: a NUL (which no statement could take) is removed, so that
    // the search, its rows and the page marking all use the same word.
    static QString queryText(QString text);
    // Query field: the pane is its delegate.
    void controlTextDidChange(const QString &text);
    // Return in the query field: the request goes out at once.
    void insertNewline(const QString &text);
    // Posts the search request with this pane as its object.
    void fireQuery();
    // Retitles the Search/Cancel button on the main thread; callable from any thread.
    void queryButtonCanel(bool running);
    bool queryButtonShowsCancel() const { return buttonShowsCancel_; }

    void setDoubleAction();
    virtual void reloadResultTable();
    void multiSelectionResultTable(bool multiple);
    // Re-lays the tables for the current text font.
    virtual void changeTableView();
    bool flagThread() const { return worker_.flagThread(); }
    bool runningThread() const { return worker_.runningThread(); }
    void clearFlagThread() { worker_.clearFlagThread(); }
    // The first step of a search request: while a worker runs the request cancels it (the status
    // line is blanked then, as the cancelled search's end leaves it alone) or, when a cancelled
    // one still winds down, is dropped, and answers false; otherwise it answers true.
    bool takeSearchRequest();
    // Cancels the pane's worker without waiting for it and drops what it would still hand over;
    // the button shows Search again. The window does this before it closes or reopens its
    // connections, and when it closes: a worker reads on connections of its own.
    void stopWorker();
    // The range group: "rangeRadio", "rangeBunrui" or "rangeMyCategory".
    void rangeCategory(const QString &identifier);
    int selectedRangeTag() const;
    virtual void actionFind();

    // Columns.
    void manageTableColumn(quint32 mask);
    void readColumnInfoKey(const QString &key);
    void writeColumnInfoKey(const QString &key) const;
    void addNameTableColumn();
    void addNumberTableColumn(bool show);
    void addMemoTableColumn(bool show);
    void addTypeTableColumn(bool show);
    void addPubDateTableColumn(bool show);
    void addLastDateTableColumn(bool show);
    bool isNumberTableColumn() const { return columns_.isNumberTableColumn(); }

    // The status line at the end of a worker's search: empty after a cancel, the failure text
    // after a statement failed, else the count of the rows.
    void showSearchEnd(qint64 count, bool ranToEnd, bool failed);

    // The two-line name cell of a result row.
    TextRunList tableViewHoreNamePubDesc(const QVariantMap &row) const;

    // Hooks the panes fill where they need them.
    virtual void resultDoubleAction() { }
    virtual void resultSingleAction() { }
    virtual void setPreviewDoubleAction() { }
    virtual void searchQuery(const QVariant &object) { Q_UNUSED(object); }
    virtual void reloadResultTableView() { reloadResultTable(); }
    virtual void sortColumn(int index) { Q_UNUSED(index); }
    virtual void actionTypePopup() { }
    virtual void actionAddMyCategory() { }

    // ResultCellSource: the base pane has no rows.
    int resultRowCount() const override { return 0; }
    QVariant resultCell(int row, const QString &column, int role) const override;

    // The text font of the tables (the preferences' font).
    static QFont tableFont();
    // Column widths and row heights are kept in points, as the font's size is; this turns them
    // into the table's pixels so that text of the font fits them on any screen.
    double pixelsPerPoint() const;

signals:
    // The Search/Cancel button was retitled.
    void queryButtonChanged(bool running);
    // The range group asks for the range window of its tag (1 classification, 2 my category).
    void rangeSettingRequested(int tag);

protected:
    // For subclasses that lay out the result table themselves.
    enum class Layout { ResultTableAlone, BySubclass };
    KXLawDocumentBase(QWidget *parent, Layout layout);

    PaneWorker &worker() { return worker_; }

    // One search on the pane's worker: body(job, generation) runs on the worker thread and
    // answers the result;
    // finish runs on the pane's thread with it and whether the search ran to its end (was not
    // cancelled), unless a newer search or a stop came meanwhile. A stale end only gives the
    // button back when no other worker runs. Answers false when a worker still runs.
    template<class Result, class Body, class Finish> bool startSearch(Body body, Finish finish);
    // The generation of the search the worker runs now; what a worker posts with it is dropped
    // once a newer search or a stop has come (see postForSearch).
    quint64 searchGeneration() const { return searchGeneration_; }
    bool isCurrentSearch(quint64 generation) const { return generation == searchGeneration_; }
    // From the worker thread: runs fn on the pane's thread while the generation is current.
    // Static, as the pane may have gone: only the job's post reaches it, while it is there.
    template<class Fn>
    static void postForSearch(KXLawDocumentBase *pane, const PaneJob &job, quint64 generation,
                              Fn fn)
    {
        job.post([pane, generation, fn = std::move(fn)]() mutable {
            if (pane->isCurrentSearch(generation))
                fn();
        });
    }
    // Drops the search that runs: its hand-overs and end no longer reach the pane, and it is
    // cancelled.
    void abandonSearch()
    {
        ++searchGeneration_;
        worker_.clearFlagThread();
    }
    // The selected rows of the result table, ascending.
    QList<int> selectedResultRows() const;
    // Lets a query field drive the typing timer and Return.
    void attachQueryField(QLineEdit *field);
    // The search range group: the two range radios with their setting buttons.
    QWidget *makeRangeBox(QWidget *parent);
    // Puts the result table (and its header handling) into place; subclasses lay it out.
    void applyColumnWidths();

    QTableView *resultTable_ = nullptr;
    QPushButton *queryButton_ = nullptr;
    QPushButton *addMyCategoryButton_ = nullptr;
    QButtonGroup *rangeMatrix_ = nullptr;
    QAbstractButton *rangeBunruiRadio_ = nullptr;
    QAbstractButton *rangeMyCategoryRadio_ = nullptr;
    QPushButton *bunruiButton_ = nullptr;
    QPushButton *myCategoryButton_ = nullptr;
    QString queryString_;

private:
    void resultTableDoubleClicked();
    void headerSectionResized(int logicalIndex, int oldSize, int newSize);

    int classType_ = 0;
    PaneHost *parentDoc_ = nullptr;
    // The host's window, to notice that it has gone; unused for a host without a window.
    QPointer<QWidget> parentWindow_;
    bool hasParentWindow_ = false;
    ColumnManager columns_;
    ResultTableModel *resultModel_ = nullptr;
    QTimer queryTimer_;
    bool buttonShowsCancel_ = false;
    bool applyingWidths_ = false;
    bool doubleActionSet_ = false;
    quint64 searchGeneration_ = 0;
    PaneWorker worker_ { this };
};

template<class Result, class Body, class Finish>
bool KXLawDocumentBase::startSearch(Body body, Finish finish)
{
    struct Ending
    {
        Result result {};
        bool ranToEnd = false;
    };
    const quint64 generation = ++searchGeneration_;
    auto ending = std::make_shared<Ending>();
    return worker_.start(
        [ending, generation, body = std::move(body)](PaneJob &job) mutable {
            ending->result = body(job, generation);
            // Read before the thread's end clears it: a cleared flag means a cancel, even when
            // the last row had come.
            ending->ranToEnd = job.wanted();
        },
        [this, ending, generation, finish = std::move(finish)](PaneJob &job) {
            job.post([this, ending, generation, finish] {
                if (!isCurrentSearch(generation)) {
                    if (worker_.isIdle())
                        queryButtonCanel(false);
                    return;
                }
                finish(std::move(ending->result), ending->ranToEnd);
            });
        });
}

} // namespace jurnith
