// LawSelectionPages: the two simpler pages of a law tab: several result rows side by side, and a
// revision not yet in force.
#include "LawSelectionPages.h"

#include "LawPageSource.h"
#include "LawUserAnnotations.h"
#include "db/LawSql.h"
#include "platform/LawRecordKeys.h"

namespace jurnith {

std::optional<QString> LawSelectionPages::multiRecordBody(const QList<QVariantMap> &rows)
{
    QString body;
    std::int64_t previous = 0;
    for (const QVariantMap &row : rows) {
        const std::int64_t lawID = row.value(HORE_ID).toLongLong();
        const QString path = LawPageSource::lawDatabasePath(lawID);
        if (path.isEmpty())
            continue;
        LawSql sql;
        if (!sql.initSQL(path.toStdString(), false))
            continue;
        if (lawID != previous) {
            const std::optional<QStringList> head = LawPageSource::headBlock(sql, lawID);
            if (!head) {
                sql.terminateSQL();
                return std::nullopt;
            }
            for (const QString &text : *head)
                body += QStringLiteral("<br>") + text;
            previous = lawID;
        }
        const std::optional<QStringList> texts
            = LawPageSource::recordTexts(sql, lawID, row.value(REC_ID).toLongLong());
        sql.terminateSQL();
        if (!texts)
            return std::nullopt;
        for (const QString &text : *texts)
            body += text;
    }
    // Links of these classes would leave a page of several laws; they lose their address.
    body.replace(QStringLiteral("amark\" href"), QStringLiteral("Ramark\" Rhref"));
    body.replace(QStringLiteral("ahref\" href"), QStringLiteral("Rahref\" Rhref"));
    return body;
}

std::optional<QString> LawSelectionPages::revisionBody(LawSql &baseSql, std::int64_t horeID,
                                                       std::int64_t revisionID)
{
    const std::optional<QStringList> texts
        = LawPageSource::revisionTexts(baseSql, horeID, revisionID);
    if (!texts)
        return std::nullopt;
    return texts->join(QString());
}

QString LawSelectionPages::page(const QString &head, const QString &body, const QString &footer,
                                const QString &imageFolderAddress)
{
    // Neither page carries annotations: the builder frames the body and points its images.
    const LawUserAnnotations none(nullptr, 0);
    LawPageBuilder builder(none);
    builder.setHead(head);
    builder.setFooter(footer);
    builder.setImageFolder(imageFolderAddress);
    const QString built = builder.buildSelectionPage({ body }, {});
    return built.isEmpty() ? head + footer : built;
}

} // namespace jurnith
