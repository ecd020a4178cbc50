// LawLinkRequest: what an address that a law page starts to load asks the viewer for.
#include "LawLinkRequest.h"

namespace jurnith {

// Turns an address into the requests it contains by searching the decoded text for each scheme
// name anywhere, not just at the start. One address can give several requests, listed in the order
// of the find calls.
QList<LawLinkRequest> LawLinkRequest::classify(const QUrl &url)
{
    return classify(QUrl::fromPercentEncoding(url.toEncoded()));
}

QList<LawLinkRequest> LawLinkRequest::classify(const QString &address)
{
    QList<LawLinkRequest> requests;
    // The value runs to the end of the address after dropping skip characters: "glossen_memo::A12"
    // with skip 2 gives "A12".
    const auto find = [&](QStringView scheme, Qt::CaseSensitivity cs, qsizetype skip, Kind kind) {
        const qsizetype found = address.indexOf(scheme, 0, cs);
        if (found >= 0)
            requests.append({ kind, address.mid(found + scheme.size() + skip) });
    };
    find(u"glossen_ref", Qt::CaseInsensitive, 0, LawLink);
    find(u"glossen_mark", Qt::CaseInsensitive, 2, Mark);
    find(u"glossen_memo", Qt::CaseInsensitive, 2, Memo);
    find(u"glossen_pdf", Qt::CaseSensitive, 2, Pdf);
    find(u"glossen.findnum", Qt::CaseSensitive, 0, FindCount);
    return requests;
}

bool LawLinkRequest::isPdfFileName(const QString &name)
{
    // The size test demands a name before the ending.
    return name.size() > 4 && name.endsWith(u".pdf", Qt::CaseInsensitive) && !name.contains(u'/')
        && !name.contains(u'\\') && !name.startsWith(u'.') && !name.contains(QChar(0));
}

} // namespace jurnith
