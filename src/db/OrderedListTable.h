// OrderedListTable: the order-keeping rules of a list table in the older layout.
#pragma once

#include "SqlConnection.h"
#include "SqlLookup.h"
#include "SqlValue.h"

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace jurnith {

// Rows carry a 1-based f_order without gaps and a fixed f_sequence_no; an index is f_order - 1.
// The owner holds its lock around every call.
class OrderedListTable
{
public:
    // table and kindColumn are fixed names, never outside text.
    OrderedListTable(std::string_view table, std::string_view kindColumn, SqlConnection &connection,
                     SqlLookup &lookup);
    OrderedListTable(const OrderedListTable &) = delete;
    OrderedListTable &operator=(const OrderedListTable &) = delete;

    bool run(std::string_view sql, std::span<const SqlValue> values = {});
    int count();
    int count(int kind);
    bool sequenceAtIndex(int index, std::int64_t &sequenceNo);
    bool orderOfSequence(std::int64_t sequenceNo, int &order);
    // Shifts every order up and runs the insert, which takes the freed top, in one transaction.
    bool insertOnTop(std::string_view insertSql, std::span<const SqlValue> values);
    bool removeAtIndex(int index);
    bool removeSequence(std::int64_t sequenceNo);
    bool removeAll();
    // Both ends must be rows of the list.
    bool move(int from, int to);

private:
    // Inside the caller's transaction; the row's order is read before the orders behind it shift.
    bool deleteSequence(std::int64_t sequenceNo);

    SqlConnection &connection_;
    SqlLookup &lookup_;
    const std::string countAll_;
    const std::string countKind_;
    const std::string sequenceAtOrder_;
    const std::string orderOfSequence_;
    const std::string shiftUp_;
    const std::string closeGap_;
    const std::string deleteSequence_;
    const std::string deleteAll_;
    const std::string moveDown_;
    const std::string moveUp_;
    const std::string place_;
};

} // namespace jurnith
