// MyCategorySources: what the folder windows read: the folder model and the two query objects.
#pragma once

#include "services/KXLawMyCategoryObject.h"

#include <QPointer>

#include <functional>

namespace jurnith {

class LawSql;
class LawUserDBSql;

// The query objects are looked up at each use: law data can arrive late and a restore replaces
// the user database.
struct MyCategorySources
{
    QPointer<KXLawMyCategoryObject> folders;
    std::function<LawSql *()> lawData;
    std::function<LawUserDBSql *()> userDatabase;

    LawSql *law() const { return lawData ? lawData() : nullptr; }
    LawUserDBSql *user() const { return userDatabase ? userDatabase() : nullptr; }
};

} // namespace jurnith
