// LawLinkTarget: the law a link text names, when the law data holds it.
#pragma once

#include <QString>

#include <cstdint>
#include <optional>

namespace jurnith {

class LawSql;

struct LawLinkTarget
{
    std::int64_t horeID = 0;
    // 0 for the law in force.
    std::int64_t revisionID = 0;
    QString anchor;

    // The link analysed with the law-record object, holding its lock; nothing when the link
    // names no law in force of the law data (or there is none).
    static std::optional<LawLinkTarget> resolve(LawSql *sql, const QString &link);
};

} // namespace jurnith
