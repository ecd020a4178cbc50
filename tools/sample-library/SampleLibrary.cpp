// The whole sample library in memory: read or generated, composed and checked.
#include "SampleLibrary.h"

#include "KanjiNumber.h"
#include "LawMarkup.h"
#include "LawPageComposer.h"
#include "LawTextParser.h"
#include "ProvisionPhrases.h"
#include "SyntheticGazette.h"
#include "SyntheticLaws.h"

#include <algorithm>
#include <charconv>
#include <filesystem>
#include <fstream>
#include <map>
#include <numeric>
#include <sstream>
#include <unordered_map>
#include <unordered_set>

namespace jurnith {

namespace {

// Gathers the laws, categories and gazette records of a library in memory, links them up and
// verifies the result. loadTexts() reads the text files and addSynthetic() adds generated laws and
// gazette records; compose() then numbers the laws and revisions, turns markup into HTML and plain
// text, and ends with check(). laws_ and pages_ run in parallel, so one index serves both. Laws
// have to be complete before compose(), because ids, sort order and link targets are worked out
// there over the whole list. The first failure stops a step and leaves its message in error.
bool readFile(const std::filesystem::path &path, std::string &content, std::string &error)
{
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        error = path.string() + ": cannot be read";
        return false;
    }
    std::ostringstream buffer;
    buffer << in.rdbuf();
    content = buffer.str();
    return true;
}

// The views point into content, which has to outlive them. Blank lines are kept so that a caller
// can count line numbers, while a newline at the very end adds no extra entry. Trailing spaces and
// carriage returns go, so files with Windows line ends read the same.
std::vector<std::string_view> lines(std::string_view content)
{
    std::vector<std::string_view> list;
    while (!content.empty()) {
        const std::size_t end = content.find('\n');
        std::string_view line = content.substr(0, end);
        while (!line.empty() && (line.back() == '\r' || line.back() == ' '))
            line.remove_suffix(1);
        list.push_back(line);
        content.remove_prefix(end == std::string_view::npos ? content.size() : end + 1);
    }
    return list;
}

std::string_view trim(std::string_view text)
{
    while (!text.empty() && text.front() == ' ')
        text.remove_prefix(1);
    while (!text.empty() && text.back() == ' ')
        text.remove_suffix(1);
    return text;
}

// Moves text past the number and the spaces around it, so the caller goes on with the rest: "3 Tax
// law" gives 3 and leaves "Tax law". Without a number, or with one too large for int, it returns
// false. No space is demanded after the digits.
bool leadingInt(std::string_view &text, int &value)
{
    text = trim(text);
    const auto result = std::from_chars(text.data(), text.data() + text.size(), value);
    if (result.ec != std::errc())
        return false;
    text.remove_prefix(std::size_t(result.ptr - text.data()));
    text = trim(text);
    return true;
}

// Packs the fields into decimal positions: era, then 2 digits of year, 2 of type, 3 of
// institution, 5 of number and 5 of serial. Era 4, year 15, type 1, institution 0, number 57 and
// serial 3 give 415010000005700003. Year and type are not reduced, so they have to stay below 100
// or they spill into the field above.
std::int64_t lawId(const LawText &law, int serial)
{
    return std::int64_t(law.published.era) * 100000000000000000LL
        + std::int64_t(law.published.year) * 1000000000000000LL
        + std::int64_t(law.type) * 10000000000000LL
        + std::int64_t(law.institution1 % 1000) * 10000000000LL
        + std::int64_t(law.published.number % 100000) * 100000LL + serial % 100000;
}

// Every value of a name attribute in the HTML.
void collectAnchors(std::string_view html, std::unordered_set<std::string> &anchors)
{
    // Matches the bare text, so the attribute has to be in lower case with double quotes to be
    // found.
    constexpr std::string_view mark = "name=\"";
    for (std::size_t at = html.find(mark); at != std::string_view::npos;
         at = html.find(mark, at + 1)) {
        const std::size_t begin = at + mark.size();
        const std::size_t end = html.find('"', begin);
        // An unclosed value ends the scan; the anchors found so far are kept.
        if (end == std::string_view::npos)
            return;
        anchors.emplace(html.substr(begin, end - begin));
    }
}

} // namespace

