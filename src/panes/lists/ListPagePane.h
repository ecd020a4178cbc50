// ListPagePane: a search pane whose result rows each show a stored page: the query field, find
// button and result table on the left, the page of the selected row on the right.
#pragma once

#include "panes/common/KXLawDocumentBase.h"
#include "panes/lists/ListSearchWorkers.h"
#include "db/QueryInterruptTarget.h"

#include <QList>
#include <QString>
#include <QVariantMap>

#include <atomic>
#include <functional>
#include <optional>

class QAbstractItemModel;
class QLineEdit;
class QSplitter;
class QVBoxLayout;
class QWebEngineView;

namespace jurnith {

class ListPagePane : public KXLawDocumentBase
{
    Q_OBJECT

public:
    // The left side keeps this width, in points.
    static constexpr int LeftSideWidth = 276;

    ~ListPagePane() override;

    QLineEdit *queryField() const { return queryField_; }
    QSplitter *splitView() const { return splitView_; }
    // Made when the first page is shown.
    QWebEngineView *pageView() const { return pageView_; }
    const QList<QVariantMap> &resultArray() const { return resultArray_; }
    int resultRowCount() const override { return int(resultArray_.size()); }

    // The find button, Return and the pop-ups: starts a search, or cancels the one that runs;
    // nothing while a cancelled one winds down.
    void actionFind() override;
    void reloadResultTableView() override;

    // The outcome of showing a row's page.
    enum class PageOutcome { Shown, NoText, WriteFailed };

signals:
    // The worker's rows are in the table; completed is false for a cancelled or failed search.
    void searchFinished(int count, bool completed);
    // A page file was written and is being loaded.
    void pageWritten(const QString &path);

protected:
    explicit ListPagePane(QWidget *parent = nullptr);
    // For a pane whose rows the base's column model cannot show.
    void useOwnModel(QAbstractItemModel *model);

    // The search as the worker runs it, with every value it needs read on the main thread now;
    // an empty function when its database is closed or missing (see searchableFile), which
    // fails the search at once.
    using Search = std::function<ListSearchResult(const std::atomic<bool> &flagThread,
                                                  QueryInterruptTarget &interrupt)>;
    virtual Search prepareSearch() = 0;
    // A row of the result table was selected.
    virtual void showRow(const QVariantMap &row) = 0;

    // Writes the page to its file and loads it; a page that cannot be written is logged and the
    // view cleared, so an older file never shows as this row. Nothing to show leaves the view.
    PageOutcome presentPage(const QString &path, const std::optional<QString> &page);
    // Where the pop-ups of a pane go, between the query row and the result table.
    QVBoxLayout *optionBox() const { return optionBox_; }

    QList<QVariantMap> resultArray_;

private:
    void finishSearch(ListSearchResult result);
    void selectionChanged();
    void showSearching();
    void showSearchEnded(int count, ListSearchResult::Outcome outcome);
    QWebEngineView *makePageView();

    QLineEdit *queryField_ = nullptr;
    QSplitter *splitView_ = nullptr;
    QVBoxLayout *optionBox_ = nullptr;
    QWidget *pageArea_ = nullptr;
    QWebEngineView *pageView_ = nullptr;
};

} // namespace jurnith
