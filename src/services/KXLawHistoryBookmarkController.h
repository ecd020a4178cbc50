// KXLawHistoryBookmarkController: the app-wide front to the history and bookmark lists.
#pragma once

#include "db/LawUserDBSql.h"

#include <QString>
#include <QVariantMap>

#include <functional>
#include <optional>

namespace jurnith {

// Copies the keys a law-reference record needs to find its law and place again (law id, record
// id, anchor, title, keyword, type, dates, kana order, note); the values are shared. A source
// without a law id is logged and copied without one.
void checkCopyDictionary(QVariantMap &destination, const QVariantMap &source);

// Turns law-reference records into rows of the user's history and bookmark lists and rows back
// into records. Main thread only; while the user database is closed every call answers "none".
// Each change is one action of the user database: it waits for the file no longer than the
// action deadline in all, and answers false when it did not come.
class KXLawHistoryBookmarkController
{
public:
    static constexpr int DefaultMaxHistory = 200;

    using UserDatabase = std::function<LawUserDBSql *()>;
    using Clock = std::function<qint64()>;

    // By default the user database is the application controller's, looked up at every call,
    // and the clock is the system's, in seconds since 1970.
    KXLawHistoryBookmarkController();
    KXLawHistoryBookmarkController(UserDatabase userDatabase, Clock clock);

    // Adds the record's law and anchor on top of the history, then drops the entries beyond the
    // newest maxHistory(); answers whether the visit was stored, whatever the trim gave. Both are
    // one action of the user database, within its deadline (or the caller's action's).
    bool addHistory(const QVariantMap &record);
    // "MaxHistory", or DefaultMaxHistory when it is below 1 or not a number.
    static int maxHistory();
    // Adds the record's law, title, anchor and memo on top of the bookmarks; answers whether the
    // row was stored.
    bool addBookmark(const QVariantMap &record);
    // The title is the title number, then (with a sub-number) a space and the sub-number's
    // display text.
    bool addBookmark(const QVariantMap &record, const QString &titleNo,
                     const std::optional<QString> &subNo, const QString &memo,
                     const QString &anchor);

    bool isHistory() const { return countHistory() > 0; }
    bool isBookmark() const { return countBookmark() > 0; }
    int countHistory() const;
    int countBookmark() const;

    // Newest first; nothing past the end.
    std::optional<QVariantMap> historyAtIndex(int index) const;
    // In list order; nothing past the end.
    std::optional<QVariantMap> bookmarkAtIndex(int index) const;

    bool removeHistoryAtIndex(int index);
    bool removeBookmarkAtIndex(int index);
    bool removeAllHistory();
    bool removeAllBookmark();
    // Moves the bookmark at list position fromIndex to position toIndex (both from 0).
    bool swapBookmaryAtIndex(int fromIndex, int toIndex);

    // The entries of stored rows, with the keys historyAtIndex and bookmarkAtIndex give them.
    static QVariantMap historyEntry(const LawUserDBSql::ListRow &row);
    static QVariantMap bookmarkEntry(const LawUserDBSql::ListRow &row);

    static QString bookmarkTitle(const QString &titleNo, const std::optional<QString> &subNo);

private:
    UserDatabase userDatabase_;
    Clock clock_;
};

} // namespace jurnith
