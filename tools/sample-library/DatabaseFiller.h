// A new database file of one kind, filled in one transaction through prepared inserts.
#pragma once

#include <db/LawSchema.h>
#include <db/SqlStatement.h>

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

struct sqlite3;

namespace jurnith {

class DatabaseFiller
{
public:
    DatabaseFiller() = default;
    ~DatabaseFiller();
    DatabaseFiller(const DatabaseFiller &) = delete;
    DatabaseFiller &operator=(const DatabaseFiller &) = delete;

    // Creates the file with the tables of kind and opens a transaction on it.
    bool create(const std::string &path, LawSchema::Kind kind, std::string &error);

    // Starts a row of table: the insert statement of the table, reset, ready for bind(). A table
    // the kind does not have makes the binds do nothing and insert() fail.
    bool row(std::string_view table);
    void bind(std::int64_t value) { ok_ = ok_ && statement_->bindInt64(++index_, value); }
    void bind(std::string_view text) { ok_ = ok_ && statement_->bindText(++index_, text); }
    void bind(const std::string &text) { bind(std::string_view(text)); }
    void bind(const char *text) { bind(std::string_view(text)); }
    void bind(int value) { bind(std::int64_t(value)); }
    void bind(const std::optional<std::string> &text);
    void bindNull() { ok_ = ok_ && statement_->bindNull(++index_); }
    // Runs the row; false with error set when it failed.
    bool insert(std::string &error);

    // Commits and closes.
    bool finish(std::string &error);

private:
    LawSchema::Kind kind_ = LawSchema::Kind::HoreBase;
    std::string path_;
    struct Closer
    {
        void operator()(sqlite3 *db) const;
    };
    std::unique_ptr<sqlite3, Closer> db_;
    std::map<std::string, SqlStatement, std::less<>> statements_;
    SqlStatement *statement_ = nullptr;
    std::string table_;
    int index_ = 0;
    bool ok_ = false; // the row's statement exists and every bind so far took
    bool open_ = false;
};

} // namespace jurnith
