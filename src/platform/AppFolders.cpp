// The folders the application keeps its files in, and where it finds the law data.
#include "AppFolders.h"

#include "UserDefaults.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

namespace jurnith {

namespace {

// Resolves the folders for the application's own files, for the user's documents and for the law
// data. The first two kinds are created on request through makeFolder, where a failure either is
// ignored or turns the answer into the home folder. The data folders are only looked up, never
// created: a setting comes first, then the user's library, then the installed share folder.
// Settings are read again on each call, so a changed value takes effect at the next one.
bool makeFolder(const QString &path)
{
    const QFileInfo info(path);
    if (info.isDir())
        return true;
    return QDir().mkpath(path);
}

// An empty stored value counts as unset, so clearing a setting brings the fallback back.
QString settingOr(const QString &key, const QString &fallback)
{
    const UserDefaults defaults;
    const QString value = defaults.string(key);
    return value.isEmpty() ? fallback : value;
}

// A data folder of the user's library counts once it holds the database that names it: law-data
// updates unpack there, and until the first one the installed sample library serves.
QString dataFolder(const QString &key, const char *marker)
{
    const UserDefaults defaults;
    const QString configured = defaults.string(key);
    // A configured folder is taken as it is, without looking for the marker file, so a wrong
    // setting does not fall through to the other places.
    if (!configured.isEmpty())
        return configured;
    const QString library = QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
    // With an empty library path the candidate would become "/HoreDB" at the root of the file
    // system.
    if (!library.isEmpty()) {
        const QString user = library + u'/' + key;
        if (QFileInfo(user + u'/' + QLatin1String(marker)).isFile())
            return user;
    }
    return AppFolders::installedShareFolder() + u'/' + key;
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
    // The empty test comes first so that makeFolder never tries to create "/Kestrion" at the root.
    if (documents.isEmpty() || !makeFolder(path))
        return QDir::homePath();
    return path;
}

QString AppFolders::filePathDocumentLAW()
{
    const QString maker = filePathDocument();
    // The home folder is the failure answer of filePathDocument, so stopping here keeps a LAW
    // folder from being made directly in it.
    if (maker == QDir::homePath())
        return maker;
    const QString path = maker + QStringLiteral("/LAW");
    if (!makeFolder(path))
        return QDir::homePath();
    return path;
}

QString AppFolders::installedShareFolder()
{
    // cleanPath removes the ".." textually: an executable in /opt/app/bin gives
    // /opt/app/share/JurnithBrowser.
    return QDir::cleanPath(QCoreApplication::applicationDirPath()
                           + QStringLiteral("/../share/JurnithBrowser"));
}

QString AppFolders::lawDataFolder()
{
    return dataFolder(QStringLiteral("HoreDB"), "hore_base.db");
}

QString AppFolders::gazetteFolder()
{
    return dataFolder(QStringLiteral("KanpouDB"), "hore_kanpou.db");
}

QString AppFolders::makerPrefix()
{
    return settingOr(QStringLiteral("MakerPrefix"), QString::fromLatin1(DefaultMakerPrefix));
}

} // namespace jurnith
