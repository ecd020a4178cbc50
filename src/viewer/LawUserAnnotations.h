// LawUserAnnotations: the page builder's view of one law's notes, bookmarks and markers in USER.db.
#pragma once

#include "LawPageAnnotations.h"

#include <QHash>
#include <QSet>

#include <cstdint>

namespace jurnith {

class LawUserDBSql;

// Read once, each kind in one statement, when made: a page asks for thousands of anchors.
class LawUserAnnotations : public LawPageAnnotations
{
public:
    // Without a user database the law has no annotations. The three reads are one action of the
    // user database (or part of the caller's), so together they wait its deadline at most.
    LawUserAnnotations(LawUserDBSql *userSql, std::int64_t horeID);
    // None read, and incomplete: for a page built while the user database could not be reached.
    static LawUserAnnotations notRead();

    std::optional<QString> note(QStringView anchor) const override;
    bool hasBookmark(QStringView anchor) const override;
    QList<LawPageMarker> markers(QStringView anchor) const override;

    // False when one of the reads failed; the page then lacks what it could not read.
    bool complete() const { return complete_; }

private:
    LawUserAnnotations() = default;

    QHash<QString, QString> notes_;
    QSet<QString> bookmarks_;
    QHash<QString, QList<LawPageMarker>> markers_;
    bool complete_ = true;
};

} // namespace jurnith
