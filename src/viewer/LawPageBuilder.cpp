// LawPageBuilder: turns the records of one law and the user's annotations into the law page.
#include "LawPageBuilder.h"

#include "platform/LawPageText.h"
#include "platform/SearchWordMark.h"

#include <QDebug>
#include <QHash>
#include <QSet>

#include <algorithm>
#include <vector>

namespace jurnith {

namespace {

const QString HeaderOpen = QStringLiteral("<div class=\"header\">");
const QString DivClose = QStringLiteral("</div>");
const QString NameAttribute = QStringLiteral("name=\"");
const QString TagClose = QStringLiteral("\">");
const QString LinkClose = QStringLiteral("</a>");
const QString Bold = QStringLiteral("<b>");
const QString LineBreak = QStringLiteral("<br />");
const QString MarkHref = QStringLiteral("href=\"glossen_mark&&");
const QString PdfOpen = QStringLiteral("<a class=\"apdf\" href=\"");
const QString PdfScheme = QStringLiteral("glossen_pdf&&");
const QString TargetBlank = QStringLiteral(" target=\"_blank\"");

// Case-insensitive finds of a lower-case ASCII pattern, from positions that only grow; much
// cheaper than the general find on long texts: candidates are found by the vectorised search for
// one character, and the next place of each case is kept for the following finds, so that a whole
// pass over a text reads it once.
class AsciiFinder
{
public:
    AsciiFinder(const QString &text, QStringView pattern)
        : text_(text)
        , pattern_(pattern)
        , lower_(pattern[0])
        , upper_(pattern[0].toUpper())
    {
        if (lower_ == upper_)
            nextUpper_ = -1;
    }

    // The first match at or after from; -1 when there is none.
    qsizetype find(qsizetype from)
    {
        qsizetype i = from;
        while (true) {
            if (nextLower_ == -2 || (nextLower_ >= 0 && nextLower_ < i))
                nextLower_ = text_.indexOf(lower_, i);
            if (nextUpper_ == -2 || (nextUpper_ >= 0 && nextUpper_ < i))
                nextUpper_ = text_.indexOf(upper_, i);
            if (nextLower_ < 0 && nextUpper_ < 0)
                return -1;
            i = nextLower_ < 0 ? nextUpper_
                               : (nextUpper_ < 0 ? nextLower_ : std::min(nextLower_, nextUpper_));
            if (i + pattern_.size() > text_.size())
                return -1;
            if (matchesAt(i))
                return i;
            ++i;
        }
    }

private:
    bool matchesAt(qsizetype i) const
    {
        for (qsizetype k = 1; k < pattern_.size(); ++k) {
            char16_t c = text_[i + k].unicode();
            if (c >= u'A' && c <= u'Z')
                c = c - u'A' + u'a';
            if (c != pattern_[k].unicode())
                return false;
        }
        return true;
    }

    const QString &text_;
    QStringView pattern_;
    QChar lower_;
    QChar upper_;
    // -2: not looked for yet; -1: none left.
    qsizetype nextLower_ = -2;
    qsizetype nextUpper_ = -2;
};

// A text to put in at a position of the text as it was measured. Insertions at the same position
// come out last-made first, as if each had been inserted into the text in turn.
struct Insertion
{
    qsizetype position;
    int sequence;
    QString text;
};

QString applyInsertions(const QString &text, QList<Insertion> &insertions)
{
    if (insertions.isEmpty())
        return text;
    std::sort(insertions.begin(), insertions.end(), [](const Insertion &a, const Insertion &b) {
        return a.position != b.position ? a.position < b.position : a.sequence > b.sequence;
    });
    qsizetype extra = 0;
    for (const Insertion &insertion : insertions)
        extra += insertion.text.size();
    QString result;
    result.reserve(text.size() + extra);
    qsizetype copied = 0;
    for (const Insertion &insertion : insertions) {
        result.append(QStringView(text).mid(copied, insertion.position - copied));
        result.append(insertion.text);
        copied = insertion.position;
    }
    result.append(QStringView(text).mid(copied));
    return result;
}

struct AnchorPosition
{
    QString anchor;
    qsizetype position;
};

enum class PositionEnd { AfterLinkClose, AfterTagClose };

// The first place of every anchor that one of the patterns names: the anchor runs from the
// pattern to the next `">`; the place is the end of that `">` or of the next "</a>" after it.
QList<AnchorPosition> anchorPositions(const QString &text, const QStringList &patterns,
                                      PositionEnd end)
{
    QList<AnchorPosition> positions;
    QSet<QString> seen;
    std::vector<AsciiFinder> finders;
    finders.reserve(patterns.size());
    for (const QString &pattern : patterns)
        finders.emplace_back(text, pattern);
    QList<qsizetype> next(patterns.size(), -2);
    qsizetype from = 0;
    while (true) {
        qsizetype best = -1;
        qsizetype bestLength = 0;
        for (qsizetype p = 0; p < patterns.size(); ++p) {
            if (next[p] == -2 || (next[p] >= 0 && next[p] < from))
                next[p] = finders[p].find(from);
            if (next[p] >= 0 && (best < 0 || next[p] < best)) {
                best = next[p];
                bestLength = patterns[p].size();
            }
        }
        if (best < 0)
            break;
        const qsizetype anchorStart = best + bestLength;
        from = anchorStart;
        const qsizetype anchorEnd = text.indexOf(TagClose, anchorStart);
        if (anchorEnd < 0)
            break;
        qsizetype position = anchorEnd + TagClose.size();
        if (end == PositionEnd::AfterLinkClose) {
            const qsizetype close = text.indexOf(LinkClose, position);
            if (close < 0)
                continue;
            position = close + LinkClose.size();
        }
        QString anchor = text.mid(anchorStart, anchorEnd - anchorStart);
        if (seen.contains(anchor))
            continue;
        seen.insert(anchor);
        positions.append({ std::move(anchor), position });
    }
    return positions;
}

// Groups the records of a page into blocks that the engine lays out only when they come into
// view (the page head styles the class): a page of a large law is usable at once, not after
// the whole document was laid out. Each block carries a guess of its height, so that the
// scroll bar and a jump far down the page are about right before the blocks above were seen.
class RenderBlocks
{
public:
    RenderBlocks(QString &body, bool enabled)
        : body_(body)
        , enabled_(enabled)
    {
    }

