// The preview of a result: the provision rows of a law and the coloured line each one shows.
#pragma once

#include "panes/common/TextRuns.h"

#include <QList>
#include <QVariantMap>

#include <cstdint>
#include <functional>

namespace jurnith {

class LawSql;

// The line of one preview row: indent and colour by record type, title number, sub-title in dark
// yellow, head text (circled-number entities made characters by convertMaru).
TextRunList previewLine(const QVariantMap &previewRow, const QString &oneSpace,
                        const std::function<QString(const QString &)> &convertMaru);

// The provision rows of a law with a title number, in record order, read from the law's own
// database (an open object); empty when the statement cannot be made.
// The sub-titles as the preview keeps them (previewSubTitle) or as the database stores them.
enum class SubTitleForm { Trimmed, AsStored };
QList<QVariantMap> readPreviewRows(LawSql &lawDatabase, std::int64_t horeId,
                                   SubTitleForm form = SubTitleForm::Trimmed);

// The same from the law's own database (its path from the law id); empty when the law has no
// database or it cannot be opened.
QList<QVariantMap> readPreviewRowsOfLaw(std::int64_t horeId,
                                        SubTitleForm form = SubTitleForm::Trimmed);

// The path of a law's own database in the law-data folder; empty for an id below 100 or no
// folder.
QString perLawDatabasePath(const QString &lawDataFolder, std::int64_t horeId);

// The path of a law's own database in this run's law-data folder; empty as above.
QString perLawDatabasePathOf(std::int64_t horeId);

// A sub-title as the preview keeps it: line feeds removed, white space trimmed.
QString previewSubTitle(const QString &subTitle);

} // namespace jurnith
