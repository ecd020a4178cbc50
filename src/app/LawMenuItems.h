// The generated items of the History and Bookmark menus: one per entry, titled by the law.
#pragma once

#include <QList>
#include <QString>
#include <QVariantMap>

#include <cstdint>
#include <functional>
#include <optional>

namespace jurnith {

class LawSql;

struct LawMenuItem
{
    QString title;
    // Laws not yet in force and repealed laws show but cannot be chosen.
    bool enabled = true;
    // The whole entry the item was made for, so a chosen item opens this law even when the
    // list changed since the menu was built.
    QVariantMap entry;
};

// Where a law id was found, and its name there.
struct LawMenuName
{
    enum class Table { InForce, NotYetInForce, Repealed };
    Table table;
    QString name;
};
using LawMenuNameLookup = std::function<std::optional<LawMenuName>(std::int64_t horeID)>;

class LawMenuItems
{
public:
    // The items of the entries in list order. Without a lookup (no law data) every item has an
    // empty title and can be chosen, as an unknown law has.
    static QList<LawMenuItem> make(const QList<QVariantMap> &entries,
                                   const LawMenuNameLookup &lookup);
    // The three name lookups of a law-record object, in force first; each holds its lock.
    static LawMenuNameLookup lookupOf(LawSql *sql);
};

} // namespace jurnith