    void append(const QString &record)
    {
        if (!enabled_) {
            body_.append(record);
            return;
        }
        block_.append(record);
        if (block_.size() >= BlockLength)
            finish();
    }

    void finish()
    {
        if (block_.isEmpty())
            return;
        const auto height = std::max<qsizetype>(
            MinimumHeight, static_cast<qsizetype>(static_cast<double>(block_.size()) / SourcePerPixel));
        body_.append(QStringLiteral("<div class=\"lawBlock\" style=\"contain-intrinsic-block-size:"
                                    " auto %1px\">")
                         .arg(height));
        body_.append(block_);
        body_.append(QStringLiteral("</div>\n"));
        block_.clear();
    }

private:
    static constexpr qsizetype BlockLength = 16 * 1024;
    static constexpr qsizetype MinimumHeight = 40;
    // Law texts carry about this many source characters per pixel of height in the usual font,
    // as measured on the largest real laws; the page corrects the guesses of the blocks not
    // laid out yet by how the laid-out ones came out.
    static constexpr double SourcePerPixel = 2.3;

    QString &body_;
    bool enabled_;
    QString block_;
};

} // namespace

LawPageBuilder::LawPageBuilder(const LawPageAnnotations &annotations)
    : annotations_(annotations)
{
}

QString LawPageBuilder::markerColour(int number)
{
    static const QStringList colours
        = { QStringLiteral("ffff80"), QStringLiteral("80ffff"), QStringLiteral("ff80ff"),
            QStringLiteral("c0c0c0"), QStringLiteral("80ff80"), QStringLiteral("c08040") };
    return number >= 0 && number < colours.size() ? colours[number] : QString();
}

QString LawPageBuilder::escapeNote(const QString &note)
{
    QString escaped;
    escaped.reserve(note.size() + note.size() / 8);
    for (qsizetype i = 0; i < note.size(); ++i) {
        const QChar c = note[i];
        switch (c.unicode()) {
        case u'<':
            escaped += u"&lt;";
            break;
        case u'>':
            escaped += u"&gt;";
            break;
        case u'&':
            escaped += u"&amp;";
            break;
        case u'"':
            escaped += u"&quot;";
            break;
        case u'\'':
            escaped += u"&#39;";
            break;
        case u'\r':
            escaped += u"<br />";
            if (i + 1 < note.size() && note[i + 1] == u'\n')
                ++i;
            break;
        case u'\n':
            escaped += u"<br />";
            break;
        default:
            escaped += c;
        }
    }
    return escaped;
}

void LawPageBuilder::addHeaderLink(QString &text)
{
    const qsizetype header = text.indexOf(HeaderOpen);
    if (header < 0)
        return;
    const qsizetype partStart = header + HeaderOpen.size();
    qsizetype partEnd = text.indexOf(DivClose, partStart);
    if (partEnd < 0)
        return;
    const QStringView part = QStringView(text).mid(partStart, partEnd - partStart);
    const qsizetype name = part.indexOf(NameAttribute);
    if (name < 0)
        return;
    const qsizetype anchorStart = partStart + name + NameAttribute.size();
    const qsizetype anchorEnd = text.indexOf(TagClose, anchorStart);
    if (anchorEnd < 0 || anchorEnd >= partEnd)
        return;
    const QString anchor = text.mid(anchorStart, anchorEnd - anchorStart);
    const qsizetype afterName = anchorEnd + TagClose.size();
    if (!QStringView(text).mid(afterName).startsWith(LinkClose)) {
        text.insert(afterName, LinkClose);
        partEnd += LinkClose.size();
    }
    const qsizetype bold = text.indexOf(Bold, partStart);
    if (bold < 0 || bold >= partEnd)
        return;
    const qsizetype linkStart = bold + Bold.size();
    const QString open
        = QStringLiteral("<a class=\"amark\" href=\"glossen_mark&&%1\">").arg(anchor);
    text.insert(linkStart, open);
    partEnd += open.size();
    qsizetype lineBreak = text.indexOf(LineBreak, linkStart + open.size());
    if (lineBreak < 0 || lineBreak >= partEnd) {
        // An open link would take in the rest of the page; it ends with the header block.
        qInfo().noquote() << "<br />";
        lineBreak = partEnd;
    }
    text.insert(lineBreak, LinkClose);
}

void LawPageBuilder::pointPdfLinks(QString &text)
{
    QString result;
    qsizetype copied = 0;
    qsizetype from = 0;
    while (true) {
        const qsizetype link = text.indexOf(PdfOpen, from);
        if (link < 0)
            break;
        const qsizetype addressStart = link + PdfOpen.size();
        const qsizetype addressEnd = text.indexOf(u'"', addressStart);
        if (addressEnd < 0)
            break;
        from = addressEnd + 1;
        const QStringView address = QStringView(text).mid(addressStart, addressEnd - addressStart);
        if (!address.endsWith(u".pdf", Qt::CaseInsensitive))
            continue;
        result.append(QStringView(text).mid(copied, addressStart - copied));
        result.append(PdfScheme);
        result.append(address.mid(address.lastIndexOf(u'/') + 1));
        copied = addressEnd;
        // The target would open the address outside the page; it goes only when it belongs to
        // this link's tag.
        const qsizetype tagEnd = text.indexOf(u'>', addressEnd);
        const qsizetype target = text.indexOf(TargetBlank, addressEnd);
        if (target >= 0 && (tagEnd < 0 || target < tagEnd)) {
            result.append(QStringView(text).mid(copied, target - copied));
            copied = target + TargetBlank.size();
            from = copied;
        }
    }
    if (copied == 0)
        return;
    result.append(QStringView(text).mid(copied));
    text = std::move(result);
}

void LawPageBuilder::insertNotes(QString &text) const
{
    QList<Insertion> insertions;
    int sequence = 0;
    const auto positions = anchorPositions(text, { MarkHref }, PositionEnd::AfterLinkClose);
    for (auto it = positions.crbegin(); it != positions.crend(); ++it) {
        const std::optional<QString> note = annotations_.note(it->anchor);
        if (note)
            insertions.append({ it->position, sequence++,
                                QStringLiteral("<DIV class=\"note\">") + escapeNote(*note)
                                    + QStringLiteral("</DIV>") });
    }
    text = applyInsertions(text, insertions);
}

void LawPageBuilder::insertBookmarks(QString &text) const
{
    const QString mark = QString::asprintf(
        "<IMG src=\"bookmark.png\" width=\"%f\" height=\"%f\" align=\"center\">", fontSize_,
        fontSize_);
    QList<Insertion> insertions;
    int sequence = 0;
    const auto positions = anchorPositions(text, { MarkHref }, PositionEnd::AfterTagClose);
    for (auto it = positions.crbegin(); it != positions.crend(); ++it) {
        if (annotations_.hasBookmark(it->anchor))
            insertions.append({ it->position, sequence++, mark });
    }
    text = applyInsertions(text, insertions);
}

void LawPageBuilder::insertMarkers(QString &text) const
{
    const auto positions
        = anchorPositions(text, { NameAttribute, MarkHref }, PositionEnd::AfterLinkClose);
    if (positions.isEmpty())
        return;
    struct Place
    {
        qsizetype first;
        qsizetype last;
        QString colour;
    };
    // The visible text is made only when some anchor has a marker. Notes are left out: they
    // are no part of the text a marker was counted in.
    std::optional<LawPageText> visible;
    QList<Insertion> insertions;
    int sequence = 0;
    for (auto it = positions.crbegin(); it != positions.crend(); ++it) {
        const QList<LawPageMarker> markers = annotations_.markers(it->anchor);
        if (markers.isEmpty())
            continue;
        if (!visible)
            visible.emplace(text, LawPageText::Notes::Skipped);
        QList<Place> places;
        // The occurrences of each marked text after the anchor, found once each: markers on
        // later occurrences of one text then cost no more than the text up to the last.
        QHash<QString, std::vector<std::pair<qsizetype, qsizetype>>> found;
        for (const LawPageMarker &marker : markers) {
            const QString colour = markerColour(marker.colour);
            if (colour.isEmpty() || marker.occurrence < 0)
                continue;
            auto &occurrences = found[marker.text];
            const auto wanted = static_cast<std::size_t>(marker.occurrence);
            while (occurrences.size() <= wanted) {
                qsizetype from = it->position;
                if (!occurrences.empty()) {
                    const qsizetype next = occurrences.back().second + 1;
                    if (next >= visible->size())
                        break;
                    from = visible->sourceStart(next);
                }
                qsizetype first = 0;
                qsizetype last = 0;
                if (!visible->findMarked(marker.text, from, 0, &first, &last))
                    break;
                occurrences.emplace_back(first, last);
            }
            if (occurrences.size() <= wanted)
                continue;
            places.append({ occurrences[wanted].first, occurrences[wanted].second, colour });
        }
        std::stable_sort(places.begin(), places.end(),
                         [](const Place &a, const Place &b) { return a.first > b.first; });
        for (const Place &place : places) {
            const QString open
                = QStringLiteral("<FONT style=\"background-color: #%1\">").arg(place.colour);
            // One element per stretch of text between two tags, from the last one back, so that
            // a marker over element boundaries nests in each element it touches.
            qsizetype end = place.last;
            while (end >= place.first) {
                qsizetype start = end;
                while (start > place.first && visible->run(start - 1) == visible->run(end))
                    --start;
                bool onlySpace = true;
                for (qsizetype i = start; i <= end && onlySpace; ++i)
                    onlySpace = visible->text()[i].isSpace() && visible->text()[i].unicode() < 0x80;
                // White space between two blocks or cells takes no colour: a element there
                // would be moved out of its table.
                if (!onlySpace) {
                    insertions.append(
                        { visible->sourceEnd(end), sequence++, QStringLiteral("</FONT>") });
                    insertions.append({ visible->sourceStart(start), sequence++, open });
                }
                end = start - 1;
            }
        }
    }
    text = applyInsertions(text, insertions);
}

QString LawPageBuilder::markSearchWord(const QString &body) const
{
    return jurnith::markSearchWord(body, searchWord_);
}

QString LawPageBuilder::frame(const QString &body) const
{
    QString page;
    page.reserve(head_.size() + body.size() + footer_.size() + body.size() / 64);
    page.append(head_);
    page.append(markSearchWord(body));
    page.append(footer_);
    const QString imageOpen = QStringLiteral("<img src=\"");
    if (!imageFolder_.isEmpty() && page.contains(imageOpen))
        page.replace(imageOpen, imageOpen + imageFolder_.toHtmlEscaped());
    return page;
}

QString LawPageBuilder::buildLawPage(const QList<LawPageRecord> &records) const
{
    QString body;
    RenderBlocks blocks(body, renderBlocks_);
    bool anyText = false;
    for (const LawPageRecord &record : records) {
        if (record.text.isEmpty())
            continue;
        anyText = true;
        QString text = record.text + u'\n';
        if (record.anchor.startsWith(u'9'))
            addHeaderLink(text);
        pointPdfLinks(text);
        insertNotes(text);
        insertBookmarks(text);
        insertMarkers(text);
        blocks.append(text);
    }
    if (!anyText)
        return {};
    blocks.finish();
    return frame(body);
}

QString LawPageBuilder::buildSelectionPage(const QStringList &headTexts,
                                           const QList<LawPageRecord> &records) const
{
    QString body;
    for (const QString &head : headTexts)
        body.append(head);
    for (const LawPageRecord &record : records) {
        if (record.text.isEmpty())
            continue;
        QString text = record.text + u'\n';
        const qsizetype tagEnd = text.indexOf(u'>');
        if (tagEnd >= 0)
            text.insert(tagEnd, QStringLiteral(" id=\"%1\"").arg(record.recId));
        body.append(text);
    }
    if (body.isEmpty())
        return {};
    return frame(body);
}

QString LawPageBuilder::verticalCopy(const QString &page) const
{
    QString copy = page;
    copy.replace(QStringLiteral("href="), QStringLiteral("hrefT="));
    const QString sheet = QStringLiteral("hrefT=\"KXLawBrowser.css");
    const qsizetype found = copy.indexOf(sheet);
    if (found >= 0)
        copy.replace(found, sheet.size(), QStringLiteral("href=\"KXLawBrowserTate.css"));
    return maruToZen_ ? maruToZen_(copy) : copy;
}

QString LawPageBuilder::verticalPath(const QString &pagePath)
{
    QString path = pagePath;
    const qsizetype found = path.indexOf(QStringLiteral(".html"));
    if (found >= 0)
        path.insert(found, QStringLiteral("Tate"));
    return path;
}

} // namespace jurnith
