// TitleSearchWorker: the title search itself, as the pane's worker thread runs it.
#pragma once

#include "KXLawDocumentSearch.h"

#include <QList>
#include <QString>
#include <QVariantMap>

#include <atomic>
#include <functional>

namespace jurnith {

class LawSql;
class LawUserDBSql;

// Everything the worker needs, copied on the main thread.
struct TitleSearchInput
{
    SearchOptionValues options;
    QList<qint64> bunruiList;
    QList<qint64> jyouyakuList;
    QString oneSpace;
    // Runs on the worker thread after each row it keeps, with the number of rows kept so far.
    std::function<void(qsizetype)> rowKept;
};

class TitleSearchWorker
{
public:
    // Runs the search over the law object (its guard held for each statement) and answers the
    // rows found, sorted by the shared column states. Stops early, keeping the rows found, when
    // flagThread is cleared. statementOwner is set to &lawSql while a statement runs.
    static QList<QVariantMap> run(const TitleSearchInput &input, LawSql &lawSql,
                                  LawUserDBSql *userSql, const std::atomic<bool> &flagThread,
                                  std::atomic<LawSql *> *statementOwner = nullptr);
};

} // namespace jurnith