// Drops tags and copies the rest, so line breaks stay as they are. Numeric references for the
// circled numbers 1 to 27 become the characters; other references, such as &amp;, stay as written.
// A tag that is never closed swallows the remaining text.
std::string SampleLibrary::plainFromHtml(std::string_view html)
{
    std::string plain;
    plain.reserve(html.size());
    bool inTag = false;
    for (std::size_t i = 0; i < html.size(); ++i) {
        const char c = html[i];
        if (inTag) {
            inTag = c != '>';
            continue;
        }
        if (c == '<') {
            inTag = true;
            continue;
        }
        if (c == '&' && html.substr(i, 3) == "&#x") {
            const std::size_t end = html.find(';', i);
            int code = 0;
            if (end != std::string_view::npos
                && std::from_chars(html.data() + i + 3, html.data() + end, code, 16).ec
                    == std::errc()) {
                for (int n = 1; n <= 27; ++n) {
                    // Compares the whole reference, from the ampersand to the semicolon, with the
                    // spelling KanjiNumber gives for n. A different spelling of the same code does
                    // not match.
                    if (KanjiNumber::circledReference(n) == html.substr(i, end - i + 1)) {
                        plain += KanjiNumber::circled(n);
                        // Puts i on the semicolon, and the loop's own step then moves past it.
                        i = end;
                        break;
                    }
                }
                // Equal only after a match, since the semicolon lies after the ampersand;
                // otherwise the ampersand is copied like any other character.
                if (i == end)
                    continue;
            }
        }
        plain += c;
    }
    return plain;
}

bool SampleLibrary::loadCategories(const std::string &path, std::string &error)
{
    std::string content;
    if (!readFile(path, content, error))
        return false;
    int number = 0;
    for (std::string_view line : lines(content)) {
        // Counted before blank and comment lines are skipped, so messages give the line number of
        // the file, starting at 1.
        ++number;
        if (line.empty() || line.front() == '#')
            continue;
        NamedValue category;
        // leadingInt() takes the id off the line, so what is left is the name, and an empty rest
        // means that it is missing.
        if (!leadingInt(line, category.id) || category.id < 1 || line.empty()) {
            error = path + ":" + std::to_string(number) + ": \"ID NAME\" expected";
            return false;
        }
        category.name = std::string(line);
        categories_.push_back(std::move(category));
    }
    return true;
}

