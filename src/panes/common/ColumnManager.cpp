// ColumnManager: the column objects of a result table, their layout, saved layouts and indicators.
#include "panes/common/ColumnManager.h"

#include "panes/common/ColumnStatus.h"
#include "platform/Localized.h"
#include "platform/UserDefaults.h"

#include <QSet>

#include <cmath>

namespace jurnith {

// Keeps two lists for a result table: columns_ holds an object with a width for each column of the
// mask, and shown_ holds the identifiers on display in order. This table supplies the bit, title
// key and default width that building, default layout and reading go by. manageTableColumn() must
// run first, since it builds the objects; readColumnInfo() or defaultLayout() then fills shown_,
// and showColumn() changes it later, trading width with the name column. An identifier enters
// shown_ only when its object exists, which lets other code use the looked-up object without a
// test. Sort states live outside the manager, in atomics shared by the panes.
const ColumnKind kColumnKinds[12] = {
    { ColumnBit::Type, "horeType", "HoreType", 47 },
    { ColumnBit::Name, "horeName", nullptr, 0 },
    { ColumnBit::PubDate, "pubDate", "PubDesc", 80 },
    { ColumnBit::LastDate, "lastDate", "LastDesc", 80 },
    { ColumnBit::TitleNo, "titleNo", "TitleNo", 100 },
    { ColumnBit::Note, "horeNote", "NoteUnit", 100 },
    { ColumnBit::Mark, "horeMark", "MarkUnit", 100 },
    { ColumnBit::Memo, "horeMemo", "MemoUnit", 100 },
    { ColumnBit::HistDate, "histDate", "HistDate", 80 },
    { ColumnBit::Color, "horeColor", "ColorUnit", 10 },
    { ColumnBit::HaishiType, "haishiType", "HaishiLabel", 47 },
    { ColumnBit::HaishiDate, "haishiDate", "HaishiDate", 80 },
};

namespace {

const ColumnKind *kindOf(const QString &identifier)
{
    for (const ColumnKind &kind : kColumnKinds) {
        if (identifier == QLatin1String(kind.identifier))
            return &kind;
    }
    return nullptr;
}

// Saved layouts store the two sorted states exchanged; reading exchanges them back, so a layout
// read gives each column the state it had when it was saved.
int exchangeSortedStates(int state)
{
    if (state == ColumnState::Descending)
        return ColumnState::Ascending;
    if (state == ColumnState::Ascending)
        return ColumnState::Descending;
    // Hidden and Shown are stored as they are.
    return state;
}

bool carriesStatus(const QString &identifier)
{
    return columnStatusFor(identifier) != nullptr;
}

} // namespace

ColumnManager::ColumnManager(QObject *parent)
    : QObject(parent)
{
}

// The reference points into columns_ and holds only until the next call, because appending may
// move the elements.
ResultColumn &ColumnManager::makeColumn(const QString &identifier, const char *titleKey,
                                        double width)
{
    ResultColumn column;
    column.identifier = identifier;
    column.title = titleKey ? localized(titleKey) : QString();
    column.width = width;
    columns_.append(column);
    return columns_.last();
}

// The name column gets what the table leaves after the check-box, type and date columns. With a
// table width of 600, a check width of 20 and those three bits set, that is 580 - 47 - 80 - 80 =
// 373. The other columns take nothing from it here.
void ColumnManager::manageTableColumn(quint32 mask, double tableWidth, double checkColumnWidth)
{
    columnInfo_ = mask;
    tableWidth_ = tableWidth;
    checkWidth_ = checkColumnWidth;
    // Pointers handed out earlier by column() or columnAt() dangle from here on.
    columns_.clear();
    shown_.clear();

    // The name column comes from the window layout; its header title is the layout's.
    ResultColumn &name = makeColumn(QStringLiteral("horeName"), "HoreName", NameColumnLayoutWidth);
    name.title = localized("HoreName");
    if (mask & ColumnBit::TitleNo)
        makeColumn(QStringLiteral("titleNo"), "TitleNo", 100);
    double rest = tableWidth - checkColumnWidth;
    if (mask & ColumnBit::Type) {
        makeColumn(QStringLiteral("horeType"), "HoreType", 47);
        rest -= 47;
    }
    if (mask & ColumnBit::PubDate) {
        makeColumn(QStringLiteral("pubDate"), "PubDesc", 80);
        rest -= 80;
    }
    if (mask & ColumnBit::LastDate) {
        makeColumn(QStringLiteral("lastDate"), "LastDesc", 80);
        rest -= 80;
    }
    // The order in which objects are made has no effect on the display; shown_ decides that.
    for (const quint32 bit :
         { ColumnBit::Note, ColumnBit::Color, ColumnBit::Mark, ColumnBit::Memo, ColumnBit::HistDate,
           ColumnBit::HaishiType, ColumnBit::HaishiDate }) {
        if (!(mask & bit))
            continue;
        for (const ColumnKind &kind : kColumnKinds) {
            if (kind.bit == bit)
                makeColumn(QLatin1String(kind.identifier), kind.titleKey, kind.width);
        }
    }
    // Looked up again instead of using the reference from above, which the appends since then may
    // have left dangling.
    column(QStringLiteral("horeName"))->width = rest;
    shown_.append(QStringLiteral("horeName"));
    emit columnsChanged();
}

// The pointer stays good until the next manageTableColumn(), which rebuilds the objects.
ResultColumn *ColumnManager::column(const QString &identifier)
{
    for (ResultColumn &column : columns_) {
        if (column.identifier == identifier)
            return &column;
    }
    return nullptr;
}

const ResultColumn *ColumnManager::column(const QString &identifier) const
{
    // The cast is sound because the search changes nothing.
    return const_cast<ColumnManager *>(this)->column(identifier);
}

// The index counts shown columns from the left, not positions in columns_. An index outside the
// list gives nullptr.
const ResultColumn *ColumnManager::columnAt(int index) const
{
    if (index < 0 || index >= shown_.size())
        return nullptr;
    return column(shown_.at(index));
}

void ColumnManager::appendShown(const QString &identifier)
{
    if (!shown_.contains(identifier))
        shown_.append(identifier);
}

void ColumnManager::readColumnInfo(const QVariant &saved)
{
    shown_.clear();
    // An invalid QVariant converts to an empty list, so a pane without a saved layout ends in the
    // default layout below.
    const QVariantList entries = saved.toList();
    QSet<QString> seen;
    for (const QVariant &entryValue : entries) {
        const QVariantMap entry = entryValue.toMap();
        const QString identifier = entry.value(QStringLiteral("headerName")).toString();
        // The first entry of an identifier wins with its width and state; a later one is ignored
        // whole.
        if (!kindOf(identifier) || seen.contains(identifier))
            continue;
        // A known column that the mask left out has no object and is skipped.
        ResultColumn *object = column(identifier);
        if (!object)
            continue;
        seen.insert(identifier);
        // A width that is not a finite number within a table's bounds keeps the default width.
        double width = 0;
        if (UserDefaults::toReal(entry.value(QStringLiteral("headerWidth")), &width)
            && std::isfinite(width) && width > 0 && width <= MaxColumnWidth)
            object->width = width;
        object->indicator = 0;
        appendShown(identifier);
        // A state outside 0 to 3 would leave the column unsortable: a shown column is unsorted.
        qint64 status = 0;
        // titleNo is saved with a state, but reading leaves its shared state alone. An entry
        // without a readable state likewise leaves the column's state as it was.
        if (identifier != u"titleNo" && carriesStatus(identifier)
            && UserDefaults::toInteger(entry.value(QStringLiteral("headerStatus")), &status)) {
            // The range is tested before the value is narrowed to int; otherwise 4294967298 would
            // wrap to 2 and pass. A saved 3 is stored as 2, a saved 7 as Shown.
            const bool known = status >= ColumnState::Hidden && status <= ColumnState::Ascending;
            columnStatusFor(identifier)
                ->store(known ? exchangeSortedStates(int(status)) : ColumnState::Shown);
        }
    }
    if (shown_.isEmpty()) {
        defaultLayout();
        return;
    }
    emit columnsChanged();
}

void ColumnManager::defaultLayout()
{
    shown_.clear();
    double rest = tableWidth_;
    static const char *const widthOrder[]
        = { "horeType", "pubDate",  "lastDate", "titleNo",    "horeNote",  "horeColor",
            "horeMark", "horeMemo", "histDate", "haishiType", "haishiDate" };
    // Here each column of the mask counts, unlike in manageTableColumn(): with the note column
    // added to type and the two dates, a table of 600 leaves 600 - 47 - 80 - 80 - 100 = 293,
    // before the check width is taken off.
    for (const char *identifier : widthOrder) {
        const ColumnKind *kind = kindOf(QLatin1String(identifier));
        if (kind && (columnInfo_ & kind->bit))
            rest -= kind->width;
    }
    // Before manageTableColumn() the mask is 0, so this block is not entered and the missing name
    // object is not touched.
    if (columnInfo_ & ColumnBit::Name) {
        const double width = rest - checkWidth_;
        // In a narrow table the remainder can be tiny or negative: 220 less type, both dates and a
        // check width of 20 is -7, so the name column gets 80 and the columns together are wider
        // than the table.
        column(QStringLiteral("horeName"))->width = width > 20.0 ? width : 80.0;
        // A hidden name column becomes unsorted, while an existing sort order is kept.
        if (columnStatusHoreName.load() == ColumnState::Hidden)
            columnStatusHoreName.store(ColumnState::Shown);
    }
    static const char *const order[]
        = { "horeType",  "horeName", "pubDate",  "lastDate", "titleNo",    "horeNote",
            "horeColor", "horeMark", "horeMemo", "histDate", "haishiType", "haishiDate" };
    for (const char *identifier : order) {
        const ColumnKind *kind = kindOf(QLatin1String(identifier));
        if (kind && (columnInfo_ & kind->bit))
            appendShown(QLatin1String(identifier));
    }
    emit columnsChanged();
}

QVariantList ColumnManager::columnInfoToSave() const
{
    QVariantList entries;
    for (const QString &identifier : shown_) {
        const ResultColumn *object = column(identifier);
        // A column without a sort state is written as Shown, so that entries have the same three
        // keys.
        int status = ColumnState::Shown;
        if (carriesStatus(identifier))
            status = exchangeSortedStates(columnStatusFor(identifier)->load());
        entries.append(QVariantMap { { QStringLiteral("headerName"), identifier },
                                     { QStringLiteral("headerWidth"), object->width },
                                     { QStringLiteral("headerStatus"), status } });
    }
    return entries;
}

// Showing takes the column's width from the name column and hiding gives it back plus
// extraWidthBack. With a name width of 373 and a type column of 47, showing leaves 326 and hiding
// with 3.0 gives 376. When the table already is as asked, nothing changes and no signal goes out.
bool ColumnManager::showColumn(const QString &identifier, bool show, double extraWidthBack)
{
    ResultColumn *object = column(identifier);
    ResultColumn *name = column(QStringLiteral("horeName"));
    if (!object || !name)
        return false;
    if (show) {
        if (isShown(identifier))
            return false;
        // A name column no wider than the new column keeps its width, so the table grows instead
        // of the name shrinking to nothing.
        if (name->width > object->width)
            name->width -= object->width;
        // A column shown again goes to the right end, not to its former place.
        shown_.append(identifier);
    } else {
        if (!isShown(identifier))
            return false;
        shown_.removeAll(identifier);
        name->width += object->width + extraWidthBack;
    }
    emit columnsChanged();
    return true;
}

// Puts the name column at the right end and, unlike showColumn(), alters no widths.
bool ColumnManager::addNameTableColumn()
{
    if (!column(QStringLiteral("horeName")) || isShown(QStringLiteral("horeName")))
        return false;
    shown_.append(QStringLiteral("horeName"));
    emit columnsChanged();
    return true;
}

bool ColumnManager::addNumberTableColumn(bool show)
{
    return showColumn(QStringLiteral("titleNo"), show, 0.0);
}

bool ColumnManager::addMemoTableColumn(bool show)
{
    return showColumn(QStringLiteral("horeMemo"), show, 3.0);
}

bool ColumnManager::addTypeTableColumn(bool show)
{
    return showColumn(QStringLiteral("horeType"), show, 3.0);
}

bool ColumnManager::addPubDateTableColumn(bool show)
{
    return showColumn(QStringLiteral("pubDate"), show, 3.0);
}

bool ColumnManager::addLastDateTableColumn(bool show)
{
    return showColumn(QStringLiteral("lastDate"), show, 3.0);
}

// No signal goes out, as the header being dragged already has the new width; another caller has to
// refresh the table itself.
void ColumnManager::setColumnWidth(const QString &identifier, double width)
{
    if (ResultColumn *object = column(identifier))
        object->width = width;
}

void ColumnManager::setIndicator(const QString &identifier, int indicator)
{
    ResultColumn *object = column(identifier);
    // An unchanged indicator causes no redraw.
    if (!object || object->indicator == indicator)
        return;
    object->indicator = indicator;
    emit columnsRedrawn();
}

} // namespace jurnith
