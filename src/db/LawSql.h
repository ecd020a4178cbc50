// LawSql: the query object over hore_base.db, a per-law database or a my-category copy.
#pragma once

#include "LawRecordRow.h"
#include "LawTypes.h"
#include "QueryGuard.h"
#include "SqlConnection.h"
#include "SqlLookup.h"
#include "SqlStatement.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace jurnith {

class LawSql
{
public:
    static constexpr std::size_t SqlBufferSize = 32768;
    static constexpr std::size_t WorkBufferSize = 32768;
    static constexpr std::size_t LinkRestBufferSize = 1024;

    // The statement slots, in their fixed order.
    enum Slot : std::size_t {
        SlotHoreSearch,
        SlotMyCategorySearch,
        SlotTermSearchV2,
        SlotTermSearchV3,
        SlotTermSearchV4,
        SlotHoreNameSearch,
        SlotTitleNumberSearch,
        SlotTermSearch,
        SlotTitle,
        SlotNumberSearch,
        SlotCategorySearch,
        SlotCategoryTable,
        SlotCategoryTableIdName,
        SlotCategoryTableCount,
        SlotContentSearch,
        SlotMishikouSearch,
        SlotMishikouHore,
        SlotHaishiSearch,
        SlotHaishiHore,
        SlotRevisionSearch,
        SlotKanaSearch,
        SlotItem,
        SlotItemAtOrder,
        SlotHoreSearchHTML,
        SlotCount
    };

    LawSql();
    virtual ~LawSql();
    LawSql(const LawSql &) = delete;
    LawSql &operator=(const LawSql &) = delete;

    // Opens the file read-only, or read-write when asked; never creates it. An open object
    // answers true and keeps its connection.
    bool initSQL(const std::string &path, bool writable = false);
    // Finalizes every slot, then closes the connection. The object can be opened again.
    void terminateSQL();
    void interruptSQL();
    bool isOpen() const { return connection_.isOpen(); }

    // Held by whoever runs a statement sequence on this object (make, every proc, clear).
    [[nodiscard]] QueryGuard guard() { return QueryGuard(mutex_); }

    static int christianEraFromJapaneseEra(int era, int year)
    {
        return jurnith::christianEraFromJapaneseEra(era, year);
    }
    static std::int64_t atolli(std::string_view text) { return jurnith::atolli(text); }

    // ---- law search statements (title, my-category, term, number, classification, kana) ----

    // ---- provision and page statements ----

    // ---- lookups, categories and link analysis ----

    // The three tables whose names and publication texts are looked up by law id.
    enum class LawTable { Hore, Miseko, Haishi };

    // Text lookups hand out the work buffer, valid until the next lookup on this object, or
    // nullptr when no row came (also on a missing table or any SQL error).
    const char *baseHoreIDtoName(LawTable table, std::int64_t horeId);
    const char *horeIDtoName(std::int64_t horeId);
    const char *misekoHoreIDtoName(std::int64_t horeId);
    const char *haishiHoreIDtoName(std::int64_t horeId);
    const char *baseHoreIDtoPubDesc(LawTable table, std::int64_t horeId);
    const char *horeIDtoPubDesc(std::int64_t horeId);
    const char *misekoHoreIDtoPubDesc(std::int64_t horeId);
    const char *haishiHoreIDtoPubDesc(std::int64_t horeId);
    // Abbreviation n (2-7; any other n reads the first); a NULL column gives "".
    const char *horeIDtoAbbrevName(std::int64_t horeId, int n);
    const char *horeIDtoPubDate(std::int64_t horeId);
    const char *horeIDtoLastDate(std::int64_t horeId);
    // The raw law-type code; 0 when the law is absent, -1 when the statement fails.
    int horeIDtoHoreType(std::int64_t horeId);
    const char *revisionIDtoTitle(std::int64_t revisionId);
    const char *revisionIDtoRevDesc(std::int64_t revisionId);
    const char *horeAdoptDate();

    // Page records of a per-law database.
    const char *horeIDRecordIDtoTitleNumber(std::int64_t horeId, std::int64_t recId);
    const char *horeIDRecordIDtoTitleSub(std::int64_t horeId, std::int64_t recId);
    const char *horeIDRecordIDtoAnchor(std::int64_t horeId, std::int64_t recId);
    const char *horeIDAnchortoContent(std::int64_t horeId, std::int64_t recId);
    // The text of the first record of that record type.
    const char *horeIDwithRecord(std::int64_t horeId, int recordType);
    const char *horeIDAnchortoTitleNumber(std::int64_t horeId, std::string_view anchor);
    // The first record whose text names the anchor (name="anchor"); 0 when none.
    std::int64_t horeIDwithAnchortoRecID(std::int64_t horeId, std::string_view anchor);
    const char *horeIDwithAnchortoContent(std::int64_t horeId, std::string_view anchor);
    // Prepared once and rebound per record; the text handed out lives in the row until the next
    // call or clearTitleNumberSearch.
    bool makeTitleNumberSearchStatement();
    const char *procTitleNumberSearch(std::int64_t horeId, std::int64_t recId);
    void clearTitleNumberSearch();

