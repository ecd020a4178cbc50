// KXLawDocumentNumber: the pane that finds laws by era, year and number of promulgation.
#include "panes/search/KXLawDocumentNumber.h"

#include "panes/search/LawResultRecord.h"
#include "panes/common/LawRowTables.h"
#include "panes/common/PaneHost.h"
#include "panes/common/PreviewLine.h"
#include "panes/common/SearchOptions.h"
#include "db/LawSql.h"
#include "platform/FullWidthText.h"
#include "platform/LawRecordKeys.h"
#include "platform/Localized.h"
#include "platform/NotificationBus.h"

#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QTableView>
#include <QVBoxLayout>

#include <climits>

namespace jurnith {

// Whatever follows the digits is ignored, so "12a" gives 12, while "abc", "0" and "-5" all give
// LawSql::NoNumber.
int promulgationNumber(const QString &text)
{
    const QString folded = toHalfWidth(text);
    qsizetype i = 0;
    while (i < folded.size() && folded.at(i).isSpace())
        ++i;
    bool negative = false;
    // At most one sign is taken. In "+-5" the second sign stops the reading before any digit, the
    // value stays 0 and the result is NoNumber.
    if (i < folded.size() && (folded.at(i) == u'-' || folded.at(i) == u'+'))
        negative = folded.at(i++) == u'-';
    long long value = 0;
    while (i < folded.size() && folded.at(i) >= u'0' && folded.at(i) <= u'9') {
        // The cap is applied at every digit, so the product cannot overflow a long long however
        // long the input is. 99999999999 ends as INT_MAX, which still fits the int returned below.
        value = std::min<long long>(value * 10 + (folded.at(i).unicode() - u'0'), INT_MAX);
        ++i;
    }
    if (negative || value < 1)
        return LawSql::NoNumber;
    return int(value);
}

KXLawDocumentNumber::KXLawDocumentNumber(QWidget *parent)
    : KXLawDocumentResults(parent)
{
    // Must come before layOut, which sets the width of leftScrollView_ and puts it into the
    // splitter; the pointer is null until the option area is built.
    buildOptionArea();
    layOut(leftScrollView_, OptionAreaWidth);
    // This binds to the selection model the table has now. Qt gives a view a new selection model
    // on setModel, so a model set later would need this connection made again.
    connect(resultTable_->selectionModel(), &QItemSelectionModel::selectionChanged, this,
            [this] { resultSingleAction(); });
    connect(resultTable_->horizontalHeader(), &QHeaderView::sectionClicked, this,
            &KXLawDocumentNumber::headerClicked);
    connect(&NotificationBus::instance(), &NotificationBus::lawSearch, this,
            [this](const QVariant &object) { searchQuery(object); });
}

KXLawDocumentNumber::~KXLawDocumentNumber() = default;

void KXLawDocumentNumber::buildOptionArea()
{
    auto *area = new QWidget;
    auto *layout = new QVBoxLayout(area);
    eraPopup_ = new QComboBox(area);
    fillEraPopup(eraPopup_);
    yearPopup_ = new QComboBox(area);
    // The years depend on the era, so the era menu has to be filled first.
    fillEraYearPopup(yearPopup_, selectedPopupTag(eraPopup_));
    typePopup_ = new QComboBox(area);
    fillLawTypePopup(typePopup_);
    queryField_ = new QLineEdit(area);
    queryField_->setPlaceholderText(localized("NumberPlaceholder"));
    attachQueryField(queryField_);
    auto *form = new QFormLayout;
    form->addRow(localized("NumberEra"), eraPopup_);
    form->addRow(localized("NumberYear"), yearPopup_);
    form->addRow(localized("HoreType"), typePopup_);
    form->addRow(localized("NumberNo"), queryField_);
    layout->addLayout(form);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(queryButton_);
    layout->addLayout(buttons);
    layout->addWidget(addMyCategoryButton_);
    layout->addStretch(1);
    // This pane has no use for these inherited controls. They are hidden rather than deleted, so
    // the base's pointers to them stay valid.
    for (QWidget *unused :
         { static_cast<QWidget *>(rangeBunruiRadio_), static_cast<QWidget *>(rangeMyCategoryRadio_),
           static_cast<QWidget *>(bunruiButton_), static_cast<QWidget *>(myCategoryButton_) })
        unused->hide();
    // QComboBox emits activated only for a choice by the user, so filling the menus or setting an
    // index in code starts no search.
    connect(eraPopup_, &QComboBox::activated, this, [this] { actionEraPopup(); });
    connect(yearPopup_, &QComboBox::activated, this, [this] { actionYearPopup(); });
    connect(typePopup_, &QComboBox::activated, this, [this] { actionTypePopup(); });

    leftScrollView_ = new QScrollArea(this);
    leftScrollView_->setWidgetResizable(true);
    // The area was made without a parent; from here the scroll area owns it.
    leftScrollView_->setWidget(area);
}

void KXLawDocumentNumber::searchQuery(const QVariant &object)
{
    // The signal reaches each connected pane, and the object it carries names the one that is
    // meant. A variant holding no QObject pointer gives null and matches no pane.
    if (object.value<QObject *>() == this)
        searchHoreNumber();
}

void KXLawDocumentNumber::actionFind()
{
    searchHoreNumber();
}

void KXLawDocumentNumber::actionYearPopup()
{
    searchHoreNumber();
}

void KXLawDocumentNumber::actionTypePopup()
{
    searchHoreNumber();
}

void KXLawDocumentNumber::actionEraPopup()
{
    // Refilled before the search, which reads the year menu; otherwise it would combine the new
    // era with a year of the old one.
    fillEraYearPopup(yearPopup_, selectedPopupTag(eraPopup_));
    searchHoreNumber();
}

// Only moves the menu and starts no search. A tag without an item leaves the current choice as it
// is.
void KXLawDocumentNumber::typePopupSelectItemWithTag(int tag)
{
    const int index = typePopup_->findData(tag);
    if (index >= 0)
        typePopup_->setCurrentIndex(index);
}

// Works in two steps: lawSql yields the ids that match era, year, number and type, and tellLawSql
// looks up the row of each id while the first statement is still being stepped. With an empty type
// mask or without both databases the query is skipped, and the pane ends with an empty list.
void KXLawDocumentNumber::searchHoreNumber()
{
    resultArray_.clear();
    bool failed = false;
    const std::uint32_t mask = lawTypeMaskForTag(selectedPopupTag(typePopup_));
    LawSql *lawSql = parentDoc() ? parentDoc()->lawSql() : nullptr;
    LawSql *tellLawSql = parentDoc() ? parentDoc()->tellLawSql() : nullptr;
    if (mask != 0 && lawSql && tellLawSql) {
        queryButtonCanel(true);
        const std::int32_t noCategories[] = { 0 };
        const int number = promulgationNumber(queryField_->text());
        const int era = eraPopup_->count() ? selectedPopupTag(eraPopup_) : 0;
        const int year = yearPopup_->count() ? selectedPopupTag(yearPopup_) : 0;
        // Both guards live to the end of this block, so the two statements are made, stepped and
        // cleared under them.
        auto lock = lawSql->guard();
        auto tellLock = tellLawSql->guard();
        tellLawSql->makeHoreNameSearchStatement();
        if (lawSql->makeNumberSearchStatement(std::int32_t(mask), noCategories, era, year, number,
                                              true)) {
            std::int64_t horeId = 0;
            LawSearchRow row;
            while (lawSql->procNumberSearch(horeId)) {
                // An id for which no row is found is left out of the list without ending the
                // search.
                if (tellLawSql->procHoreNameSearch(horeId, row))
                    resultArray_.append(lawResultRecord(row));
            }
            // The loop above ends the same way when the ids run out and when a step fails, so the
            // slot is asked which of the two it was.
            failed = lawSql->hasFailed(LawSql::SlotNumberSearch);
        }
        lawSql->clearNumberSearchStatement();
        tellLawSql->clearHoreNameSearch();
    }
    showResults();
    // The selection went with the old rows, without its signal: the action button and the
    // preview follow it here.
    resultSingleAction();
    // resultSingleAction turns this button on for a selected row but never off, so a new list has
    // to turn it off here.
    addMyCategoryButton_->setEnabled(false);
    showSearchEnd(resultArray_.size(), true, failed);
    queryButtonCanel(false);
}

// With several rows selected, the first one returned by selectedResultRows decides both the
// preview and the law handed to the host's action button. With none, the preview is emptied and
// the action button is turned off.
void KXLawDocumentNumber::resultSingleAction()
{
    previewArray_.clear();
    const QList<int> rows = selectedResultRows();
    if (!resultArray_.isEmpty() && !rows.isEmpty()) {
        addMyCategoryButton_->setEnabled(true);
        const qint64 horeId = resultArray_.at(rows.first()).value(HORE_ID).toLongLong();
        // The number pane shows the sub-titles as the law stores them.
        previewArray_ = readPreviewRowsOfLaw(horeId, SubTitleForm::AsStored);
        if (parentDoc())
            parentDoc()->actionButtonControl(true, horeId);
    } else if (parentDoc()) {
        parentDoc()->actionButtonControl(false, 0);
    }
    previewTable_->clearSelection();
    reloadPreviewTable();
}

void KXLawDocumentNumber::headerClicked(int index)
{
    // The sort itself is passed in as a callback that ends in sortColumn; the flag tells
    // sortByHeader whether there are any results.
    sortByHeader(resultTable_, previewTable_, previewArray_, !resultArray_.isEmpty(), parentDoc(),
                 [this, index] { sortColumn(index); });
    reloadPreviewTable();
}

void KXLawDocumentNumber::sortColumn(int index)
{
    sortResultRows(columns(), resultArray_, index);
    reloadResultTable();
}

} // namespace jurnith
