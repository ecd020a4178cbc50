// The keyword pane's preview of one provision: its page text and what its links ask for.
#pragma once

#include <QString>

namespace jurnith {

// The page of one record's HTML: the keyword marked in the text (never inside a tag or a
// character reference), head and style texts in front, the footer behind, and image sources made
// absolute with the image folder (which ends with "/").
QString keywordPreviewPage(const QString &recordHtml, const QString &keyword, const QString &head,
                           const QString &style, const QString &footer, const QString &imageFolder);

// A link followed in the preview page.
struct KeywordPreviewLink
{
    enum Kind {
        None,
        OpenLaw, // another law: value is the link text for the window
        SameLaw, // "&&" and an anchor of the previewed law: value is the anchor
        Bookmark, // a mark link: value is the anchor to bookmark
    };
    Kind kind = None;
    QString value;

    friend bool operator==(const KeywordPreviewLink &, const KeywordPreviewLink &) = default;
};

// Reads a refused address (percent-decoded) the way the law page reads its links; an address may
// hold a law link and a mark link, the law link is answered first. A mark link without its "&&"
// is no link.
KeywordPreviewLink keywordPreviewLawLink(const QString &address);
KeywordPreviewLink keywordPreviewMarkLink(const QString &address);

} // namespace jurnith
