// The paths of the law data and the user database.
#include "LawGlobals.h"

namespace jurnith {

std::string gHoreSqlPath;
std::string gHoreSearchSqlPath;
std::string gHoreJoSqlPath;
std::string gOutlileSqlPath;
std::string gKanpouSqlPath;
std::string gHoreDbPath;
std::string gUserSqlPath;
std::string gImageFolder;

} // namespace jurnith
