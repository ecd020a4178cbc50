// The keyword pane's preview of one provision: its page text and what its links ask for.
#include "panes/search/KeywordPreview.h"

#include "platform/LawLinkRequest.h"
#include "platform/SearchWordMark.h"

namespace jurnith {

// Joins the preview's HTML from its parts and turns a link address into a KeywordPreviewLink. Both
// link readers go through LawLinkRequest::classify and keep no state between calls; a default
// result, of kind None, means nothing matched.
QString keywordPreviewPage(const QString &recordHtml, const QString &keyword, const QString &head,
                           const QString &style, const QString &footer, const QString &imageFolder)
{
    // The keyword is marked before the parts are joined, so head, style and footer stay unmarked.
    QString page = head + style + markSearchWord(recordHtml, keyword) + footer;
    const QString imageOpen = QStringLiteral("<img src=\"");
    // The folder goes inside a quoted attribute, so it is escaped first: an & in it becomes &amp;.
    if (!imageFolder.isEmpty())
        page.replace(imageOpen, imageOpen + imageFolder.toHtmlEscaped());
    return page;
}

KeywordPreviewLink keywordPreviewLawLink(const QString &address)
{
    for (const LawLinkRequest &request : LawLinkRequest::classify(address)) {
        if (request.kind != LawLinkRequest::LawLink)
            continue;
        if (request.value.startsWith(u"&&"))
            return { KeywordPreviewLink::SameLaw, request.value.mid(2) };
        return { KeywordPreviewLink::OpenLaw, request.value };
    }
    return {};
}

KeywordPreviewLink keywordPreviewMarkLink(const QString &address)
{
    static const QString scheme = QStringLiteral("glossen_mark");
    const qsizetype found = address.indexOf(scheme, 0, Qt::CaseInsensitive);
    // Only the first occurrence is tested; an address ending there gives an empty view, hence no
    // link.
    if (found < 0 || QStringView(address).mid(found + scheme.size(), 2) != u"&&")
        return {};
    for (const LawLinkRequest &request : LawLinkRequest::classify(address)) {
        if (request.kind == LawLinkRequest::Mark)
            return { KeywordPreviewLink::Bookmark, request.value };
    }
    return {};
}

} // namespace jurnith
