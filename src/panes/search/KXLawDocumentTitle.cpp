// KXLawDocumentTitle: the pane that finds laws by the words of their titles, on a worker thread.
#include "panes/search/KXLawDocumentTitle.h"

#include "panes/common/PaneHost.h"
#include "panes/search/TitleSearchWorker.h"
#include "db/LawSql.h"
#include "db/OwnConnection.h"
#include "db/SearchTermBuilder.h"
#include "panes/common/SearchOptions.h"
#include "platform/LawRecordKeys.h"
#include "platform/Localized.h"
#include "platform/UserDefaults.h"
#include "services/AppGlobals.h"
#include "services/AppServices.h"

#include <QPushButton>
#include <QScrollArea>
#include <QSplitter>
#include <QTableView>

#include <memory>

namespace jurnith {

KXLawDocumentTitle::KXLawDocumentTitle(QWidget *parent)
    : KXLawDocumentSearch(parent)
{
    leftScrollView()->setFixedWidth(OptionAreaWidth);
    splitView_->setCollapsible(0, false);
}

KXLawDocumentTitle::~KXLawDocumentTitle()
{
    // The worker touches nothing of the pane: it is let go at once, before the pane's parts go.
    worker().cancelAndHandOff();
}

void KXLawDocumentTitle::setSearchSources(LawSql *lawSql, LawUserDBSql *userSql)
{
    lawSql_ = lawSql;
    userSql_ = userSql;
}

void KXLawDocumentTitle::setRowKeptObserver(std::function<void(qsizetype)> observer)
{
    rowKeptObserver_ = std::move(observer);
}

void KXLawDocumentTitle::searchQuery(const QVariant &object)
{
    if (object.value<QObject *>() == this)
        searchHoreDB();
}

void KXLawDocumentTitle::actionFind()
{
    searchHoreDB();
}

void KXLawDocumentTitle::searchHoreDB()
{
    if (!takeSearchRequest())
        return;

    resultTable_->clearSelection();
    setResultRows({});
    addMyCategoryButton_->setEnabled(false);

    TitleSearchInput input;
    input.options = gatherOptions();
    UserDefaults defaults;
    input.bunruiList = defaults.integerList(QStringLiteral("bunruiList"));
    input.jyouyakuList = defaults.integerList(QStringLiteral("jyouyakuList"));
    input.oneSpace = localized("OneSpace");
    input.rowKept = rowKeptObserver_;
    LawSql *lawSql
        = lawSql_ ? lawSql_ : (AppServices::current() ? AppServices::current()->lawSql() : nullptr);
    LawUserDBSql *userSql = userSql_
        ? userSql_
        : (AppServices::current() ? AppServices::current()->userSql() : nullptr);

    // What cannot be searched says so at once: no statement would run.
    QString refusal;
    if (!lawSql || !lawSql->isOpen()) {
        refusal = localized("SearchFailed");
    } else {
        for (const std::string &word : titleWords(input.options.query, input.oneSpace)) {
            if (!SearchTermBuilder::containsPatternFits(word, LawSql::WorkBufferSize))
                refusal = localized("SearchWordTooLong");
        }
    }
    if (!refusal.isEmpty()) {
        abandonSearch();
        if (parentDoc())
            parentDoc()->showStatusMessage(refusal);
        emit searchFinished(0);
        return;
    }

    if (parentDoc())
        parentDoc()->showStatusMessage(localized("Searching..."));
    queryButtonCanel(true);
    // The worker reads on a connection of its own, opened on its thread.
    startSearch<TitleSearchResult>(
        [input = std::move(input), path = lawSql->filePath(), userSql](PaneJob &job, quint64) {
            const std::unique_ptr<LawSql> own = openOwnConnection<LawSql>(path, &job.flag());
            if (!own)
                return TitleSearchResult { {}, TitleSearchResult::Outcome::Failed };
            return TitleSearchWorker::run(input, *own, userSql, job.flag(), &job.interrupt());
        },
        [this](TitleSearchResult result, bool) { finishSearch(std::move(result)); });
}

void KXLawDocumentTitle::finishSearch(TitleSearchResult result)
{
    const int count = int(result.rows.size());
    setResultRows(std::move(result.rows));
    reloadResultTableView();
    // A cancelled title search shows the rows found until the cancel with their count; rows of
    // a search that failed are never reported as its count.
    if (parentDoc()) {
        if (result.outcome == TitleSearchResult::Outcome::Failed)
            parentDoc()->showStatusMessage(localized("Search Failed"));
        else
            parentDoc()->showStatusCount(count);
    }
    queryButtonCanel(false);
    emit searchFinished(count);
}

void KXLawDocumentTitle::reloadResultTableView()
{
    reloadResultTable();
}

void KXLawDocumentTitle::actionAddMyCategory()
{
    const QList<int> rows = selectedResultRows();
    if (rows.isEmpty())
        return;
    emit editMyCategoryRequested(resultRows_.at(rows.first()).horeId);
}

} // namespace jurnith
