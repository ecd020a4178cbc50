// The search range of a first run: every domestic and every treaty category.
#pragma once

#include <QList>

namespace jurnith {

class LawSql;
class UserDefaults;

class RangeDefaults
{
public:
    // Below this id a category is domestic, from it on a treaty category.
    static constexpr int FirstTreatyCategory = 52;

    // Stores "rangeFlag", and the two category lists with their "all" flags where absent, once:
    // nothing happens when "rangeFlag" is present. Answers whether the defaults were written.
    static bool load(LawSql &lawSql, UserDefaults &defaults);

    static QList<qint64> domesticCategories(LawSql &lawSql);
    static QList<qint64> treatyCategories(LawSql &lawSql);
};

} // namespace jurnith
