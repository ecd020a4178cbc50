// LawPageSource: reads what a law page is made of through the statements of a LawSql.
#include "LawPageSource.h"

#include "db/KXLawGlobal.h"
#include "db/LawGlobals.h"
#include "db/LawSql.h"
#include "platform/LawRecordKeys.h"
#include "platform/PageFile.h"

namespace jurnith {

namespace {

// Copies the rows of a LawSql's prepared statements into Qt values for building a law page. The
// readers share one pattern: take the guard, make the statement, step it until it gives no more
// rows, then clear it, with the guard held until the method returns. Text fields are converted
// from UTF-8 to QString before the next step. The three content readers use the same statement
// slot in two shapes, so they also clear it before making their own.
QString text(std::string_view value)
{
    return QString::fromUtf8(value.data(), static_cast<qsizetype>(value.size()));
}

} // namespace

QString LawPageSource::lawDatabasePath(std::int64_t horeID)
{
    const std::optional<std::string> path = KXLawGlobal::createExtractHoreDB(horeID);
    return path ? QString::fromStdString(*path) : QString();
}

QString LawPageSource::imageFolder()
{
    return QString::fromStdString(gImageFolder);
}

QString LawPageSource::imageFolderAddress()
{
    return folderFileAddress(imageFolder());
}

QList<LawPageRecord> LawPageSource::contentRecords(LawSql &sql, std::int64_t horeID)
{
    QList<LawPageRecord> records;
    auto lock = sql.guard();
    // The slot keeps the shape it was prepared with; this reader asks for the other one too.
    sql.clearContentStatement();
    // True with record id 0 asks for the whole law; contentRecord() and recordTexts() pass false
    // with a record id.
    if (sql.makeContentSearchStatement(true, horeID, 0)) {
        LawContentRow row;
        while (sql.procContentSearch(row))
            records.append({ row.recId, text(row.anchor), text(row.text) });
    }
    sql.clearContentStatement();
    return records;
}

std::optional<LawPageRecord> LawPageSource::contentRecord(LawSql &sql, std::int64_t horeID,
                                                          std::int64_t recID)
{
    std::optional<LawPageRecord> record;
    auto lock = sql.guard();
    sql.clearContentStatement();
    if (sql.makeContentSearchStatement(false, horeID, recID)) {
        LawContentRow row;
        // Only the first row is taken; a failed statement and a missing record both leave the
        // result empty.
        if (sql.procContentSearch(row))
            record = LawPageRecord { row.recId, text(row.anchor), text(row.text) };
    }
    sql.clearContentStatement();
    return record;
}

QStringList LawPageSource::recordTexts(LawSql &sql, std::int64_t horeID, std::int64_t recID)
{
    QStringList texts;
    auto lock = sql.guard();
    sql.clearContentStatement();
    if (sql.makeContentSearchStatement(false, horeID, recID)) {
        LawContentRow row;
        while (sql.procContentSearch(row))
            texts.append(text(row.text));
    }
    sql.clearContentStatement();
    return texts;
}

QStringList LawPageSource::headBlock(LawSql &sql, std::int64_t horeID)
{
    QStringList texts;
    auto lock = sql.guard();
    if (sql.makeHoreSearchStatementHTML(horeID)) {
        LawHtmlRow row;
        while (sql.procHoreSearchHTML(row))
            texts.append(text(row.text));
    }
    sql.clearHoreSearchStatementHTML();
    return texts;
}

QList<QVariantMap> LawPageSource::titleRows(LawSql &sql, std::int64_t horeID)
{
    QList<QVariantMap> rows;
    auto lock = sql.guard();
    if (sql.makeTitleStatement(horeID)) {
        LawProvisionRow row;
        while (sql.procTitle(row)) {
            // An entry without a number is passed over before anything is converted, so the list
            // can be shorter than the result set.
            if (row.titleNo.empty())
                continue;
            QString caption = text(row.titleSub);
            // The line break goes without a space in its place: "A\nB" becomes "AB".
            caption.remove(u'\n');
            // The explicit qint64 fixes the type stored in the variant, whatever integer type the
            // row uses.
            rows.append({ { REC_ID, QVariant::fromValue<qint64>(row.recId) },
                          { REC_TYPE, row.recType },
                          { TITLE_NO, text(row.titleNo) },
                          { TITLE_SUB, caption },
                          { TEXT_HEAD, text(row.textHead) },
                          { ANCHOR, text(row.anchor) } });
        }
    }
    sql.clearTitleStatement();
    return rows;
}

std::optional<QStringList> LawPageSource::revisionTexts(LawSql &sql, std::int64_t horeID,
                                                        std::int64_t revisionID)
{
    std::optional<QStringList> texts;
    auto lock = sql.guard();
    if (sql.makeRevisionSearchStatement(horeID, revisionID)) {
        // The list comes into being only once the statement is prepared, which lets a caller tell
        // a failure (no value) from a revision without rows (an empty list).
        texts.emplace();
        LawHtmlRow row;
        while (sql.procRevisionSearch(row))
            texts->append(text(row.text));
    }
    sql.clearRevisionStatement();
    return texts;
}

} // namespace jurnith
