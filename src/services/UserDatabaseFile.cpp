// Puts the empty user database in place and checks that it can be used.
#include "UserDatabaseFile.h"

#include "db/SqlConnection.h"
#include "db/SqlStatement.h"
#include "db/UserDbLayout.h"

#include <QFile>
#include <QFileInfo>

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
        if (Check code = checkNoCode(connection); !code.usable())
            return code;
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
    }
    return nullptr;
}

} // namespace jurnith
