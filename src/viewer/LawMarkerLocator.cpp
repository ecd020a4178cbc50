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
const QString NoteOpen = QStringLiteral("<div class=\"note\">");
const QString DivClose = QStringLiteral("</div>");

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

// The content of the span element that opens at position, up to its own close.
QStringView spanContent(QStringView html, qsizetype position)
{
    const qsizetype start = html.indexOf(u'>', position);
    if (start < 0)
        return {};
    int depth = 1;
    qsizetype at = start + 1;
    while (true) {
        const qsizetype open = html.indexOf(u"<span", at, Qt::CaseInsensitive);
        const qsizetype close = html.indexOf(u"</span>", at, Qt::CaseInsensitive);
        if (close < 0)
            return html.mid(start + 1);
        if (open >= 0 && open < close) {
            ++depth;
            at = open + 5;
            continue;
        }
        if (--depth == 0)
            return html.mid(start + 1, close - start - 1);
        at = close + 7;
    }
}

// Whether the position lies inside a note: a note holds no element of its own kind, so it runs
// from its open to the next close.
bool insideNote(QStringView html, qsizetype position)
{
    const qsizetype note = html.left(position).lastIndexOf(NoteOpen, -1, Qt::CaseInsensitive);
    return note >= 0
        && html.mid(note, position - note).indexOf(DivClose, 0, Qt::CaseInsensitive) < 0;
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
    if (before.size() != after.size() || selString.isEmpty())
        return std::nullopt;
    qsizetype changedIndex = -1;
    for (qsizetype i = 0; i < after.size(); ++i) {
        if (skipLeadingSpace(before[i]) == skipLeadingSpace(after[i]))
            continue;
        // A colouring over two provisions changes both.
        if (changedIndex >= 0)
            return std::nullopt;
        changedIndex = i;
    }
    // The part before the first anchor has none; a change there is not the marked place.
    if (changedIndex <= 0)
        return std::nullopt;
    const QStringView changed = skipLeadingSpace(after[changedIndex]);
    const qsizetype anchorEnd = changed.indexOf(TagClose);
    const qsizetype colouring = changed.indexOf(Colouring, 0, Qt::CaseInsensitive);
    if (anchorEnd < 0 || colouring < 0)
        return std::nullopt;
    LawMarkerPlace place;
    place.anchor = changed.left(anchorEnd).toString();
    // A selection over a note takes the note's text along; the note is no part of the law's.
    // One wholly inside a note marks the reader's own text, which no marker is drawn in.
    const QStringView coloured = spanContent(changed, colouring);
    const bool overANote = coloured.contains(NoteOpen, Qt::CaseInsensitive);
    if (!overANote && insideNote(changed, colouring))
        return std::nullopt;
    place.text = overANote ? LawPageText(coloured, LawPageText::Notes::Skipped).text() : selString;
    if (place.text.trimmed().isEmpty())
        return std::nullopt;
    // Counted as the page builder searches when it draws the marker again: in the visible
    // text, from the end of the anchor's element.
    qsizetype from = anchorEnd + TagClose.size();
    const qsizetype close = changed.indexOf(LinkClose, from);
    if (close >= 0 && close < colouring)
        from = close + LinkClose.size();
    place.occurrence = LawPageText(changed.mid(from, colouring - from), LawPageText::Notes::Skipped)
                           .countMarked(place.text);
    return place;
}

} // namespace jurnith
