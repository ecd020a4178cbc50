// LawMarkerSql: markers kept in the older table layout, keyed by record and sequence number.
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

class LawMarkerSql
{
public:
    // The colour number that stands for every colour.
    static constexpr int AllColours = 99;

    enum Slot : std::size_t { SlotList, SlotNarrowList, SlotTextLookup, SlotCount };

    // One row of the list, as itemAtSequence reads it.
    struct Item
    {
        std::int64_t sequenceNo = 0;
        std::int64_t horeId = 0;
        std::int64_t recId = 0;
        std::string nameFull;
        std::string titleNo;
        std::string titleSub;
        std::string anchor;
        std::string markerText;
        std::string time;
        int markerNo = 0;
    };

    LawMarkerSql();
    virtual ~LawMarkerSql();
    LawMarkerSql(const LawMarkerSql &) = delete;
    LawMarkerSql &operator=(const LawMarkerSql &) = delete;

    // Opens the file read-write without creating it, and only when its t_marker has the older
    // layout: a file of the user database's layout is refused and left untouched.
    bool initSQL(const std::string &path);
    void terminateSQL();
    bool isOpen() const;

    // Puts the new row on top of the list.
    bool insertItem(std::int64_t horeId, std::int64_t recId, std::string_view nameFull,
                    std::string_view titleNo, std::string_view titleSub, std::string_view anchor,
                    std::string_view provisionText, std::string_view markerText,
                    std::string_view time, int markerNo);
    // The number of rows of one colour (or all); drops the cached list statement.
    int number(int markerNo);
    // Every marker of the record gets the provision text.
    bool updateItem(std::int64_t horeId, std::int64_t recId, std::string_view provisionText);
    bool updateItemSequenceNo(std::int64_t sequenceNo, int markerNo);
    bool localItemAtSequence(int index, std::int64_t &sequenceNo);
    bool deleteItem(int index);
    bool deleteAll();
    bool moveItemAtSequence(int from, int to);

    bool itemAtSequence(int index, int markerNo, Item &item);
    void resetItemAtSequence();
    bool narrowItemAtSequence(int index, std::int64_t &horeId, std::int64_t &recId,
                              std::string &provisionText, std::string &time);
    void resetNarrowItemAtSequence();
    bool findItem(std::int64_t horeId, std::int64_t recId, std::string &provisionText);
    void resetFindItem();

private:
    QueryConnection<SlotCount> query_;
    SqlLookup lookup_;
    OrderedListTable list_;
    int listColour_ = AllColours;
};

} // namespace jurnith
