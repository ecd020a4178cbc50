// UserDataLeftovers: what a backup or restore cut short left behind, cleared at start-up.
#include "UserDataLeftovers.h"

#include "UserDataArchive.h"
#include "UserDatabaseFile.h"
#include "UserDatabaseReplacement.h"

#include <QDebug>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <unistd.h>

#include <algorithm>

namespace jurnith {

namespace {

// The unique endings QTemporaryDir and QTemporaryFile make of "XXXXXX".
constexpr qsizetype UniqueEndingLength = 6;
constexpr QFileDevice::Permissions PrivateFolder = QFileDevice::ReadOwner | QFileDevice::WriteOwner
    | QFileDevice::ExeOwner | QFileDevice::ReadUser | QFileDevice::WriteUser | QFileDevice::ExeUser;

bool isUniqueEnding(QStringView ending)
{
    return ending.size() == UniqueEndingLength
        && std::all_of(ending.begin(), ending.end(), [](QChar c) {
               return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z')
                   || (c >= u'0' && c <= u'9');
           });
}

// A file a backup or restore writes in its staging folder: the staged database and its journals,
// the archive, and the temporary files of the atomic writes, the zip reader and the zip tool.
bool isStagedFileName(const QString &name)
{
    const QString database = QLatin1String(UserDataArchive::EntryName);
    return name.startsWith(database)
        || (name.startsWith(QLatin1String("zi")) && isUniqueEnding(QStringView(name).mid(2)));
}

// A folder the staging made: private to this user, holding only plain files it writes.
bool isStagingFolder(const QFileInfo &info)
{
    if (!info.isDir() || info.isSymLink() || info.ownerId() != ::getuid()
        || (info.permissions() & ~PrivateFolder) != 0)
        return false;
    const QFileInfoList entries
        = QDir(info.absoluteFilePath())
              .entryInfoList(QDir::NoDotAndDotDot | QDir::AllEntries | QDir::Hidden | QDir::System);
    return std::all_of(entries.begin(), entries.end(), [](const QFileInfo &entry) {
        return entry.isFile() && !entry.isSymLink() && isStagedFileName(entry.fileName());
    });
}

// A kept copy is a plain file holding a database.
bool holdsDatabase(const QFileInfo &info)
{
    if (!info.isFile() || info.isSymLink())
        return false;
    QFile file(info.absoluteFilePath());
    return file.open(QIODevice::ReadOnly)
        && UserDataArchive::beginsAsDatabase(file.read(UserDataArchive::HeaderBytes));
}

// Problems a restore cut short can leave in the database; others (a folder that cannot be
// written, a file another program holds) are no reason to replace it.
bool restoredFileProblem(UserDatabaseFile::Problem problem)
{
    using Problem = UserDatabaseFile::Problem;
    switch (problem) {
    case Problem::NotOpened:
    case Problem::LacksTables:
    case Problem::OlderLayout:
    case Problem::Damaged:
    case Problem::HasCode:
    case Problem::UnfitLayout:
        return true;
    case Problem::None:
    case Problem::NotCopied:
    case Problem::NotWritable:
        break;
    }
    return false;
}

// The entries of folder whose names begin with start: only they are looked at and sorted, as
// the folder may be one the user keeps many files in. The caller checks each name exactly.
QFileInfoList listed(const QString &folder, const QString &start, QDir::Filters filters,
                     QDir::SortFlags sort)
{
    QDir dir(folder);
    dir.setNameFilters({ start + u'*' });
    dir.setFilter(filters | QDir::CaseSensitive);
    dir.setSorting(sort);
    return dir.entryInfoList();
}

} // namespace

bool UserDataLeftovers::isStagingName(QStringView name)
{
    const QLatin1StringView prefix(UserDataArchive::StagingPrefix);
    return name.startsWith(prefix) && isUniqueEnding(name.mid(prefix.size()));
}

bool UserDataLeftovers::isKeptName(QStringView name, QStringView databaseName)
{
    const QString prefix
        = databaseName.toString() + QLatin1String(UserDatabaseReplacement::KeptInfix);
    return name.startsWith(prefix) && isUniqueEnding(name.mid(prefix.size()));
}

void UserDataLeftovers::removeStaging(const QString &libraryFolder, Result &result)
{
    const QFileInfoList entries
        = listed(libraryFolder, QLatin1String(UserDataArchive::StagingPrefix),
                 QDir::NoDotAndDotDot | QDir::Dirs | QDir::Hidden | QDir::NoSymLinks, QDir::NoSort);
    for (const QFileInfo &entry : entries) {
        if (!isStagingName(entry.fileName()) || !isStagingFolder(entry))
            continue;
        if (QDir(entry.absoluteFilePath()).removeRecursively())
            result.removed << entry.absoluteFilePath();
        else
            qWarning().noquote() << "The staging folder" << entry.absoluteFilePath()
                                 << "could not be removed";
    }
}

void UserDataLeftovers::settleKeptCopies(const QString &databasePath, Result &result)
{
    const QFileInfo database(databasePath);
    QFileInfoList kept
        = listed(database.absolutePath(),
                 database.fileName() + QLatin1String(UserDatabaseReplacement::KeptInfix),
                 QDir::Files | QDir::Hidden | QDir::NoSymLinks, QDir::Time);
    kept.erase(std::remove_if(kept.begin(), kept.end(),
                              [&](const QFileInfo &entry) {
                                  if (!isKeptName(entry.fileName(), database.fileName()))
                                      return true;
                                  // The name a restore took before copying into it: it holds
                                  // nothing to keep.
                                  if (entry.size() == 0 && entry.isFile()) {
                                      if (QFile::remove(entry.absoluteFilePath()))
                                          result.removed << entry.absoluteFilePath();
                                      return true;
                                  }
                                  return !holdsDatabase(entry);
                              }),
               kept.end());
    if (kept.isEmpty())
        return;
    UserDatabaseFile::Check check = UserDatabaseFile::check(databasePath);
    if (!check.usable() && restoredFileProblem(check.problem)) {
        // Newest first: the copy of the database the last restore replaced.
        for (auto copy = kept.begin(); copy != kept.end(); ++copy) {
            if (!UserDatabaseFile::check(copy->absoluteFilePath()).usable())
                continue;
            UserDatabaseReplacement replacement(databasePath);
            replacement.adoptKept(copy->absoluteFilePath());
            const UserDataArchive::Outcome back = replacement.putBack();
            if (!back.ok) {
                qWarning().noquote() << "The kept copy" << copy->absoluteFilePath()
                                     << "could not be put back:" << back.reason;
                break;
            }
            qWarning().noquote() << "The user database" << databasePath << "was unusable ("
                                 << check.reason << "); the kept copy" << copy->absoluteFilePath()
                                 << "went back over it";
            result.putBack = copy->absoluteFilePath();
            kept.erase(copy);
            check = UserDatabaseFile::check(databasePath);
            break;
        }
    }
    if (!check.usable()) {
        if (!kept.isEmpty())
            result.keptLeft = kept.first().absoluteFilePath();
        return;
    }
    for (const QFileInfo &copy : kept) {
        if (QFile::remove(copy.absoluteFilePath()))
            result.removed << copy.absoluteFilePath();
        else
            qWarning().noquote() << "The kept copy" << copy.absoluteFilePath()
                                 << "could not be removed";
    }
}

UserDataLeftovers::Result UserDataLeftovers::recover(const QString &libraryFolder,
                                                     const QString &databasePath)
{
    Result result;
    removeStaging(libraryFolder, result);
    settleKeptCopies(databasePath, result);
    return result;
}

} // namespace jurnith
