// The process-wide objects of the application shell, filled at start-up.
#pragma once

#include <QColor>
#include <QImage>
#include <QString>

namespace jurnith {

class KXLawGlobal;
class KXLawHistoryBookmarkController;

// Non-owning: the application controller owns what these point at and clears them when it goes.
extern KXLawGlobal *gAppGlobal;
extern KXLawHistoryBookmarkController *gHistoryBookmarkController;

// The library, cache and user folders, set in the first launch step.
extern QString gLibraryPathString;
extern QString gCachePathString;
extern QString gDocuPathString;

extern QColor gDarkRed;
extern QColor gDarkYellow;

// Sort indicators of result columns.
extern QImage imageColumnStatusDown;
extern QImage imageColumnStatusUp;

// Laws are named by their chosen abbreviation while set; false at every start.
extern bool gAbbrName;

} // namespace jurnith
