// The laws filed in the user's folders: listing a folder's laws and filing laws into a folder.
#pragma once

#include <QList>
#include <QString>
#include <QVariantMap>

#include <optional>

namespace jurnith {

class LawSql;
class LawUserDBSql;

// The laws of the folder in stored order, as result rows (law id, name, publication text and
// dates, type bit, kana order and the folder's path); ids no longer in the law data are left
// out. Nothing without law data; an empty list when the folder's laws cannot be read.
std::optional<QList<QVariantMap>> folderLawRows(LawUserDBSql *userSql, LawSql *lawSql,
                                                const QString &folder);

enum class FilingResult { Filed, NoLawData, NoFolder, Failed };

// Files each law (once per folder) under the folder with its full name, in one transaction.
// A folder that no longer exists is refused.
FilingResult fileLawsIntoFolder(LawUserDBSql *userSql, LawSql *lawSql, const QString &folder,
                                const QList<qint64> &lawIds);

// The localized text that tells the user why a filing did not happen.
QString filingProblemText(FilingResult result);

} // namespace jurnith
