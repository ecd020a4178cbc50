// LawAbbrSql: reading and storing the chosen abbreviations in t_abbr.
#include "LawAbbrSql.h"

#include "LawSchema.h"

#include <sqlite3.h>

#include <filesystem>
#include <memory>
#include <system_error>

namespace jurnith {

namespace {

// Stores one chosen abbreviation number per law in the table t_abbr. ensureStore prepares the file
// over a short connection of its own, which the deleter here closes on each way out; initSQL then
// opens the lasting one. Single lookups, storing and the row-by-row reading share that connection,
// and each call takes mutex_ for itself.
struct CloseDatabase
{
    void operator()(sqlite3 *db) const { sqlite3_close(db); }
};
using Database = std::unique_ptr<sqlite3, CloseDatabase>;

} // namespace

LawAbbrSql::LawAbbrSql()
    : lookup_(ResultBufferSize, SqlLookup::Rows::First, SqlLookup::Columns::FirstOnly)
{
}

LawAbbrSql::~LawAbbrSql()
{
    terminateSQL();
}

bool LawAbbrSql::ensureStore(const std::string &path, std::string *error)
{
    const auto fail = [error](std::string reason) {
        if (error)
            *error = std::move(reason);
        return false;
    };
    std::error_code code;
    // exists() answers false both for a missing file and for a failed query; only the error code
    // tells them apart, and only a missing file is created.
    if (!std::filesystem::exists(path, code)) {
        if (code)
            return fail(path + ": " + code.message());
        return LawSchema::createDatabase(path, LawSchema::Kind::Abbr, error);
    }

    sqlite3 *handle = nullptr;
    // Without the create flag, a file that vanished since the test above gives an error and not an
    // empty database.
    const int opened = sqlite3_open_v2(path.c_str(), &handle, SQLITE_OPEN_READWRITE, nullptr);
    // SQLite usually hands out a handle even when opening fails, and it must be closed as well, so
    // it gets its owner before the result is tested.
    const Database db(handle);
    if (opened != SQLITE_OK)
        return fail(path + ": " + (handle ? sqlite3_errmsg(handle) : "cannot open"));

    SqlStatement probe;
    if (!probe.prepare(db.get(),
                       "SELECT 1 FROM sqlite_master WHERE type = 'table' AND name = 't_abbr';"))
        return fail(path + ": " + sqlite3_errmsg(db.get()));
    const bool hasTable = probe.step();
    // step() gives false for no row and for an error. Without this test an unreadable file would
    // pass for one that lacks the table.
    if (probe.hasFailed())
        return fail(path + ": " + sqlite3_errmsg(db.get()));
    probe.finalize();
    if (hasTable)
        return true;

    // The table is created in one transaction, so a failure midway leaves no half-made schema in
    // an existing file.
    const std::string sql = "BEGIN;\n" + LawSchema::ddl(LawSchema::Kind::Abbr) + "COMMIT;\n";
    char *message = nullptr;
    if (sqlite3_exec(db.get(), sql.c_str(), nullptr, nullptr, &message) != SQLITE_OK) {
        // The text is copied before sqlite3_free releases it. The rollback is needed because
        // sqlite3_exec stops at the first error and leaves the transaction open.
        std::string reason = path + ": " + (message ? message : "cannot create t_abbr");
        sqlite3_free(message);
        sqlite3_exec(db.get(), "ROLLBACK;", nullptr, nullptr, nullptr);
        return fail(std::move(reason));
    }
    return true;
}

bool LawAbbrSql::initSQL(const std::string &path)
{
    const QueryGuard lock(mutex_);
    return connection_.open(path, SqlConnection::Mode::ReadWrite);
}

void LawAbbrSql::terminateSQL()
{
    const QueryGuard lock(mutex_);
    // Statements are finalized before the connection they belong to is closed.
    seq_.finalize();
    lookup_.clear();
    connection_.close();
}

bool LawAbbrSql::isOpen() const
{
    // Without the lock: a worker's running sequence must not hold up the question.
    return connection_.isOpen();
}

int LawAbbrSql::abbrSelect(std::int64_t horeId)
{
    const QueryGuard lock(mutex_);
    const SqlValue values[] = { horeId };
    if (!lookup_.find(connection_.handle(), "SELECT f_abbr_cur FROM t_abbr WHERE f_hore_id = ?;",
                      values))
        return DefaultChoice;
    return lookup_.valueInt();
}

bool LawAbbrSql::setSelectedAbbr(std::int64_t horeId, int number)
{
    const QueryGuard lock(mutex_);
    // Only the name and the seven abbreviation columns exist to be shown.
    if (number < 0 || number > LastAbbreviation || !connection_.isOpen())
        return false;
    const SqlValue values[] = { horeId, std::int64_t { number } };
    // Storing 2 and then 4 for the same law leaves one row holding 4. The conflict clause needs
    // f_hore_id to be unique in the table.
    if (!connection_.run("INSERT INTO t_abbr (f_hore_id, f_abbr_cur) VALUES (?, ?) ON "
                         "CONFLICT(f_hore_id) DO UPDATE SET f_abbr_cur = excluded.f_abbr_cur;",
                         values))
        return false;
    // Counted only after a successful write, though also when the same number is stored again.
    ++choiceChanges_;
    return connection_.changes() == 1;
}

bool LawAbbrSql::makeSeq()
{
    const QueryGuard lock(mutex_);
    return seq_.prepare(connection_.handle(), "SELECT f_hore_id, f_abbr_cur FROM t_abbr;");
}

bool LawAbbrSql::procSeq(AbbrChoice &choice)
{
    const QueryGuard lock(mutex_);
    // The end of the rows and a failed step both give false, and choice then keeps its old
    // contents.
    if (!seq_.step())
        return false;
    choice.horeId = seq_.columnInt64(0);
    choice.number = seq_.columnInt(1);
    return true;
}

void LawAbbrSql::clearSeq()
{
    const QueryGuard lock(mutex_);
    seq_.finalize();
}

} // namespace jurnith
