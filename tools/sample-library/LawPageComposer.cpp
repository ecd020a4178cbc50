// Writes the page records of a law in the HTML that the viewer reads.
#include "LawPageComposer.h"

#include "KanjiNumber.h"

#include <array>

#include <db/LawTypes.h>

namespace jurnith {

namespace {

// Builds the records of a law's page, each with HTML, plain text, an anchor and a short text head.
// compose sets the order: head and preamble, contents if wanted, the body's divisions and
// articles, then the supplements; add numbers the records as they come. Law texts pass through
// expand, which stores the first error in error_ and makes later calls do nothing, so the builders
// run to the end and compose reports the error there. law_, error_ and chapter_ hold for one
// compose call, while the markup object goes on collecting references across laws.
constexpr std::string_view kDivisionWords[] = { "編", "章", "節" };
constexpr std::string_view kDivisionClasses[] = { "part", "chapter", "section" };
// The three arrays share the division level as index: level 1 gives 章, chapter and 11.
constexpr int kDivisionAnchorKinds[] = { 10, 11, 12 };

std::string divisionTitle(const LawDivision &division)
{
    return "第" + KanjiNumber::numeral(division.number)
        + std::string(kDivisionWords[division.level]);
}

std::string articleAnchor(const LawArticle &article)
{
    // Article 5 gets 1:5, and its branch 2 gets 1:5_2.
    std::string anchor = "1:" + std::to_string(article.number);
    if (article.branch > 1)
        anchor += "_" + std::to_string(article.branch);
    return anchor;
}

// Length in bytes of the UTF-8 character that starts with c.
std::size_t characterLength(unsigned char c)
{
    // A continuation byte would count as the start of a two-byte character, so c must be the first
    // byte of a character.
    return c < 0x80 ? 1 : c < 0xE0 ? 2 : c < 0xF0 ? 3 : 4;
}

} // namespace

// Only a reference is kept, so markup must outlive the composer.
LawPageComposer::LawPageComposer(LawMarkup &markup)
    : markup_(markup)
{
}

// Counts characters, not bytes. A line break turned into a space counts as one, and so does a
// circled number, though its reference takes eight bytes.
std::string LawPageComposer::textHead(std::string_view plain, std::size_t characters)
{
    std::string head;
    std::size_t count = 0;
    for (std::size_t i = 0; i < plain.size() && count < characters; ++count) {
        // The limit lets a character cut off at the end of the text finish the loop exactly at the
        // end.
        const std::size_t length = std::min(characterLength(plain[i]), plain.size() - i);
        const std::string_view character = plain.substr(i, length);
        i += length;
        if (character == "\n") {
            head += ' ';
            continue;
        }
        // Built at the first call and kept. Entry 0 stays empty so that n is the index.
        static const auto circledNumbers = [] {
            std::array<std::string, 28> list;
            for (int n = 1; n <= 27; ++n)
                list[std::size_t(n)] = KanjiNumber::circled(n);
            return list;
        }();
        bool circled = false;
        // Circled numbers are three bytes beginning with E2 or E3.
        for (int n = 1;
             n <= 27 && length == 3 && (static_cast<unsigned char>(character[0]) & 0xFE) == 0xE2;
             ++n) {
            if (character == circledNumbers[std::size_t(n)]) {
                // The head carries circled numbers as references, as the page HTML does, and not
                // as the characters found in the plain text.
                head += KanjiNumber::circledReference(n);
                circled = true;
                break;
            }
        }
        if (!circled)
            head += character;
    }
    return head;
}

bool LawPageComposer::expand(std::string_view text, std::string &html, std::string &plain)
{
    // Keeps the first error and stops it from getting the source prefix a second time.
    if (!error_.empty())
        return false;
    if (markup_.expand(text, *law_, html, plain, error_))
        return true;
    error_ = law_->source + ": " + error_;
    return false;
}

void LawPageComposer::add(std::vector<PageRecord> &records, PageRecord record)
{
    // The id is the record's position counted from 1, so records must be added in page order.
    record.recId = std::int64_t(records.size()) + 1;
    records.push_back(std::move(record));
}

bool LawPageComposer::compose(const LawText &law, std::vector<PageRecord> &records,
                              std::string &error)
{
    law_ = &law;
    error_.clear();
    // A section takes the last chapter's number into its anchor; without the reset it could pick
    // up a chapter of the law composed before.
    chapter_ = 0;
    records.clear();
    headBlock(records);
    if (law.tableOfContents)
        contents(records);
    for (const auto &entry : law.body) {
        if (const auto *division = std::get_if<LawDivision>(&entry)) {
            // The local variable hides the method of the same name, hence this->.
            this->division(*division, records);
        } else {
            const auto &article = std::get<LawArticle>(entry);
            this->article(article, articleAnchor(article),
                          KanjiNumber::articleTitle(article.number, article.branch), true, records);
        }
    }
    // Supplements count from 1, so the first gets the anchor 2:1 that the contents link to.
    for (std::size_t i = 0; i < law.supplements.size(); ++i)
        supplement(law.supplements[i], int(i) + 1, records);
    error = error_;
    // On failure the records hold the whole sequence, with texts missing from the error onward,
    // and are not meant for use.
    return error_.empty();
}

void LawPageComposer::headBlock(std::vector<PageRecord> &records)
{
    const LawText &law = *law_;
    const LawNumberText &pub = law.published;
    const std::string number
        = KanjiNumber::lawNumber(pub.era, pub.year, pub.institution, pub.number);
    PageRecord head;
    head.recType = RecordType::Head;
    head.fusoku1 = 1;
    head.anchor = "9";
    head.titleNo = "題名";
    head.html = "<div class=\"header\"><a class=\"aname\" name=\"9\">";
    // With openHeadAnchor the closing tag is left out, so tags in this record need not balance.
    head.html += law.openHeadAnchor ? "" : "</a>";
    // The name is written as it stands and not through expand, so markup in it would show
    // literally.
    head.html += "<b>" + law.name + law.nameSub + "</b><br />（" + number + "）<br /></div>";
    head.plain = law.name + law.nameSub + "\n（" + number + "）";
    if (law.lastAmended) {
        // Era and year come from the amendment's own fields; its date supplies only month and day.
        const LawNumberText &last = *law.lastAmended;
        const std::string lastText = KanjiNumber::eraDate(last.era, last.year, last.date)
            + last.institution + "第" + KanjiNumber::numeral(last.number) + "号";
        head.html += "<div class=\"lastrev\">最終改正　" + lastText + "</div>";
        head.plain += "\n最終改正　" + lastText;
    }
    // The text head shows the law number, since the name is already the first line of the plain
    // text.
    head.textHead = textHead("（" + number + "）");
    add(records, std::move(head));

    if (!law.preamble.empty()) {
        PageRecord preamble;
        preamble.recType = RecordType::Head;
        preamble.fusoku1 = 1;
        preamble.anchor = "9:1";
        preamble.titleNo = "前文";
        preamble.html = "<div class=\"header\"><a class=\"aname\" name=\"9:1\"></a><b>前文</b><br "
                        "/></div><div class=\"preamble\">";
        // Expanded into its own string so that the text head starts with the preamble and not with
        // its heading.
        std::string plain;
        expand(law.preamble, preamble.html, plain);
        preamble.html += "</div>";
        preamble.plain = "前文\n" + plain;
        preamble.textHead = textHead(plain);
        add(records, std::move(preamble));
    }
}

// Works in two passes: the first finds the first and last article of each division, the second
// writes one linked line per division with that range.
void LawPageComposer::contents(std::vector<PageRecord> &records)
{
    struct Entry
    {
        const LawDivision *division;
        std::string first;
        std::string last;
    };
    std::vector<Entry> entries;
    for (const auto &item : law_->body) {
        if (const auto *division = std::get_if<LawDivision>(&item)) {
            entries.push_back({ division, {}, {} });
            continue;
        }
        const auto &article = std::get<LawArticle>(item);
        const std::string title = KanjiNumber::articleTitle(article.number, article.branch);
        // An article belongs to the innermost open division and to every division above it.
        int level = 3;
        // Going backward, level drops with every division taken, so only the nearest one of each
        // higher rank gets the article. With part 1, chapter 1 and chapter 2 open, it goes to
        // chapter 2, skips chapter 1 because its level is not below 1, and then goes to part 1.
        for (auto entry = entries.rbegin(); entry != entries.rend(); ++entry) {
            if (entry->division->level >= level)
                continue;
            level = entry->division->level;
            // The first title is set once and the last is overwritten each time. A division
            // without articles keeps both empty and gets no range.
            if (entry->first.empty())
                entry->first = title;
            entry->last = title;
        }
    }
    PageRecord toc;
    toc.recType = RecordType::Part;
    toc.anchor = "0";
    toc.titleNo = "目次";
    toc.html = "<div class=\"toc\"><a class=\"aname\" name=\"0\"></a>目次<br />";
    toc.plain = "目次";
    // Follows the chapters separately from chapter_, which division sets only later, when the body
    // is composed.
    int chapter = 0;
    for (const Entry &entry : entries) {
        const LawDivision &division = *entry.division;
        if (division.level == 1)
            chapter = division.number;
        // Must come out the same as the anchor that division writes, or the links lead nowhere:
        // section 3 of chapter 2 is 12:2:3 in both.
        std::string anchor = std::to_string(kDivisionAnchorKinds[division.level]) + ":";
        anchor += division.level == 2 ? std::to_string(chapter) + ":" : "";
        anchor += std::to_string(division.number);
        std::string line = divisionTitle(division) + "　" + division.title;
        // A single article is shown alone, as （第一条）; several are shown as a range, as （第一条―第五条）.
        if (!entry.first.empty())
            line += "（" + entry.first + (entry.first == entry.last ? "" : "―" + entry.last) + "）";
        for (int i = 0; i <= division.level; ++i)
            toc.html += "　";
        toc.plain += "\n";
        // Going through the markup fills both results and records the link as a reference. The
        // first ]] ends the element, so a division title must not contain it.
        expand("[[self:" + anchor + "|" + line + "]]", toc.html, toc.plain);
        toc.html += "<br />";
    }
    if (!law_->supplements.empty()) {
        toc.html += "　";
        toc.plain += "\n";
        // One line stands for all supplements and leads to the first.
        expand("[[self:2:1|附則]]", toc.html, toc.plain);
        toc.html += "<br />";
    }
    toc.html += "</div>";
    // Drops the heading line so that the head starts with the first entry. If there is no line
    // break, npos + 1 wraps to 0 and the whole text is used.
    toc.textHead = textHead(toc.plain.substr(toc.plain.find('\n') + 1));
    add(records, std::move(toc));
}

bool LawPageComposer::division(const LawDivision &division, std::vector<PageRecord> &records)
{
    // Remembered for the sections that follow, whose anchors contain the chapter number.
    if (division.level == 1)
        chapter_ = division.number;
    PageRecord record;
    record.recType = RecordType::Part;
    record.anchor = std::to_string(kDivisionAnchorKinds[division.level]) + ":";
    record.anchor += division.level == 2 ? std::to_string(chapter_) + ":" : "";
    record.anchor += std::to_string(division.number);
    record.titleNo = divisionTitle(division);
    record.titleSub = division.title;
    record.html = "<div class=\"" + std::string(kDivisionClasses[division.level])
        + "\"><a class=\"aname\" name=\"" + record.anchor + "\"></a>" + record.titleNo + "　"
        + division.title + "</div>";
    record.plain = record.titleNo + "　" + division.title;
    // The head leaves out the division number, which titleNo already holds.
    record.textHead = textHead(division.title);
    add(records, std::move(record));
    return true;
}

// Appends to both results and labels the items by position, since the entries carry only a level
// and a text. The return value covers the whole compose call so far: it is false as well when an
// earlier text failed.
bool LawPageComposer::paragraphBody(const LawParagraph &paragraph, std::string &html,
                                    std::string &plain)
{
    expand(paragraph.text, html, plain);
    int item = 0;
    int subItem = 0;
    for (const LawItem &entry : paragraph.items) {
        std::string label;
        if (entry.level == 1) {
            label = KanjiNumber::numeral(++item);
            // Sub-item letters restart under each item, so the second item begins with イ again.
            subItem = 0;
        } else {
            // Every level other than 1 is treated as a sub-item.
            label = KanjiNumber::iroha(++subItem);
        }
        html += std::string("\n<div class=\"") + (entry.level == 1 ? "item" : "subitem") + "\">"
            + label + "　";
        plain += "\n" + label + "　";
        expand(entry.text, html, plain);
        html += "</div>";
    }
    return error_.empty();
}

// Serves body articles and supplement articles; only the former get anchors and mark links on
// their later paragraphs. The article must have at least one paragraph, because the first is taken
// without a check. With paragraphAnchors false, titleNo must contain 第, or substr throws.
bool LawPageComposer::article(const LawArticle &article, std::string_view anchor,
                              std::string_view titleNo, bool paragraphAnchors,
                              std::vector<PageRecord> &records)
{
    PageRecord record;
    record.recType = RecordType::Provision;
    record.anchor = std::string(anchor);
    record.titleNo = std::string(titleNo);
    // For 附則第一条 the page shows 第一条, while titleNo keeps the full form.
    const std::string title(paragraphAnchors ? titleNo : titleNo.substr(titleNo.find("第")));
    record.html = "<div class=\"article\"><a class=\"aname\" name=\"" + record.anchor + "\"></a>";
    if (!article.caption.empty()) {
        record.titleSub = "（" + article.caption + "）";
        record.html += "<div class=\"caption\">" + *record.titleSub + "</div>";
        record.plain = *record.titleSub + "\n";
    }
    record.html += "<a class=\"amark\" href=\"glossen_mark&&" + record.anchor + "\"><b>" + title
        + "</b></a>　";
    record.plain += title + "　";
    // The first paragraph is collected apart so that the text head skips caption and title. It
    // gets no number of its own.
    std::string first;
    paragraphBody(article.paragraphs.front(), record.html, first);
    record.plain += first;
    record.textHead = textHead(first);
    for (std::size_t i = 1; i < article.paragraphs.size(); ++i) {
        const int number = int(i) + 1;
        // The second paragraph of article 5 gets the anchor 1:5:2.
        const std::string paragraphAnchor = record.anchor + ":" + std::to_string(number);
        record.html += "\n<div class=\"paragraph\">";
        if (paragraphAnchors) {
            record.html += "<a class=\"aname\" name=\"" + paragraphAnchor
                + "\"></a><a class=\"amark\" href=\"glossen_mark&&" + paragraphAnchor + "\">"
                + KanjiNumber::circledReference(number) + "</a>　";
        } else {
            record.html += KanjiNumber::circledReference(number) + "　";
        }
        record.plain += "\n" + KanjiNumber::circled(number) + "　";
        paragraphBody(article.paragraphs[i], record.html, record.plain);
        record.html += "</div>";
    }
    record.html += "</div>";
    add(records, std::move(record));
    return error_.empty();
}

// Puts the heading and the supplement's own paragraphs into one record; its articles follow as
// separate records.
bool LawPageComposer::supplement(const LawSupplement &supplement, int number,
                                 std::vector<PageRecord> &records)
{
    PageRecord heading;
    heading.recType = RecordType::Supplement;
    heading.anchor = "2:" + std::to_string(number);
    heading.titleNo = "附則";
    heading.html
        = "<div class=\"supplement\"><a class=\"aname\" name=\"" + heading.anchor + "\"></a>附　則";
    heading.plain = "附則";
    if (!supplement.origin.empty()) {
        // The origin is "法律第四十号"-like text; the era date comes from the date.
        const std::string origin = "（" + supplement.origin + "）";
        heading.titleSub = origin;
        heading.html += "　" + origin;
        heading.plain += "　" + origin;
    }
    heading.html += "</div>";
    // Gathers the paragraphs without the heading, for the text head only.
    std::string body;
    // A lone paragraph is written without a number.
    const bool numbered = supplement.paragraphs.size() > 1;
    for (std::size_t i = 0; i < supplement.paragraphs.size(); ++i) {
        heading.html += "\n<div class=\"paragraph\">";
        heading.plain += "\n";
        if (numbered) {
            heading.html += KanjiNumber::circledReference(int(i) + 1) + "　";
            heading.plain += KanjiNumber::circled(int(i) + 1) + "　";
            body += KanjiNumber::circled(int(i) + 1) + "　";
        }
        std::string plain;
        paragraphBody(supplement.paragraphs[i], heading.html, plain);
        heading.plain += plain;
        body += plain;
        heading.html += "</div>";
    }
    // A supplement made only of articles has no body text, so its heading serves as the head.
    heading.textHead = textHead(body.empty() ? heading.plain : body);
    add(records, std::move(heading));
    // Article 3 of the first supplement gets the anchor 2:1:3, which continues the heading's 2:1.
    for (const LawArticle &entry : supplement.articles) {
        const std::string anchor
            = "2:" + std::to_string(number) + ":" + std::to_string(entry.number);
        article(entry, anchor, "附則" + KanjiNumber::articleTitle(entry.number, entry.branch),
                false, records);
    }
    return error_.empty();
}

} // namespace jurnith
