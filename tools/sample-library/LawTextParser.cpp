// Reads a law text file of texts/laws into a LawText.
#include "LawTextParser.h"

#include <charconv>
#include <sstream>

namespace jurnith {

namespace {

// Strips spaces, tabs and carriage returns from both ends, so a file with CRLF line ends reads the
// same as one with LF. The result is a view into the caller's text, and a text of blanks alone
// comes back empty.
std::string_view trim(std::string_view text)
{
    const auto isSpace = [](char c) { return c == ' ' || c == '\t' || c == '\r'; };
    while (!text.empty() && isSpace(text.front()))
        text.remove_prefix(1);
    while (!text.empty() && isSpace(text.back()))
        text.remove_suffix(1);
    return text;
}

// Splits at spaces and tabs; a run of them counts as one gap because the rest is trimmed on each
// pass. The words are views into text and last only as long as it does. A blank text gives an
// empty list.
std::vector<std::string_view> words(std::string_view text)
{
    std::vector<std::string_view> list;
    while (true) {
        text = trim(text);
        if (text.empty())
            return list;
        const std::size_t end = text.find_first_of(" \t");
        list.push_back(text.substr(0, end));
        if (end == std::string_view::npos)
            return list;
        text.remove_prefix(end);
    }
}

// Accepts a number only when it fills the whole text: "12" passes, while "12x", " 12", "+12", an
// empty text and a number too large for int are refused. After "12x" value already holds 12, so it
// must not be used on false.
bool toInt(std::string_view text, int &value)
{
    const auto result = std::from_chars(text.data(), text.data() + text.size(), value);
    return result.ec == std::errc() && result.ptr == text.data() + text.size();
}

// Tests the shape only: ten bytes, digits with hyphens at positions 4 and 7, as in 2026-04-01. The
// ranges of month and day are not looked at.
bool isDate(std::string_view text)
{
    if (text.size() != 10 || text[4] != '-' || text[7] != '-')
        return false;
    for (std::size_t i : { 0, 1, 2, 3, 5, 6, 8, 9 }) {
        if (text[i] < '0' || text[i] > '9')
            return false;
    }
    return true;
}

// "era year date institution number"
bool parseNumber(std::string_view text, LawNumberText &number)
{
    // Exactly five words are needed, so the institution cannot contain a space. The fields are
    // filled as they are read, and on false number may be partly set.
    const auto parts = words(text);
    if (parts.size() != 5 || !toInt(parts[0], number.era) || !toInt(parts[1], number.year)
        || !isDate(parts[2]) || !toInt(parts[4], number.number))
        return false;
    number.date = std::string(parts[2]);
    number.institution = std::string(parts[3]);
    // An era of at least 1 is what lets finish() take a published.era of 0 to mean that there was
    // no pub line.
    return number.era >= 1 && number.era <= 5 && number.year >= 1 && number.number >= 1;
}

// Fills law_ line by line and remembers the place in the text: paragraphs_ is the list that para,
// item and sub add to, caption_ waits for the next article, and the counters number headings and
// articles, whose lines carry no numbers. Lines must come in file order, with finish() after the
// last.
class Reader
{
public:
    explicit Reader(LawText &law)
        : law_(law)
    {
    }

    // Takes one line; false with reason_ set when it cannot be read.
    bool line(std::string_view raw)
    {
        const std::string_view text = trim(raw);
        if (text.empty() || text.front() == '#')
            return true;
        if (text == "toc") {
            law_.tableOfContents = true;
            return true;
        }
        if (text == "open-anchor") {
            law_.openHeadAnchor = true;
            return true;
        }
        if (text.starts_with("="))
            return division(text);
        // Tested before the colon is looked for, so a caption may contain one. It is held in
        // caption_ until the next article takes it.
        if (text.starts_with("(") && text.ends_with(")")) {
            caption_ = std::string(trim(text.substr(1, text.size() - 2)));
            return true;
        }
        // Only the first colon separates key and value, so a value may contain more of them.
        const std::size_t colon = text.find(':');
        if (colon == std::string_view::npos)
            return fail("a line needs \"key: value\"");
        return field(trim(text.substr(0, colon)), trim(text.substr(colon + 1)));
    }

    // These checks wait for the end of the file because the keys they concern may stand anywhere
    // in it.
    bool finish()
    {
        if (law_.key.empty() || law_.name.empty() || law_.kana.empty())
            return fail("key, name and kana are needed");
        if (law_.type < 1 || law_.type > 10)
            return fail("type must be 1-10");
        if (law_.published.era == 0)
            return fail("pub is needed");
        if (law_.category < 1)
            return fail("category is needed");
        return true;
    }

    const std::string &reason() const { return reason_; }

private:
    bool fail(std::string reason)
    {
        reason_ = std::move(reason);
        return false;
    }

