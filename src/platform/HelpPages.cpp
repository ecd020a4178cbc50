// HelpPages: the help and product pages installed with the application, beside the law library.
#include "HelpPages.h"

#include "AppFolders.h"
#include "Localized.h"

#include <QDir>
#include <QFileInfo>

namespace jurnith {

QString HelpPages::pagePath(const char *key)
{
    const QString relative = localized(key);
    if (relative.isEmpty() || relative == QLatin1String(key) || QDir::isAbsolutePath(relative))
        return {};
    const QString share = QDir::cleanPath(AppFolders::installedShareFolder());
    const QString path = QDir::cleanPath(share + u'/' + relative);
    if (!path.startsWith(share + u'/'))
        return {};
    const QFileInfo page(path);
    return page.isFile() ? page.absoluteFilePath() : QString();
}

} // namespace jurnith
