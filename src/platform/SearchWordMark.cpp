// The marking of a search word in an HTML text, shared by the law page and the keyword preview.
#include "SearchWordMark.h"

#include "LawPageText.h"

#include <QList>

#include <utility>

namespace jurnith {

QString markSearchWord(const QString &html, const QString &word)
{
    if (word.isEmpty())
        return html;
    const LawPageText visible(html);
    const QString &plain = visible.text();
    // Source ranges [start, end) of the marked occurrences, ascending and never overlapping.
    QList<std::pair<qsizetype, qsizetype>> ranges;
    qsizetype from = 0;
    while (true) {
        const qsizetype found = plain.indexOf(word, from);
        if (found < 0)
            break;
        const qsizetype last = found + word.size() - 1;
        if (visible.run(found) != visible.run(last)) {
            from = found + 1;
            continue;
        }
        ranges.append({ visible.sourceStart(found), visible.sourceEnd(last) });
        from = last + 1;
    }
    if (ranges.isEmpty())
        return html;
    static const QString open = QStringLiteral("<span class=\"findMark\">");
    static const QString close = QStringLiteral("</span>");
    QString result;
    result.reserve(html.size() + ranges.size() * (open.size() + close.size()));
    qsizetype copied = 0;
    for (const auto &[start, end] : ranges) {
        result.append(QStringView(html).mid(copied, start - copied));
        result.append(open);
        result.append(QStringView(html).mid(start, end - start));
        result.append(close);
        copied = end;
    }
    result.append(QStringView(html).mid(copied));
    return result;
}

} // namespace jurnith
