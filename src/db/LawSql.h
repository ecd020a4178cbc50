// LawSql: the query object over hore_base.db, a per-law database or a my-category copy.
#pragma once

#include "KeptRowTexts.h"
#include "LawRecordRow.h"
#include "LawSearchRows.h"
#include "LawTypes.h"
#include "QueryConnection.h"
#include "QueryGuard.h"
#include "SqlConnection.h"
#include "SqlLookup.h"
#include "SqlStatement.h"

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <span>
#include <string>
#include <string_view>
#include <vector>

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
    // Stops the statement sequence named by target (the sequence() of the guard its thread
    // holds) when it still runs; an interrupt for a sequence that has ended reaches nothing.
    // Safe from any thread; true when the interrupt was sent.
    bool interruptSQL(QuerySequence target) const { return query_.interrupt(target); }
    bool isOpen() const { return query_.connection().isOpen(); }
    // The file of the open connection, empty while closed (for a worker to open its own).
    const std::string &filePath() const { return query_.connection().path(); }
    // Every statement stops as an interrupt stops it once the flag is cleared (see
    // SqlConnection::stopWhenCleared): for a worker's own connection and its cancel flag.
    void stopWhenCleared(const std::atomic<bool> *keepRunning)
    {
        query_.connection().stopWhenCleared(keepRunning);
    }

    // Held by whoever runs a statement sequence on this object (make, every proc, clear).
    [[nodiscard]] QueryGuard guard() { return query_.guard(); }

    static int christianEraFromJapaneseEra(int era, int year)
    {
        return jurnith::christianEraFromJapaneseEra(era, year);
    }
    static std::int64_t atolli(std::string_view text) { return jurnith::atolli(text); }

    // ---- law search statements (title, my-category, term, number, classification, kana) ----

    // Words are searched as the patterns "%word%", bound as parameters; an empty list gives no
    // word term. A category list ends at its first 0 and -1 stands for category 0; a type mask
    // of 0 gives no type term. A search whose terms are all absent lists every law. Each make
    // answers false when its statement did not fit or could not be prepared; its proc then
    // answers false at once.

    // Title search. allWords joins the word groups by AND, else by OR; abbreviation mode also
    // tests the seven abbreviations and orders by the displayed abbreviation's reading. A law id
    // (0 = none) takes the place of the category group.
    bool makeHoreSearchStatement_v2(std::span<const std::string> words, bool allWords,
                                    bool abbreviationMode, std::int64_t horeId,
                                    std::span<const std::int32_t> categories,
                                    std::uint32_t typeMask, const LAW_DATE &pubFrom,
                                    const LAW_DATE &pubTo, const LAW_DATE &lastFrom,
                                    const LAW_DATE &lastTo);
    // Without all columns the statement reads the law id alone (procHoreSearch).
    bool makeHoreSearchStatement(std::span<const std::string> words, bool allWords,
                                 bool abbreviationMode, std::int64_t horeId,
                                 std::span<const std::int32_t> categories, std::uint32_t typeMask,
                                 const LAW_DATE &pubFrom, const LAW_DATE &pubTo,
                                 const LAW_DATE &lastFrom, const LAW_DATE &lastTo, bool allColumns);
    bool procHoreSearch_v2(LawSearchRow &row);
    bool procHoreSearch(std::int64_t &horeId);
    void clearHoreSearchStatement_v2();
    void clearHoreSearchStatement();
    // The number of rows the title search would give; 0 when it cannot run. The count
    // statement stays in the title-search slot until its clear.
    int countHoreSearchStatement(std::span<const std::string> words, bool allWords,
                                 bool abbreviationMode, std::span<const std::int32_t> categories,
                                 std::uint32_t typeMask, const LAW_DATE &pubFrom,
                                 const LAW_DATE &pubTo, const LAW_DATE &lastFrom,
                                 const LAW_DATE &lastTo);

    // Word search over the law copy of a my-category folder; the words are its only term.
    bool makeMyCategorySearchStatement(std::span<const std::string> words, bool allWords,
                                       bool abbreviationMode, bool allColumns);
    bool procMyCategorySearch(std::int64_t &horeId);
    // Nineteen fields: the kana initial stays empty.
    bool procMyCategorySearch_v2(LawSearchRow &row);
    void clearMyCategorySearchStatement();

    // Law by id: prepared once (later makes keep it), reset and rebound by every proc. The kana
    // initial stays empty; false when the id is not in t_hore. The row's texts are copies, valid
    // until the next proc or clear; the statement is left before its first row.
    bool makeHoreNameSearchStatement();
    bool procHoreNameSearch(std::int64_t horeId, LawSearchRow &row);
    void clearHoreNameSearch();

    // Kana index: the pattern is bound as given (its wildcards are the caller's); normal mode
    // matches f_name_kana with LIKE, abbreviation mode compares f_temp_kana_ini for equality.
    bool makeKanaSearchStatement(std::int64_t horeId, std::span<const std::int32_t> categories,
                                 std::uint32_t typeMask, bool abbreviationMode,
                                 std::string_view kanaPattern);
    // Nineteen fields: the kana initial stays empty.
    bool procKanaSearch(LawSearchRow &row);
    void clearKanaSearchStatement();

    // Law number within an era and year. typeMask -1 gives no type term; number -1 no number
    // term.
    static constexpr std::int32_t NoTypeTerm = -1;
    static constexpr int NoNumber = -1;
    bool makeNumberSearchStatement(std::int32_t typeMask, std::span<const std::int32_t> categories,
                                   int era, int year, int number, bool allColumns);
    // By law number alone.
    bool makeNumberSearchStatement_v2(int number, bool allColumns);
    bool procNumberSearch(std::int64_t &horeId);
    bool procNumberSearch_v2(LawSearchRow &row);
    void clearNumberSearchStatement();

    // The laws of one category, ordered by kana initial then kana order (abbreviation mode: the
    // displayed abbreviation's initial and reading, the initial read into kanaIni).
    bool makeCategorySearchStatement(std::uint32_t typeMask, int categoryId, bool abbreviationMode);
    bool procCategorySearch(LawSearchRow &row);
    void clearCategorySearchStatement();

    // Text searches over f_text_plane. _v2: page records (t_page with t_hore beside it in one
    // database) of the laws that pass categories, types and dates; distinct reads law ids only.
    bool makeTermSearchStatement_v2(std::span<const std::string> words, bool distinct,
                                    std::span<const std::int32_t> categories,
                                    std::uint32_t typeMask, const LAW_DATE &pubFrom,
                                    const LAW_DATE &pubTo, const LAW_DATE &lastFrom,
                                    const LAW_DATE &lastTo);
    bool procTermSearch_v2(LawPageHitRow &row);
    void clearTermSearchStatement_v2();
    // The records of one law holding every word (distinct: the law itself from t_hore).
    bool makeTermSearchStatement_v3(std::span<const std::string> words, bool distinct,
                                    std::int64_t horeId);
    bool procTermSearch_v3(LawPageHitRow &row);
    void clearTermSearchStatement_v3();
    // The laws of t_hore whose plain text holds every word.
    bool makeTermSearchStatement_v4(std::span<const std::string> words,
                                    std::span<const std::int32_t> categories,
                                    std::uint32_t typeMask);
    bool procTermSearch_v4(LawTextHitRow &row);
    void clearTermSearchStatement_v4();
    // Up to five words (empty ones skipped), each tested with LIKE or NOT LIKE. Target 1 searches
    // law names (distinct law ids), target 2 page texts joined to their laws, with the type group
    // unless the mask holds all ten types. Any other target, or more than five words, answers
    // false.
    static constexpr std::size_t TermSearchWordLimit = 5;
    bool makeTermSearchStatement(std::uint32_t typeMask, bool distinct, int target, bool allWords,
                                 std::span<const TermSearchWord> words);
    // Law id, record id and record type (the law id alone for distinct laws).
    bool procTermSearchTextPlane(LawPageHitRow &row);
    void clearTermSearchStatement();

    // The last step's outcome of a slot: a proc that answered false after an error or an
    // interrupt is told apart from the end of the rows.
    bool hasFailed(Slot which);

    // ---- provision and page statements ----

    // On a per-law database (t_page); a database without it gives empty lists and pages.
    // The provision list of a law in record order.
    bool makeTitleStatement(std::int64_t horeId);
    bool procTitle(LawProvisionRow &row);
    void clearTitleStatement();
    // The HTML of one record (allRecords false) or of every record of the law. Prepared once per
    // shape: while the slot holds the asked shape it is reset and rebound; a call for the other
    // shape prepares again.
    bool makeContentSearchStatement(bool allRecords, std::int64_t horeId, std::int64_t recId);
    bool procContentSearch(LawContentRow &row);
    void clearContentStatement();
    // The head block of the page (records of type 9 with f_fusoku1 1).
    bool makeHoreSearchStatementHTML(std::int64_t horeId);
    bool procHoreSearchHTML(LawHtmlRow &row);
    void clearHoreSearchStatementHTML();

    // On hore_base.db. The parts of a revision not yet in force, in storage order.
    bool makeRevisionSearchStatement(std::int64_t horeId, std::int64_t revisionId);
    bool procRevisionSearch(LawHtmlRow &row);
    void clearRevisionStatement();
    // Laws not yet in force whose plain text holds the query (an empty query lists them all),
    // in kana order.
    bool makeMishikouSearchStatement(std::string_view query);
    bool procMishikouSearch(LawMishikouRow &row);
    void clearMishikouStatement();
    bool makeMishikouHore(std::int64_t horeId);
    bool procMishikouHore(std::string_view &text);
    void clearMishikouHore();
    // Repealed laws filtered by the query (empty: none), the type mask (0: none) and the kind of
    // end (All: none), ordered by law type.
    bool makeHaishiSearchStatement(std::uint32_t typeMask, HaishiKind kind, std::string_view query);
    bool procHaishiSearch(LawHaishiRow &row);
    void clearHaishiStatement();
    bool makeHaishiHore(std::int64_t horeId);
    bool procHaishiHore(std::string_view &text);
    void clearHaishiHore();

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
    // Prepared once and rebound per record; the text handed out is a copy, valid until the next
    // call or clearTitleNumberSearch; nullptr when the record is absent or its title is NULL.
    bool makeTitleNumberSearchStatement();
    const char *procTitleNumberSearch(std::int64_t horeId, std::int64_t recId);
    void clearTitleNumberSearch();

    // Category iterators: one row per call; at the end (or a row of id 0) the answer is false
    // with id 0, so the next call starts again. The three id-and-name readers share one slot;
    // calling another of them starts it afresh. The first call reads the whole (small) table and
    // lets go of the statement, so no read stays open between calls; the texts handed out stay
    // valid until the call after the end. A statement error answers false and leaves
    // hasFailed(slot) true.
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

    // The full record of a law; its texts are copies, valid until the next getItemWithHoreID or
    // clearItem.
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
    // The row at a 0-based position in f_order order; prepared once, kept until clearItemAtOrder,
    // and left before its first row, so no read lock stays on the file. The texts are copies,
    // valid until the next itemAtOrder or clearItemAtOrder.
    bool itemAtOrder(int position, LawOrderRow &row);
    void clearItemAtOrder();
    // Moves the row at 0-based position from to position to; false when either is outside.
    bool moveItemOrder(int from, int to);
    // The law at a position in storage order; 0 when none.
    std::int64_t horeIDwithIndex(int index);

    // From another database file, attached for the call; false while a statement of this object
    // is left between its rows. copyItem and mergeDHore answer true only when every row was
    // written.
    bool copyItem(const std::string &path, std::int64_t horeId);
    bool mergeTHore(const std::string &path);
    // Applies a difference database: rows of type -1 only remove their law.
    bool mergeDHore(const std::string &path);

