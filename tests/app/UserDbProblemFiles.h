// User database files that must not be trusted, written by code: an older layout and a file with
// a corrupt page; with the small file helpers of the tests that write them.
#pragma once

#include "support/qt/FolderFiles.h"

#include <QByteArray>
#include <QFile>
#include <QString>

#include <gtest/gtest.h>

#include <sqlite3.h>

namespace jurnith::test {

inline QByteArray fileBytes(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

inline void runSql(const QString &path, const char *sql)
{
    sqlite3 *db = nullptr;
    ASSERT_EQ(sqlite3_open(path.toUtf8().constData(), &db), SQLITE_OK);
    EXPECT_EQ(sqlite3_exec(db, sql, nullptr, nullptr, nullptr), SQLITE_OK) << sqlite3_errmsg(db);
    sqlite3_close(db);
}

// Every table, but columns the application reads are missing.
inline void writeOlderLayout(const QString &path)
{
    runSql(path,
           "CREATE TABLE t_favo_info (f_hierarchy TEXT, f_belong TEXT);"
           "CREATE TABLE t_favo_list (f_belong TEXT, f_hore_id INTEGER);"
           "CREATE TABLE t_history (f_hore_id INTEGER, f_time_int INTEGER);"
           "CREATE TABLE t_note (f_order INTEGER, f_hore_id INTEGER);"
           "CREATE TABLE t_marker (f_order INTEGER, f_hore_id INTEGER);"
           "CREATE TABLE t_bookmark (f_order INTEGER, f_hore_id INTEGER);");
}

// A complete user database at path gets history rows and then a last page of garbage.
inline void corruptLastPage(const QString &path)
{
    runSql(path,
           "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n"
           " WHERE i < 400) INSERT INTO t_history SELECT i, i, '', "
           "printf('%0100d', i), i FROM n;");
    // The last page is a page of the history table or of its index.
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadWrite));
    ASSERT_TRUE(file.seek(file.size() - 4096));
    file.write(QByteArray(4096, '\xff'));
}

} // namespace jurnith::test
