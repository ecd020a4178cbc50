// The folders the application keeps its files in, and where it finds the law data.
#include "AppFolders.h"

#include "UserDefaults.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

namespace jurnith {

namespace {

bool makeFolder(const QString &path)
{
    const QFileInfo info(path);
    if (info.isDir())
        return true;
    return QDir().mkpath(path);
}

QString settingOr(const QString &key, const QString &fallback)
{
    const UserDefaults defaults;
    const QString value = defaults.string(key);
    return value.isEmpty() ? fallback : value;
}

} // namespace

QString AppFolders::filePathAppLibrary()
{
    const QString path = QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
    makeFolder(path);
    return path;
}

QString AppFolders::filePathAppLibraryCaches()
{
    const QString path = QStandardPaths::writableLocation(QStandardPaths::CacheLocation);
    makeFolder(path);
    return path;
}

QString AppFolders::filePathDocument()
{
    const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    const QString path = documents + QStringLiteral("/Kestrion");
    if (documents.isEmpty() || !makeFolder(path))
        return QDir::homePath();
    return path;
}

QString AppFolders::filePathDocumentLAW()
{
    const QString maker = filePathDocument();
    if (maker == QDir::homePath())
        return maker;
    const QString path = maker + QStringLiteral("/LAW");
    if (!makeFolder(path))
        return QDir::homePath();
    return path;
}

QString AppFolders::installedShareFolder()
{
    return QDir::cleanPath(QCoreApplication::applicationDirPath()
                           + QStringLiteral("/../share/JurnithBrowser"));
}

QString AppFolders::lawDataFolder()
{
    return settingOr(QStringLiteral("HoreDB"), installedShareFolder() + QStringLiteral("/HoreDB"));
}

QString AppFolders::gazetteFolder()
{
    return settingOr(QStringLiteral("KanpouDB"),
                     installedShareFolder() + QStringLiteral("/KanpouDB"));
}

QString AppFolders::makerPrefix()
{
    return settingOr(QStringLiteral("MakerPrefix"), QString::fromLatin1(DefaultMakerPrefix));
}

} // namespace jurnith
