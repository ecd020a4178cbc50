// The finished cell values of the user's lists: type labels, the history date, marker colours.
#include "panes/userlists/UserListCells.h"

#include "panes/common/LawTypeLabel.h"
#include "db/LawTypes.h"
#include "db/LawUserDBSql.h"
#include "platform/Localized.h"

#include <QDateTime>
#include <QLocale>

namespace jurnith {

QString lawTypeLabel(int horeTypeCode)
{
    return localized(lawTypeLabelKey(horeTypeFromCode(horeTypeCode)));
}

QString historyDateText(std::int64_t storedTime)
{
    // The readers give UnknownTime for a time that is no number; a number past the year 9999
    // (or before the year 1) gives no date either.
    constexpr std::int64_t first = -62135596800; // 0001-01-01 00:00 UTC
    constexpr std::int64_t last = 253402300799; // 9999-12-31 23:59:59 UTC
    if (storedTime == LawUserDBSql::UnknownTime || storedTime < first || storedTime > last)
        return localized("History UnknownDate");
    // The key's value is a Qt date format; the week-based year has no letter there.
    const QDateTime instant = QDateTime::fromSecsSinceEpoch(storedTime, Qt::UTC);
    return QLocale().toString(instant, localized("YYYY-MM-dd HH:mm"));
}

QColor markerCellColor(int markerNo)
{
    switch (markerNo) {
    case 0:
        return QColor::fromRgbF(0.992f, 1.0f, 0.525f, 1.0f);
    case 1:
        return QColor::fromRgbF(0.529f, 1.0f, 1.0f, 1.0f);
    case 2:
        return QColor::fromRgbF(1.0f, 0.474f, 0.992f, 1.0f);
    case 3:
        return QColor::fromRgbF(0.752f, 0.752f, 0.752f, 1.0f);
    case 4:
        return QColor::fromRgbF(0.505f, 1.0f, 0.521f, 1.0f);
    default:
        return QColor::fromRgbF(0.745f, 0.505f, 0.266f, 1.0f);
    }
}

} // namespace jurnith
