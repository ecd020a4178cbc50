// What the law-data update needs of the application around a swap of the law-data folders.
#pragma once

namespace jurnith {

class LawDataHost
{
public:
    virtual ~LawDataHost() = default;
    // Stops every window's workers and closes every connection to the law data (the windows'
    // and the application's), so the folders can be swapped.
    virtual void closeLawData() = 0;
    // Resolves the law-data folders and database paths again, reopens the application's law
    // connections and has every window reopen its own (one reload notification).
    virtual void reopenLawData() = 0;
};

} // namespace jurnith
