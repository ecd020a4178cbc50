// LawPageText: the visible text of an HTML fragment, with each character mapped to its source.
#include "LawPageText.h"

#include <algorithm>

namespace jurnith {

namespace {

// End of the tag that starts at position (just after its ">"), or -1 when '<' opens no tag.
qsizetype tagEnd(QStringView html, qsizetype position)
{
    // A '<' as the very last character has nothing after it to open a tag, so it counts as text.
    const qsizetype size = html.size();
    if (position + 1 >= size)
        return -1;
    const QChar next = html[position + 1];
    // Comments are tested before ordinary tags because they may hold '>' and unpaired quotes; an
    // unclosed one swallows the rest of the fragment.
    if (html.mid(position).startsWith(u"<!--")) {
        const qsizetype close = html.indexOf(u"-->", position + 4);
        return close < 0 ? size : close + 3;
    }
    // In "a < b" or "<5" the '<' is followed by none of these, so it stays visible text.
    if (!(next.isLetter() || next == u'/' || next == u'!' || next == u'?'))
        return -1;
    // A null quote means outside an attribute value. In <a title="x>y"> the first '>' lies between
    // quotes and is passed over, and the tag ends at the second.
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
    // The window includes the '&', so the semicolon's index is at most 11; an index of 1 is "&;",
    // which names nothing.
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
        // Zero, surrogates and codes beyond Unicode give a result of length 0, on which the
        // constructor keeps the '&' as plain text.
        if (!ok || code == 0 || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF))
            return {};
        const char32_t character = code;
        result.characters = QString::fromUcs4(&character, 1);
        return result;
    }
    // Names are compared with case and in full, so "&AMP;" or a name not listed here stays as
    // written.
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

const QStringView NoteOpen = u"<div class=\"note\">";
const QStringView NoteClose = u"</div>";

bool isAsciiSpace(QChar c)
{
    return c == u' ' || c == u'\n' || c == u'\t' || c == u'\r' || c == u'\f';
}

// Simple case folding; kana and kanji, most of a law page, fold to themselves.
QChar folded(QChar c)
{
    const char16_t u = c.unicode();
    if (u < 0x80)
        return u >= u'A' && u <= u'Z' ? QChar(u - u'A' + u'a') : c;
    // This shortcut ends before the full-width forms, so that full-width Latin letters still reach
    // toCaseFolded().
    if (u >= 0x3000 && u < 0xFF00)
        return c;
    return c.toCaseFolded();
}

// The marked text as it is compared: without ASCII white space, folded character by character.
QString compactFolded(QStringView text)
{
    QString result;
    result.reserve(text.size());
    for (const QChar c : text) {
        if (!isAsciiSpace(c))
            result.append(folded(c));
    }
    return result;
}

} // namespace

// Walks the source once and records for each visible character its source start, its source end
// and its run number, which rises at every tag. For "a<b>&lt;</b>" the text is "a<": 'a' maps to
// 0-1 and '<' to 4-8, in a later run.
LawPageText::LawPageText(QStringView html, Notes notes)
{
    // Written through raw buffers: this runs over whole pages, character by character.
    const qsizetype size = html.size();
    // The source length is an upper bound, since no visible character takes less than one source
    // unit. The arrays start uninitialised, so only their first text_.size() entries may be read.
    text_.resize(size);
    const auto capacity = static_cast<std::size_t>(size);
    start_ = std::make_unique_for_overwrite<qint32[]>(capacity);
    end_ = std::make_unique_for_overwrite<qint32[]>(capacity);
    run_ = std::make_unique_for_overwrite<qint32[]>(capacity);
    QChar *out = text_.data();
    qsizetype count = 0;
    const auto put = [&](QChar c, qsizetype start, qsizetype end) {
        out[count] = c;
        start_[count] = static_cast<qint32>(start);
        end_[count] = static_cast<qint32>(end);
        run_[count] = currentRun_;
        ++count;
    };
    qsizetype i = 0;
    while (i < size) {
        const QChar c = html[i];
        if (c == u'<') {
            if (notes == Notes::Skipped && html.mid(i).startsWith(NoteOpen, Qt::CaseInsensitive)) {
                // A note holds no element of its own kind: it ends at the next close.
                const qsizetype close = html.indexOf(NoteClose, i, Qt::CaseInsensitive);
                // A skipped note also starts a new run, so the text before it and after it never
                // shares one.
                ++currentRun_;
                i = close < 0 ? size : close + NoteClose.size();
                continue;
            }
            const qsizetype end = tagEnd(html, i);
            if (end > 0) {
                ++currentRun_;
                i = end;
                continue;
            }
        } else if (c == u'&') {
            const Reference found = reference(html, i);
            // A reference is never shorter than the characters it stands for.
            if (found.length > 0) {
                // A code above U+FFFF gives two QChars, and both map to the whole reference.
                for (const QChar r : found.characters)
                    put(r, i, i + found.length);
                i += found.length;
                continue;
            }
        }
        put(c, i, i + 1);
        ++i;
    }
    text_.truncate(count);
}

