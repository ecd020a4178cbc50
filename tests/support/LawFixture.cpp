// A temporary law-data folder for tests.
#include "LawFixture.h"

#include "db/LawTypes.h"
#include "db/SqlConnection.h"
#include "db/SqlStatement.h"

#include <gtest/gtest.h>

#include <atomic>
#include <random>
#include <system_error>
#include <unistd.h>

namespace jurnith {

namespace {

// Builds a private law-data folder, creates databases in it from the schema and fills them with
// rows. The constructor makes the folder through this function and the destructor removes it with
// everything inside. The create functions answer a file path, which the tests pass on to insert,
// insertRow or run; each of these opens its own read-write connection for the one call. Problems
// are reported as non-fatal test failures together with an empty path or false, so the calling
// test keeps running and should look at the result.
std::filesystem::path makeTemporaryFolder()
{
    static std::atomic<unsigned> counter { 0 };
    std::random_device random;
    const std::filesystem::path base = std::filesystem::temp_directory_path();
    for (int attempt = 0; attempt < 100; ++attempt) {
        const std::string name = "jb-fixture-" + std::to_string(::getpid()) + "-"
            + std::to_string(counter++) + "-" + std::to_string(random());
        std::error_code code;
        // create_directory answers false for a name that is already taken, so the loop tries
        // another one and never adopts an existing folder.
        if (std::filesystem::create_directory(base / name, code))
            return base / name;
    }
    ADD_FAILURE() << "cannot make a temporary folder under " << base;
    return {};
}

} // namespace

LawFixture::LawFixture()
    : folder_(makeTemporaryFolder())
{
}

LawFixture::~LawFixture()
{
    // An empty path means the constructor could not make a folder, so there is nothing to remove.
    // The error_code overload reports a failed removal without throwing out of the destructor.
    if (!folder_.empty()) {
        std::error_code code;
        std::filesystem::remove_all(folder_, code);
    }
}

std::string LawFixture::path(std::string_view relative) const
{
    return (folder_ / std::filesystem::path(relative)).string();
}

std::string LawFixture::createDatabase(LawSchema::Kind kind, std::string_view relative)
{
    const std::filesystem::path file
        = folder_ / std::filesystem::path(relative.empty() ? LawSchema::fileName(kind) : relative);
    std::error_code code;
    std::filesystem::create_directories(file.parent_path(), code);
    std::string error;
    if (!LawSchema::createDatabase(file.string(), kind, &error)) {
        ADD_FAILURE() << error;
        return {};
    }
    return file.string();
}

std::string LawFixture::lawDatabasePath(std::int64_t horeId) const
{
    // The first digit selects the era letter and the next two are the year: 405000000000000001
    // goes to the folder made of the letter for 4 and "05", as 405000000000000001.db. An id under
    // three characters or without an era letter gives an empty string.
    const std::string id = std::to_string(horeId);
    if (id.size() < 3 || eraLetter(id[0] - '0') == '\0')
        return {};
    return (folder_ / (std::string(1, eraLetter(id[0] - '0')) + id.substr(1, 2)) / (id + ".db"))
        .string();
}

std::string LawFixture::createLawDatabase(std::int64_t horeId)
{
    const std::string file = lawDatabasePath(horeId);
    if (file.empty()) {
        ADD_FAILURE() << "no per-law path for the law id " << horeId;
        return {};
    }
    // createDatabase puts folder_ in front of the name it gets, so the full path is cut back to
    // its relative part.
    return createDatabase(LawSchema::Kind::Law,
                          std::filesystem::path(file).lexically_relative(folder_).string());
}

bool LawFixture::insert(const std::string &database, std::string_view table,
                        std::initializer_list<Cell> cells)
{
    std::string sql = "INSERT INTO ";
    sql += table;
    sql += " (";
    std::string parameters;
    SqlValues values;
    for (const Cell &cell : cells) {
        // values is still empty only at the first cell, which keeps the commas between the items
        // in both lists.
        if (!values.empty()) {
            sql += ", ";
            parameters += ", ";
        }
        // SQL cannot bind table or column names, so these are written into the text; only the
        // values are bound.
        sql += cell.first;
        parameters += '?';
        values.push_back(cell.second);
    }
    sql += ") VALUES (" + parameters + ")";
    return run(database, sql, values);
}

bool LawFixture::insertRow(const std::string &database, std::string_view table,
                           const SqlValues &values)
{
    // The column count comes from the file itself, so a table of any kind takes its rows here.
    SqlConnection connection;
    if (!connection.open(database, SqlConnection::Mode::ReadWrite)) {
        ADD_FAILURE() << database << ": cannot open";
        return false;
    }
    SqlStatement count;
    const SqlValue name { std::string(table) };
    if (!count.prepare(connection.handle(), "SELECT COUNT(*) FROM pragma_table_info(?)")
        || !count.bind(1, name) || !count.step()) {
        ADD_FAILURE() << database << ": " << connection.lastError();
        return false;
    }
    const std::size_t columns = static_cast<std::size_t>(count.columnInt64(0));
    // The count is read before this, as finalizing ends the SELECT and its row; the INSERT then
    // runs with no open statement on the connection.
    count.finalize();
    if (columns == 0 || values.size() > columns) {
        ADD_FAILURE() << database << ": " << table << " has " << columns << " columns, "
                      << values.size() << " values given";
        return false;
    }
    SqlValues row = values;
    // An INSERT without column names needs a value for each column: two values for a table of five
    // become two values and three NULLs.
    row.resize(columns, nullptr);
    std::string sql = "INSERT INTO ";
    sql += table;
    sql += " VALUES (";
    for (std::size_t i = 0; i < columns; ++i)
        sql += i == 0 ? "?" : ", ?";
    sql += ")";
    if (!connection.run(sql, row)) {
        ADD_FAILURE() << database << ": " << connection.lastError() << " in " << sql;
        return false;
    }
    return true;
}

bool LawFixture::run(const std::string &database, std::string_view sql, const SqlValues &values)
{
    SqlConnection connection;
    if (!connection.open(database, SqlConnection::Mode::ReadWrite)) {
        ADD_FAILURE() << database << ": cannot open";
        return false;
    }
    if (!connection.run(sql, values)) {
        ADD_FAILURE() << database << ": " << connection.lastError() << " in " << sql;
        return false;
    }
    return true;
}

} // namespace jurnith
