// A writable copy of the empty USER.db in a test's private folder, opened by a user-data object.
#pragma once

#include "db/LawUserDBSql.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace jurnith::test {

inline void openUserDbCopy(const QTemporaryDir &folder, LawUserDBSql &user)
{
    ASSERT_TRUE(folder.isValid());
    const QString path = folder.filePath(QStringLiteral("USER.db"));
    ASSERT_TRUE(QFile::copy(QStringLiteral(":/USER.db"), path));
    ASSERT_TRUE(QFile(path).setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner));
    ASSERT_TRUE(user.initSQL(path.toStdString()));
}

} // namespace jurnith::test
