// LawNaming: the name a law is shown by, its chosen abbreviation or its stored name.
#pragma once

#include <QString>

#include <cstdint>

namespace jurnith {

class LawAbbrSql;
class LawSql;

class LawNaming
{
public:
    LawNaming() = delete;

    // With abbreviation naming on, the law's chosen abbreviation (1-7, read from baseSql) when
    // it is set; otherwise storedName. A missing store counts as the default choice.
    static QString chosenName(LawSql *baseSql, LawAbbrSql *abbrSql, bool abbrMode,
                              std::int64_t horeID, const QString &storedName);
    // The same with the app-wide objects and the process-wide naming flag.
    static QString chosenName(std::int64_t horeID, const QString &storedName);
};

} // namespace jurnith