// Reads "key: value" lines in order: kind adds a kind, record opens a record, and text adds a line
// to the record opened last. A second pass derives plain text and image names, because the HTML of
// a record is complete only once the whole file is read.
bool SampleLibrary::loadGazette(const std::string &path, std::string &error)
{
    std::string content;
    if (!readFile(path, content, error))
        return false;
    int number = 0;
    for (std::string_view line : lines(content)) {
        ++number;
        const auto fail = [&](std::string_view reason) {
            error = path + ":" + std::to_string(number) + ": " + std::string(reason);
            return false;
        };
        if (line.empty() || line.front() == '#')
            continue;
        // Splits at the first colon, so values may hold further colons. The key is not trimmed: a
        // space before the colon makes it unknown.
        const std::size_t colon = line.find(':');
        if (colon == std::string_view::npos)
            return fail("\"key: value\" expected");
        const std::string_view key = line.substr(0, colon);
        std::string_view value = trim(line.substr(colon + 1));
        if (key == "kind") {
            NamedValue kind;
            if (!leadingInt(value, kind.id) || value.empty())
                return fail("kind takes: ID NAME");
            kind.name = std::string(value);
            gazetteKinds_.push_back(std::move(kind));
        } else if (key == "record") {
            GazetteRecord record;
            const std::size_t first = value.find('|');
            // If there is no first bar, first + 1 wraps to 0 and this search is harmless; the test
            // below rejects the line.
            const std::size_t second = value.find('|', first + 1);
            std::string_view head = value.substr(0, first);
            // leadingInt() strips the kind from head, so the 10 characters left are the date: "1
            // 2020-04-01 " leaves "2020-04-01". The length alone is tested, not the digits.
            if (first == std::string_view::npos || second == std::string_view::npos
                || !leadingInt(head, record.kind) || head.size() != 10)
                return fail("record takes: KIND YYYY-MM-DD | name | sub-name");
            // Taken before the record is added, so ids count from 1 in file order.
            record.id = std::int64_t(gazette_.size()) + 1;
            record.date = std::string(head);
            record.name = std::string(trim(value.substr(first + 1, second - first - 1)));
            record.nameSub = std::string(trim(value.substr(second + 1)));
            gazette_.push_back(std::move(record));
        } else if (key == "text") {
            if (gazette_.empty())
                return fail("text needs a record before it");
            gazette_.back().html += std::string(value) + "\n";
        } else {
            return fail("unknown key");
        }
    }
    for (GazetteRecord &record : gazette_) {
        record.plain = record.name + "\n" + record.nameSub + "\n" + plainFromHtml(record.html);
        // Image names of the gazette texts, whatever the case of the tag.
        std::string lower = record.html;
        // Lower-casing byte by byte keeps the length, so positions found in the copy hold in the
        // original, from which the name is cut with its case intact. The unsigned char parameter
        // matters because std::tolower must not get a negative value from a UTF-8 byte.
        std::transform(lower.begin(), lower.end(), lower.begin(),
                       [](unsigned char c) { return char(std::tolower(c)); });
        constexpr std::string_view mark = "<img src=\"";
        for (std::size_t at = lower.find(mark); at != std::string::npos;
             at = lower.find(mark, at + 1)) {
            const std::size_t begin = at + mark.size();
            const std::size_t end = record.html.find('"', begin);
            gazetteImages_.insert(record.html.substr(begin, end - begin));
        }
    }
    return true;
}

// Categories and gazette are read even when withLaws is false, since addSynthetic() needs the
// category ids and adds its records after those loaded here.
bool SampleLibrary::loadTexts(const std::string &folder, bool withLaws, std::string &error)
{
    const std::filesystem::path root(folder);
    if (!loadCategories((root / "categories.txt").string(), error)
        || !loadGazette((root / "kanpou.txt").string(), error))
        return false;
    if (!withLaws)
        return true;
    std::vector<std::filesystem::path> files;
    std::error_code code;
    for (const auto &entry : std::filesystem::directory_iterator(root / "laws", code)) {
        if (entry.path().extension() == ".law")
            files.push_back(entry.path());
    }
    // A folder that cannot be opened gives an empty iteration and sets code, so the test can
    // follow the loop.
    if (code) {
        error = (root / "laws").string() + ": " + code.message();
        return false;
    }
    // Directory order is unspecified. A law's position in laws_ goes into its id, so sorting keeps
    // ids stable from run to run.
    std::sort(files.begin(), files.end());
    for (const auto &file : files) {
        std::string content;
        if (!readFile(file, content, error))
            return false;
        LawText law;
        if (!LawTextParser::parse(content, file.filename().string(), law, error))
            return false;
        if (law.generatedChapters > 0) {
            // Seeding from the key ties the generated text to the law itself, so adding or
            // removing other files leaves it unchanged. The chapters continue after what the file
            // already holds.
            ProvisionPhrases phrases(std::hash<std::string>()(law.key));
            phrases.appendBody(law, law.generatedParts, law.generatedChapters,
                               law.generatedArticles);
        }
        laws_.push_back(std::move(law));
    }
    return true;
}

// Belongs between loadTexts() and compose(): the category ids come from the loaded list, and
// compose() is what gives the new laws their ids and pages. The gazette comes second because it is
// built from the extended law list.
void SampleLibrary::addSynthetic(int count)
{
    std::vector<int> ids;
    for (const NamedValue &category : categories_)
        ids.push_back(category.id);
    SyntheticLaws::append(laws_, count, ids);
    // A gazette of the size such a library comes with, after the sample's own records.
    SyntheticGazette::append(gazette_, laws_, SyntheticGazette::recordCount(count));
}

