// KXLawDocumentTitle: the pane that finds laws by the words of their titles, on a worker thread.
#pragma once

#include "panes/search/KXLawDocumentSearch.h"
#include "panes/search/TitleSearchWorker.h"
#include "db/QueryInterruptTarget.h"

#include <atomic>
#include <cstdint>
#include <functional>

namespace jurnith {

class LawSql;
class LawUserDBSql;

class KXLawDocumentTitle : public KXLawDocumentSearch
{
    Q_OBJECT

public:
    // The option area keeps this width.
    static constexpr int OptionAreaWidth = 310;

    explicit KXLawDocumentTitle(QWidget *parent = nullptr);
    ~KXLawDocumentTitle() override;

    void searchQuery(const QVariant &object) override;
    void actionFind() override;
    // Starts a search, or cancels the one that runs; ignored while a cancelled one winds down.
    void searchHoreDB();
    void reloadResultTableView() override;
    void actionAddMyCategory() override;

    // The query objects the worker uses; unset ones are taken from the application controller
    // when a search starts.
    void setSearchSources(LawSql *lawSql, LawUserDBSql *userSql);
    // Handed to each search's worker, which runs it after each row it keeps (on its own thread).
    void setRowKeptObserver(std::function<void(qsizetype)> observer);

signals:
    // The worker's rows are in the table and the count is shown.
    void searchFinished(int count);
    // The user asked to file the selected law into a my-category folder.
    void editMyCategoryRequested(qint64 horeId);

private:
    void finishSearch(TitleSearchResult result);

    LawSql *lawSql_ = nullptr;
    LawUserDBSql *userSql_ = nullptr;
    std::function<void(qsizetype)> rowKeptObserver_;
};

} // namespace jurnith
