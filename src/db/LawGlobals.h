// The paths of the law data and the user database, set once at start-up by the application.
#pragma once

#include <string>

namespace jurnith {

// Each is set only when its file (or folder) exists; an empty path means it is missing. They are
// written before any worker starts and only read afterwards, so workers may read them.
extern std::string gHoreSqlPath; // hore_base.db
extern std::string gHoreSearchSqlPath; // hore_search_a.db
extern std::string gHoreJoSqlPath; // horejo_base.db
extern std::string gOutlileSqlPath; // hore_aramashi.db
extern std::string gKanpouSqlPath; // hore_kanpou.db
extern std::string gHoreDbPath; // the law-data folder
extern std::string gUserSqlPath; // USER.db
// The image folder of the law pages ("<law-data folder>/image/"), set by KXLawGlobal::openHoreDB.
extern std::string gImageFolder;

} // namespace jurnith
