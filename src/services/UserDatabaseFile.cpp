// Puts the empty user database in place and checks that it can be used.
#include "UserDatabaseFile.h"

#include "db/SqlConnection.h"
#include "db/SqlStatement.h"

#include <QFile>
#include <QFileInfo>

namespace jurnith {

const QStringList &UserDatabaseFile::requiredTables()
{
    static const QStringList tables = {
        QStringLiteral("t_favo_info"), QStringLiteral("t_favo_list"), QStringLiteral("t_history"),
        QStringLiteral("t_note"),      QStringLiteral("t_marker"),    QStringLiteral("t_bookmark"),
    };
    return tables;
}

UserDatabaseFile::Problem UserDatabaseFile::install(const QString &path)
{
    if (QFileInfo::exists(path))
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

UserDatabaseFile::Problem UserDatabaseFile::check(const QString &path)
{
    SqlConnection connection;
    if (!QFileInfo(path).isWritable()
        || !connection.open(path.toStdString(), SqlConnection::Mode::ReadWrite))
        return Problem::NotOpened;
    // A file that is not a database opens, and fails at its first read.
    SqlStatement statement;
    if (!statement.prepare(
            connection.handle(),
            "SELECT COUNT(*) FROM sqlite_master WHERE type = 'table' AND name = ?1;"))
        return Problem::NotOpened;
    for (const QString &table : requiredTables()) {
        statement.reset();
        if (!statement.bindText(1, table.toStdString()) || !statement.step())
            return Problem::NotOpened;
        if (statement.columnInt(0) != 1)
            return Problem::LacksTables;
    }
    return Problem::None;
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
    case Problem::LacksTables:
        return "UserDBNoTables %@";
    }
    return nullptr;
}

} // namespace jurnith
