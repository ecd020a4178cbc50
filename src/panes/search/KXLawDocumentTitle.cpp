// KXLawDocumentTitle: the pane that finds laws by the words of their titles, on a worker thread.
#include "panes/search/KXLawDocumentTitle.h"

#include "panes/common/PaneHost.h"
#include "panes/search/TitleSearchWorker.h"
#include "db/LawSql.h"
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
    worker().setInterruptHook([this] { interruptTarget_.interrupt(); });
}

KXLawDocumentTitle::~KXLawDocumentTitle()
{
    cancelAndJoinWorker();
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
    if (parentDoc())
        parentDoc()->showStatusMessage(localized("Searching..."));
    setResultArray({});
    addMyCategoryButton_->setEnabled(false);
    queryButtonCanel(true);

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
    const quint64 generation = ++generation_;

    auto result = std::make_shared<TitleSearchResult>();
    worker().start(
        [this, input = std::move(input), lawSql, userSql, result] {
            if (lawSql)
                *result = TitleSearchWorker::run(input, *lawSql, userSql, worker().flag(),
                                                 &interruptTarget_);
        },
        [this, result, generation] {
            // The pane joins its worker before it goes, so the queued call finds it; a call
            // still queued when the pane goes is dropped with it.
            QMetaObject::invokeMethod(
                this, [this, result, generation] { finishSearch(std::move(*result), generation); },
                Qt::QueuedConnection);
        });
}

void KXLawDocumentTitle::finishSearch(TitleSearchResult result, quint64 generation)
{
    // A newer search owns the table and the button now.
    if (generation != generation_)
        return;
    const int count = int(result.rows.size());
    setResultArray(std::move(result.rows));
    reloadResultTableView();
    // A cancelled title search shows the rows found until the cancel with their count; rows of
    // a search that failed are never reported as its count.
    if (parentDoc()) {
        if (result.outcome == TitleSearchResult::Outcome::Failed)
            parentDoc()->showStatusMessage(localized("SearchFailed"));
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
    emit editMyCategoryRequested(resultArray_.at(rows.first()).value(HORE_ID).toLongLong());
}

} // namespace jurnith
