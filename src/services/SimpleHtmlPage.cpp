// SimpleHtmlPage: a stored HTML text framed by the localized page head, style and footer.
#include "SimpleHtmlPage.h"

#include "platform/Localized.h"

#include <QSaveFile>

namespace jurnith {

QString SimpleHtmlPage::compose(const QString &body)
{
    return localized("HeadHtml") + localized("StyleHtml") + body + localized("FooterHtml");
}

bool SimpleHtmlPage::write(const QString &path, const QString &body)
{
    return writeAtomically(path, compose(body));
}

bool SimpleHtmlPage::writeAtomically(const QString &path, const QString &text)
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

} // namespace jurnith
