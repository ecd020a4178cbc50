// LawPageSource: reads what a law page is made of through the statements of a LawSql.
#include "LawPageSource.h"

#include "db/KXLawGlobal.h"
#include "db/LawGlobals.h"
#include "db/LawSql.h"
#include "platform/LawRecordKeys.h"
#include "platform/PageFile.h"

#include <QDebug>

namespace jurnith {

namespace {

// The length comes from the view, so the bytes need no terminating zero. The result is a converted
// copy that no longer depends on the row's memory, so it can be kept while the statement steps on.
QString text(std::string_view value)
{
    return QString::fromUtf8(value.data(), static_cast<qsizetype>(value.size()));
}

// Whether the last step of the slot failed; logged with what was being read.
bool failedPartWay(LawSql &sql, LawSql::Slot slot, const char *what, std::int64_t horeID)
{
    // A step answers false both when the rows are used up and when it failed, so a reader's loop
    // ends the same way in either case. Only this question tells them apart, and every reader asks
    // it before it clears the statement.
    if (!sql.hasFailed(slot))
        return false;
    qWarning().noquote() << QStringLiteral(
                                "The %1 of %2 could not be read: the law database is damaged")
                                .arg(QLatin1String(what))
                                .arg(horeID);
    return true;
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

// Two rows read before a failing third are dropped, and the caller gets nullopt. A law without
// rows gives an empty list, so callers must test the optional before they look at the size.
std::optional<QList<LawPageRecord>> LawPageSource::contentRecords(LawSql &sql, std::int64_t horeID)
{
    QList<LawPageRecord> records;
    bool failed = false;
    // The guard is held until the return, so preparing, stepping, the failure check and clearing
    // form one unit for everyone who takes the same guard.
    auto lock = sql.guard();
    // The slot keeps the shape it was prepared with; this reader asks for the other one too.
    sql.clearContentStatement();
    // The flag true asks for the whole law, and the record id is then passed as 0. The readers of
    // a single record pass false and the real id.
    if (sql.makeContentSearchStatement(true, horeID, 0)) {
        LawContentRow row;
        while (sql.procContentSearch(row))
            records.append({ row.recId, text(row.anchor), text(row.text) });
        failed = failedPartWay(sql, LawSql::SlotContentSearch, "page", horeID);
    }
    // Cleared on every path, also when preparing failed, so the next reader does not meet a
    // statement of this shape.
    sql.clearContentStatement();
    if (failed)
        return std::nullopt;
    return records;
}

std::optional<QList<LawPageRecord>> LawPageSource::contentRecord(LawSql &sql, std::int64_t horeID,
                                                                 std::int64_t recID)
{
    QList<LawPageRecord> records;
    bool failed = false;
    auto lock = sql.guard();
    sql.clearContentStatement();
    if (sql.makeContentSearchStatement(false, horeID, recID)) {
        LawContentRow row;
        // At most one row is taken. A missing record and a failed step both end in the else
        // branch, where the failure check separates an empty list from nullopt.
        if (sql.procContentSearch(row))
            records.append({ row.recId, text(row.anchor), text(row.text) });
        else
            failed = failedPartWay(sql, LawSql::SlotContentSearch, "record", horeID);
    }
    sql.clearContentStatement();
    if (failed)
        return std::nullopt;
    return records;
}

std::optional<QStringList> LawPageSource::recordTexts(LawSql &sql, std::int64_t horeID,
                                                      std::int64_t recID)
{
    QStringList texts;
    bool failed = false;
    auto lock = sql.guard();
    sql.clearContentStatement();
    if (sql.makeContentSearchStatement(false, horeID, recID)) {
        LawContentRow row;
        // Prepared exactly as in contentRecord(), but each row the statement gives is taken, and
        // only its text is kept.
        while (sql.procContentSearch(row))
            texts.append(text(row.text));
        failed = failedPartWay(sql, LawSql::SlotContentSearch, "record", horeID);
    }
    sql.clearContentStatement();
    if (failed)
        return std::nullopt;
    return texts;
}

std::optional<QStringList> LawPageSource::headBlock(LawSql &sql, std::int64_t horeID)
{
    QStringList texts;
    bool failed = false;
    auto lock = sql.guard();
    // This statement has a slot of its own and a single shape, so it is not cleared beforehand as
    // the content statement is.
    if (sql.makeHoreSearchStatementHTML(horeID)) {
        LawHtmlRow row;
        while (sql.procHoreSearchHTML(row))
            texts.append(text(row.text));
        failed = failedPartWay(sql, LawSql::SlotHoreSearchHTML, "head block", horeID);
    }
    sql.clearHoreSearchStatementHTML();
    if (failed)
        return std::nullopt;
    return texts;
}

std::optional<QList<QVariantMap>> LawPageSource::titleRows(LawSql &sql, std::int64_t horeID)
{
    QList<QVariantMap> rows;
    bool failed = false;
    auto lock = sql.guard();
    if (sql.makeTitleStatement(horeID)) {
        LawProvisionRow row;
        while (sql.procTitle(row)) {
            // The row is skipped before anything is built from it, so positions in the result can
            // differ from positions in the statement's rows.
            if (row.titleNo.empty())
                continue;
            QString caption = text(row.titleSub);
            // Line breaks are removed, not replaced by a space: a caption "A\nB" becomes "AB". The
            // text head is passed on unchanged.
            caption.remove(u'\n');
            // These keys are the ones LawProvisionModel::data() looks up, so a change of key or
            // value type has to be made on both sides.
            rows.append({ { REC_ID, QVariant::fromValue<qint64>(row.recId) },
                          { REC_TYPE, row.recType },
                          { TITLE_NO, text(row.titleNo) },
                          { TITLE_SUB, caption },
                          { TEXT_HEAD, text(row.textHead) },
                          { ANCHOR, text(row.anchor) } });
        }
        failed = failedPartWay(sql, LawSql::SlotTitle, "table of provisions", horeID);
    }
    sql.clearTitleStatement();
    if (failed)
        return std::nullopt;
    return rows;
}

std::optional<QStringList> LawPageSource::revisionTexts(LawSql &sql, std::int64_t horeID,
                                                        std::int64_t revisionID)
{
    // Starts as nothing and becomes a list only once the statement is prepared. This keeps a
    // statement that cannot be prepared apart from a revision without rows, which the other
    // readers do not do.
    std::optional<QStringList> texts;
    auto lock = sql.guard();
    if (sql.makeRevisionSearchStatement(horeID, revisionID)) {
        texts.emplace();
        LawHtmlRow row;
        while (sql.procRevisionSearch(row))
            texts->append(text(row.text));
        // Takes back the list with whatever rows it already holds, so a partly read revision looks
        // to the caller like one that could not be prepared.
        if (failedPartWay(sql, LawSql::SlotRevisionSearch, "revision", horeID))
            texts.reset();
    }
    sql.clearRevisionStatement();
    return texts;
}

} // namespace jurnith
