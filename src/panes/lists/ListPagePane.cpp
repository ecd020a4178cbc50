// ListPagePane: a search pane whose result rows each show a stored page: the query field, find
// button and result table on the left, the page of the selected row on the right.
#include "panes/lists/ListPagePane.h"

#include "panes/common/PaneHost.h"
#include "platform/KXLawWebPage.h"
#include "platform/Localized.h"
#include "platform/PageFile.h"

#include <QDebug>
#include <QHBoxLayout>
#include <QItemSelectionModel>
#include <QLineEdit>
#include <QPushButton>
#include <QSplitter>
#include <QTableView>
#include <QUrl>
#include <QVBoxLayout>
#include <QWebEngineSettings>
#include <QWebEngineView>

#include <memory>

namespace jurnith {

ListPagePane::ListPagePane(QWidget *parent)
    : KXLawDocumentBase(parent, Layout::BySubclass)
{
    auto *left = new QWidget(this);
    auto *leftBox = new QVBoxLayout(left);
    leftBox->setContentsMargins(4, 4, 4, 4);
    queryField_ = new QLineEdit(left);
    queryField_->setClearButtonEnabled(true);
    queryField_->setPlaceholderText(localized("ListQueryPlaceholder"));
    connect(queryField_, &QLineEdit::returnPressed, this, [this] { actionFind(); });
    auto *queryRow = new QHBoxLayout;
    queryRow->addWidget(queryField_, 1);
    queryRow->addWidget(queryButton_);
    leftBox->addLayout(queryRow);
    optionBox_ = new QVBoxLayout;
    leftBox->addLayout(optionBox_);
    leftBox->addWidget(resultTable_, 1);
    left->setFixedWidth(qRound(LeftSideWidth * pixelsPerPoint()));

    pageArea_ = new QWidget(this);
    auto *pageBox = new QVBoxLayout(pageArea_);
    pageBox->setContentsMargins(0, 0, 0, 0);

    splitView_ = new QSplitter(Qt::Horizontal, this);
    splitView_->addWidget(left);
    splitView_->addWidget(pageArea_);
    splitView_->setCollapsible(0, false);
    splitView_->setStretchFactor(0, 0);
    splitView_->setStretchFactor(1, 1);
    auto *box = new QVBoxLayout(this);
    box->setContentsMargins(0, 0, 0, 0);
    box->addWidget(splitView_);

    for (QWidget *hidden :
         { static_cast<QWidget *>(addMyCategoryButton_), static_cast<QWidget *>(bunruiButton_),
           static_cast<QWidget *>(myCategoryButton_), static_cast<QWidget *>(rangeBunruiRadio_),
           static_cast<QWidget *>(rangeMyCategoryRadio_) })
        hidden->hide();

    connect(resultTable_->selectionModel(), &QItemSelectionModel::selectionChanged, this,
            [this] { selectionChanged(); });
}

void ListPagePane::useOwnModel(QAbstractItemModel *model)
{
    resultTable_->selectionModel()->disconnect(this);
    resultTable_->setModel(model);
    connect(resultTable_->selectionModel(), &QItemSelectionModel::selectionChanged, this,
            [this] { selectionChanged(); });
}

ListPagePane::~ListPagePane()
{
    // The worker touches nothing of the pane: it is let go at once, before the pane's parts go.
    worker().cancelAndHandOff();
    deleteWebView(pageView_);
}

void ListPagePane::actionFind()
{
    // A request while a search runs cancels it; while a cancelled one winds down it is dropped.
    if (!takeSearchRequest())
        return;

    resultTable_->clearSelection();
    resultArray_.clear();
    reloadResultTableView();
    Search search = prepareSearch();
    // A database that is closed or missing says so at once: no statement would run.
    if (!search) {
        abandonSearch();
        if (PaneHost *host = parentDoc())
            host->showStatusMessage(localized("SearchFailed"));
        emit searchFinished(0, false);
        return;
    }

    showSearching();
    queryButtonCanel(true);
    startSearch<ListSearchResult>(
        [search = std::move(search)](PaneJob &job, quint64) {
            return search(job.flag(), job.interrupt());
        },
        [this](ListSearchResult result, bool ranToEnd) {
            // A cleared flag means the search was cancelled, even when its last row had come.
            if (!ranToEnd)
                result.outcome = ListSearchResult::Outcome::Cancelled;
            finishSearch(std::move(result));
        });
}

void ListPagePane::finishSearch(ListSearchResult result)
{
    const int count = int(result.rows.size());
    resultTable_->clearSelection();
    resultArray_ = std::move(result.rows);
    reloadResultTableView();
    showSearchEnded(count, result.outcome);
    queryButtonCanel(false);
    emit searchFinished(count, result.outcome == ListSearchResult::Outcome::Complete);
}

void ListPagePane::reloadResultTableView()
{
    reloadResultTable();
}

void ListPagePane::selectionChanged()
{
    const QModelIndexList rows = resultTable_->selectionModel()->selectedRows();
    if (rows.isEmpty())
        return;
    const int row = rows.first().row();
    if (row >= 0 && row < resultArray_.size())
        showRow(resultArray_.at(row));
}

void ListPagePane::showSearching()
{
    PaneHost *host = parentDoc();
    if (!host)
        return;
    host->showStatusMessage(localized("Searching..."));
    // Busy: the search has no steps to count.
    host->showBusyIndicator(true);
}

void ListPagePane::showSearchEnded(int count, ListSearchResult::Outcome outcome)
{
    PaneHost *host = parentDoc();
    if (!host)
        return;
    host->showBusyIndicator(false);
    switch (outcome) {
    case ListSearchResult::Outcome::Complete:
        host->showStatusCount(count);
        break;
    case ListSearchResult::Outcome::Cancelled:
        host->showStatusMessage(QString());
        break;
    case ListSearchResult::Outcome::Failed:
        // Rows of a search that failed are never reported as its count.
        host->showStatusMessage(localized("Search Failed"));
        break;
    }
}

ListPagePane::PageOutcome ListPagePane::presentPage(const QString &path,
                                                    const std::optional<QString> &page)
{
    if (!page)
        return PageOutcome::NoText;
    if (!writePageFile(path, *page)) {
        qWarning().noquote() << QStringLiteral("%1 create error").arg(path);
        if (pageView_)
            pageView_->setHtml(QString());
        return PageOutcome::WriteFailed;
    }
    emit pageWritten(path);
    makePageView()->load(QUrl::fromLocalFile(path));
    return PageOutcome::Shown;
}

QWebEngineView *ListPagePane::makePageView()
{
    if (pageView_)
        return pageView_;
    pageView_ = new QWebEngineView(pageArea_);
    // Stored texts carry links; the page refuses to follow them, as a law page does.
    pageView_->setPage(new KXLawWebPage(pageView_));
    // The stored texts need no script: none of theirs runs, so none can read local files.
    pageView_->settings()->setAttribute(QWebEngineSettings::JavascriptEnabled, false);
    pageArea_->layout()->addWidget(pageView_);
    return pageView_;
}

} // namespace jurnith
