// Where the law databases of this run are, found at start-up.
#include "LawDatabasePaths.h"

#include <QFileInfo>
#include <QtDebug>

namespace jurnith {

namespace {

// An empty result stands for a missing file, so callers can test the path itself. The check only
// asks whether the path exists; it does not open the database or look at its content.
QString existingFile(const QString &folder, const char *name)
{
    const QString path = folder + u'/' + QLatin1String(name);
    if (QFileInfo::exists(path))
        return path;
    qWarning().noquote() << QStringLiteral("Error %1").arg(QLatin1String(name));
    return {};
}

} // namespace

LawDatabasePaths LawDatabasePaths::locate(const QString &lawDataFolder,
                                          const QString &gazetteFolder)
{
    // A missing file does not stop the search: each path is tried on its own, and the calls run in
    // member order, which fixes the order of the log.
    LawDatabasePaths paths;
    paths.horeSql = existingFile(lawDataFolder, "hore_base.db");
    paths.horeSearchSql = existingFile(lawDataFolder, "hore_search_a.db");
    paths.horeJoSql = existingFile(lawDataFolder, "horejo_base.db");
    paths.outlineSql = existingFile(gazetteFolder, "hore_aramashi.db");
    paths.kanpouSql = existingFile(gazetteFolder, "hore_kanpou.db");
    // isDir() also turns down a plain file of that name.
    if (QFileInfo(lawDataFolder).isDir())
        paths.horeDb = lawDataFolder;
    else
        qWarning().noquote() << "Error HoreDB.zip";
    return paths;
}

} // namespace jurnith
