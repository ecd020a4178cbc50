// LawListPagePane: what the repealed and not-yet-in-force panes share: laws of a table of their
// own on the application's law object, and the page of the selected law.
#include "panes/lists/LawListPagePane.h"

#include "panes/common/LawTypeLabel.h"
#include "panes/lists/ListPages.h"
#include "panes/lists/ListSearchWorkers.h"
#include "panes/common/PaneHost.h"
#include "panes/common/TextRuns.h"
#include "platform/LawRecordKeys.h"
#include "platform/Localized.h"
#include "services/AppServices.h"

namespace jurnith {

LawSql *LawListPagePane::searchSql() const
{
    if (lawSql_)
        return lawSql_;
    return AppServices::current() ? AppServices::current()->lawSql() : nullptr;
}

LawSql *LawListPagePane::pageSql() const
{
    if (lawSql_)
        return lawSql_;
    // The window's connection is the main thread's own: no search worker holds it.
    if (parentDoc() && parentDoc()->lawSql())
        return parentDoc()->lawSql();
    return searchSql();
}

QVariant LawListPagePane::resultCell(int row, const QString &column, int role) const
{
    if (row < 0 || row >= resultArray_.size())
        return {};
    const QVariantMap &record = resultArray_.at(row);
    if (column == u"horeName")
        return nameCell(record, role);
    if (role != Qt::DisplayRole)
        return {};
    if (column == u"horeType")
        return localized(lawTypeLabelKey(record.value(CLMN_TYPE).toUInt()));
    for (const QString &key : { HAISI_TYPE, HAISI_DATE, PUB_DATE, LAST_DATE }) {
        if (column == key)
            return record.value(key).toString();
    }
    return {};
}

ListPagePane::PageOutcome LawListPagePane::showLawPage(std::int64_t horeId, QStringView fileKind,
                                                       std::optional<QString> (*text)(LawSql &,
                                                                                      std::int64_t),
                                                       QString (*page)(const QString &))
{
    LawSql *sql = pageSql();
    if (!sql)
        return PageOutcome::NoText;
    std::optional<QString> html = text(*sql, horeId);
    if (html)
        html = page(*html);
    return presentPage(ListPages::pagePath(fileKind, horeId), html);
}

} // namespace jurnith
