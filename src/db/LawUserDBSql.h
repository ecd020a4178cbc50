// LawUserDBSql: the query object over USER.db (folders, folder laws, history, notes, markers,
// bookmarks).
#pragma once

#include "QueryConnection.h"
#include "SqlLookup.h"
#include "SqlStatement.h"

#include <array>
#include <atomic>
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <limits>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace jurnith {

class LawUserDBSql
{
public:
    static constexpr std::size_t ResultBufferSize = 128;
    // The colour number that stands for every colour; it is never stored.
    static constexpr int AllColours = 99;
    // Stored times are seconds since 1970 plus nine hours.
    static constexpr std::int64_t TimeOffset = 32400;
    // What the history readers give for a stored time that is not a number, or gives no date
    // from year 1 to 9999; such entries list after every real visit.
    static constexpr std::int64_t UnknownTime = std::numeric_limits<std::int64_t>::min();

    // The statement slots, in their fixed order.
    enum Slot : std::size_t {
        SlotMyCategory,
        SlotBelong,
        SlotRenameChild,
        SlotHoreID,
        SlotStateInfo,
        SlotStateList,
        SlotHistoryList,
        SlotNoteList,
        SlotNoteLookup,
        SlotMarkerList,
        SlotMarkerLookup,
        SlotBookmarkList,
        SlotBookmarkLookup,
        SlotCount
    };

    LawUserDBSql();
    virtual ~LawUserDBSql();
    LawUserDBSql(const LawUserDBSql &) = delete;
    LawUserDBSql &operator=(const LawUserDBSql &) = delete;

    // Opens the file read-write; never creates it. An open object answers true and keeps its
    // connection.
    bool initSQL(const std::string &path);
    // Finalizes every slot, then closes the connection. The object can be opened again.
    void terminateSQL();
    bool isOpen() const;
    // Adds the indexes that files made by older versions lack; run once the file passed the
    // start-up check. True when they are there.
    bool addIndexes();
    // The connection, for tracing and diagnostics; null while closed.
    sqlite3 *db() const { return query_.handle(); }

    // Held by whoever runs a statement sequence on this object (make, every proc, clear).
    [[nodiscard]] QueryGuard guard() { return query_.guard(); }

    // BEGIN (true) or END (false) of a transaction of the caller's; the SQLite result code.
    int transaction(bool begin);

    // How long one action the window waits on (opening a law with its history entry and its
    // notes, bookmarks and markers; a history write; a list read; a folder listing or edit) may
    // wait in all, for this object's guard and for a lock another connection holds on the file.
    static constexpr std::chrono::milliseconds DefaultActionDeadline { 1000 };
    // After an action gave up on a file another connection held, the actions of the next
    // BusyPause try the file once and do not wait for it: the window meets a busy file once,
    // not at every menu update and list refresh. Each action that finds it busy again keeps
    // the pause going.
    static constexpr std::chrono::milliseconds BusyPause { 2000 };
    void setActionDeadline(std::chrono::milliseconds deadline) { actionDeadline_ = deadline; }
    std::chrono::milliseconds actionDeadline() const { return actionDeadline_; }

    // One action: holds the guard, taken within the budget, and ends every lock wait of the
    // statements run in its scope at the same deadline, budget from the action's start, so the
    // wait for the guard and a sequence of statements wait the budget in all, not each of them
    // BusyTimeout. With a flag (a worker's cancel flag) the
    // guard is waited for, and every lock wait lasts, only while the flag stays set. Actions
    // nest on one thread: an inner one keeps the outer's earlier deadline. When the guard did
    // not come, held() is false and the caller runs nothing: the action failed.
    class Action
    {
    public:
        Action(LawUserDBSql &sql, std::chrono::milliseconds budget,
               const std::atomic<bool> *keepWaiting = nullptr);
        ~Action();
        Action(const Action &) = delete;
        Action &operator=(const Action &) = delete;
        bool held() const { return lock_.owns_lock(); }
        explicit operator bool() const { return held(); }
        const QueryGuard &guard() const { return lock_; }

    private:
        Action(LawUserDBSql &sql, std::chrono::steady_clock::time_point end,
               const std::atomic<bool> *keepWaiting);

        LawUserDBSql &sql_;
        QueryGuard lock_;
        std::optional<SqlConnection::BusyDeadline> deadline_;
    };
    // An action of the window, within actionDeadline().
    [[nodiscard]] Action action() { return Action(*this, actionDeadline_); }
    // A worker's action: within actionDeadline() and only while keepWaiting stays set.
    [[nodiscard]] Action workerAction(const std::atomic<bool> &keepWaiting)
    {
        return Action(*this, actionDeadline_, &keepWaiting);
    }

    // A transaction that holds the object's guard from its start to its end, so no other thread
    // runs a statement in between, and rolls back unless committed. It is one action: the guard,
    // the BEGIN, every spill of the page cache and the COMMIT wait until one deadline, budget
    // from now (actionDeadline() without one); a guard that did not come leaves it inactive.
    class Transaction
    {
    public:
        explicit Transaction(LawUserDBSql &sql,
                             std::optional<std::chrono::milliseconds> budget = std::nullopt);
        Transaction(const Transaction &) = delete;
        Transaction &operator=(const Transaction &) = delete;
        bool isActive() const { return transaction_ && transaction_->isActive(); }
        bool commit() { return transaction_ && transaction_->commit(); }

    private:
        Action action_;
        std::optional<SqlTransaction> transaction_;
    };
    [[nodiscard]] Transaction scopedTransaction(std::optional<std::chrono::milliseconds> budget
                                                = std::nullopt)
    {
        return Transaction(*this, budget);
    }
    // Rows changed by the last INSERT, UPDATE or DELETE.
    int changes() const;

    // ---- folders (t_favo_info) ----
    // Whether a folder may carry the title: a title never holds the ":" that joins the keys, or
    // removing folder "x" would also take a sibling "x:y". addMyCategory and renameCurrent
    // refuse any other title and write nothing.
    static bool isFolderTitle(std::string_view title);
    bool makeMyCategory();
    bool procMyCategory(std::string &hierarchy, std::string &belong, std::string &title, int &order,
                        int &searchf, int &searchs, int &searchn);
    void clearMyCategory();
    bool addMyCategory(std::string_view hierarchy, std::string_view belong, std::string_view title,
                       int order);
    bool updateOrder(std::string_view hierarchy, int order);
    // Removes the folder and its descendants; true only when both deletes succeeded.
    bool removeMyCategory(std::string_view hierarchy);
    bool makeBelong(std::string_view belong);
    bool procBelong(std::string &hierarchy, int &order);
    void clearBelong();
    bool renameCurrent(std::string_view oldHierarchy, std::string_view belong,
                       std::string_view title);
    bool makeRenameChild(std::string_view oldHierarchy);
    bool procRenameChild(std::string &hierarchy, std::string &belong);
    void clearRenameChild();
    bool renameChild(std::string_view hierarchy, std::string_view newHierarchy,
                     std::string_view newBelong);
    // Whether a folder row has the key.
    bool hasMyCategory(std::string_view hierarchy);
    // Moves the folder's row: new key, parent key and order.
    bool moveCurrent(std::string_view hierarchy, std::string_view newHierarchy,
                     std::string_view newBelong, int order);

    // ---- folder laws (t_favo_list) and the search range ----
    bool makeHoreID(std::string_view belong);
    bool procHoreID(std::int64_t &horeId);
    void clearHoreID();
    // A folder holds a law once: filing it again writes nothing and answers true.
    bool insertHore(std::string_view belong, std::int64_t horeId, std::string_view nameFull,
                    std::string_view abbrUser, std::string_view anchor, std::string_view titleNo,
                    int folderOrder);
    bool removeHore(std::string_view belong, std::int64_t horeId);
    // The laws of the folder and of every folder below it.
    bool removeHoreWithBelong(std::string_view belong);
    bool renameHoreBelong(std::string_view oldBelong, std::string_view newBelong);
    bool stateHore(std::string_view hierarchy);
    bool setStateHore(std::string_view hierarchy, bool searchf);
    bool makeStateInfo();
    bool procStateInfo(std::string &hierarchy);
    void clearStateInfo();
    bool makeStateList(std::string_view belong);
    bool procStateList(std::int64_t &horeId);
    void clearStateList();

    // ---- history (t_history), listed newest first ----
    int countOfHistory();
    bool itemAtIndexFromHistory(int index, std::int64_t &horeId, std::string &nameFull,
                                std::int64_t &time, std::string &anchor);
    // time: seconds since 1970; the stored value carries TimeOffset.
    bool appendToHistory(std::int64_t horeId, std::string_view nameFull, std::int64_t time,
                         std::string_view anchor);
    bool removeAtIndexFromHistory(int index);
    // Keeps the newest maxCount entries by time and deletes the others. A time ahead of now
    // (seconds since 1970) counts as now, so entries dated in the future cannot push out the
    // visit just added; among equal times the later added is the newer.
    bool trimHistory(int maxCount, std::int64_t now);
    int removeAllHistory();

    // ---- notes (t_note) ----
    int countOfNote();
    bool itemAtIndexFromNote(int index, std::int64_t &horeId, std::string &nameFull,
                             std::string &titleNo, std::string &anchor, std::string &noteText);
    bool appendToNote(std::int64_t horeId, std::string_view nameFull, std::string_view titleNo,
                      std::string_view anchor, std::string_view noteText);
    bool updateToNote(std::int64_t horeId, std::string_view anchor, std::string_view noteText);
    int orderAtIndexFromNote(int index);
    bool removeAtIndexFromNote(int index);
    bool removeAtOrderFromNote(int order);
    bool removeAtHoreIDFromNote(std::int64_t horeId, std::string_view anchor);
    bool removeAllFromNote();
    bool moveForNote(int fromOrder, int toOrder);
    // The first note of the law and anchor; the lookup stays open until clearFindNote.
    bool findNote(std::int64_t horeId, std::string_view anchor, std::string &noteText);
    void clearFindNote();

    // ---- markers (t_marker); colour AllColours means every colour ----
    int countOfMarker(int colour);
    bool itemAtIndexFromMarker(int index, int colour, std::int64_t &horeId, std::string &nameFull,
                               std::string &titleNo, std::string &anchor, int &markerNo,
                               std::string &markerText, int &sequenceNo, int &order);
    // time: seconds since 1970; the stored value carries TimeOffset.
    bool appendToMarker(std::int64_t horeId, std::string_view nameFull, std::string_view titleNo,
                        std::string_view anchor, int markerNo, std::string_view markerText,
                        int sequenceNo, std::int64_t time);
    bool updateToMarker(int order, int markerNo);
    int orderAtIndexFromMarker(int index);
    bool removeAtIndexFromMarker(int index);
    bool removeAtOrderFromMarker(int order);
    bool removeAtHoreIDFromMarker(std::int64_t horeId, std::string_view anchor);
    bool removeAllFromMarker();
    bool moveForMarker(int fromOrder, int toOrder);
    // One marker of the law and anchor per call, by marked text then occurrence; false after
    // the last. A call for another law or anchor starts a new lookup.
    bool findMarker(std::int64_t horeId, std::string_view anchor, int &markerNo,
                    std::string &markerText, int &sequenceNo);
    void clearFindMarker();

    // ---- bookmarks (t_bookmark) ----
    int countOfBookmark();
    bool itemAtIndexFromBookmark(int index, std::int64_t &horeId, std::string &nameFull,
                                 std::string &titleNo, std::string &anchor,
                                 std::string &bookmarkText);
    bool appendToBookmark(std::int64_t horeId, std::string_view nameFull, std::string_view titleNo,
                          std::string_view anchor, std::string_view bookmarkText);
    bool updateToBookmark(std::int64_t horeId, std::string_view anchor,
                          std::string_view bookmarkText);
    int orderAtIndexFromBookmark(int index);
    bool removeAtIndexFromBookmark(int index);
    bool removeAtOrderFromBookmark(int order);
    bool removeAtHoreIDFromBookmark(std::int64_t horeId, std::string_view anchor);
    bool removeAllFromBookmark();
    bool moveForBookmark(int fromOrder, int toOrder);
    // One bookmark of the law and anchor per call; false after the last. A call for another
    // law or anchor starts a new lookup.
    bool findBookmark(std::int64_t horeId, std::string_view anchor, std::string &bookmarkText);
    void clearFindBookmark();

    // ---- every annotation of one law at once, for the page build ----
    // Each reads its rows in one statement and hands them over one by one; false when the
    // statement could not be prepared or its rows ended in an error.
    using NoteRow = std::function<void(std::string_view anchor, std::string_view noteText)>;
    using BookmarkRow = std::function<void(std::string_view anchor)>;
    using MarkerRow = std::function<void(std::string_view anchor, int markerNo,
                                         std::string_view markerText, int sequenceNo)>;
    // Notes of an anchor come in list order, its markers by marked text, then occurrence.
    bool readNotesOfLaw(std::int64_t horeId, const NoteRow &row);
    bool readBookmarksOfLaw(std::int64_t horeId, const BookmarkRow &row);
    bool readMarkersOfLaw(std::int64_t horeId, const MarkerRow &row);

    // The first note and the first bookmark text of the law at the anchor, in list order, for
    // the sheet that edits them; each nothing where the place has none. Nothing at all when
    // either could not be read: a busy file is not a place without a note.
    struct AnchorAnnotations
    {
        std::optional<std::string> note;
        std::optional<std::string> bookmarkText;
    };
    std::optional<AnchorAnnotations> annotationsAt(std::int64_t horeId, std::string_view anchor);

    // ---- one row by its identity, for removals that must take exactly the row shown ----
    enum class UserList { History, Note, Marker, Bookmark };
    // One row of a list with its rowid. text is the note, marked or bookmark text; time the
    // stored time of history and markers; order 0 in the history.
    struct ListRow
    {
        std::int64_t rowid = 0;
        std::int64_t horeId = 0;
        std::string nameFull;
        std::string titleNo;
        std::string anchor;
        std::string text;
        std::int64_t time = 0;
        int markerNo = 0;
        int sequenceNo = 0;
        int order = 0;
    };
    // Every row of a list in its list order (markers under the colour filter, AllColours for
    // every colour; the others ignore it), read by one statement, so row n is the row at
    // position n; false on a failure, with rows then empty.
    bool listRows(UserList list, int colour, std::vector<ListRow> &rows);
    // Removes that row alone, also where orders repeat; in an ordered list the orders behind it
    // close up unless another row still holds its order.
    bool removeAtRowid(UserList list, std::int64_t rowid);

private:
    // The fixed statement texts of one ordered list (notes, markers or bookmarks).
    struct ListTable;
    static const ListTable NoteTable;
    static const ListTable MarkerTable;
    static const ListTable BookmarkTable;

    // Renumbers the notes, markers and bookmarks 1..n in their listed order where a file holds
    // repeated orders, gaps or orders below 1 (run once when the file is opened).
    bool repairOrders();
    // The shared operations of the three ordered lists.
    int countItem(const ListTable &table);
    int orderItemWithIndex(const ListTable &table, int index);
    bool removeItemWithOrder(const ListTable &table, int order);
    bool removeItemAtIndex(const ListTable &table, int index);
    bool removeItemWithHoreID(const ListTable &table, std::int64_t horeId, std::string_view anchor);
    bool removeAllItem(const ListTable &table);
    bool moveItem(const ListTable &table, int fromOrder, int toOrder);
    // Shifts every order up and inserts the values as the new top row, in one transaction.
    bool insertOnTop(std::string_view shiftSql, std::string_view insertSql,
                     std::span<const SqlValue> values);
    // The order removal and its shift, inside the caller's transaction.
    bool deleteOrder(const ListTable &table, int order);

    // The rows of a listing, read whole by its make (or a lookup's first call) and handed out by
    // its procs: the statement is finalized at once, so no listing keeps a read lock on the file
    // between calls, and a write on another connection never waits on it.
    struct BufferedCell
    {
        std::int64_t number = 0;
        std::string text;
    };
    using BufferedRow = std::vector<BufferedCell>;
    struct BufferedRows
    {
        std::vector<BufferedRow> rows;
        std::size_t next = 0;
        bool active = false;
    };
    // Reads every row of the statement into the slot's buffer; false when it could not be
    // prepared or its rows ended in an error (busy, interrupted, damaged), the buffer then empty.
    bool fillSlot(Slot which, std::string_view sql, std::span<const SqlValue> values = {});
    // The slot's next buffered row; null after the last.
    const BufferedRow *nextRow(Slot which);
    void clearSlot(Slot which);

    // Prepares the slot on its first use and rewinds it afterwards.
    bool prepareCached(Slot which, std::string_view sql);
    // Steps a cached list slot to the row the values pick; without a row the slot is dropped.
    bool stepListRow(Slot which, std::string_view sql, std::span<const SqlValue> values);
    // Runs a make: prepares the slot afresh and binds the values.
    bool prepareSlot(Slot which, std::string_view sql, std::span<const SqlValue> values = {});
    // A running find lookup continues only for the same law and anchor.
    bool startFind(Slot which, std::string_view sql, std::int64_t horeId, std::string_view anchor);

    bool find(std::string_view sql, std::span<const SqlValue> values = {});
    // Runs a read of its own statement over the rows of one law.
    bool readRowsOfLaw(std::string_view sql, std::int64_t horeId,
                       const std::function<void(const SqlStatement &)> &row);
    bool run(std::string_view sql, std::span<const SqlValue> values = {});

    QueryConnection<SlotCount> query_;
    std::chrono::milliseconds actionDeadline_ = DefaultActionDeadline;
    // Until when actions do not wait for the file (see BusyPause); touched under the guard.
    std::chrono::steady_clock::time_point busyPauseEnd_ {};
    std::array<BufferedRows, SlotCount> buffered_;
    SqlLookup lookup_;
    int markerListColour_ = AllColours;
    struct FindKey
    {
        std::int64_t horeId = 0;
        std::string anchor;
    };
    FindKey markerFind_;
    FindKey bookmarkFind_;
};

} // namespace jurnith
