// The pages installed with the application beside the law library: the quick guide and the
// feedback page, one per language.
#include "GuidePages.h"

#include "platform/AppFolders.h"
#include "platform/Localized.h"

#include <QFileInfo>

namespace jurnith {

QString GuidePages::folder()
{
    return AppFolders::installedShareFolder() + QStringLiteral("/Guide");
}

QUrl GuidePages::page(const char *fileNameKey)
{
    QString name = localized(fileNameKey);
    if (name == QLatin1String(fileNameKey)) {
        name = QLatin1String(fileNameKey) == QLatin1String(QuickGuideKey)
            ? QStringLiteral("quickguide_ja.html")
            : QStringLiteral("feedback_ja.html");
    }
    // Only a plain file name of the folder: a translation never points elsewhere.
    name = QFileInfo(name).fileName();
    return QUrl::fromLocalFile(folder() + u'/' + name);
}

} // namespace jurnith
