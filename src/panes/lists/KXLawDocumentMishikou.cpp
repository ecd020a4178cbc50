// KXLawDocumentMishikou: the pane of laws not yet in force, found by words.
#include "panes/lists/KXLawDocumentMishikou.h"

#include "panes/lists/ListPages.h"
#include "panes/lists/ListSearchWorkers.h"
#include "db/LawSql.h"
#include "platform/LawRecordKeys.h"

#include <QLineEdit>

namespace jurnith {

// Searches by words alone, adding no popups to the base pane. The base calls prepareSearch for the
// function its worker runs, and showRow when a row is selected, which leads to the law's page.
KXLawDocumentMishikou::KXLawDocumentMishikou(QWidget *parent)
    : LawListPagePane(parent)
{
}

ListPagePane::Search KXLawDocumentMishikou::prepareSearch()
{
    std::string path = searchableFile(searchSql());
    // The empty function makes actionFind report a failed search at once, with no worker started.
    if (path.empty())
        return {};
    return [path = std::move(path), query = queryField()->text()](
               const std::atomic<bool> &flagThread, QueryInterruptTarget &interrupt) {
        return onOwnConnection<LawSql>(path, flagThread, [&](LawSql &own) {
            return ListSearch::mishikou(own, query, flagThread, interrupt);
        });
    };
}

void KXLawDocumentMishikou::showRow(const QVariantMap &row)
{
    showMishiko(row.value(HORE_ID).toLongLong());
}

ListPagePane::PageOutcome KXLawDocumentMishikou::showMishiko(std::int64_t horeId)
{
    return showLawPage(horeId, u"mishiko", &ListPageText::mishikou, &ListPages::mishikouPage);
}

QVariant KXLawDocumentMishikou::nameCell(const QVariantMap &record, int role) const
{
    // Names here are plain text, so a request for TextRunsRole gets an invalid value like other
    // roles.
    return role == Qt::DisplayRole ? record.value(HORE_NAME) : QVariant();
}

} // namespace jurnith