    // Category iterators: one row per call; at the end (or a row of id 0) the statement is
    // finalized and the answer is false with id 0, so the next call starts again. The three
    // id-and-name readers share one slot; calling another of them starts it afresh.
    bool getCategoryTableIdName(int &categoryId, std::string_view &name);
    bool getCategoryDomesticTableIdName(int &categoryId, std::string_view &name);
    bool getCategoryInternationalTableIdName(int &categoryId, std::string_view &name);
    // The names alone; nullptr at the end or at a NULL name.
    const char *getCategoryTable();
    // Laws per category; false at the end or at category 0.
    bool getCategoryTableCount(int &categoryId, int &count);

    // Stores the reading of the chosen name form (0 the name, 1-7 an abbreviation) as the law's
    // sort key; true when the row was updated (never on the read-only law data).
    bool abbrKanaIni(std::int64_t horeId, int n);

    // A link to an anchor inside the same law ("&&" first).
    static bool checkLinkAnalyze(std::string_view link);
    // Reads an internal link: 0 the same law, 1 another law, 2 a revision. horeId is replaced by
    // the law found (0 for an unknown name or abbreviation); rest points into the link-rest
    // buffer until the next analysis.
    int makeLinkAnalyzeStatement(std::string_view link, std::int64_t &horeId,
                                 std::int64_t &revisionId, std::string_view &rest);
    // The law whose name (or one of whose abbreviations) equals the text; 0 when none.
    std::int64_t horeNametolli(std::string_view name);
    std::int64_t horeAbbrtolli(std::string_view abbreviation);

    // ---- law-record copies and maintenance ----

    // Opens folder/MyCategory.db read-write, making the folder, the file and its table first when
    // they are missing.
    bool initMyCategorySQL(const std::string &folderPath);

    // The full record of a law; its texts live in the statement until clearItem.
    bool getItemWithHoreID(std::int64_t horeId, LawRecordRow &row);
    void clearItem();

    // On an ordered copy. Each change of several statements runs in one transaction: a failure
    // leaves the copy as it was and answers false.
    // Puts the record on top (f_order 1); a law already in the copy moves there.
    bool saveItemByOrder(const LawRecordRow &row);
    bool saveItemWithHoreIDOrder(const LawRecordRow &row);
    int countHore();
    // The law's f_order, -1 when it is not in the copy.
    int orderFromHoreID(std::int64_t horeId);
    // Removes the law and closes the gap in f_order.
    bool deleteItemByOrder(std::int64_t horeId);
    // Removes the law and leaves the gap.
    bool removeItemWithHoreID(std::int64_t horeId);
    // The row at a 0-based position in f_order order; prepared once, kept until clearItemAtOrder.
    bool itemAtOrder(int position, LawOrderRow &row);
    void clearItemAtOrder();
    // Moves the row at 0-based position from to position to; false when either is outside.
    bool moveItemOrder(int from, int to);
    // The law at a position in storage order; 0 when none.
    std::int64_t horeIDwithIndex(int index);

    // From another database file, attached for the call. copyItem and mergeDHore answer true
    // only when every row was written.
    bool copyItem(const std::string &path, std::int64_t horeId);
    bool mergeTHore(const std::string &path);
    // Applies a difference database: rows of type -1 only remove their law.
    bool mergeDHore(const std::string &path);

protected:
    SqlStatement &slot(Slot which) { return slots_[which]; }
    sqlite3 *db() const { return connection_.handle(); }
    // Joins f_name and f_name_sub (NULL as empty) into the work buffer and hands it out.
    const std::string &joinName(std::string_view name, std::string_view nameSub);

    SqlConnection connection_;
    QueryMutex mutex_;
    std::string workBuffer_;
    std::string linkRest_;
    std::int64_t foundHoreId_ = 0;
    std::int64_t foundRevisionId_ = 0;
    SqlLookup lookup_;
    std::array<SqlStatement, SlotCount> slots_;
};

} // namespace jurnith
