// LawProvisionModel: the table of provisions of a law tab, one styled row per provision.
#include "LawProvisionModel.h"

#include "panes/common/TextRuns.h"
#include "platform/LawRecordKeys.h"
#include "platform/Localized.h"
#include "services/AppGlobals.h"

namespace jurnith {

LawProvisionModel::LawProvisionModel(QObject *parent)
    : QAbstractListModel(parent)
{
}

// The rows are swapped between the begin and end of a reset, so attached views drop their old
// indexes instead of using them on the new list.
void LawProvisionModel::setRows(QList<QVariantMap> rows)
{
    beginResetModel();
    rows_ = std::move(rows);
    endResetModel();
}

int LawProvisionModel::rowCount(const QModelIndex &parent) const
{
    // The list is flat: only the invalid root index has children.
    return parent.isValid() ? 0 : static_cast<int>(rows_.size());
}

QVariant LawProvisionModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() >= rows_.size())
        return {};
    const QVariantMap &row = rows_[index.row()];
    if (role != Qt::DisplayRole && role != TextRunsRole && role != Qt::ToolTipRole)
        return {};
    const QString oneSpace = localized("OneSpace");
    TextRunList runs;
    // Type 11 is set in by one space in blue, type 1 by two in dark red. Any other type, or a
    // missing one read as 0, starts at the edge in black.
    switch (row.value(REC_TYPE).toInt()) {
    case 11:
        runs.append({ oneSpace + row.value(TITLE_NO).toString(), QColor(Qt::blue) });
        break;
    case 1:
        runs.append({ oneSpace + oneSpace + row.value(TITLE_NO).toString(), gDarkRed });
        break;
    default:
        runs.append({ row.value(TITLE_NO).toString(), QColor(Qt::black) });
    }
    const QString caption = row.value(TITLE_SUB).toString();
    if (!caption.isEmpty())
        runs.append({ u' ' + caption, gDarkYellow });
    QString head = row.value(TEXT_HEAD).toString();
    // The filter is optional, and calling an empty std::function would throw, so it is tested
    // first. The emptiness check comes after the conversion and judges its result.
    if (head.contains(u"&#x") && convertMaru_)
        head = convertMaru_(head);
    if (!head.isEmpty())
        runs.append({ u' ' + head, QColor(Qt::black) });
    // Both kinds of answer come from the same runs, so the plain text for display and tooltip
    // matches the styled row, leading spaces included.
    if (role == TextRunsRole)
        return QVariant::fromValue(runs);
    return plainTextOfRuns(runs);
}

} // namespace jurnith
