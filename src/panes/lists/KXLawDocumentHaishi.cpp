// KXLawDocumentHaishi: the pane of repealed laws, found by words, law type and kind of repeal.
#include "panes/lists/KXLawDocumentHaishi.h"

#include "panes/lists/ListPages.h"
#include "panes/lists/ListSearchWorkers.h"
#include "db/LawSql.h"
#include "panes/common/SearchOptions.h"
#include "panes/common/TextRuns.h"
#include "platform/LawRecordKeys.h"
#include "platform/Localized.h"

#include <QComboBox>
#include <QLineEdit>
#include <QVBoxLayout>

#include <span>

namespace jurnith {

namespace {

// The titles are the interface's; the search compares the data's own words (haishiKindForTag).
constexpr LawTypeItem kKindItems[] = {
    { 0, "HaishiKindAll" },
    { 1, "HaishiType" },
    { 2, "SikkouType" },
    { 3, "SoushitsuType" },
};

// Builds a popup from a tag table. Each tag is stored as item data, so prepareSearch reads the
// choice through currentData() and doesn't depend on titles or positions. A combo box selects the
// first item added to it, and both tables begin with tag 0, so a new pane starts there.
QComboBox *makePopup(QWidget *parent, std::span<const LawTypeItem> items)
{
    auto *popup = new QComboBox(parent);
    for (const LawTypeItem &item : items)
        popup->addItem(localized(item.key), item.tag);
    return popup;
}

} // namespace

KXLawDocumentHaishi::KXLawDocumentHaishi(QWidget *parent)
    : LawListPagePane(parent)
    , typePopup_(makePopup(this, kLawTypeItems))
    , haishiTypePopup_(makePopup(this, kKindItems))
{
    // The activated signal comes from a user's choice, not from setCurrentIndex(), so setting a
    // popup in code starts no search. Choosing an item while a search runs cancels that search;
    // the new choice is read by the next one.
    connect(typePopup_, &QComboBox::activated, this, [this] { actionTypePopup(); });
    connect(haishiTypePopup_, &QComboBox::activated, this, [this] { actionHaishiTypePopup(); });
    optionBox()->addWidget(typePopup_);
    optionBox()->addWidget(haishiTypePopup_);
}

ListPagePane::Search KXLawDocumentHaishi::prepareSearch()
{
    std::string path = searchableFile(searchSql());
    if (path.empty())
        return {};
    // Text and tags are copied here on the main thread, because the worker must not touch the
    // widgets.
    return [path = std::move(path), query = queryField()->text(),
            typeTag = typePopup_->currentData().toInt(),
            kindTag = haishiTypePopup_->currentData().toInt()](const std::atomic<bool> &flagThread,
                                                               QueryInterruptTarget &interrupt) {
        // This lambda refers to the outer one's copies, so it must finish before onOwnConnection
        // returns.
        return onOwnConnection<LawSql>(path, flagThread, [&](LawSql &own) {
            return ListSearch::haishi(own, query, typeTag, kindTag, flagThread, interrupt);
        });
    };
}

void KXLawDocumentHaishi::showRow(const QVariantMap &row)
{
    showHaishi(row.value(HORE_ID).toLongLong());
}

ListPagePane::PageOutcome KXLawDocumentHaishi::showHaishi(std::int64_t horeId)
{
    return showLawPage(horeId, u"haishi", &ListPageText::haishi, &ListPages::haishiPage);
}

QVariant KXLawDocumentHaishi::nameCell(const QVariantMap &record, int role) const
{
    // The name is built only for the roles runsCell serves; other roles skip that work.
    return runsCell(role, [&] { return tableViewHoreNamePubDesc(record); });
}

} // namespace jurnith
