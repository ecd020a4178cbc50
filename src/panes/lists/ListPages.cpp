// The pages of the gazette, repealed and not-yet-in-force panes: a stored HTML text framed by the
// page head, style and footer.
#include "panes/lists/ListPages.h"

#include "db/LawSearchRows.h"
#include "platform/AppFolders.h"
#include "platform/Localized.h"
#include "platform/PageFile.h"
#include "services/AppGlobals.h"
#include "services/SimpleHtmlPage.h"

namespace jurnith {

QString ListPages::frame(const QString &text)
{
    return SimpleHtmlPage::compose(text);
}

QString ListPages::kanpouPage(const QString &html, const QString &imageFolderAddress)
{
    static const QString imageOpen = QStringLiteral("<img src=\"");
    // The address goes into an attribute: an "&" in it would start a character reference.
    const QString prefix = imageOpen + imageFolderAddress.toHtmlEscaped();
    QString text;
    text.reserve(html.size() + html.size() / 16);
    qsizetype copied = 0;
    for (qsizetype at = html.indexOf(imageOpen, 0, Qt::CaseInsensitive); at >= 0;
         at = html.indexOf(imageOpen, copied, Qt::CaseInsensitive)) {
        text.append(QStringView(html).mid(copied, at - copied));
        text.append(prefix);
        copied = at + imageOpen.size();
    }
    text.append(QStringView(html).mid(copied));
    return frame(text);
}

QString ListPages::haishiPage(const QString &html)
{
    static const QString bracket = QString::fromUtf8(kHaishiHeadClosingBracket.data(),
                                                     qsizetype(kHaishiHeadClosingBracket.size()));
    const qsizetype at = html.indexOf(bracket);
    if (at < 0)
        return frame(html);
    const qsizetype end = at + bracket.size();
    QString text = html;
    text.insert(end, QStringLiteral("</b>"));
    text.prepend(QStringLiteral("<b>"));
    return frame(text);
}

QString ListPages::pagePath(QStringView kind, std::int64_t id)
{
    return QStringLiteral("%1/%2_%3.html").arg(gCachePathString, kind).arg(id);
}

QString ListPages::kanpouImageFolderAddress()
{
    return folderFileAddress(AppFolders::gazetteFolder() + QStringLiteral("/Image"));
}

} // namespace jurnith
