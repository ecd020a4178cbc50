// LawBookmarkSql: bookmarks kept in the older table layout, keyed by record and sequence number.
#pragma once

#include "OrderedListTable.h"
#include "QueryConnection.h"
#include "SqlLookup.h"
#include "SqlStatement.h"

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace jurnith {

class LawBookmarkSql
{
public:
    // The kind number that stands for every kind.
    static constexpr int AllKinds = 99;

    enum Slot : std::size_t {
        SlotList,
        SlotAnchorLookup,
        SlotKindLookup,
        SlotRecordAnchors,
        SlotCount
    };

    // One row of the list, as itemAtSequence and findItemAtHoreIdAnchor read it.
    struct Item
    {
        std::int64_t sequenceNo = 0;
        std::int64_t horeId = 0;
        std::int64_t recId = 0;
        std::string nameFull;
        std::string titleNo;
        std::string titleSub;
        std::string anchor;
        std::string bookmarkText;
        int bookmarkNo = 0;
    };

    LawBookmarkSql();
    virtual ~LawBookmarkSql();
    LawBookmarkSql(const LawBookmarkSql &) = delete;
    LawBookmarkSql &operator=(const LawBookmarkSql &) = delete;

    // Opens the file read-write without creating it, and only when its t_bookmark has the older
    // layout: a file of the user database's layout is refused and left untouched.
    bool initSQL(const std::string &path);
    void terminateSQL();
    bool isOpen() const;

    // Puts the new row on top of the list.
    bool insertItem(std::int64_t horeId, std::int64_t recId, std::string_view nameFull,
                    std::string_view titleNo, std::string_view titleSub, std::string_view anchor,
                    std::string_view bookmarkText, int bookmarkNo);
    // The number of rows of one kind (or all); drops the cached list statement.
    int number(int bookmarkNo);
    bool updateItem(int index, std::string_view bookmarkText, int bookmarkNo);
    bool updateItemSequenceNo(std::int64_t sequenceNo, std::string_view bookmarkText,
                              int bookmarkNo);
    bool localItemAtSequence(int index, std::int64_t &sequenceNo);
    bool localItemAtSequenceNo(std::int64_t sequenceNo, int &order);
    bool deleteItemAtSequence(int index);
    bool deleteItemAtSequenceNo(std::int64_t sequenceNo);
    bool deleteAll();
    bool moveItemAtSequence(int from, int to);

    bool itemAtSequence(int index, int bookmarkNo, Item &item);
    void resetItemAtSequence();
    // The kind of the bookmark of the law and anchor, or -1.
    int findItem(std::int64_t horeId, std::string_view anchor);
    bool findItemAtHoreIdAnchor(std::int64_t horeId, std::string_view anchor, Item &item);
    void resetFindItemAtHoreIdAnchor();
    bool makeFindAnchor(std::int64_t horeId, std::int64_t recId);
    bool procFindAnchor(std::string &anchor);
    void clearFindAnchor();

private:
    // Prepares the slot on its first use and rewinds it afterwards.
    bool prepareCached(Slot which, std::string_view sql);
    static void readItem(const SqlStatement &statement, Item &item);

    QueryConnection<SlotCount> query_;
    SqlLookup lookup_;
    OrderedListTable list_;
    int listKind_ = AllKinds;
};

} // namespace jurnith