protected:
    SqlStatement &slot(Slot which) { return query_.slot(which); }
    sqlite3 *db() const { return query_.handle(); }
    // Prepares the slot afresh with a fixed statement and binds the ids from ?1 on.
    bool prepareWithIds(Slot which, std::string_view sql, std::initializer_list<std::int64_t> ids);
    // Joins f_name and f_name_sub (NULL as empty) into the work buffer and hands it out.
    const std::string &joinName(std::string_view name, std::string_view nameSub);
    // The same for a row whose f_name_sub column follows its f_name column.
    const std::string &joinName(const SqlStatement &statement, int nameColumn);

    // The rows of a category table, read whole by the first call of an iterator.
    struct CategoryEntry
    {
        int id = 0;
        int count = 0;
        std::string name;
    };
    struct CategoryRows
    {
        std::string sql; // the statement the rows came from
        std::vector<CategoryEntry> rows;
        std::size_t next = 0;
        bool loaded = false;
    };
    bool stepCategoryIdName(std::string_view sql, int &categoryId, std::string_view &name);
    template<class Read>
    const CategoryEntry *nextCategoryRow(Slot which, std::string_view sql, CategoryRows &rows,
                                         Read read);

    QueryConnection<SlotCount> query_;
    std::string workBuffer_;
    KeptRowTexts nameSearchTexts_;
    KeptRowTexts itemTexts_;
    KeptRowTexts orderTexts_;
    std::string titleNumber_;
    CategoryRows categoryIdNames_;
    CategoryRows categoryNames_;
    CategoryRows categoryCounts_;
    std::string linkRest_;
    std::int64_t foundHoreId_ = 0;
    std::int64_t foundRevisionId_ = 0;
    SqlLookup lookup_;
};

} // namespace jurnith