    // The count of equals signs gives the level: "==" is two signs, so level 1, a chapter.
    // Chapters run on through the parts: with two chapters in part 1, the first chapter of part 2
    // is number 3. Sections start again at 1 in each chapter.
    bool division(std::string_view text)
    {
        std::size_t level = 0;
        while (level < text.size() && text[level] == '=')
            ++level;
        if (level > 3)
            return fail("at most === (section)");
        LawDivision division;
        division.level = int(level) - 1;
        division.title = std::string(trim(text.substr(level)));
        if (division.level == 0) {
            division.number = ++parts_;
        } else if (division.level == 1) {
            division.number = ++chapters_;
            sections_ = 0;
        } else {
            division.number = ++sections_;
        }
        law_.body.emplace_back(std::move(division));
        // No article is open after a heading, so a para or item is refused until the next article
        // line instead of joining the article above the heading.
        article_ = nullptr;
        paragraphs_ = nullptr;
        return true;
    }

    // Adds an article to the supplement's list, or to the body when supplement is null, and
    // numbers it from the matching counter. A branch keeps the number of the article before it:
    // article, article+, article+ after article 4 give 5, 5 branch 2 and 5 branch 3, and the next
    // plain article is 6.
    LawArticle &newArticle(std::vector<LawArticle> *supplement, bool branch, std::string text)
    {
        LawArticle article;
        int &counter = supplement ? supplementArticles_ : articles_;
        if (branch) {
            article.number = counter;
            article.branch = lastBranch_ < 2 ? 2 : lastBranch_ + 1;
        } else {
            article.number = ++counter;
        }
        lastBranch_ = article.branch;
        article.caption = std::move(caption_);
        // A moved-from string has no specified content, so it is cleared to keep this caption off
        // the next article.
        caption_.clear();
        // The text of the article line is its first paragraph; para lines add the second and later
        // ones.
        article.paragraphs.push_back({ std::move(text), {} });
        if (supplement) {
            supplement->push_back(std::move(article));
            // The reference holds only until the list grows, which is why field() sets article_
            // and paragraphs_ anew for each article.
            return supplement->back();
        }
        law_.body.emplace_back(std::move(article));
        return std::get<LawArticle>(law_.body.back());
    }

