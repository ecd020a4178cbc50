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

QVariantMap lawResultRecord(const LawSearchRow &row)
{
    return QVariantMap {
        { HORE_ID, qint64(row.horeId) },
        { CLMN_TYPE, quint32(row.horeType) },
        { PUB_DESC, fromUtf8(row.pubDesc) },
        { PUB_DATE, fromUtf8(row.pubDate) },
        { LAST_DATE, fromUtf8(row.lastDate) },
        { KANA_ORDER, qint32(row.kanaOrder) },
        { HORE_CHECK, false },
    };
}

} // namespace jurnith
