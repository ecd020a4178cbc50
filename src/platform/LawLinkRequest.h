// LawLinkRequest: what an address that a law page starts to load asks the viewer for.
#pragma once

#include <QList>
#include <QString>
#include <QUrl>

namespace jurnith {

struct LawLinkRequest
{
    enum Kind {
        LawLink, // "glossen_ref": a law link, or "&&" and an anchor of the same law
        Mark, // "glossen_mark": the note and bookmark sheet of an anchor
        Memo, // "glossen_memo": the memo sheet of an anchor
        Pdf, // "glossen_pdf": a file of the image folder
        FindCount, // "glossen.findnum": the number of find hits
    };

    Kind kind;
    QString value;

    friend bool operator==(const LawLinkRequest &, const LawLinkRequest &) = default;

    // Every request the address holds, each scheme tested on its own. The address is read
    // percent-decoded as UTF-8, the way the page's texts were written.
    static QList<LawLinkRequest> classify(const QUrl &url);
    static QList<LawLinkRequest> classify(const QString &address);
    // A file name that a PDF request may open: one name, no folder, ending in ".pdf".
    static bool isPdfFileName(const QString &name);
};

} // namespace jurnith