    bool field(std::string_view key, std::string_view value)
    {
        const std::string text(value);
        if (key == "key") {
            law_.key = text;
        } else if (key == "name") {
            law_.name = text;
        } else if (key == "name_sub") {
            law_.nameSub = text;
        } else if (key == "kana") {
            law_.kana = text;
        } else if (key == "type") {
            if (!toInt(value, law_.type))
                return fail("type is a number");
        } else if (key == "inst") {
            const auto parts = words(value);
            if (parts.size() != 2 || !toInt(parts[0], law_.institution1)
                || !toInt(parts[1], law_.institution2))
                return fail("inst takes two numbers");
        } else if (key == "pub") {
            if (!parseNumber(value, law_.published))
                return fail("pub takes: era year YYYY-MM-DD institution number");
        } else if (key == "last") {
            // Read into a local first, so lastAmended stays unset unless the whole line is valid.
            LawNumberText last;
            if (!parseNumber(value, last))
                return fail("last takes: era year YYYY-MM-DD institution number");
            law_.lastAmended = last;
        } else if (key == "category") {
            if (!toInt(value, law_.category))
                return fail("category is a number");
        } else if (key == "status") {
            const auto parts = words(value);
            if (parts.size() == 1 && parts[0] == "miseko") {
                law_.status = LawText::Status::NotYetInForce;
            } else if (parts.size() == 3 && parts[0] == "haishi" && isDate(parts[2])) {
                law_.status = LawText::Status::Repealed;
                law_.repealKind = std::string(parts[1]);
                law_.repealDate = std::string(parts[2]);
            } else {
                return fail("status takes: miseko, or haishi KIND YYYY-MM-DD");
            }
        } else if (key == "abbr") {
            const auto parts = words(value);
            // Seven is also the number of abbreviation columns that LibraryWriter fills for a law.
            if (parts.size() != 2 || law_.abbreviations.size() == 7)
                return fail("abbr takes: text kana (seven at most)");
            law_.abbreviations.push_back({ std::string(parts[0]), std::string(parts[1]) });
        } else if (key == "related") {
            const auto parts = words(value);
            if (parts.size() != 2 || (parts[0] != "strong" && parts[0] != "weak"))
                return fail("related takes: strong|weak KEY");
            law_.relations.push_back({ parts[0] == "strong", std::string(parts[1]) });
        } else if (key == "aramashi") {
            const auto parts = words(value);
            if (parts.size() < 2 || !isDate(parts[0]))
                return fail("aramashi takes: YYYY-MM-DD text");
            // The value arrives trimmed and begins with the date, so the text starts after ten
            // bytes. Cutting it from value instead of joining parts keeps its inner spaces.
            law_.summaries.push_back(
                { std::string(parts[0]), std::string(trim(value.substr(10))) });
        } else if (key == "revision") {
            LawRevision revision;
            // For "12 Title | note" the space is at 2 and the bar at 9: the ID is "12", the title
            // is the trimmed " Title " between them, and the rest is the description. A bar before
            // the first space is refused, as the title would have a negative length.
            const std::size_t space = value.find(' ');
            const std::size_t bar = value.find('|');
            int id = 0;
            if (space == std::string_view::npos || bar == std::string_view::npos || bar < space
                || !toInt(value.substr(0, space), id) || id < 1)
                return fail("revision takes: ID title | description");
            revision.id = id;
            revision.title = std::string(trim(value.substr(space, bar - space)));
            revision.description = std::string(trim(value.substr(bar + 1)));
            law_.revisions.push_back(std::move(revision));
        } else if (key == "rev") {
            if (law_.revisions.empty())
                return fail("rev needs a revision before it");
            law_.revisions.back().parts.push_back(text);
        } else if (key == "compose") {
            const auto parts = words(value);
            if (parts.size() != 3 || !toInt(parts[0], law_.generatedParts)
                || !toInt(parts[1], law_.generatedChapters)
                || !toInt(parts[2], law_.generatedArticles))
                return fail("compose takes: parts chapters-per-part articles-per-chapter");
        } else if (key == "preamble") {
            law_.preamble = text;
        } else if (key == "article" || key == "article+") {
            if (inSupplement_)
                return fail("articles of supplementary provisions are sarticle");
            article_ = &newArticle(nullptr, key == "article+", text);
            paragraphs_ = &article_->paragraphs;
        } else if (key == "para") {
            if (!paragraphs_)
                return fail("para needs an article before it");
            paragraphs_->push_back({ text, {} });
        } else if (key == "item" || key == "sub") {
            // The list can be empty right after a supplement line, where back() would have no
            // paragraph to return.
            if (!paragraphs_ || paragraphs_->empty())
                return fail("item needs a paragraph before it");
            paragraphs_->back().items.push_back({ key == "item" ? 1 : 2, text });
        } else if (key == "supplement") {
            const auto parts = words(value);
            LawSupplement supplement;
            // With no words after the key, origin and date stay empty, which marks the original
            // provisions.
            if (parts.size() == 2 && isDate(parts[1])) {
                supplement.origin = std::string(parts[0]);
                supplement.date = std::string(parts[1]);
            } else if (!parts.empty()) {
                return fail("supplement takes nothing, or: institution-and-number YYYY-MM-DD");
            }
            law_.supplements.push_back(std::move(supplement));
            inSupplement_ = true;
            supplementArticles_ = 0;
            article_ = nullptr;
            // Until a sarticle opens, para and item lines go to the supplement's own paragraphs.
            // The pointer is taken after push_back, which may have moved the supplements.
            paragraphs_ = &law_.supplements.back().paragraphs;
        } else if (key == "sarticle") {
            if (!inSupplement_)
                return fail("sarticle needs a supplement before it");
            article_ = &newArticle(&law_.supplements.back().articles, false, text);
            paragraphs_ = &article_->paragraphs;
        } else if (key == "spara") {
            if (!inSupplement_)
                return fail("spara needs a supplement before it");
            // Paragraphs without an article are kept apart from the articles, so one that came
            // later would lose its place in the order.
            if (!law_.supplements.back().articles.empty())
                return fail("spara after a sarticle: use para");
            law_.supplements.back().paragraphs.push_back({ text, {} });
        } else {
            return fail("unknown key " + std::string(key));
        }
        return true;
    }

    LawText &law_;
    std::string reason_;
    std::string caption_;
    LawArticle *article_ = nullptr;
    std::vector<LawParagraph> *paragraphs_ = nullptr;
    bool inSupplement_ = false;
    int parts_ = 0;
    int chapters_ = 0;
    int sections_ = 0;
    int articles_ = 0;
    int supplementArticles_ = 0;
    int lastBranch_ = 0;
};

} // namespace

// Stops at the first line that is refused. The law then holds whatever was read up to there, so it
// is to be used only when the answer is true.
bool LawTextParser::parse(std::string_view content, const std::string &source, LawText &law,
                          std::string &error)
{
    law = LawText();
    law.source = source;
    Reader reader(law);
    // Blank lines and # lines are counted too, so the number in a message matches the line in the
    // file.
    int number = 0;
    while (!content.empty()) {
        ++number;
        const std::size_t end = content.find('\n');
        const std::string_view line = content.substr(0, end);
        // A last line without a newline gives npos; the whole rest is then removed, which ends the
        // loop.
        content.remove_prefix(end == std::string_view::npos ? content.size() : end + 1);
        if (!reader.line(line)) {
            error = source + ":" + std::to_string(number) + ": " + reader.reason();
            return false;
        }
    }
    if (!reader.finish()) {
        error = source + ": " + reader.reason();
        return false;
    }
    return true;
}

} // namespace jurnith
