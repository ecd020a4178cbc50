// Whether a law library can be read.
#include "LawLibraryCheck.h"

#include "db/SqlConnection.h"
#include "db/SqlStatement.h"

#include <QFileInfo>

#include <initializer_list>
#include <string_view>

namespace jurnith {

namespace {

LawLibraryCheck::Check unusable(const QString &reason)
{
    return { false, reason };
}

// Every statement must run to its first row or its end: a file that is not a database, or lacks
// a table, opens and fails at its first read, and an error must not pass for a table without rows.
LawLibraryCheck::Check readable(const QString &path, const QString &name,
                                std::initializer_list<std::string_view> statements)
{
    // isFile follows a link to its target, so links are turned down by a test of their own. An
    // empty path is no file and ends here too.
    if (!QFileInfo(path).isFile() || QFileInfo(path).isSymLink())
        return unusable(QStringLiteral("no %1").arg(name));
    SqlConnection connection;
    if (!connection.open(path.toStdString(), SqlConnection::Mode::ReadOnly))
        return unusable(QStringLiteral("%1 cannot be opened").arg(name));
    for (std::string_view sql : statements) {
        SqlStatement statement;
        // step() answers false both at the end of the rows and on an error; isDone tells them
        // apart, so an empty table passes.
        if (!statement.prepare(connection.handle(), sql)
            || (!statement.step() && !statement.isDone()))
            return unusable(QStringLiteral("%1 cannot be read: %2")
                                .arg(name, QString::fromStdString(connection.lastError())));
    }
    // Reached only when each statement ran to a row or to its end.
    return {};
}

} // namespace

LawLibraryCheck::Check LawLibraryCheck::check(const QString &horeSql, const QString &horeDb)
{
    // The folder is only tested for being set, as LawDatabasePaths sets it only when it exists;
    // its contents are not opened here.
    if (horeDb.isEmpty())
        return unusable(QStringLiteral("no law-data folder"));
    if (horeSql.isEmpty())
        return unusable(QStringLiteral("no hore_base.db"));
    // Preparing a statement already fails when a table or column it names is missing, so these
    // short queries test the layout as well as the file.
    return readable(horeSql, QStringLiteral("hore_base.db"),
                    { "SELECT COUNT(*) FROM t_category;", "SELECT f_hore_id FROM t_hore LIMIT 1;" });
}

LawLibraryCheck::Check LawLibraryCheck::checkGazette(const QString &kanpouSql)
{
    // No test for an empty path is needed ahead of this call: readable answers "no hore_kanpou.db"
    // for it.
    return readable(kanpouSql, QStringLiteral("hore_kanpou.db"),
                    { "SELECT f_rec_id, f_name, f_name_sub, f_pub_date, f_text FROM t_kanpou "
                      "LIMIT 1;",
                      "SELECT COUNT(*) FROM t_config;", "SELECT COUNT(*) FROM t_hore_type;" });
}

LawLibraryCheck::Check LawLibraryCheck::quickCheck(const QString &path)
{
    const QString name = QFileInfo(path).fileName();
    SqlConnection connection;
    if (!connection.open(path.toStdString(), SqlConnection::Mode::ReadOnly))
        return unusable(QStringLiteral("%1 cannot be opened").arg(name));
    SqlStatement statement;
    // The argument 1 ends the check at the first problem found. A row must come back even for a
    // sound file, so no row counts as a failed check.
    if (!statement.prepare(connection.handle(), "PRAGMA quick_check(1);") || !statement.step())
        return unusable(QStringLiteral("%1 cannot be checked: %2")
                            .arg(name, QString::fromStdString(connection.lastError())));
    const std::string_view answer = statement.columnText(0);
    // A sound database answers the single text "ok"; any other text describes the damage and is
    // copied into the reason while the statement still exists.
    if (answer != "ok")
        return unusable(QStringLiteral("%1 is damaged: %2")
                            .arg(name, QString::fromUtf8(answer.data(), qsizetype(answer.size()))));
    return {};
}

} // namespace jurnith
