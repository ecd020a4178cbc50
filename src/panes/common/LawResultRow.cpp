// LawResultRow: one row of a search pane's result table, as the table keeps it.
#include "panes/common/LawResultRow.h"

#include "panes/common/PaneRecordKeys.h"
#include "platform/LawRecordKeys.h"

namespace jurnith {

// Converts result rows between the compact struct and the keyed record, in both directions. The
// REC_ID key doubles as the marker of a provision row: it is written only for such rows, and its
// presence sets the flag again on the way back, so a round trip keeps the row's kind.
QVariantMap lawRowRecord(const LawResultRow &row)
{
    QVariantMap record {
        { HORE_ID, row.horeId },     { CLMN_TYPE, row.horeType }, { PUB_DESC, row.pubDesc },
        { PUB_DATE, row.pubDate },   { LAST_DATE, row.lastDate }, { KANA_ORDER, row.kanaOrder },
        { HORE_CHECK, row.checked },
    };
    if (row.provision) {
        record.insert(REC_ID, row.recId);
        record.insert(TITLE_NO, row.titleNo);
        record.insert(ANCHOR, row.anchor);
        record.insert(KEY_WORD, row.keyword);
    }
    return record;
}

// Missing keys fall back to 0, false or an empty string through the default QVariant.
LawResultRow lawRowOfRecord(const QVariantMap &record)
{
    LawResultRow row;
    row.horeId = record.value(HORE_ID).toLongLong();
    row.recId = record.value(REC_ID).toLongLong();
    row.horeType = record.value(CLMN_TYPE).toUInt();
    row.kanaOrder = record.value(KANA_ORDER).toInt();
    row.checked = record.value(HORE_CHECK).toBool();
    // Looks at the key's presence, not its value, so a record with a REC_ID of 0 still counts as a
    // provision row.
    row.provision = record.contains(REC_ID);
    row.pubDesc = record.value(PUB_DESC).toString();
    row.pubDate = record.value(PUB_DATE).toString();
    row.lastDate = record.value(LAST_DATE).toString();
    row.titleNo = record.value(TITLE_NO).toString();
    row.anchor = record.value(ANCHOR).toString();
    row.keyword = record.value(KEY_WORD).toString();
    return row;
}

QList<QVariantMap> lawRowRecords(const QList<LawResultRow> &rows)
{
    QList<QVariantMap> records;
    records.reserve(rows.size());
    for (const LawResultRow &row : rows)
        records.append(lawRowRecord(row));
    return records;
}

} // namespace jurnith
