// KXLawMemoController: the older bookmark store behind an object of the list panes' family.
#pragma once

#include "db/LawBookmarkSql.h"

#include <QString>

#include <cstdint>
#include <memory>
#include <optional>

namespace jurnith {

// Every operation forwards to the owned store and answers the store's result; texts go to the
// store as UTF-8.
class KXLawMemoController
{
public:
    // A row as the store reads it, with its texts.
    struct Item
    {
        std::int64_t sequenceNo = 0;
        std::int64_t horeID = 0;
        std::int64_t recID = 0;
        QString horeName;
        QString noTitle;
        QString subTitle;
        QString anchor;
        QString text;
        int bookmarkNo = 0;
    };

    // Makes the store and opens it on the path; the object is usable (and answers false)
    // also when the file could not be opened.
    explicit KXLawMemoController(const QString &path);

    bool isOpen() const { return memoSql_->isOpen(); }

    bool insertHoreID(std::int64_t horeID, std::int64_t recID, const QString &horeName,
                      const QString &noTitle, const QString &subTitle, const QString &anchor,
                      const QString &text, int bookmarkNo);
    bool updateSequenceNo(std::int64_t sequenceNo, const QString &text, int bookmarkNo);
    bool deleteSequence(int index);
    bool deleteSequenceNo(std::int64_t sequenceNo);
    bool deleteAll();
    bool moveItemAtFromSequence(int from, int to);
    // The rows of a kind, LawBookmarkSql::AllKinds for all.
    int number(int bookmarkNo);
    std::optional<Item> itemAtSequence(int index, int filterBookmarkNo);
    void resetItemAtSequence();
    // The kind of the bookmark of the law and anchor, or -1.
    int findItemHoreID(std::int64_t horeID, const QString &anchor);
    std::optional<Item> findItemAtHoreId(std::int64_t horeID, const QString &anchor);
    void resetFindItemAtHoreId();
    bool makeFindAnchor(std::int64_t horeID, std::int64_t recID);
    // The next anchor of the law and record, nothing after the last.
    std::optional<QString> procFindAnchor();
    void clearFindAnchor();

private:
    std::unique_ptr<LawBookmarkSql> memoSql_;
};

} // namespace jurnith
