// LawUserAnnotations: the page builder's view of one law's notes, bookmarks and markers in USER.db.
#include "LawUserAnnotations.h"

#include "db/LawUserDBSql.h"

#include <string>

namespace jurnith {

LawUserAnnotations::LawUserAnnotations(LawUserDBSql *userSql, std::int64_t horeID)
    : userSql_(userSql)
    , horeID_(horeID)
{
}

std::optional<QString> LawUserAnnotations::note(QStringView anchor) const
{
    if (!userSql_)
        return std::nullopt;
    const std::string key = anchor.toUtf8().toStdString();
    std::string text;
    auto lock = userSql_->guard();
    const bool found = userSql_->findNote(horeID_, key, text);
    std::optional<QString> result;
    if (found)
        result = QString::fromStdString(text);
    userSql_->clearFindNote();
    return result;
}

bool LawUserAnnotations::hasBookmark(QStringView anchor) const
{
    if (!userSql_)
        return false;
    const std::string key = anchor.toUtf8().toStdString();
    std::string text;
    auto lock = userSql_->guard();
    const bool found = userSql_->findBookmark(horeID_, key, text);
    userSql_->clearFindBookmark();
    return found;
}

QList<LawPageMarker> LawUserAnnotations::markers(QStringView anchor) const
{
    QList<LawPageMarker> result;
    if (!userSql_)
        return result;
    const std::string key = anchor.toUtf8().toStdString();
    auto lock = userSql_->guard();
    int colour = 0;
    int occurrence = 0;
    std::string text;
    while (userSql_->findMarker(horeID_, key, colour, text, occurrence))
        result.append({ colour, QString::fromStdString(text), occurrence });
    userSql_->clearFindMarker();
    return result;
}

} // namespace jurnith
