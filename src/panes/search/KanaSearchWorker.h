// KanaSearchWorker: the kana-index search, as the kana pane's worker thread runs it.
#pragma once

#include "panes/common/AimedInterrupt.h"

#include <QList>
#include <QString>
#include <QVariantMap>

#include <atomic>

namespace jurnith {

class LawSql;
class LawUserDBSql;

// Everything the worker needs, copied on the main thread.
struct KanaSearchInput
{
    QString kanaPattern; // the LIKE pattern of the readings
    int rangeTag = 1;
    int typeTag = 0;
    QList<qint64> bunruiList;
    QList<qint64> jyouyakuList;
};

struct KanaSearchOutcome
{
    QList<QVariantMap> rows;
    // A statement ended in an error that no cancel caused: the rows are not the whole answer.
    bool failed = false;
};

class KanaSearchWorker
{
public:
    // Runs one statement per law id of the range on the window's law object (its guard held for
    // each), in kana order. Stops early, keeping the rows found, when flagThread is cleared.
    static KanaSearchOutcome run(const KanaSearchInput &input, LawSql &lawSql,
                                 LawUserDBSql *userSql, const std::atomic<bool> &flagThread,
                                 QueryInterruptTarget &interrupt);
};

} // namespace jurnith
