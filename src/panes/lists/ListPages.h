// The pages of the gazette, repealed and not-yet-in-force panes: a stored HTML text framed by the
// page head, style and footer.
#pragma once

#include <QString>
#include <QStringView>

#include <cstdint>

namespace jurnith {

struct ListPages
{
    // The localized "HeadHtml", then "StyleHtml", the text, and "FooterHtml".
    static QString frame(const QString &text);
    // A gazette text with every image tag, in any case, pointed into the image folder address
    // (ending with "/"), then framed.
    static QString kanpouPage(const QString &html, const QString &imageFolderAddress);
    // A repealed law's text with its head, up to and including the data's first closing
    // bracket, set in bold, then framed.
    static QString haishiPage(const QString &html);
    static QString mishikouPage(const QString &html) { return frame(html); }

    // The page file "<cache folder>/<kind>_<id>.html".
    static QString pagePath(QStringView kind, std::int64_t id);
    // The file address of the gazette's image folder: "Image" in the gazette folder.
    static QString kanpouImageFolderAddress();
};

} // namespace jurnith
