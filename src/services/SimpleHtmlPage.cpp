// SimpleHtmlPage: a stored HTML text framed by the localized page head, style and footer.
#include "SimpleHtmlPage.h"

#include "platform/Localized.h"
#include "platform/PageFile.h"

namespace jurnith {

QString SimpleHtmlPage::compose(const QString &body)
{
    return localized("HeadHtml") + localized("StyleHtml") + body + localized("FooterHtml");
}

bool SimpleHtmlPage::write(const QString &path, const QString &body)
{
    return writePageFile(path, compose(body));
}

} // namespace jurnith