// Runs in a fixed order: law ids, revision ids, kana order, pages, then checks. Links carry law
// and revision ids, so these have to be set before any markup is expanded. Revisions and summaries
// are overwritten with their HTML and references are appended to, so this is meant to run once per
// library.
bool SampleLibrary::compose(std::string &error)
{
    // Holds pointers into laws_, which must not grow or be reordered while the map and the markup
    // built on it are in use.
    std::map<std::string, const LawText *, std::less<>> byKey;
    for (std::size_t i = 0; i < laws_.size(); ++i) {
        LawText &law = laws_[i];
        // The position counted from 1 serves as the serial, which tells apart laws that agree in
        // all other fields.
        law.id = lawId(law, int(i) + 1);
        if (!byKey.emplace(law.key, &law).second) {
            error = law.source + ": the key " + law.key + " is used twice";
            return false;
        }
    }
    // Revision ids are unique over the library: t_miseko_rev is also read by revision id alone.
    std::int64_t revisionId = 0;
    // Numbering starts at 1, which leaves 0 free to mean a link without a revision.
    for (LawText &law : laws_) {
        for (LawRevision &revision : law.revisions)
            revision.globalId = ++revisionId;
    }
    // Kana order over all laws: the lists of every table sort by it.
    std::vector<std::size_t> order(laws_.size());
    std::iota(order.begin(), order.end(), 0);
    // std::sort does not keep equal elements in order, so the id settles laws with the same kana.
    // Indices are sorted instead of the laws, which keeps their positions and the pointers above
    // valid.
    std::sort(order.begin(), order.end(), [this](std::size_t a, std::size_t b) {
        return std::tie(laws_[a].kana, laws_[a].id) < std::tie(laws_[b].kana, laws_[b].id);
    });
    pages_.assign(laws_.size(), {});
    // Turns the sorted list into a rank per law: with the order 2, 0, 1, law 2 gets rank 1, law 0
    // gets 2 and law 1 gets 3.
    for (std::size_t rank = 0; rank < order.size(); ++rank)
        pages_[order[rank]].kanaOrder = int(rank) + 1;

    LawMarkup markup(byKey);
    LawPageComposer composer(markup);
    for (std::size_t i = 0; i < laws_.size(); ++i) {
        ComposedLaw &page = pages_[i];
        if (!composer.compose(laws_[i], page.records, error))
            return false;
        std::size_t size = 0;
        // One more byte per record for the newline added below.
        for (const PageRecord &record : page.records)
            size += record.html.size() + 1;
        page.html.reserve(size);
        for (const PageRecord &record : page.records) {
            page.html += record.html;
            page.html += '\n';
            page.plain += record.plain;
            page.plain += '\n';
        }
        for (LawRevision &revision : laws_[i].revisions) {
            for (std::string &part : revision.parts) {
                std::string html;
                std::string plain;
                if (!markup.expand(part, laws_[i], html, plain, error)) {
                    error = laws_[i].source + ": " + error;
                    return false;
                }
                // The markup is replaced by its HTML in place; the plain text is not needed here
                // and is dropped.
                part = std::move(html);
            }
        }
        for (LawSummary &summary : laws_[i].summaries) {
            std::string html;
            std::string plain;
            if (!markup.expand(summary.text, laws_[i], html, plain, error)) {
                error = laws_[i].source + ": " + error;
                return false;
            }
            summary.text = std::move(html);
        }
    }
    // Images, PDFs and references are taken over after the loop, when the markup has seen the
    // pages, revisions and summaries of all laws.
    images_.insert(markup.images().begin(), markup.images().end());
    pdfs_.insert(markup.pdfs().begin(), markup.pdfs().end());
    for (const LawMarkup::Reference &reference : markup.references()) {
        if (reference.revision != 0)
            revisionReferences_.emplace_back(reference.lawId, reference.revision);
        // Added for links with a revision too, so their law and anchor are checked like the
        // others. referenceSources_ grows in step, and check() uses one index for both.
        references_.emplace_back(reference.lawId, reference.anchor);
        referenceSources_.push_back(reference.where);
    }
    return check(error);
}

