// Puts the empty user database in place and checks that it can be used.
#include "UserDatabaseFile.h"

#include "db/SqlConnection.h"
#include "db/SqlStatement.h"
#include "db/UserDbLayout.h"

#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

#include <sqlite3.h>

#include <algorithm>
#include <cctype>
#include <map>
#include <memory>
#include <string>

namespace jurnith {

namespace {

using Check = UserDatabaseFile::Check;
using Problem = UserDatabaseFile::Problem;

QString fromUtf8(std::string_view text)
{
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

Check failed(Problem problem, const QString &reason)
{
    return { problem, reason };
}

Check failedWithError(Problem problem, const char *what, const SqlConnection &connection)
{
    return { problem,
             QString::fromLatin1(what) + QStringLiteral(": ")
                 + QString::fromStdString(connection.lastError()) };
}

// Root passes every permission test, so a file without any write bit in its mode counts as
// read-only too (WriteUser is the test's answer, not a bit of the mode).
bool isWritableFile(const QFileInfo &info)
{
    constexpr auto writeBits
        = QFileDevice::WriteOwner | QFileDevice::WriteGroup | QFileDevice::WriteOther;
    return info.isWritable() && (info.permissions() & writeBits);
}

Check checkFile(const QString &path)
{
    const QFileInfo info(path);
    if (!info.exists()) {
        return failed(Problem::NotOpened,
                      info.isSymLink() ? QStringLiteral("a link to no file")
                                       : QStringLiteral("no file"));
    }
    if (!info.isFile())
        return failed(Problem::NotOpened, QStringLiteral("not a file"));
    if (!isWritableFile(info))
        return failed(Problem::NotWritable, QStringLiteral("the file is read-only"));
    // SQLite makes its journal beside the file the path leads to.
    const QFileInfo folder(QFileInfo(info.canonicalFilePath()).absolutePath());
    if (!folder.isWritable())
        return failed(Problem::NotWritable, QStringLiteral("its folder cannot be written"));
    return {};
}

Check checkLayout(const SqlConnection &connection)
{
    SqlStatement table;
    SqlStatement columns;
    if (!table.prepare(connection.handle(),
                       "SELECT COUNT(*) FROM sqlite_master"
                       " WHERE type = 'table' AND name = ?1;")
        || !columns.prepare(connection.handle(),
                            "SELECT COUNT(*) FROM pragma_table_info(?1) WHERE name = ?2;"))
        return failedWithError(Problem::NotOpened, "not a database", connection);
    for (const UserDbLayout::Table &layout : UserDbLayout::Tables) {
        table.reset();
        // A file that is not a database opens, and fails at its first read.
        if (!table.bindText(1, layout.name) || !table.step())
            return failedWithError(Problem::NotOpened, "not a database", connection);
        if (table.columnInt(0) != 1)
            return failed(Problem::LacksTables,
                          fromUtf8(layout.name) + QStringLiteral(" is missing"));
        for (std::string_view column : layout.columns) {
            columns.reset();
            if (!columns.bindText(1, layout.name) || !columns.bindText(2, column)
                || !columns.step())
                return failedWithError(Problem::Damaged, "the columns cannot be read", connection);
            if (columns.columnInt(0) != 1) {
                return failed(Problem::OlderLayout,
                              fromUtf8(layout.name) + QStringLiteral(" lacks ") + fromUtf8(column));
            }
        }
    }
    return {};
}

Check checkNoCode(const SqlConnection &connection)
{
    SqlStatement code;
    if (!code.prepare(connection.handle(),
                      "SELECT COUNT(*) FROM sqlite_master WHERE type IN ('trigger', 'view');")
        || !code.step())
        return failedWithError(Problem::NotOpened, "not a database", connection);
    if (code.columnInt(0) != 0)
        return failed(Problem::HasCode, QStringLiteral("it holds triggers or views"));
    return {};
}

// The affinity SQLite gives a column of a declared type, by its rules of type names.
enum class Affinity { Integer, Text, Blob, Real, Numeric };

Affinity affinityOf(std::string_view declared)
{
    std::string type(declared);
    std::transform(type.begin(), type.end(), type.begin(),
                   [](unsigned char c) { return char(std::toupper(c)); });
    const auto has = [&type](const char *part) { return type.find(part) != std::string::npos; };
    if (has("INT"))
        return Affinity::Integer;
    if (has("CHAR") || has("CLOB") || has("TEXT"))
        return Affinity::Text;
    if (type.empty() || has("BLOB"))
        return Affinity::Blob;
    if (has("REAL") || has("FLOA") || has("DOUB"))
        return Affinity::Real;
    return Affinity::Numeric;
}

// Whether a column of the candidate's affinity stores what the access class writes into one the
// empty database declares with the wanted affinity, and reads it back alike: numbers stay whole
// numbers (so orders sort as numbers), texts stay as written (no "007" turning into 7).
bool fits(Affinity wanted, Affinity candidate)
{
    switch (wanted) {
    case Affinity::Integer:
        return candidate == Affinity::Integer || candidate == Affinity::Numeric
            || candidate == Affinity::Blob;
    case Affinity::Text:
        return candidate == Affinity::Text || candidate == Affinity::Blob;
    case Affinity::Blob:
    case Affinity::Real:
    case Affinity::Numeric:
        break;
    }
    return candidate == wanted;
}

struct SqliteClose
{
    void operator()(sqlite3 *db) const { sqlite3_close_v2(db); }
};
using SqliteHandle = std::unique_ptr<sqlite3, SqliteClose>;

// The empty database of the resources, read into memory: the layout the browser writes.
SqliteHandle openReferenceLayout()
{
    QFile file(QString::fromLatin1(UserDatabaseFile::EmptyDatabaseResource));
    if (!file.open(QIODevice::ReadOnly))
        return {};
    const QByteArray bytes = file.readAll();
    sqlite3 *raw = nullptr;
    sqlite3_open_v2(":memory:", &raw, SQLITE_OPEN_READWRITE, nullptr);
    SqliteHandle db(raw);
    auto *buffer = static_cast<unsigned char *>(sqlite3_malloc64(sqlite3_uint64(bytes.size())));
    if (!db || !buffer) {
        sqlite3_free(buffer);
        return {};
    }
    std::copy(bytes.begin(), bytes.end(), buffer);
    if (sqlite3_deserialize(db.get(), "main", buffer, bytes.size(), bytes.size(),
                            SQLITE_DESERIALIZE_FREEONCLOSE | SQLITE_DESERIALIZE_READONLY)
        != SQLITE_OK)
        return {};
    return db;
}

// A statement about one table, its name bound to ?1.
bool prepareForTable(SqlStatement &statement, sqlite3 *db, std::string_view sql,
                     std::string_view table)
{
    return statement.prepare(db, sql) && statement.bindText(1, table);
}

// The declared type of every column of table in the reference layout.
bool referenceTypes(sqlite3 *reference, std::string_view table,
                    std::map<std::string, std::string, std::less<>> *types)
{
    SqlStatement columns;
    if (!prepareForTable(columns, reference, "SELECT name, type FROM pragma_table_xinfo(?1);",
                         table))
        return false;
    while (columns.step())
        types->emplace(std::string(columns.columnText(0)), std::string(columns.columnText(1)));
    return columns.isDone() && !types->empty();
}

Check unfit(std::string_view table, const QString &what)
{
    return failed(Problem::UnfitLayout, fromUtf8(table) + u' ' + what);
}

// One list or folder table of the candidate against the same table of the reference.
Check checkTableFits(const SqlConnection &connection, sqlite3 *reference, std::string_view table)
{
    std::map<std::string, std::string, std::less<>> wanted;
    if (!referenceTypes(reference, table, &wanted))
        return failed(Problem::NotOpened, QStringLiteral("the empty database cannot be read"));
    SqlStatement kind;
    if (!prepareForTable(kind, connection.handle(),
                         "SELECT type, wr FROM pragma_table_list WHERE schema = 'main'"
                         " AND name = ?1;",
                         table)
        || !kind.step())
        return failedWithError(Problem::Damaged, "the tables cannot be read", connection);
    if (kind.columnText(0) != "table")
        return unfit(table, QStringLiteral("is a %1 table").arg(fromUtf8(kind.columnText(0))));
    if (kind.columnInt(1) != 0)
        return unfit(table, QStringLiteral("has no row ids (WITHOUT ROWID)"));
    // A check of the values may refuse what the writes pass through, such as the order -1 a
    // move parks its row at; no pragma lists them, the table's statement shows them.
    SqlStatement statement;
    if (!prepareForTable(statement, connection.handle(),
                         "SELECT sql FROM sqlite_master WHERE type = 'table' AND name = ?1;", table)
        || !statement.step())
        return failedWithError(Problem::Damaged, "the tables cannot be read", connection);
    const QRegularExpression checkClause(QStringLiteral("\\bCHECK\\s*\\("),
                                         QRegularExpression::CaseInsensitiveOption);
    if (fromUtf8(statement.columnText(0)).contains(checkClause))
        return unfit(table, QStringLiteral("checks the values written"));

    SqlStatement columns;
    if (!prepareForTable(columns, connection.handle(),
                         "SELECT name, type, [notnull], dflt_value IS NOT NULL, pk, hidden"
                         " FROM pragma_table_xinfo(?1);",
                         table))
        return failedWithError(Problem::Damaged, "the columns cannot be read", connection);
    while (columns.step()) {
        const std::string_view name = columns.columnText(0);
        const auto known = wanted.find(name);
        if (known == wanted.end()) {
            // A column the inserts do not name takes its default, or NULL.
            if (columns.columnInt(2) != 0 && columns.columnInt(3) == 0 && columns.columnInt(5) == 0)
                return unfit(
                    table,
                    QStringLiteral("has a column %1 that needs a value").arg(fromUtf8(name)));
            continue;
        }
        const std::string_view declared = columns.columnText(1);
        if (!fits(affinityOf(known->second), affinityOf(declared)))
            return unfit(table,
                         QStringLiteral("declares %1 as %2, not %3")
                             .arg(fromUtf8(name),
                                  fromUtf8(declared).isEmpty() ? QStringLiteral("untyped")
                                                               : fromUtf8(declared),
                                  fromUtf8(known->second)));
        if (columns.columnInt(4) != 0)
            return unfit(table, QStringLiteral("makes %1 its primary key").arg(fromUtf8(name)));
    }
    // A read cut short is no sign of a fit.
    if (!columns.isDone())
        return failedWithError(Problem::Damaged, "the columns cannot be read", connection);
    // The writes assume no value is unique: a shift of the orders passes through repeated
    // values, and notes and bookmarks all write 0 as their sequence number.
    SqlStatement unique;
    if (!prepareForTable(unique, connection.handle(),
                         "SELECT info.name FROM pragma_index_list(?1) AS list,"
                         " pragma_index_info(list.name) AS info WHERE list.[unique] = 1;",
                         table))
        return failedWithError(Problem::Damaged, "the indexes cannot be read", connection);
    while (unique.step()) {
        if (wanted.find(unique.columnText(0)) != wanted.end())
            return unfit(table,
                         QStringLiteral("keeps %1 unique").arg(fromUtf8(unique.columnText(0))));
    }
    if (!unique.isDone())
        return failedWithError(Problem::Damaged, "the indexes cannot be read", connection);
    return {};
}

Check checkLayoutFits(const SqlConnection &connection)
{
    const SqliteHandle reference = openReferenceLayout();
    if (!reference)
        return failed(Problem::NotOpened, QStringLiteral("the empty database cannot be read"));
    for (const UserDbLayout::Table &layout : UserDbLayout::Tables) {
        if (Check table = checkTableFits(connection, reference.get(), layout.name); !table.usable())
            return table;
    }
    return {};
}

Check checkIntegrity(const SqlConnection &connection)
{
    SqlStatement check;
    if (!check.prepare(connection.handle(), "PRAGMA quick_check;") || !check.step())
        return failedWithError(Problem::Damaged, "quick_check", connection);
    const std::string_view verdict = check.columnText(0);
    if (verdict != "ok")
        return failed(Problem::Damaged, QStringLiteral("quick_check: ") + fromUtf8(verdict));
    return {};
}

// A write that touches the file's first page, so SQLite must take the write lock and make its
// journal; the rollback leaves the file as it was.
Check checkWrite(const SqlConnection &connection)
{
    if (!connection.exec("BEGIN IMMEDIATE;"))
        return failedWithError(Problem::NotWritable, "no write lock", connection);
    const bool written = connection.exec("CREATE TABLE jb_write_check (x);");
    const Check result
        = written ? Check {} : failedWithError(Problem::NotWritable, "no write", connection);
    connection.exec("ROLLBACK;");
    return result;
}

} // namespace

UserDatabaseFile::Problem UserDatabaseFile::install(const QString &path)
{
    // A link to no file is left as it is: the check reports it, and a copy would follow it.
    const QFileInfo info(path);
    if (info.exists() || info.isSymLink())
        return Problem::None;
    if (!QFile::copy(QString::fromLatin1(EmptyDatabaseResource), path))
        return Problem::NotCopied;
    // A copy out of the resources is read-only.
    QFile copy(path);
    if (!copy.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner)
        || !QFileInfo(path).isWritable())
        return Problem::NotCopied;
    return Problem::None;
}

namespace {

Check checkFileWith(const QString &path, bool candidate)
{
    if (Check file = checkFile(path); !file.usable())
        return file;
    SqlConnection connection;
    if (!connection.open(path.toStdString(), SqlConnection::Mode::ReadWrite))
        return failedWithError(Problem::NotOpened, "not opened", connection);
    if (Check layout = checkLayout(connection); !layout.usable())
        return layout;
    // Before the trial write, which a trigger could otherwise answer.
    if (candidate) {
        for (Check (*step)(const SqlConnection &) : { checkNoCode, checkLayoutFits }) {
            if (Check result = step(connection); !result.usable())
                return result;
        }
    }
    for (Check (*step)(const SqlConnection &) : { checkIntegrity, checkWrite }) {
        if (Check result = step(connection); !result.usable())
            return result;
    }
    return {};
}

} // namespace

UserDatabaseFile::Check UserDatabaseFile::check(const QString &path)
{
    return checkFileWith(path, false);
}

UserDatabaseFile::Check UserDatabaseFile::checkCandidate(const QString &path)
{
    return checkFileWith(path, true);
}

const char *UserDatabaseFile::messageKey(Problem problem)
{
    switch (problem) {
    case Problem::None:
        return nullptr;
    case Problem::NotCopied:
        return "UserDBNotCopied %@";
    case Problem::NotOpened:
        return "UserDBNotOpened %@";
    case Problem::NotWritable:
        return "UserDBNotWritable %@";
    case Problem::LacksTables:
        return "UserDBNoTables %@";
    case Problem::OlderLayout:
        return "UserDBOlderLayout %@";
    case Problem::Damaged:
        return "UserDBDamaged %@";
    case Problem::HasCode:
        return "UserDBHasCode %@";
    case Problem::UnfitLayout:
        return "UserDBUnfitLayout %@";
    }
    return nullptr;
}

} // namespace jurnith
