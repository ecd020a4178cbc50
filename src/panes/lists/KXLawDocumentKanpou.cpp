// KXLawDocumentKanpou: the gazette pane: a search of the gazette's texts by words and kind, and
// the page of the selected entry.
#include "panes/lists/KXLawDocumentKanpou.h"

#include "panes/lists/KanpouTableModel.h"
#include "panes/lists/ListPages.h"
#include "panes/lists/ListSearchWorkers.h"
#include "platform/LawRecordKeys.h"
#include "platform/Localized.h"
#include "services/AppServices.h"

#include <QComboBox>
#include <QHeaderView>
#include <QLineEdit>
#include <QTableView>
#include <QVBoxLayout>

namespace jurnith {

// Searches gazette entries and shows the page of the selected one, on top of the search cycle of
// ListPagePane. The find action and the popup both pass the field's text to findKanpou, which
// stores it in query_ before the base asks prepareSearch for the worker's function. The result
// rows stay in the base's resultArray_, which the pane's own table model reads by reference.
// Selecting a row leads through showRow to showKanpou, which reads the text with the pane's
// reader.
KXLawDocumentKanpou::KXLawDocumentKanpou(QWidget *parent)
    : ListPagePane(parent)
{
    kanpouModel_ = new KanpouTableModel(resultArray_, this);
    // The model goes in before the sizing below, which addresses its columns 0 to 2.
    useOwnModel(kanpouModel_);
    // The three columns share the narrow left side: the sub-title takes what the others leave.
    QHeaderView *header = resultTable_->horizontalHeader();
    header->setSectionResizeMode(0, QHeaderView::Interactive);
    // The width is in points: at 1.5 pixels per point, 72 becomes 108 pixels.
    header->resizeSection(0, qRound(72 * pixelsPerPoint()));
    header->setSectionResizeMode(1, QHeaderView::Stretch);
    header->setSectionResizeMode(2, QHeaderView::ResizeToContents);

    typePopup_ = new QComboBox(this);
    // The tags are what the search reads; the titles are the interface's.
    typePopup_->addItem(localized("KanpouKindAll"), 0);
    typePopup_->addItem(localized("KanpouKindGougai"), 1);
    typePopup_->addItem(localized("KanpouKindHonshi"), 2);
    connect(typePopup_, &QComboBox::activated, this, [this] { actionTypePopup(); });
    optionBox()->addWidget(typePopup_);
}

LawKanpouSql *KXLawDocumentKanpou::kanpouSql() const
{
    if (kanpouSql_)
        return kanpouSql_;
    return AppServices::current() ? AppServices::current()->kanpouSql() : nullptr;
}

void KXLawDocumentKanpou::findKanpou(const QString &query)
{
    query_ = query;
    // The qualified call is needed: a virtual actionFind() would come back to this method without
    // end.
    ListPagePane::actionFind();
}

void KXLawDocumentKanpou::actionFind()
{
    findKanpou(queryField()->text());
}

void KXLawDocumentKanpou::actionTypePopup()
{
    findKanpou(queryField()->text());
}

ListPagePane::Search KXLawDocumentKanpou::prepareSearch()
{
    std::string path = searchableFile(kanpouSql());
    if (path.empty())
        return {};
    // The tag is turned into the search's kind here, so the worker gets a plain number and never
    // reads the popup.
    const int kind = kanpouKindForTag(typePopup_->currentData().toInt());
    return [path = std::move(path), query = query_, kind](const std::atomic<bool> &flagThread,
                                                          QueryInterruptTarget &interrupt) {
        return onOwnConnection<LawKanpouSql>(path, flagThread, [&](LawKanpouSql &own) {
            return ListSearch::kanpou(own, query, kind, flagThread, interrupt);
        });
    };
}

void KXLawDocumentKanpou::reloadResultTableView()
{
    // The table shows kanpouModel_, so that model has to announce the changed rows.
    kanpouModel_->reload();
}

void KXLawDocumentKanpou::showRow(const QVariantMap &row)
{
    showKanpou(row.value(REC_ID).toLongLong());
}

ListPagePane::PageOutcome KXLawDocumentKanpou::showKanpou(std::int64_t recId)
{
    LawKanpouSql *sql = kanpouSql();
    if (!sql)
        return PageOutcome::NoText;
    std::optional<QString> page = ListPageText::kanpou(*sql, recId);
    // Without a stored text the optional stays empty, and presentPage returns NoText, leaving the
    // view as it was.
    if (page)
        page = ListPages::kanpouPage(*page, ListPages::kanpouImageFolderAddress());
    return presentPage(ListPages::pagePath(u"kanpou", recId), page);
}

} // namespace jurnith