// Verifies in turn the categories, ids, links, linked revisions and related laws, and stops at the
// first problem. It needs the ids and pages that compose() has prepared, because anchors are
// looked up in the finished HTML.
bool SampleLibrary::check(std::string &error) const
{
    std::unordered_map<std::int64_t, std::size_t> inForce;
    std::unordered_map<std::string, int> names;
    std::unordered_map<std::string, int> abbreviations;
    std::unordered_set<int> categoryIds;
    for (const NamedValue &category : categories_)
        categoryIds.insert(category.id);
    for (std::size_t i = 0; i < laws_.size(); ++i) {
        const LawText &law = laws_[i];
        if (!categoryIds.contains(law.category)) {
            error
                = law.source + ": the category " + std::to_string(law.category) + " is not listed";
            return false;
        }
        // The category test above covers every law, but ids, names and abbreviations are counted
        // for laws in force alone, so a law no longer in force may share its name with a current
        // one.
        if (law.status != LawText::Status::InForce)
            continue;
        if (!inForce.emplace(law.id, i).second) {
            error = law.source + ": the law id " + std::to_string(law.id) + " is used twice";
            return false;
        }
        ++names[law.name];
        for (const LawAbbreviation &abbreviation : law.abbreviations)
            ++abbreviations[abbreviation.text];
    }
    std::unordered_map<std::int64_t, std::size_t> all;
    // Includes laws not in force, so that links within their own pages can be resolved.
    for (std::size_t i = 0; i < laws_.size(); ++i)
        all.emplace(laws_[i].id, i);
    std::unordered_map<std::int64_t, std::unordered_set<std::string>> anchors;
    for (std::size_t i = 0; i < references_.size(); ++i) {
        const auto &[id, anchor] = references_[i];
        const auto law = all.find(id);
        if (law == all.end()) {
            error = referenceSources_[i] + ": a link names the unknown law " + std::to_string(id);
            return false;
        }
        const LawText &target = laws_[law->second];
        // Links inside a page hold in any law; links to another law need it in force.
        if (target.key != referenceSources_[i]) {
            // Reached when the source label differs from the key of the target, which is how a
            // link to another law is told from one inside the page.
            if (!inForce.contains(id)) {
                error = referenceSources_[i] + ": a link names the law " + target.key
                    + ", which is not in force";
                return false;
            }
            const std::string firstAbbreviation
                = target.abbreviations.empty() ? std::string() : target.abbreviations.front().text;
            // The name has to occur exactly once among the laws in force. The abbreviation may
            // also count 0, which lets a target without one pass; just the first abbreviation of
            // the target is tested.
            if (names[target.name] != 1 || abbreviations[firstAbbreviation] > 1) {
                error = referenceSources_[i] + ": the name or abbreviation of " + target.key
                    + " is not unique";
                return false;
            }
        }
        // A link without an anchor leads to the law as a whole, so there is nothing more to look
        // up.
        if (anchor.empty())
            continue;
        auto &set = anchors[id];
        // The page is scanned when a link first needs its anchors, and later links to the same law
        // reuse the set.
        if (set.empty())
            collectAnchors(pages_[law->second].html, set);
        if (!set.contains(anchor)) {
            error = referenceSources_[i] + ": the law " + target.key + " has no anchor " + anchor;
            return false;
        }
    }
    for (const auto &[id, revision] : revisionReferences_) {
        const LawText &law = laws_[inForce.at(id)];
        const bool found
            = std::any_of(law.revisions.begin(), law.revisions.end(),
                          [&](const LawRevision &r) { return r.globalId == revision; });
        if (!found) {
            error = law.source + ": a link names the revision " + std::to_string(revision)
                + ", which the law does not have";
            return false;
        }
    }
    // Relations name laws by key and not by id, hence a set of keys. The test below applies to the
    // relations of every law, including those not in force themselves.
    std::unordered_set<std::string> inForceKeys;
    for (const auto &[id, index] : inForce)
        inForceKeys.insert(laws_[index].key);
    for (const LawText &law : laws_) {
        for (const LawRelation &relation : law.relations) {
            if (!inForceKeys.contains(relation.key)) {
                error = law.source + ": the related law " + relation.key + " is not in force";
                return false;
            }
        }
    }
    return true;
}

} // namespace jurnith
