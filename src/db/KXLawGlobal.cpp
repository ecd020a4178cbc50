// KXLawGlobal: the app-wide query objects and the per-law database path.
#include "KXLawGlobal.h"

#include "LawGlobals.h"

#include <cstdio>
#include <utility>

namespace jurnith {

namespace {

// Makes and deletes the query objects of LawAppDatabases and works out the path of a single law's
// database. The two templates here serve the law-data objects: one fills an empty slot and leaves
// a held object alone, the other closes and empties it. A held object is therefore not opened
// again, even if its file did not open, until its slot has been emptied. The user database follows
// the same rule in its own pair of methods.
template<typename Sql> void makeAndOpen(std::unique_ptr<Sql> &object, const std::string &path)
{
    if (object)
        return;
    object = std::make_unique<Sql>();
    if (!path.empty())
        object->initSQL(path);
}

template<typename Sql> void closeAndDelete(std::unique_ptr<Sql> &object)
{
    if (!object)
        return;
    object->terminateSQL();
    object.reset();
}

} // namespace

KXLawGlobal::KXLawGlobal(LawAppDatabases &databases, std::function<void()> recoverHore)
    : databases_(databases)
    , recoverHore_(std::move(recoverHore))
{
}

void KXLawGlobal::openHoreDB()
{
    // Without a law-data folder there is no image folder to point the pages at.
    if (gImageFolder.empty() && !gHoreDbPath.empty())
        gImageFolder = gHoreDbPath + "/image/";
    makeAndOpen(databases_.lawSql, gHoreSqlPath);
    makeAndOpen(databases_.searchSql, gHoreSearchSqlPath);
    makeAndOpen(databases_.horejyoSql, gHoreJoSqlPath);
    makeAndOpen(databases_.outlineSql, gOutlileSqlPath);
    makeAndOpen(databases_.kanpouSql, gKanpouSqlPath);
    // The callback comes last, when all five objects exist.
    if (recoverHore_)
        recoverHore_();
}

void KXLawGlobal::closeHoreDB()
{
    closeAndDelete(databases_.lawSql);
}

void KXLawGlobal::closeLawData()
{
    closeAndDelete(databases_.lawSql);
    closeAndDelete(databases_.searchSql);
    closeAndDelete(databases_.horejyoSql);
    closeAndDelete(databases_.outlineSql);
    closeAndDelete(databases_.kanpouSql);
}

void KXLawGlobal::openUserDB(bool openFile)
{
    if (databases_.userSql)
        return;
    // The object is made even when no file is opened, so callers find one that is closed and not a
    // null pointer.
    databases_.userSql = std::make_unique<LawUserDBSql>();
    if (openFile && !gUserSqlPath.empty())
        databases_.userSql->initSQL(gUserSqlPath);
}

void KXLawGlobal::closeUserDB()
{
    if (!databases_.userSql)
        return;
    databases_.userSql->terminateSQL();
    databases_.userSql.reset();
}

std::optional<std::string> KXLawGlobal::createExtractHoreDB(std::int64_t horeId)
{
    return lawDatabasePathIn(gHoreDbPath, horeId);
}

std::optional<std::string> KXLawGlobal::lawDatabasePathIn(std::string_view lawDataFolder,
                                                          std::int64_t horeId)
{
    if (horeId < 1 || lawDataFolder.empty())
        return std::nullopt;
    const std::string decimal = std::to_string(horeId);
    if (decimal.size() < 3)
        return std::nullopt;
    // The era is the first digit of an 18-digit id; a shorter id's field begins with a space.
    char field[32];
    // For 345000000000000000 the field starts with '3', so the folder is the letter of era 3
    // followed by "45". For 1234 it starts with a space: no letter is added and the path ends in
    // "/23/1234.db".
    std::snprintf(field, sizeof field, "%18lld", static_cast<long long>(horeId));
    std::string path(lawDataFolder);
    path += '/';
    if (field[0] >= '1' && field[0] <= '5')
        path += eraLetter(field[0] - '0');
    path.append(decimal, 1, 2);
    path += '/';
    path += decimal;
    path += ".db";
    return path;
}

} // namespace jurnith
