// The process-wide objects of the application shell, filled at start-up.
#include "AppGlobals.h"

namespace jurnith {

KXLawGlobal *gAppGlobal = nullptr;
KXLawHistoryBookmarkController *gHistoryBookmarkController = nullptr;

QString gLibraryPathString;
QString gCachePathString;
QString gDocuPathString;

QColor gDarkRed;
QColor gDarkYellow;

QImage imageColumnStatusDown;
QImage imageColumnStatusUp;

bool gAbbrName = false;

} // namespace jurnith
