// LawMarkerLocator: finds the provision and the occurrence of a span the reader just coloured.
#include "LawMarkerLocator.h"

#include "platform/LawPageText.h"

#include <QList>
#include <QStringView>

namespace jurnith {

namespace {

const QString SectionMark = QStringLiteral("<a class=\"aname\" name=\"");
const QString TagClose = QStringLiteral("\">");
const QString LinkClose = QStringLiteral("</a>");
const QString Colouring = QStringLiteral("<span style=\"background-color: rgb");

QList<QStringView> sections(const QString &html)
{
    QList<QStringView> result;
    qsizetype start = 0;
    while (true) {
        const qsizetype next = html.indexOf(SectionMark, start);
        result.append(QStringView(html).mid(start, next < 0 ? -1 : next - start));
        if (next < 0)
            break;
        start = next + SectionMark.size();
    }
    return result;
}

QStringView skipLeadingSpace(QStringView text)
{
    qsizetype i = 0;
    while (i < text.size() && text[i].isSpace())
        ++i;
    return text.mid(i);
}

} // namespace

std::optional<LawMarkerPlace>
LawMarkerLocator::anchorCompareOriginHtml(const QString &originHtml, const QString &destinationHtml,
                                          const QString &selString)
{
    const QList<QStringView> before = sections(originHtml);
    const QList<QStringView> after = sections(destinationHtml);
    for (qsizetype i = 0; i < after.size(); ++i) {
        if (i >= before.size())
            return std::nullopt;
        const QStringView changed = skipLeadingSpace(after[i]);
        if (skipLeadingSpace(before[i]) == changed)
            continue;
        const qsizetype anchorEnd = changed.indexOf(TagClose);
        // The part before the first anchor has none; a change there is not the marked place.
        if (anchorEnd < 0 || i == 0)
            continue;
        LawMarkerPlace place;
        place.anchor = changed.left(anchorEnd).toString();
        const qsizetype colouring = changed.indexOf(Colouring, 0, Qt::CaseInsensitive);
        if (colouring < 0 || selString.isEmpty())
            return std::nullopt;
        // Counted as the page builder searches when it draws the marker again: in the visible
        // text, from the end of the anchor's element.
        qsizetype from = anchorEnd + TagClose.size();
        const qsizetype close = changed.indexOf(LinkClose, from);
        if (close >= 0 && close < colouring)
            from = close + LinkClose.size();
        const LawPageText visible(changed.mid(from, colouring - from));
        int count = 0;
        qsizetype at = visible.text().indexOf(selString, 0, Qt::CaseInsensitive);
        while (at >= 0) {
            ++count;
            at = visible.text().indexOf(selString, at + selString.size(), Qt::CaseInsensitive);
        }
        place.occurrence = count;
        return place;
    }
    return std::nullopt;
}

} // namespace jurnith
