// The names of the pages the windows and panes write into the cache folder.
#pragma once

#include <QString>

namespace jurnith {

// The next value of the process-wide page counter (main thread only).
int nextCachePageNumber();
// "<cache folder>/%05d.html" with the next page number.
QString nextCachePageName();

} // namespace jurnith
