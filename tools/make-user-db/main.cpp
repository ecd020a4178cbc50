// make-user-db: writes an SQLite database from an SQL script (the empty USER.db of the bundle).
#include <sqlite3.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>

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
    std::filesystem::remove(partial, ignored);

    sqlite3 *db = nullptr;
    if (sqlite3_open_v2(partial.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr)
        != SQLITE_OK) {
        std::cerr << "make-user-db: cannot create " << partial << "\n";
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
    if (sqlite3_close(db) != SQLITE_OK) {
        std::cerr << "make-user-db: cannot close " << partial << "\n";
        return 1;
    }
    std::filesystem::rename(partial, output);
    return 0;
}
