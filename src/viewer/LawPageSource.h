// LawPageSource: reads what a law page is made of through the statements of a LawSql.
#pragma once

#include "LawPageBuilder.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <QVariantMap>

#include <cstdint>
#include <optional>

namespace jurnith {

class LawSql;

class LawPageSource
{
public:
    LawPageSource() = delete;

    // The per-law database of a law id in the law-data folder; empty when the id names none.
    static QString lawDatabasePath(std::int64_t horeID);
    // The image folder of the law data, ending with "/"; empty before the law data was opened.
    static QString imageFolder();
    // The same folder as a file address, for pages that name images in it.
    static QString imageFolderAddress();

    // Each reader answers nothing when its statement failed part way (a damaged database):
    // what came before the failure is not the whole and must not be shown as the page. A
    // statement that cannot be prepared (no such table) gives an empty list, as a law without
    // records does, except for the revision reader.

    // Every page record of the law, in record order.
    static std::optional<QList<LawPageRecord>> contentRecords(LawSql &sql, std::int64_t horeID);
    // One record of the law: a list of it, empty when the law has no such record.
    static std::optional<QList<LawPageRecord>> contentRecord(LawSql &sql, std::int64_t horeID,
                                                             std::int64_t recID);
    // The texts the content statement gives for one record, in order.
    static std::optional<QStringList> recordTexts(LawSql &sql, std::int64_t horeID,
                                                  std::int64_t recID);
    // The texts of the law's head block.
    static std::optional<QStringList> headBlock(LawSql &sql, std::int64_t horeID);
    // The rows of the table of provisions; rows without a title number are left out.
    static std::optional<QList<QVariantMap>> titleRows(LawSql &sql, std::int64_t horeID);
    // The texts of a revision not yet in force, on hore_base.db; nothing also when the
    // statement cannot be prepared (an empty list when it gives no rows).
    static std::optional<QStringList> revisionTexts(LawSql &sql, std::int64_t horeID,
                                                    std::int64_t revisionID);
};

} // namespace jurnith
