// LawPageText: the visible text of an HTML fragment, with each character mapped to its source.
#include "LawPageText.h"

#include <algorithm>

namespace jurnith {

namespace {

// End of the tag that starts at position (just after its ">"), or -1 when '<' opens no tag.
qsizetype tagEnd(QStringView html, qsizetype position)
{
    const qsizetype size = html.size();
    if (position + 1 >= size)
        return -1;
    const QChar next = html[position + 1];
    if (html.mid(position).startsWith(u"<!--")) {
        const qsizetype close = html.indexOf(u"-->", position + 4);
        return close < 0 ? size : close + 3;
    }
    if (!(next.isLetter() || next == u'/' || next == u'!' || next == u'?'))
        return -1;
    QChar quote;
    for (qsizetype i = position + 1; i < size; ++i) {
        const QChar c = html[i];
        if (!quote.isNull()) {
            if (c == quote)
                quote = QChar();
        } else if (c == u'"' || c == u'\'') {
            quote = c;
        } else if (c == u'>') {
            return i + 1;
        }
    }
    return size;
}

struct Reference
{
    QString characters;
    qsizetype length = 0; // source length including '&' and ';'
};

// The character reference at position ('&'), or an empty result when it is none.
Reference reference(QStringView html, qsizetype position)
{
    static constexpr qsizetype LongestReference = 12;
    const qsizetype semicolon = html.mid(position, LongestReference).indexOf(u';');
    if (semicolon < 2)
        return {};
    const QStringView body = html.mid(position + 1, semicolon - 1);
    Reference result;
    result.length = semicolon + 1;
    if (body.startsWith(u'#')) {
        bool ok = false;
        const bool hex = body.size() > 1 && (body[1] == u'x' || body[1] == u'X');
        const uint code = body.mid(hex ? 2 : 1).toUInt(&ok, hex ? 16 : 10);
        if (!ok || code == 0 || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF))
            return {};
        const char32_t character = code;
        result.characters = QString::fromUcs4(&character, 1);
        return result;
    }
    static const struct
    {
        QStringView name;
        QChar character;
    } named[] = { { u"amp", u'&' },  { u"lt", u'<' },    { u"gt", u'>' },
                  { u"quot", u'"' }, { u"apos", u'\'' }, { u"nbsp", QChar(0x00A0) } };
    for (const auto &entry : named) {
        if (body == entry.name) {
            result.characters = entry.character;
            return result;
        }
    }
    return {};
}

} // namespace

LawPageText::LawPageText(QStringView html)
{
    text_.reserve(html.size());
    start_.reserve(html.size());
    end_.reserve(html.size());
    run_.reserve(html.size());
    qsizetype i = 0;
    const qsizetype size = html.size();
    while (i < size) {
        const QChar c = html[i];
        if (c == u'<') {
            const qsizetype end = tagEnd(html, i);
            if (end > 0) {
                ++currentRun_;
                i = end;
                continue;
            }
        } else if (c == u'&') {
            const Reference found = reference(html, i);
            if (found.length > 0) {
                append(found.characters, i, i + found.length);
                i += found.length;
                continue;
            }
        }
        append(html.mid(i, 1), i, i + 1);
        ++i;
    }
}

void LawPageText::append(QStringView characters, qsizetype start, qsizetype end)
{
    for (const QChar c : characters) {
        text_.append(c);
        start_.append(start);
        end_.append(end);
        run_.append(currentRun_);
    }
}

qsizetype LawPageText::indexAtSource(qsizetype position) const
{
    return std::lower_bound(start_.cbegin(), start_.cend(), position) - start_.cbegin();
}

bool LawPageText::findOccurrence(QStringView needle, qsizetype from, int n, qsizetype *start,
                                 qsizetype *end) const
{
    if (needle.isEmpty() || n < 0)
        return false;
    qsizetype index = indexAtSource(from);
    qsizetype found = -1;
    for (int k = 0; k <= n; ++k) {
        found = text_.indexOf(needle, index, Qt::CaseInsensitive);
        if (found < 0)
            return false;
        index = found + needle.size();
    }
    *start = start_[found];
    *end = end_[index - 1];
    return true;
}

} // namespace jurnith
