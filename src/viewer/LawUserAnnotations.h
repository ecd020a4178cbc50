// LawUserAnnotations: the page builder's view of one law's notes, bookmarks and markers in USER.db.
#pragma once

#include "LawPageAnnotations.h"

#include <cstdint>

namespace jurnith {

class LawUserDBSql;

class LawUserAnnotations : public LawPageAnnotations
{
public:
    // Without a user database the law has no annotations.
    LawUserAnnotations(LawUserDBSql *userSql, std::int64_t horeID);

    std::optional<QString> note(QStringView anchor) const override;
    bool hasBookmark(QStringView anchor) const override;
    QList<LawPageMarker> markers(QStringView anchor) const override;

private:
    LawUserDBSql *userSql_;
    std::int64_t horeID_;
};

} // namespace jurnith
