// LawSelectionPages: the two simpler pages of a law tab: several result rows side by side, and a
// revision not yet in force.
#pragma once

#include "LawPageBuilder.h"

#include <QList>
#include <QString>
#include <QVariantMap>

#include <cstdint>
#include <optional>

namespace jurnith {

class LawSql;

struct LawSelectionPages
{
    // For each row in order: the head block of the row's law (each text after "<br>") when the
    // law differs from the row before, then the texts of the row's record, each read from the
    // law's own database. Links of the classes "amark" and "ahref" lose their address. A row
    // whose law has no database gives nothing; a read that failed part way gives no body at all.
    static std::optional<QString> multiRecordBody(const QList<QVariantMap> &rows);
    // The texts of the revision in the statement's order; nothing when the statement cannot be
    // prepared, an empty text when it gives no rows.
    static std::optional<QString> revisionBody(LawSql &baseSql, std::int64_t horeID,
                                               std::int64_t revisionID);
    // The page around a body: head, body, footer, images named in the image folder. An empty
    // body still gives head and footer.
    static QString page(const QString &head, const QString &body, const QString &footer,
                        const QString &imageFolderAddress);
};

} // namespace jurnith
