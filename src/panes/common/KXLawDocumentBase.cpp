// KXLawDocumentBase: what every pane of the search tab shares: result table, query timer, flags.
#include "panes/common/KXLawDocumentBase.h"

#include "panes/common/ColumnStatus.h"
#include "panes/common/LawRowTables.h"
#include "panes/common/PaneHost.h"
#include "panes/common/PaneRecordKeys.h"
#include "panes/common/ResultComparators.h"
#include "panes/common/RunPaintingDelegate.h"
#include "panes/common/TextRuns.h"
#include "db/LawTypes.h"
#include "panes/common/LawNameCell.h"
#include "platform/LawRecordKeys.h"
#include "platform/Localized.h"
#include "platform/NotificationBus.h"
#include "platform/UserDefaults.h"
#include "services/PreferenceSettings.h"

#include <QButtonGroup>
#include <QGridLayout>
#include <QGroupBox>
#include <QHeaderView>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTableView>
#include <QThread>
#include <QVBoxLayout>

#include <algorithm>

namespace jurnith {

// Builds and runs the widgets a search pane has in common: typed text or Return leads to a posted
// search notification, the query button to actionFind(), and the range controls to a tag of 1 or
// 2. The table draws its columns from columns_, whose widths are in points, while the header works
// in pixels; applyColumnWidths() and headerSectionResized() convert between the two. A search
// starts after takeSearchRequest() agrees, and showSearchEnd() reports its outcome to the host.
// manageTableColumn() has to come before readColumnInfoKey(), because a layout is read into
// existing column objects.
KXLawDocumentBase::KXLawDocumentBase(QWidget *parent)
    : KXLawDocumentBase(parent, Layout::ResultTableAlone)
{
}

KXLawDocumentBase::KXLawDocumentBase(QWidget *parent, Layout layout)
    : QWidget(parent)
    , resultTable_(new QTableView(this))
    , queryButton_(new QPushButton(this))
    , addMyCategoryButton_(new QPushButton(this))
    , rangeMatrix_(new QButtonGroup(this))
    , rangeBunruiRadio_(new QRadioButton(this))
    , rangeMyCategoryRadio_(new QRadioButton(this))
    , bunruiButton_(new QPushButton(this))
    , myCategoryButton_(new QPushButton(this))
{
    // Single shot with restart: each edit starts the delay anew, so a run of keystrokes leads to
    // one query after the last of them.
    queryTimer_.setSingleShot(true);
    queryTimer_.setInterval(QueryDelayMilliseconds);
    connect(&queryTimer_, &QTimer::timeout, this, &KXLawDocumentBase::fireQuery);

    resultModel_ = new ResultTableModel(*this, columns_, this);
    resultTable_->setModel(resultModel_);
    resultTable_->setItemDelegate(new RunPaintingDelegate(resultTable_));
    resultTable_->setSelectionBehavior(QAbstractItemView::SelectRows);
    resultTable_->setSelectionMode(QAbstractItemView::SingleSelection);
    resultTable_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    resultTable_->setWordWrap(true);
    resultTable_->verticalHeader()->hide();
    resultTable_->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    QHeaderView *header = resultTable_->horizontalHeader();
    header->setSectionsClickable(true);
    header->setHighlightSections(false);
    header->setStretchLastSection(false);
    header->setSectionResizeMode(QHeaderView::Interactive);
    connect(header, &QHeaderView::sectionResized, this, &KXLawDocumentBase::headerSectionResized);
    // A model reset makes the header build its sections again with default sizes, so the widths
    // are put back after it.
    connect(resultModel_, &QAbstractItemModel::modelReset, this,
            &KXLawDocumentBase::applyColumnWidths);

    queryButton_->setText(localized("Search"));
    addMyCategoryButton_->setText(localized("AddMyCategory"));
    addMyCategoryButton_->setEnabled(false);
    rangeBunruiRadio_->setObjectName(QStringLiteral("rangeRadio"));
    rangeMyCategoryRadio_->setObjectName(QStringLiteral("rangeRadio"));
    rangeBunruiRadio_->setText(localized("RangeBunrui"));
    rangeMyCategoryRadio_->setText(localized("RangeMyCategory"));
    // These ids are what selectedRangeTag() answers, and the same numbers go out with
    // rangeSettingRequested().
    rangeMatrix_->addButton(rangeBunruiRadio_, 1);
    rangeMatrix_->addButton(rangeMyCategoryRadio_, 2);
    rangeBunruiRadio_->setChecked(true);
    bunruiButton_->setObjectName(QStringLiteral("rangeBunrui"));
    myCategoryButton_->setObjectName(QStringLiteral("rangeMyCategory"));
    bunruiButton_->setText(localized("RangeSetting"));
    myCategoryButton_->setText(localized("RangeSetting"));
    // The name passed here matches neither branch of rangeCategory(): a click on a radio button
    // changes the choice without asking for the range settings.
    connect(rangeMatrix_, &QButtonGroup::idClicked, this,
            [this] { rangeCategory(QStringLiteral("rangeRadio")); });
    connect(bunruiButton_, &QPushButton::clicked, this,
            [this] { rangeCategory(QStringLiteral("rangeBunrui")); });
    connect(myCategoryButton_, &QPushButton::clicked, this,
            [this] { rangeCategory(QStringLiteral("rangeMyCategory")); });
    connect(queryButton_, &QPushButton::clicked, this, [this] { actionFind(); });

    // A subclass that does its own layout gets the widgets unhidden and unplaced and has to put
    // them in a layout itself; makeRangeBox() does so for the range controls.
    if (layout == Layout::BySubclass)
        return;
    // The base pane shows its result table alone; the search panes lay out their option area.
    queryButton_->hide();
    addMyCategoryButton_->hide();
    rangeBunruiRadio_->hide();
    rangeMyCategoryRadio_->hide();
    bunruiButton_->hide();
    myCategoryButton_->hide();
    auto *box = new QVBoxLayout(this);
    box->setContentsMargins(0, 0, 0, 0);
    box->addWidget(resultTable_);
}

// The table and model are deleted by hand because QObject deletes children after the members of
// this class are gone, when columns_ would no longer exist. A deleted child leaves its parent's
// list, so nothing is deleted twice.
KXLawDocumentBase::~KXLawDocumentBase()
{
    worker_.cancelAndHandOff();
    // The table, its header and its model read the columns: they go while the columns are whole.
    delete resultTable_;
    resultTable_ = nullptr;
    delete resultModel_;
    resultModel_ = nullptr;
}

void KXLawDocumentBase::setParentDoc(PaneHost *host)
{
    parentDoc_ = host;
    parentWindow_ = host ? host->hostWindow() : nullptr;
    // Remembers that there was a window, which tells a host that never had one from a host whose
    // window has since been destroyed.
    hasParentWindow_ = !parentWindow_.isNull();
}

// Answers the host while its window lives, or when it never had a window. Once the window is
// destroyed the answer is nullptr, although parentDoc_ is still set.
PaneHost *KXLawDocumentBase::parentDoc() const
{
    return hasParentWindow_ && parentWindow_.isNull() ? nullptr : parentDoc_;
}

QFont KXLawDocumentBase::tableFont()
{
    return PreferenceSettings::normalFont();
}

// A point is 1/72 inch, so at 96 dpi the factor is 1.333 and a column of 80 points takes 107
// pixels.
double KXLawDocumentBase::pixelsPerPoint() const
{
    return resultTable_->logicalDpiY() / 72.0;
}

void KXLawDocumentBase::attachQueryField(QLineEdit *field)
{
    // textEdited reports the user's edits and not setText(), so filling the field from code starts
    // no search.
    connect(field, &QLineEdit::textEdited, this, &KXLawDocumentBase::controlTextDidChange);
    connect(field, &QLineEdit::returnPressed, this,
            [this, field] { insertNewline(field->text()); });
}

// Cleaning comes before the comparison and the storing, so texts that differ in null characters
// alone count as the same query.
QString KXLawDocumentBase::queryText(QString text)
{
    text.remove(QChar(u'\0'));
    return text;
}

void KXLawDocumentBase::controlTextDidChange(const QString &text)
{
    const QString query = queryText(text);
    // An edit that leaves the query as it was does not restart the delay.
    if (query == queryString_)
        return;
    queryString_ = query;
    queryTimer_.start();
}

// Return searches at once, even for unchanged text. The timer is stopped first, or a pending delay
// would fire a second query for the same text.
void KXLawDocumentBase::insertNewline(const QString &text)
{
    queryTimer_.stop();
    queryString_ = queryText(text);
    fireQuery();
}

// Starts no search itself; the pane goes along as the payload so that a receiver can tell which
// one asked.
void KXLawDocumentBase::fireQuery()
{
    NotificationBus::instance().post(KXLawSearchNotification,
                                     QVariant::fromValue(static_cast<QObject *>(this)));
}

// May be called from a worker thread. The change is then queued, so buttonShowsCancel_ and the
// signal follow later, not by the time this returns. With the pane as context, Qt drops the queued
// call if the pane is destroyed first.
void KXLawDocumentBase::queryButtonCanel(bool running)
{
    auto retitle = [this, running] {
        buttonShowsCancel_ = running;
        queryButton_->setText(localized(running ? "Cancel" : "Search"));
        QPalette palette = queryButton_->palette();
        // The local palette hides the function of that name, hence this->palette(): the normal
        // colour comes from the pane, not from the button, which may still be red.
        palette.setColor(QPalette::ButtonText,
                         running ? QColor(Qt::red) : this->palette().color(QPalette::ButtonText));
        queryButton_->setPalette(palette);
        emit queryButtonChanged(running);
    };
    // Interface objects change on the main thread only.
    if (QThread::currentThread() == thread())
        retitle();
    else
        QMetaObject::invokeMethod(this, retitle, Qt::QueuedConnection);
}

QList<int> KXLawDocumentBase::selectedResultRows() const
{
    return sortedSelectedRows(resultTable_);
}

void KXLawDocumentBase::setDoubleAction()
{
    // A second connection would run the action twice for one double click.
    if (doubleActionSet_)
        return;
    doubleActionSet_ = true;
    connect(resultTable_, &QTableView::doubleClicked, this,
            &KXLawDocumentBase::resultTableDoubleClicked);
}

void KXLawDocumentBase::resultTableDoubleClicked()
{
    resultDoubleAction();
}

void KXLawDocumentBase::reloadResultTable()
{
    resultModel_->reload();
}

void KXLawDocumentBase::multiSelectionResultTable(bool multiple)
{
    resultTable_->setSelectionMode(multiple ? QAbstractItemView::ExtendedSelection
                                            : QAbstractItemView::SingleSelection);
}

void KXLawDocumentBase::changeTableView()
{
    // Three lines of font size plus 4 points make a row: a 12 point font at 96 dpi gives 16 * 3 *
    // 1.333 = 64 pixels.
    const QFont font = tableFont();
    resultTable_->setFont(font);
    // Result rows hold the two-line name cell.
    resultTable_->verticalHeader()->setDefaultSectionSize(
        qRound((font.pointSizeF() + 4.0) * 3 * pixelsPerPoint()));
}

// One request serves as both start and cancel. With the flag set it clears the flag and answers
// false; with the flag cleared but the thread still running it just answers false; with neither it
// answers true and the caller may start a worker.
bool KXLawDocumentBase::takeSearchRequest()
{
    if (flagThread()) {
        clearFlagThread();
        if (parentDoc_)
            parentDoc_->showStatusMessage(QString());
        return false;
    }
    // No second worker beside one that winds down.
    return !runningThread();
}

void KXLawDocumentBase::stopWorker()
{
    ++searchGeneration_;
    // Read before the hand-off, which may change the answer. An idle pane leaves its button alone.
    const bool wasBusy = !worker_.isIdle();
    worker_.cancelAndHandOff();
    if (wasBusy)
        queryButtonCanel(false);
}

// A settings button also selects its own range. setChecked() does not emit idClicked, so this does
// not call itself again.
void KXLawDocumentBase::rangeCategory(const QString &identifier)
{
    if (identifier == u"rangeBunrui") {
        rangeBunruiRadio_->setChecked(true);
        emit rangeSettingRequested(1);
    } else if (identifier == u"rangeMyCategory") {
        rangeMyCategoryRadio_->setChecked(true);
        emit rangeSettingRequested(2);
    }
}

// Answers 1 from the start, as the constructor checks the first radio button and the exclusive
// group keeps one checked.
int KXLawDocumentBase::selectedRangeTag() const
{
    return rangeMatrix_->checkedId();
}

void KXLawDocumentBase::actionFind() { }

// The layout width is in pixels and the manager counts in points, so 600 pixels at 96 dpi would be
// passed as 450.
void KXLawDocumentBase::manageTableColumn(quint32 mask)
{
    columns_.manageTableColumn(mask, ResultTableLayoutPixels / pixelsPerPoint());
}

// A missing key is passed on as an invalid QVariant, which yields the default layout.
void KXLawDocumentBase::readColumnInfoKey(const QString &key)
{
    UserDefaults defaults;
    columns_.readColumnInfo(defaults.contains(key) ? defaults.variant(key) : QVariant());
}

void KXLawDocumentBase::writeColumnInfoKey(const QString &key) const
{
    UserDefaults defaults;
    defaults.setVariant(key, columns_.columnInfoToSave());
    defaults.synchronize();
}

void KXLawDocumentBase::addNameTableColumn()
{
    columns_.addNameTableColumn();
}

void KXLawDocumentBase::addNumberTableColumn(bool show)
{
    columns_.addNumberTableColumn(show);
}

void KXLawDocumentBase::addMemoTableColumn(bool show)
{
    columns_.addMemoTableColumn(show);
}

void KXLawDocumentBase::addTypeTableColumn(bool show)
{
    columns_.addTypeTableColumn(show);
}

void KXLawDocumentBase::addPubDateTableColumn(bool show)
{
    columns_.addPubDateTableColumn(show);
}

void KXLawDocumentBase::addLastDateTableColumn(bool show)
{
    columns_.addLastDateTableColumn(show);
}

// resizeSection() emits sectionResized while it runs. Without the flag the rounded pixels would be
// written back as the width: at 96 dpi, 47 points become 63 pixels and come back as 47.25.
void KXLawDocumentBase::applyColumnWidths()
{
    applyingWidths_ = true;
    QHeaderView *header = resultTable_->horizontalHeader();
    // Section i of the header is position i in shownColumns(), and each shown identifier has its
    // object, so columnAt() is not null here.
    for (int i = 0; i < columns_.shownColumns().size(); ++i)
        header->resizeSection(i, qRound(columns_.columnAt(i)->width * pixelsPerPoint()));
    applyingWidths_ = false;
}

// Stores a drag by the user in points, so the width holds at another resolution.
void KXLawDocumentBase::headerSectionResized(int logicalIndex, int, int newSize)
{
    if (applyingWidths_)
        return;
    if (const ResultColumn *column = columns_.columnAt(logicalIndex))
        columns_.setColumnWidth(column->identifier, newSize / pixelsPerPoint());
}

TextRunList KXLawDocumentBase::tableViewHoreNamePubDesc(const QVariantMap &row) const
{
    PaneHost *host = parentDoc();
    // parentDoc() is asked rather than the member, so a destroyed window leads to a cell made
    // without a law connection.
    return lawNameCell(row, host ? host->tellLawSql() : nullptr);
}

// Cancelling is judged before failure: a search that was stopped and also failed shows no failure
// message.
void KXLawDocumentBase::showSearchEnd(qint64 count, bool ranToEnd, bool failed)
{
    if (!parentDoc_)
        return;
    // The line of a cancelled search is blanked only while the pane shows: by now it may be
    // another mode's (a host without a window has no other).
    if (!ranToEnd) {
        if (isVisible() || !hasParentWindow_)
            parentDoc_->showStatusMessage(QString());
        return;
    }
    if (failed)
        parentDoc_->showStatusMessage(localized("Search Failed"));
    else
        parentDoc_->showStatusCount(count);
}

// Adding the controls to the grid makes the box their parent, so they live and die with it, and a
// second call would pull them out of the first box.
QWidget *KXLawDocumentBase::makeRangeBox(QWidget *parent)
{
    auto *rangeBox = new QGroupBox(localized("SearchRange"), parent);
    auto *rangeGrid = new QGridLayout(rangeBox);
    rangeGrid->addWidget(rangeBunruiRadio_, 0, 0);
    rangeGrid->addWidget(bunruiButton_, 0, 1);
    rangeGrid->addWidget(rangeMyCategoryRadio_, 1, 0);
    rangeGrid->addWidget(myCategoryButton_, 1, 1);
    return rangeBox;
}

// An invalid QVariant leaves the cell empty; a pane with rows, such as UserListPane, overrides
// this.
QVariant KXLawDocumentBase::resultCell(int, const QString &, int) const
{
    return {};
}

} // namespace jurnith
