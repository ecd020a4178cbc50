// Turns the inline markup of the law texts into page HTML and plain text.
#include "LawMarkup.h"

#include "KanjiNumber.h"

#include <charconv>

namespace jurnith {

// Reads a text from left to right and appends to two results at once, HTML and plain text. expand
// copies ordinary stretches, replaces ((N)) itself and passes the inside of [[...]] to element,
// which resolves law keys through laws_ and writes the link. Laws, images and PDF files named on
// the way are added to lists that keep growing across calls. The map is held by reference and must
// outlive this object. After a false return, the results still hold what was appended before the
// error.
LawMarkup::LawMarkup(const std::map<std::string, const LawText *, std::less<>> &laws)
    : laws_(laws)
{
}

bool LawMarkup::expand(std::string_view text, const LawText &self, std::string &html,
                       std::string &plain, std::string &error)
{
    while (!text.empty()) {
        const std::size_t link = text.find("[[");
        const std::size_t circle = text.find("((");
        // npos is the largest value, so the minimum is the nearer marker, and npos only when
        // neither is left; the rest of the text is then copied whole.
        const std::size_t next = std::min(link, circle);
        html += text.substr(0, next);
        plain += text.substr(0, next);
        if (next == std::string_view::npos)
            return true;
        text.remove_prefix(next);
        if (next == circle) {
            const std::size_t end = text.find("))");
            int value = 0;
            // For ((12)) the closing mark is at 4, so two characters from position 2 are taken.
            // Without a closing mark the view is empty, which avoids computing a length from npos.
            const auto digits = text.substr(2, end == std::string_view::npos ? 0 : end - 2);
            const auto result
                = std::from_chars(digits.data(), digits.data() + digits.size(), value);
            if (end == std::string_view::npos || result.ec != std::errc() || value < 1
                || value > 27) {
                error = "((N)) takes a number 1-27";
                return false;
            }
            // The two results differ here: the page gets the character reference, the plain text
            // the character.
            html += KanjiNumber::circledReference(value);
            plain += KanjiNumber::circled(value);
            text.remove_prefix(end + 2);
        } else {
            const std::size_t end = text.find("]]");
            if (end == std::string_view::npos) {
                error = "[[ without ]]";
                return false;
            }
            // The element ends at the first ]], so elements cannot nest. Its shown text is written
            // as it stands; a ((N)) inside it is not expanded.
            if (!element(text.substr(2, end - 2), self, html, plain, error))
                return false;
            text.remove_prefix(end + 2);
        }
    }
    return true;
}

bool LawMarkup::element(std::string_view body, const LawText &self, std::string &html,
                        std::string &plain, std::string &error)
{
    const std::size_t colon = body.find(':');
    const std::size_t bar = body.find('|');
    // Only the first colon and the first bar split the body, so self:1:5|text has the target 1:5,
    // and later bars belong to the shown text.
    if (colon == std::string_view::npos || bar == std::string_view::npos || bar < colon) {
        error = "[[kind:target|text]] expected, got " + std::string(body);
        return false;
    }
    const std::string_view kind = body.substr(0, colon);
    std::string_view target = body.substr(colon + 1, bar - colon - 1);
    const std::string_view shown = body.substr(bar + 1);

    // An image adds nothing to the plain text; the shown text serves only as its alt attribute.
    if (kind == "img") {
        images_.emplace_back(target);
        html += "<img src=\"" + std::string(target) + "\" alt=\"" + std::string(shown) + "\" />";
        return true;
    }
    if (kind == "pdf") {
        pdfs_.emplace_back(target);
        html += "<a class=\"apdf\" href=\"image/" + std::string(target) + "\" target=\"_blank\">"
            + std::string(shown) + "</a>";
        plain += shown;
        return true;
    }
    // The target is an anchor in the law itself, so no key is looked up and the law part of the
    // link stays empty: glossen_ref&&1:5.
    if (kind == "self") {
        references_.push_back({ self.id, std::string(target), 0, self.key });
        html += "<a class=\"ahref\" href=\"glossen_ref&&" + std::string(target) + "\">"
            + std::string(shown) + "</a>";
        plain += shown;
        return true;
    }

    std::string anchor;
    // The anchor is cut off first, so that what remains is the key, or key and number for rev.
    // KEY:2#1:5 gives the anchor 1:5, then the key KEY and the number 2.
    if (const std::size_t hash = target.find('#'); hash != std::string_view::npos) {
        anchor = std::string(target.substr(hash + 1));
        target = target.substr(0, hash);
    }
    std::int64_t revision = 0;
    if (kind == "rev") {
        const std::size_t split = target.find(':');
        if (split == std::string_view::npos) {
            error = "[[rev:KEY:N|text]] expected";
            return false;
        }
        const std::string_view number = target.substr(split + 1);
        std::from_chars(number.data(), number.data() + number.size(), revision);
        target = target.substr(0, split);
    }
    const auto found = laws_.find(target);
    if (found == laws_.end()) {
        error = "no law with the key " + std::string(target);
        return false;
    }
    const LawText &law = *found->second;
    std::string link;
    // The leading digit tells how the link names the law: 1 by id, 2 by name, 3 by its first
    // abbreviation, 4 by id and revision id.
    if (kind == "id") {
        link = "1:" + std::to_string(law.id);
    } else if (kind == "name") {
        link = "2:" + law.name;
    } else if (kind == "abbr") {
        if (law.abbreviations.empty()) {
            error = "the law " + law.key + " has no abbreviation";
            return false;
        }
        link = "3:" + law.abbreviations.front().text;
    } else if (kind == "rev") {
        const std::int64_t local = revision;
        // The markup counts revisions within the law, while the link and the recorded reference
        // carry the id that revisionId returns; 0 is taken as no such revision.
        revision = law.revisionId(local);
        if (revision == 0) {
            error = "the law " + law.key + " has no revision " + std::to_string(local);
            return false;
        }
        link = "4:" + std::to_string(law.id) + ":" + std::to_string(revision);
    } else {
        error = "unknown markup " + std::string(kind);
        return false;
    }
    // With law id 12 and the anchor 1:5, an id link reads glossen_ref&1:12&1:5.
    if (!anchor.empty())
        link += "&" + anchor;
    // Reached only when the target was resolved, so failed links are not recorded. The law's id is
    // stored even if the link names it by name or abbreviation.
    references_.push_back({ law.id, anchor, revision, self.key });
    html += "<a class=\"ahref\" href=\"glossen_ref&" + link + "\">" + std::string(shown) + "</a>";
    plain += shown;
    return true;
}

} // namespace jurnith