qsizetype LawPageText::indexAtSource(qsizetype position) const
{
    // Starts never decrease along the text, which the binary search needs. A position inside a tag
    // gives the next visible character, and one past the last start gives text_.size().
    const qint32 *begin = start_.get();
    return std::lower_bound(begin, begin + text_.size(), position) - begin;
}

bool LawPageText::findOccurrence(QStringView needle, qsizetype from, int n, qsizetype *start,
                                 qsizetype *end) const
{
    if (needle.isEmpty() || n < 0)
        return false;
    // Case folding keeps every character in its place, so a plain find on the folded texts
    // gives the positions of the case-insensitive one.
    if (folded_.isEmpty() && !text_.isEmpty())
        folded_ = text_.toCaseFolded();
    const QString foldedNeedle = needle.toString().toCaseFolded();
    // If folding changed a length, indexes into folded_ would no longer fit start_ and end_, so
    // the search then runs on text_ itself.
    const bool sameLength = folded_.size() == text_.size() && foldedNeedle.size() == needle.size();
    qsizetype index = indexAtSource(from);
    qsizetype found = -1;
    // n counts from zero, and each search resumes after the previous match: in "aaaa" the needle
    // "aa" is found at 0 for n = 0 and at 2 for n = 1.
    for (int k = 0; k <= n; ++k) {
        found = sameLength ? folded_.indexOf(foldedNeedle, index)
                           : text_.indexOf(needle, index, Qt::CaseInsensitive);
        if (found < 0)
            return false;
        index = found + needle.size();
    }
    *start = start_[found];
    *end = end_[index - 1];
    return true;
}

// Unlike findOccurrence(), this answers indexes into the visible text, not source positions, and
// last is the matched character itself, not one past it.
bool LawPageText::findMarked(QStringView marked, qsizetype from, int n, qsizetype *first,
                             qsizetype *last) const
{
    const QString needle = compactFolded(marked);
    if (needle.isEmpty() || n < 0)
        return false;
    // Built on the first search and kept. For "a b" compact_ is "ab" and compactIndex_ is 0, 2,
    // which leads a match back to the visible text.
    if (compactIndex_.empty() && !text_.isEmpty()) {
        compact_.reserve(text_.size());
        compactIndex_.reserve(static_cast<std::size_t>(text_.size()));
        for (qsizetype i = 0; i < text_.size(); ++i) {
            if (isAsciiSpace(text_[i]))
                continue;
            compact_.append(folded(text_[i]));
            compactIndex_.push_back(static_cast<qint32>(i));
        }
    }
    const qsizetype start = indexAtSource(from);
    // Two steps lead from source position to visible index to compact index; if white space stands
    // there, the next other character is taken.
    qsizetype index = std::lower_bound(compactIndex_.begin(), compactIndex_.end(), start)
        - compactIndex_.begin();
    qsizetype found = -1;
    for (int k = 0; k <= n; ++k) {
        found = compact_.indexOf(needle, index);
        if (found < 0)
            return false;
        index = found + needle.size();
    }
    *first = compactIndex_[static_cast<std::size_t>(found)];
    *last = compactIndex_[static_cast<std::size_t>(index - 1)];
    return true;
}

int LawPageText::countMarked(QStringView marked) const
{
    int count = 0;
    qsizetype first = 0;
    qsizetype last = -1;
    qsizetype from = 0;
    while (findMarked(marked, from, 0, &first, &last)) {
        ++count;
        // Without this stop a match at the very end would read start_ beyond its filled entries.
        if (last + 1 >= text_.size())
            break;
        // findMarked() expects a source position, so the next character's start is passed, not its
        // index; matches are thus counted without overlap.
        from = start_[last + 1];
    }
    return count;
}

} // namespace jurnith
