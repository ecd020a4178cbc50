// The generated items of the History and Bookmark menus: one per entry, titled by the law.
#include "LawMenuItems.h"

#include "db/LawSql.h"
#include "platform/LawRecordKeys.h"
#include "platform/Localized.h"

namespace jurnith {

// Turns stored list entries into menu items by looking up each entry's law id and titling the item
// by the table that knows it. lookupOf supplies that lookup from a law-record object, and make
// accepts an empty one. An id found nowhere still yields an item, untitled and enabled, so the
// result has one item per entry in the same order.
QList<LawMenuItem> LawMenuItems::make(const QList<QVariantMap> &entries,
                                      const LawMenuNameLookup &lookup)
{
    QList<LawMenuItem> items;
    items.reserve(entries.size());
    for (const QVariantMap &entry : entries) {
        LawMenuItem item;
        item.entry = entry;
        const std::optional<LawMenuName> name
            = lookup ? lookup(entry.value(HORE_ID).toLongLong()) : std::nullopt;
        if (name) {
            switch (name->table) {
            case LawMenuName::Table::InForce:
                item.title = name->name;
                break;
            case LawMenuName::Table::NotYetInForce:
                item.title = localized("Miseko") + name->name;
                item.enabled = false;
                break;
            case LawMenuName::Table::Repealed:
                item.title = localized("Haishi") + name->name;
                item.enabled = false;
                break;
            }
        }
        items.append(item);
    }
    return items;
}

// The returned function keeps the bare pointer, so sql must outlive it. The tables are tried in
// order and the first hit wins: an id present both in force and repealed is reported as InForce.
LawMenuNameLookup LawMenuItems::lookupOf(LawSql *sql)
{
    if (!sql)
        return {};
    return [sql](std::int64_t horeID) -> std::optional<LawMenuName> {
        using Lookup = const char *(LawSql::*)(std::int64_t);
        const std::pair<Lookup, LawMenuName::Table> lookups[] = {
            { &LawSql::horeIDtoName, LawMenuName::Table::InForce },
            { &LawSql::misekoHoreIDtoName, LawMenuName::Table::NotYetInForce },
            { &LawSql::haishiHoreIDtoName, LawMenuName::Table::Repealed },
        };
        // Held across all three lookups and until the name has been copied into a QString.
        auto lock = sql->guard();
        for (const auto &[lookup, table] : lookups) {
            if (const char *name = (sql->*lookup)(horeID))
                return LawMenuName { table, QString::fromUtf8(name) };
        }
        return std::nullopt;
    };
}

} // namespace jurnith
