// make-user-db: writes an SQLite database from an SQL script (the empty USER.db of the bundle),
// then the root row of my category with the key the application uses.
#include "db/UserDbLayout.h"

#include <sqlite3.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string_view>

namespace {

// Builds the database under a temporary name beside the output and renames it once the script, the
// root row and the close have all succeeded. main reads the whole script and runs it in one go;
// insertRootFolder then adds a row to t_favo_info, so the script must have created that table.
// bindText serves that insert and reports whether SQLite took the value. A wrong argument count
// returns 2, the failures reported later return 1.
bool bindText(sqlite3_stmt *statement, int index, std::string_view text)
{
    return sqlite3_bind_text(statement, index, text.data(), static_cast<int>(text.size()),
                             SQLITE_TRANSIENT)
        == SQLITE_OK;
}

// The root's key is also its title; it belongs to the search range.
bool insertRootFolder(sqlite3 *db)
{
    sqlite3_stmt *statement = nullptr;
    // ?1 stands twice in the statement, so the one bind at index 1 fills both f_hierarchy and
    // f_title.
    if (sqlite3_prepare_v2(db,
                           "INSERT INTO t_favo_info (f_hierarchy, f_belong, f_title, f_order,"
                           " f_searchf, f_searchs, f_searchn) VALUES (?1, ?2, ?1, 1, 1, 1, 1);",
                           -1, &statement, nullptr)
        != SQLITE_OK)
        return false;
    // The result is kept rather than returned at once so that the statement is finalized on
    // failure too; a statement left alive would make sqlite3_close in main return busy.
    const bool done = bindText(statement, 1, jurnith::UserDbLayout::RootFolderKey)
        && bindText(statement, 2, jurnith::UserDbLayout::RootFolderBelong)
        && sqlite3_step(statement) == SQLITE_DONE;
    sqlite3_finalize(statement);
    return done;
}

} // namespace

int main(int argc, char **argv)
{
    if (argc != 3) {
        std::cerr << "usage: make-user-db SCRIPT.sql OUTPUT.db\n";
        return 2;
    }
    std::ifstream in(argv[1], std::ios::binary);
    if (!in) {
        std::cerr << "make-user-db: cannot read " << argv[1] << "\n";
        return 1;
    }
    std::ostringstream script;
    script << in.rdbuf();

    const std::filesystem::path output(argv[2]);
    const std::filesystem::path partial = output.string() + ".partial";
    std::error_code ignored;
    // SQLITE_OPEN_CREATE opens an existing file as it is, so a leftover of an interrupted run
    // would bring its old tables along.
    std::filesystem::remove(partial, ignored);

    sqlite3 *db = nullptr;
    if (sqlite3_open_v2(partial.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr)
        != SQLITE_OK) {
        std::cerr << "make-user-db: cannot create " << partial << "\n";
        // SQLite can hand back a handle even when opening fails, and that handle still has to be
        // closed; closing null does nothing.
        sqlite3_close(db);
        return 1;
    }
    char *error = nullptr;
    const int rc = sqlite3_exec(db, script.str().c_str(), nullptr, nullptr, &error);
    if (rc != SQLITE_OK) {
        std::cerr << "make-user-db: " << (error ? error : "error") << "\n";
        sqlite3_free(error);
        sqlite3_close(db);
        std::filesystem::remove(partial, ignored);
        return 1;
    }
    // The message belongs to the connection, so it is printed before the close.
    if (!insertRootFolder(db)) {
        std::cerr << "make-user-db: the root folder: " << sqlite3_errmsg(db) << "\n";
        sqlite3_close(db);
        std::filesystem::remove(partial, ignored);
        return 1;
    }
    if (sqlite3_close(db) != SQLITE_OK) {
        std::cerr << "make-user-db: cannot close " << partial << "\n";
        return 1;
    }
    std::filesystem::rename(partial, output);
    return 0;
}
