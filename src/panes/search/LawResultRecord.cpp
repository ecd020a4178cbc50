// The result record of a law that a title, kana or number search found.
#include "panes/search/LawResultRecord.h"

#include "panes/common/PaneRecordKeys.h"
#include "db/LawSearchRows.h"
#include "platform/LawRecordKeys.h"

namespace jurnith {

namespace {

QString fromUtf8(std::string_view text)
{
    return QString::fromUtf8(text.data(), qsizetype(text.size()));
}

} // namespace

LawResultRow lawResultRow(const LawSearchRow &row)
{
    LawResultRow result;
    result.horeId = qint64(row.horeId);
    result.horeType = quint32(row.horeType);
    result.kanaOrder = qint32(row.kanaOrder);
    result.pubDesc = fromUtf8(row.pubDesc);
    result.pubDate = fromUtf8(row.pubDate);
    result.lastDate = fromUtf8(row.lastDate);
    return result;
}

QVariantMap lawResultRecord(const LawSearchRow &row)
{
    return lawRowRecord(lawResultRow(row));
}

} // namespace jurnith
