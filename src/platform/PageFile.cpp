// Page files of the cache folder and the file addresses that pages name their images by.
#include "PageFile.h"

#include <QSaveFile>
#include <QUrl>

namespace jurnith {

bool writePageFile(const QString &path, const QString &text)
{
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    const QByteArray bytes = text.toUtf8();
    if (file.write(bytes) != bytes.size()) {
        file.cancelWriting();
        return false;
    }
    return file.commit();
}

QString folderFileAddress(const QString &folder)
{
    if (folder.isEmpty())
        return {};
    QString path = folder;
    if (!path.endsWith(u'/'))
        path += u'/';
    return QUrl::fromLocalFile(path).toString(QUrl::FullyEncoded);
}

} // namespace jurnith
