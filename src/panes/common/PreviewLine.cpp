// The preview of a result: the provision rows of a law and the coloured line each one shows.
#include "panes/common/PreviewLine.h"

#include "db/KXLawGlobal.h"
#include "db/LawSearchRows.h"
#include "db/LawSql.h"
#include "db/LawTypes.h"
#include "platform/AppFolders.h"
#include "platform/LawRecordKeys.h"
#include "services/AppGlobals.h"
#include "services/AppServices.h"

namespace jurnith {

// Builds the line from left to right as separate coloured runs: indent with title number,
// sub-title, head text. Empty parts add no run, so a row without any text yields an empty list
// unless its type brings an indent.
TextRunList previewLine(const QVariantMap &previewRow, const QString &oneSpace,
                        const std::function<QString(const QString &)> &convertMaru)
{
    QString indent;
    QColor color(Qt::black);
    const int recordType = previewRow.value(REC_TYPE).toInt();
    if (recordType == RecordType::Supplement) {
        indent = oneSpace;
        color = QColor(Qt::blue);
    } else if (recordType == RecordType::Part) {
        indent = oneSpace + oneSpace;
        // The application's own colour is used once it is set; an invalid QColor falls back to
        // Qt's dark red.
        color = gDarkRed.isValid() ? gDarkRed : QColor(Qt::darkRed);
    }
    TextRunList runs;
    const QString titleNo = previewRow.value(TITLE_NO).toString();
    // Indent and number share one run, so a supplement or part without a number still keeps its
    // indent.
    if (!indent.isEmpty() || !titleNo.isEmpty())
        runs.append({ indent + titleNo, color });
    const QString subTitle = previewRow.value(TITLE_SUB).toString();
    if (!subTitle.isEmpty()) {
        runs.append({ QStringLiteral(" ") + subTitle,
                      gDarkYellow.isValid() ? gDarkYellow : QColor(Qt::darkYellow) });
    }
    QString head = previewRow.value(TEXT_HEAD).toString();
    // The conversion runs only for text holding a hexadecimal entity, and the test of convertMaru
    // matters because calling an empty std::function throws.
    if (head.contains(QLatin1String("&#x")) && convertMaru)
        head = convertMaru(head);
    if (!head.isEmpty())
        runs.append({ QStringLiteral(" ") + head, QColor(Qt::black) });
    return runs;
}

QString previewSubTitle(const QString &subTitle)
{
    QString text = subTitle;
    // Line feeds are deleted, not replaced by a space: "A\nB" becomes "AB".
    text.remove(QLatin1Char('\n'));
    return text.trimmed();
}

} // namespace jurnith

namespace jurnith {

namespace {

QString fromUtf8(std::string_view text)
{
    // The length is passed along because a string_view need not end in a null character.
    return QString::fromUtf8(text.data(), qsizetype(text.size()));
}

} // namespace

QList<QVariantMap> readPreviewRows(LawSql &lawDatabase, std::int64_t horeId, SubTitleForm form)
{
    QList<QVariantMap> rows;
    // The guard is held until the function returns, so making, stepping and clearing the title
    // statement happen under one lock.
    auto lock = lawDatabase.guard();
    if (lawDatabase.makeTitleStatement(horeId)) {
        LawProvisionRow row;
        // One row object is refilled on each step; the texts are converted to QString before the
        // next step overwrites it.
        while (lawDatabase.procTitle(row)) {
            if (row.titleNo.empty())
                continue;
            rows.append(QVariantMap {
                { REC_ID, qint64(row.recId) },
                { REC_TYPE, qint32(row.recType) },
                { TITLE_NO, fromUtf8(row.titleNo) },
                { TITLE_SUB,
                  form == SubTitleForm::Trimmed ? previewSubTitle(fromUtf8(row.titleSub))
                                                : fromUtf8(row.titleSub) },
                { TEXT_HEAD, fromUtf8(row.textHead) },
                { ANCHOR, fromUtf8(row.anchor) },
            });
        }
    }
    // Runs on both paths, also when the statement could not be made.
    lawDatabase.clearTitleStatement();
    return rows;
}

QString perLawDatabasePath(const QString &lawDataFolder, std::int64_t horeId)
{
    // A missing path becomes an empty string, which readPreviewRowsOfLaw takes as "no database".
    const std::optional<std::string> path
        = KXLawGlobal::lawDatabasePathIn(lawDataFolder.toStdString(), horeId);
    return path ? QString::fromStdString(*path) : QString();
}

QString perLawDatabasePathOf(std::int64_t horeId)
{
    // The running services decide the folder; without them it comes from AppFolders.
    const QString folder = AppServices::current()
        ? AppServices::current()->lawDatabasePaths().horeDb
        : AppFolders::lawDataFolder();
    return perLawDatabasePath(folder, horeId);
}

QList<QVariantMap> readPreviewRowsOfLaw(std::int64_t horeId, SubTitleForm form)
{
    const QString path = perLawDatabasePathOf(horeId);
    if (path.isEmpty())
        return {};
    LawSql lawDatabase;
    if (!lawDatabase.initSQL(path.toStdString()))
        return {};
    QList<QVariantMap> rows = readPreviewRows(lawDatabase, horeId, form);
    // The rows hold their own copies of the texts, so they stay valid after the database is
    // closed.
    lawDatabase.terminateSQL();
    return rows;
}

} // namespace jurnith
