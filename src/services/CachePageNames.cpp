// The names of the pages the windows and panes write into the cache folder.
#include "CachePageNames.h"

#include "AppGlobals.h"

namespace jurnith {

namespace {
int pageCounter = 0;
} // namespace

int nextCachePageNumber()
{
    return pageCounter++;
}

QString nextCachePageName()
{
    return QStringLiteral("%1/%2.html")
        .arg(gCachePathString)
        .arg(nextCachePageNumber(), 5, 10, QLatin1Char('0'));
}

} // namespace jurnith
