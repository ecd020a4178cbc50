// The copy of a result row that a law viewer receives: the keys a viewer reads and its window.
#include "panes/common/ViewerRecord.h"

#include "platform/LawRecordKeys.h"

#include <QDebug>
#include <QObject>

namespace jurnith {

QVariantMap recordForViewer(const QVariantMap &row, QObject *window)
{
    QVariantMap record;
    for (const QString *key : { &HORE_ID, &REC_ID, &ANCHOR, &TITLE_NO, &KEY_WORD, &CLMN_TYPE,
                                &PUB_DATE, &LAST_DATE, &KANA_ORDER, &HORE_NOTE }) {
        if (row.contains(*key))
            record.insert(*key, row.value(*key));
    }
    if (!row.contains(HORE_ID))
        qWarning("Error HoreID!");
    record.insert(PARENT, QVariant::fromValue(window));
    return record;
}

} // namespace jurnith
