// LawResultRow: one row of a search pane's result table, as the table keeps it.
#pragma once

#include <QList>
#include <QString>
#include <QVariantMap>

#include <vector>

namespace jurnith {

// The values a result row shows and sorts by, and the ones that open its law at the provision
// found. The record that viewers, previews, drags and folder copies take is made from it when a
// row is used (lawRowRecord), so that a large result holds only these values.
struct LawResultRow
{
    qint64 horeId = 0;
    qint64 recId = 0;
    quint32 horeType = 0; // HORE_TYPE bit
    qint32 kanaOrder = 0;
    bool checked = false;
    // A row of a provision search: its record carries the provision id, the title number, the
    // anchor and the keyword.
    bool provision = false;
    QString pubDesc;
    QString pubDate;
    QString lastDate;
    QString titleNo;
    QString anchor;
    QString keyword; // shared by every row of one search
};

} // namespace jurnith

// Every member moves by its bytes alone, so that a growing list moves its rows as one block.
Q_DECLARE_TYPEINFO(jurnith::LawResultRow, Q_RELOCATABLE_TYPE);

namespace jurnith {

// The law-reference record of a row.
QVariantMap lawRowRecord(const LawResultRow &row);
// The row of a record; keys it does not know are left out.
LawResultRow lawRowOfRecord(const QVariantMap &record);
QList<QVariantMap> lawRowRecords(const QList<LawResultRow> &rows);

} // namespace jurnith
