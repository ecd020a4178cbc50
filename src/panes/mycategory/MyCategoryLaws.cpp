// The laws of the user's folders: ids are copied out of the user database first and names read
// from the law data afterwards, so the two objects' guards are never held together.
#include "panes/mycategory/MyCategoryLaws.h"

#include "db/LawSearchRows.h"
#include "db/LawSql.h"
#include "db/LawUserDBSql.h"
#include "db/UserDbLayout.h"
#include "platform/LawRecordKeys.h"
#include "platform/Localized.h"

#include <string>
#include <vector>

namespace jurnith {

namespace {

QString fromUtf8(std::string_view text)
{
    // The length is passed because a string_view need not end in a null character.
    return QString::fromUtf8(text.data(), qsizetype(text.size()));
}

std::optional<std::vector<std::int64_t>> folderLawIds(LawUserDBSql &userSql,
                                                      const std::string &folder)
{
    // The action is held until the function returns, so starting, stepping and clearing the query
    // all happen within it.
    const LawUserDBSql::Action action = userSql.action();
    if (!action)
        return std::nullopt;
    const bool read = userSql.makeHoreID(folder);
    std::vector<std::int64_t> ids;
    std::int64_t id = 0;
    while (read && userSql.procHoreID(id))
        ids.push_back(id);
    // Cleared after a failed start too, and before the action ends.
    userSql.clearHoreID();
    if (!read)
        return std::nullopt;
    // An empty vector is a folder without laws, while nullopt is a failed read; folderLawRows()
    // depends on the difference.
    return ids;
}

bool hasLawData(LawSql *lawSql)
{
    return lawSql && lawSql->isOpen();
}

} // namespace

FolderLaws folderLawRows(LawUserDBSql *userSql, LawSql *lawSql, const QString &folder)
{
    // Tested first, so NoLawData is the answer even when the user database is missing as well.
    if (!hasLawData(lawSql))
        return { FolderLaws::Status::NoLawData, {} };
    if (!userSql)
        return {};
    const std::optional<std::vector<std::int64_t>> ids
        = folderLawIds(*userSql, folder.toStdString());
    if (!ids)
        return { FolderLaws::Status::NotRead, {} };
    FolderLaws laws;
    // The ids are already copied and the user database's action has ended, so only this guard is
    // held.
    auto lock = lawSql->guard();
    if (lawSql->makeHoreNameSearchStatement()) {
        LawSearchRow row;
        for (const std::int64_t id : *ids) {
            // An unknown id is skipped without changing the status: three ids with one unknown
            // give two rows, still Listed.
            if (!lawSql->procHoreNameSearch(id, row))
                continue;
            // The texts become QStrings here, before the next id reuses the row and while the
            // guard is held.
            laws.rows.append(QVariantMap {
                { HORE_ID, qint64(row.horeId) },
                { HORE_NAME, fromUtf8(row.name) },
                { PUB_DESC, fromUtf8(row.pubDesc) },
                { PUB_DATE, fromUtf8(row.pubDate) },
                { LAST_DATE, fromUtf8(row.lastDate) },
                { CLMN_TYPE, quint32(row.horeType) },
                { KANA_ORDER, qint32(row.kanaOrder) },
                { QStringLiteral("hierarchy"), folder },
            });
        }
    } else if (!ids->empty()) {
        // Without the statement no names can be read, which matters only if there are ids: one id
        // gives NotRead, none leaves an empty folder Listed.
        laws.status = FolderLaws::Status::NotRead;
    }
    lawSql->clearHoreNameSearch();
    return laws;
}

QString folderLawsProblemText(FolderLaws::Status status)
{
    switch (status) {
    case FolderLaws::Status::Listed:
        break;
    case FolderLaws::Status::NoLawData:
        return localized("MyCategory NoLawData");
    case FolderLaws::Status::NotRead:
        return localized("MyCategory LawsNotRead");
    }
    return {};
}

FilingResult fileLawsIntoFolder(LawUserDBSql *userSql, LawSql *lawSql, const QString &folder,
                                const QList<qint64> &lawIds)
{
    // The checks run from law data to user database to folder, and the first that fails decides
    // the message the user sees.
    if (!hasLawData(lawSql))
        return FilingResult::NoLawData;
    if (!userSql)
        return FilingResult::Failed;
    std::vector<std::string> names;
    {
        auto lock = lawSql->guard();
        for (const qint64 id : lawIds) {
            // The name lives in the object's shared buffer: copied while the guard is held.
            const char *name = lawSql->horeIDtoName(id);
            // A law without a name still takes a slot, because names and lawIds are matched by
            // index below.
            names.emplace_back(name ? name : "");
        }
    }
    const std::string path = folder.toStdString();
    auto transaction = userSql->scopedTransaction();
    if (!transaction.isActive())
        return FilingResult::Failed;
    // The root is accepted without a lookup. Other folders are looked up inside the transaction,
    // so the check and the inserts belong to the same unit of work.
    if (path != UserDbLayout::RootFolderKey && !userSql->hasMyCategory(path))
        return FilingResult::NoFolder;
    for (qsizetype index = 0; index < lawIds.size(); ++index) {
        // Leaving here skips the commit, so if the second of three laws fails, the first is not
        // committed either.
        if (!userSql->insertHore(path, lawIds[index], names[std::size_t(index)], "", "", "", 1))
            return FilingResult::Failed;
    }
    // Filed is reported only once the commit has succeeded. An empty list of laws also gets here
    // and counts as Filed.
    return transaction.commit() ? FilingResult::Filed : FilingResult::Failed;
}

QString filingProblemText(FilingResult result)
{
    switch (result) {
    case FilingResult::Filed:
        return {};
    case FilingResult::NoLawData:
        return localized("MyCategory NoLawData");
    case FilingResult::NoFolder:
        return localized("MyCategory FolderGone");
    case FilingResult::Failed:
        // Failed leaves the switch for the general text below, which also serves any value without
        // a case.
        break;
    }
    return localized("MyCategory FilingFailed");
}

} // namespace jurnith
