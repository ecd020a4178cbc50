// KXLawHistoryBookmarkController: the app-wide front to the history and bookmark lists.
#include "KXLawHistoryBookmarkController.h"

#include "AppGlobals.h"
#include "LocalizedTitleNumbers.h"
#include "db/LawUserDBSql.h"
#include "platform/LawRecordKeys.h"
#include "platform/Localized.h"
#include "platform/UserDefaults.h"
#include "services/AppServices.h"

#include <QDateTime>
#include <QtDebug>

#include <string>

namespace jurnith {

// Copies just the keys listed below. A key missing from source leaves the destination's value as
// it was, and a missing HORE_ID is logged but does not stop the copy. HORE_NAME and HORE_MEMO are
// not in the list, so a caller that needs them must insert them itself.
void checkCopyDictionary(QVariantMap &destination, const QVariantMap &source)
{
    if (!source.contains(HORE_ID))
        qWarning().noquote() << "Error HoreID!";
    for (const QString *key : { &HORE_ID, &REC_ID, &ANCHOR, &TITLE_NO, &KEY_WORD, &CLMN_TYPE,
                                &PUB_DATE, &LAST_DATE, &KANA_ORDER, &HORE_NOTE }) {
        const auto found = source.constFind(*key);
        if (found != source.constEnd())
            destination.insert(*key, found.value());
    }
}

namespace {

// An absent key gives an invalid QVariant, which becomes the empty text here.
std::string utf8(const QVariant &value)
{
    return value.toString().toStdString();
}

QString text(const std::string &value)
{
    return QString::fromStdString(value);
}

} // namespace

// The database is looked up on every call and not kept, so this object can outlive a close and
// reopen of it. While there is none, the methods answer false, 0 or no value.
KXLawHistoryBookmarkController::KXLawHistoryBookmarkController()
    : KXLawHistoryBookmarkController(
        [] { return AppServices::current() ? AppServices::current()->userSql() : nullptr; },
        [] { return QDateTime::currentSecsSinceEpoch(); })
{
}

// Both functions are called without a test for emptiness, so each must be callable.
KXLawHistoryBookmarkController::KXLawHistoryBookmarkController(UserDatabase userDatabase,
                                                               Clock clock)
    : userDatabase_(std::move(userDatabase))
    , clock_(std::move(clock))
{
}

bool KXLawHistoryBookmarkController::addHistory(const QVariantMap &record)
{
    LawUserDBSql *sql = userDatabase_();
    if (!sql)
        return false;
    const qint64 horeId = record.value(HORE_ID).toLongLong();
    // Read once, so the entry and the trim work with the same time, in seconds since the epoch
    // with the default clock.
    const qint64 now = clock_();
    // The entry and its trim are one action: they wait for the file no longer than its deadline.
    const LawUserDBSql::Action action = sql->action();
    if (!action)
        return false;
    // An absent anchor is stored as the empty text, the form every reader turns NULL into.
    if (!sql->appendToHistory(horeId, {}, now, utf8(record.value(ANCHOR))))
        return false;
    // The visit is stored: a failed trim leaves older entries, which the next visit trims.
    if (!sql->trimHistory(maxHistory(), now))
        qWarning().noquote() << "The history could not be trimmed";
    return true;
}

// Read again at every visit, so a changed setting takes effect with the next addHistory. A stored
// 0 or negative number gives DefaultMaxHistory and does not switch the history off; 1 is the
// smallest limit that is accepted.
int KXLawHistoryBookmarkController::maxHistory()
{
    const UserDefaults defaults;
    const int stored = defaults.integer(QStringLiteral("MaxHistory"), DefaultMaxHistory);
    return stored >= 1 ? stored : DefaultMaxHistory;
}

// Stores the record as it is given. A missing title number, anchor or memo is written as empty
// text.
bool KXLawHistoryBookmarkController::addBookmark(const QVariantMap &record)
{
    LawUserDBSql *sql = userDatabase_();
    if (!sql)
        return false;
    const LawUserDBSql::Action action = sql->action();
    // Without an action the && stops here and nothing is written.
    return action
        && sql->appendToBookmark(record.value(HORE_ID).toLongLong(), {},
                                 utf8(record.value(TITLE_NO)), utf8(record.value(ANCHOR)),
                                 utf8(record.value(HORE_MEMO)));
}

// What counts is whether subNo is present, not whether it has text: a present but empty one still
// adds the space.
QString KXLawHistoryBookmarkController::bookmarkTitle(const QString &titleNo,
                                                      const std::optional<QString> &subNo)
{
    QString title = titleNo;
    if (subNo) {
        title += localized("OneSpace");
        title += text(localizedTitleNumberText().convertSubTitleNo(subNo->toStdString()));
    }
    return title;
}

bool KXLawHistoryBookmarkController::addBookmark(const QVariantMap &record, const QString &titleNo,
                                                 const std::optional<QString> &subNo,
                                                 const QString &memo, const QString &anchor)
{
    // A fresh map, so the caller's record stays unchanged.
    QVariantMap bookmark;
    checkCopyDictionary(bookmark, record);
    // These inserts must follow the copy, which may have brought the record's own TITLE_NO and
    // ANCHOR; insert replaces them with the values of the place being marked. The memo comes from
    // the argument alone.
    bookmark.insert(TITLE_NO, bookmarkTitle(titleNo, subNo));
    bookmark.insert(HORE_MEMO, memo);
    bookmark.insert(ANCHOR, anchor);
    return addBookmark(bookmark);
}

// A closed database and an empty history both give 0; callers cannot tell them apart by the count.
int KXLawHistoryBookmarkController::countHistory() const
{
    LawUserDBSql *sql = userDatabase_();
    return sql ? sql->countOfHistory() : 0;
}

int KXLawHistoryBookmarkController::countBookmark() const
{
    LawUserDBSql *sql = userDatabase_();
    return sql ? sql->countOfBookmark() : 0;
}

// No value means that there is no database or that the lookup at this index failed. Unlike the
// methods that write, the reading ones take no action first.
std::optional<QVariantMap> KXLawHistoryBookmarkController::historyAtIndex(int index) const
{
    LawUserDBSql *sql = userDatabase_();
    if (!sql)
        return std::nullopt;
    std::int64_t horeId = 0;
    std::int64_t time = 0;
    std::string name;
    std::string anchor;
    if (!sql->itemAtIndexFromHistory(index, horeId, name, time, anchor))
        return std::nullopt;
    // The casts are needed where std::int64_t is long: QVariant has a constructor for long long
    // but none for long, and the call would be ambiguous.
    return QVariantMap { { HORE_ID, qint64(horeId) },
                         { HORE_NAME, text(name) },
                         { HIST_DATE, qint64(time) },
                         { ANCHOR, text(anchor) } };
}

// Works as historyAtIndex does, with the title number and memo in place of the time.
std::optional<QVariantMap> KXLawHistoryBookmarkController::bookmarkAtIndex(int index) const
{
    LawUserDBSql *sql = userDatabase_();
    if (!sql)
        return std::nullopt;
    std::int64_t horeId = 0;
    std::string name;
    std::string titleNo;
    std::string anchor;
    std::string memo;
    if (!sql->itemAtIndexFromBookmark(index, horeId, name, titleNo, anchor, memo))
        return std::nullopt;
    return QVariantMap { { HORE_ID, qint64(horeId) },
                         { HORE_NAME, text(name) },
                         { TITLE_NO, text(titleNo) },
                         { ANCHOR, text(anchor) },
                         { HORE_MEMO, text(memo) } };
}

// Gives the same keys as historyAtIndex, from a row that has already been read, so code that takes
// either map needs no distinction. A key added to one belongs in the other too.
QVariantMap KXLawHistoryBookmarkController::historyEntry(const LawUserDBSql::ListRow &row)
{
    return QVariantMap { { HORE_ID, qint64(row.horeId) },
                         { HORE_NAME, text(row.nameFull) },
                         { HIST_DATE, qint64(row.time) },
                         { ANCHOR, text(row.anchor) } };
}

// The counterpart of bookmarkAtIndex. The memo is held in the row's text field, and the full name
// goes under HORE_NAME.
QVariantMap KXLawHistoryBookmarkController::bookmarkEntry(const LawUserDBSql::ListRow &row)
{
    return QVariantMap { { HORE_ID, qint64(row.horeId) },
                         { HORE_NAME, text(row.nameFull) },
                         { TITLE_NO, text(row.titleNo) },
                         { ANCHOR, text(row.anchor) },
                         { HORE_MEMO, text(row.text) } };
}

bool KXLawHistoryBookmarkController::removeHistoryAtIndex(int index)
{
    LawUserDBSql *sql = userDatabase_();
    if (!sql)
        return false;
    // Kept in a named variable so that it lives until the removal has finished; a temporary would
    // be gone before it starts.
    const LawUserDBSql::Action action = sql->action();
    return action && sql->removeAtIndexFromHistory(index);
}

bool KXLawHistoryBookmarkController::removeBookmarkAtIndex(int index)
{
    LawUserDBSql *sql = userDatabase_();
    if (!sql)
        return false;
    const LawUserDBSql::Action action = sql->action();
    return action && sql->removeAtIndexFromBookmark(index);
}

bool KXLawHistoryBookmarkController::removeAllHistory()
{
    LawUserDBSql *sql = userDatabase_();
    if (!sql)
        return false;
    const LawUserDBSql::Action action = sql->action();
    // Here 0 means success, whereas removeAllFromBookmark below is used directly as a truth value;
    // the two tests must not be made alike.
    return action && sql->removeAllHistory() == 0;
}

bool KXLawHistoryBookmarkController::removeAllBookmark()
{
    LawUserDBSql *sql = userDatabase_();
    if (!sql)
        return false;
    const LawUserDBSql::Action action = sql->action();
    return action && sql->removeAllFromBookmark();
}

bool KXLawHistoryBookmarkController::swapBookmaryAtIndex(int fromIndex, int toIndex)
{
    LawUserDBSql *sql = userDatabase_();
    if (!sql)
        return false;
    // Taken before the orders are read and held to the end, so both lookups and the move fall
    // within one action.
    const LawUserDBSql::Action action = sql->action();
    if (!action)
        return false;
    // The move takes orders; the list positions are turned into the orders stored there.
    const int fromOrder = sql->orderAtIndexFromBookmark(fromIndex);
    const int toOrder = sql->orderAtIndexFromBookmark(toIndex);
    // Stored orders count from 1, so a smaller answer means that a position has no order, and
    // nothing is moved. If the positions 0 and 2 hold the orders 1 and 5, the call is
    // moveForBookmark(1, 5).
    return fromOrder >= 1 && toOrder >= 1 && sql->moveForBookmark(fromOrder, toOrder);
}

} // namespace jurnith
