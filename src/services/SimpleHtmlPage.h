// SimpleHtmlPage: a stored HTML text framed by the localized page head, style and footer.
#pragma once

#include <QString>

namespace jurnith {

class SimpleHtmlPage
{
public:
    SimpleHtmlPage() = delete;

    // "HeadHtml" + "StyleHtml" + body + "FooterHtml", all localized.
    static QString compose(const QString &body);
    // Writes the framed page as UTF-8, atomically; false when it could not be written.
    static bool write(const QString &path, const QString &body);
};

} // namespace jurnith
