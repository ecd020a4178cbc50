// The laws filed in the user's folders: listing a folder's laws and filing laws into a folder.
#pragma once

#include <QList>
#include <QString>
#include <QVariantMap>

#include <optional>

namespace jurnith {

class LawSql;
class LawUserDBSql;

// A folder's laws as listed: rows only when Listed.
struct FolderLaws
{
    enum class Status { Listed, NoLawData, NotRead };
    Status status = Status::Listed;
    QList<QVariantMap> rows;
    bool listed() const { return status == Status::Listed; }
};

// The laws of the folder in stored order, as result rows (law id, name, publication text and
// dates, type bit, kana order and the folder's path); ids no longer in the law data are left
// out. Nothing without law data; NotRead when the user database or the names could not be read
// (the ids are read as one action of the user database, within its deadline), never an empty
// list that would pass for an empty folder. Without a user database a folder holds no laws.
FolderLaws folderLawRows(LawUserDBSql *userSql, LawSql *lawSql, const QString &folder);

// The localized text that tells the user why a folder's laws are not shown; empty when listed.
QString folderLawsProblemText(FolderLaws::Status status);

enum class FilingResult { Filed, NoLawData, NoFolder, Failed };

// Files each law (once per folder) under the folder with its full name, in one transaction.
// A folder that no longer exists is refused.
FilingResult fileLawsIntoFolder(LawUserDBSql *userSql, LawSql *lawSql, const QString &folder,
                                const QList<qint64> &lawIds);

// The localized text that tells the user why a filing did not happen.
QString filingProblemText(FilingResult result);

} // namespace jurnith
