// Whether the law library of this run can be read.
#include "LawLibraryCheck.h"

#include "db/SqlConnection.h"
#include "db/SqlStatement.h"

#include <string_view>

namespace jurnith {

namespace {

LawLibraryCheck::Check unusable(const QString &reason)
{
    return { false, reason };
}

} // namespace

LawLibraryCheck::Check LawLibraryCheck::check(const QString &horeSql, const QString &horeDb)
{
    if (horeDb.isEmpty())
        return unusable(QStringLiteral("no law-data folder"));
    if (horeSql.isEmpty())
        return unusable(QStringLiteral("no hore_base.db"));
    SqlConnection connection;
    if (!connection.open(horeSql.toStdString(), SqlConnection::Mode::ReadOnly))
        return unusable(QStringLiteral("hore_base.db cannot be opened"));
    // A file that is not a database, or lacks a table, opens and fails at its first read; an
    // error must not pass for a library without rows.
    for (std::string_view sql :
         { "SELECT COUNT(*) FROM t_category;", "SELECT f_hore_id FROM t_hore LIMIT 1;" }) {
        SqlStatement statement;
        if (!statement.prepare(connection.handle(), sql)
            || (!statement.step() && !statement.isDone()))
            return unusable(QStringLiteral("hore_base.db cannot be read: ")
                            + QString::fromStdString(connection.lastError()));
    }
    return {};
}

} // namespace jurnith
