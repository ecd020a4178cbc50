// Test files for the user database tests: a private folder, copies of the built USER.db, and
// plain reads of a database through a connection of the test's own.
#pragma once

#include <sqlite3.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

namespace jurnith::test {

inline std::filesystem::path builtUserDb()
{
    return std::filesystem::path(JB_BINARY_DIR) / "src" / "USER.db";
}

// A private temporary folder, removed with everything in it.
class TempFolder
{
public:
    TempFolder()
    {
        std::string pattern
            = (std::filesystem::temp_directory_path() / "jb-userdb-XXXXXX").string();
        if (mkdtemp(pattern.data()))
            path_ = pattern;
    }
    ~TempFolder()
    {
        std::error_code ignored;
        if (!path_.empty())
            std::filesystem::remove_all(path_, ignored);
    }
    TempFolder(const TempFolder &) = delete;
    TempFolder &operator=(const TempFolder &) = delete;

    const std::filesystem::path &path() const { return path_; }
    std::string file(const std::string &name) const { return (path_ / name).string(); }

private:
    std::filesystem::path path_;
};

// A connection of the test's own, to set up fixtures and read back what an object wrote.
class TestDb
{
public:
    explicit TestDb(const std::string &path, bool create = false)
    {
        const int flags = SQLITE_OPEN_READWRITE | (create ? SQLITE_OPEN_CREATE : 0);
        if (sqlite3_open_v2(path.c_str(), &db_, flags, nullptr) != SQLITE_OK) {
            sqlite3_close(db_);
            db_ = nullptr;
        }
    }
    ~TestDb() { sqlite3_close(db_); }
    TestDb(const TestDb &) = delete;
    TestDb &operator=(const TestDb &) = delete;

    bool isOpen() const { return db_ != nullptr; }
    sqlite3 *handle() const { return db_; }

    bool exec(const std::string &sql) const
    {
        char *error = nullptr;
        const int rc = sqlite3_exec(db_, sql.c_str(), nullptr, nullptr, &error);
        if (rc != SQLITE_OK)
            ADD_FAILURE() << sql << ": " << (error ? error : "error");
        sqlite3_free(error);
        return rc == SQLITE_OK;
    }

    // Every row of a query, its columns joined by "|" (NULL as "NULL").
    std::vector<std::string> rows(const std::string &sql) const
    {
        std::vector<std::string> result;
        sqlite3_stmt *statement = nullptr;
        if (sqlite3_prepare_v2(db_, sql.c_str(), -1, &statement, nullptr) != SQLITE_OK) {
            ADD_FAILURE() << sql << ": " << sqlite3_errmsg(db_);
            return result;
        }
        while (sqlite3_step(statement) == SQLITE_ROW) {
            std::string row;
            for (int column = 0; column < sqlite3_column_count(statement); ++column) {
                if (column > 0)
                    row += '|';
                const auto *text
                    = reinterpret_cast<const char *>(sqlite3_column_text(statement, column));
                row += text ? text : "NULL";
            }
            result.push_back(row);
        }
        sqlite3_finalize(statement);
        return result;
    }

    std::string value(const std::string &sql) const
    {
        const std::vector<std::string> all = rows(sql);
        return all.empty() ? std::string("<none>") : all.front();
    }

    // Every row of every table, for comparing a whole file before and after an operation.
    std::vector<std::string> snapshot() const
    {
        std::vector<std::string> result;
        for (const std::string &table :
             rows("SELECT name FROM sqlite_master WHERE type = 'table' ORDER BY name;")) {
            result.push_back("== " + table);
            for (const std::string &row : rows("SELECT * FROM " + table + " ORDER BY rowid;"))
                result.push_back(row);
        }
        return result;
    }

private:
    sqlite3 *db_ = nullptr;
};

// A writable copy of the built USER.db in the folder.
inline std::string copyUserDb(const TempFolder &folder, const std::string &name = "USER.db")
{
    const std::string target = folder.file(name);
    std::error_code error;
    std::filesystem::copy_file(builtUserDb(), target,
                               std::filesystem::copy_options::overwrite_existing, error);
    if (error) {
        ADD_FAILURE() << "cannot copy " << builtUserDb() << ": " << error.message();
        return target;
    }
    std::filesystem::permissions(
        target, std::filesystem::perms::owner_read | std::filesystem::perms::owner_write,
        std::filesystem::perm_options::add, error);
    return target;
}

} // namespace jurnith::test
