// LawLinkTarget: the law a link text names, when the law data holds it.
#include "LawLinkTarget.h"

#include "db/LawSql.h"

namespace jurnith {

std::optional<LawLinkTarget> LawLinkTarget::resolve(LawSql *sql, const QString &link)
{
    if (!sql || link.isEmpty())
        return std::nullopt;
    LawLinkTarget target;
    auto lock = sql->guard();
    std::string_view rest;
    sql->makeLinkAnalyzeStatement(link.toStdString(), target.horeID, target.revisionID, rest);
    if (target.horeID <= 0 || sql->horeIDtoName(target.horeID) == nullptr)
        return std::nullopt;
    target.anchor = QString::fromUtf8(rest.data(), static_cast<qsizetype>(rest.size()));
    return target;
}

} // namespace jurnith
