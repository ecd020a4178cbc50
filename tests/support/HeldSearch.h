// HeldSearch: holds every search that starts meanwhile inside its first step, whichever connection
// it reads on. Each connection opened while one lives reads the table through a temporary view
// whose column waits until release (at most ten seconds); a search's own cancel takes effect once
// the wait ends.
#pragma once

#include "db/LawSchema.h"

#include <sqlite3.h>

#include <atomic>
#include <chrono>
#include <string>
#include <string_view>
#include <thread>

namespace jurnith::test {

class HeldSearch
{
public:
    // The table of a kind of database, read through the column that waits.
    HeldSearch(LawSchema::Kind kind, std::string_view table, std::string_view column)
    {
        view_ = "CREATE TEMP VIEW IF NOT EXISTS " + std::string(table) + " AS SELECT ";
        bool first = true;
        if (const LawSchema::Table *layout = LawSchema::table(kind, table)) {
            for (const LawSchema::Column &each : layout->columns) {
                const std::string name(each.name);
                view_ += first ? "" : ", ";
                first = false;
                view_ += each.name == column ? "jb_held(" + name + ") AS " + name : name;
            }
        }
        view_ += " FROM main." + std::string(table);
        current() = this;
        held_ = true;
        sqlite3_auto_extension(reinterpret_cast<void (*)()>(&install));
    }
    ~HeldSearch()
    {
        release();
        sqlite3_cancel_auto_extension(reinterpret_cast<void (*)()>(&install));
        current() = nullptr;
    }
    HeldSearch(const HeldSearch &) = delete;
    HeldSearch &operator=(const HeldSearch &) = delete;

    void release() { held_ = false; }

private:
    static HeldSearch *&current()
    {
        static HeldSearch *one = nullptr;
        return one;
    }
    static int install(sqlite3 *db, const char **, const sqlite3_api_routines *)
    {
        sqlite3_create_function(db, "jb_held", 1, SQLITE_UTF8, nullptr, &wait, nullptr, nullptr);
        // A database without the table keeps its tables as they are.
        if (HeldSearch *held = current())
            sqlite3_exec(db, held->view_.c_str(), nullptr, nullptr, nullptr);
        return SQLITE_OK;
    }
    static void wait(sqlite3_context *context, int, sqlite3_value **values)
    {
        for (int i = 0; i < 5000 && held_; ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        sqlite3_result_value(context, values[0]);
    }

    static inline std::atomic<bool> held_ { false };
    std::string view_;
};

} // namespace jurnith::test
