// Turns the inline markup of the law texts into page HTML and plain text, and records what the
// markup names (laws, anchors, revisions, images, PDF files) so the library can check it.
#pragma once

#include "LawText.h"

#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace jurnith {

class LawMarkup
{
public:
    struct Reference
    {
        std::int64_t lawId = 0;
        std::string anchor; // empty: the law as a whole
        std::int64_t revision = 0;
        std::string where; // the law that holds the link, for messages
    };

    // laws: every law of the library by key, with its id set.
    explicit LawMarkup(const std::map<std::string, const LawText *, std::less<>> &laws);

    // Expands one text written for the law self. False with error set on unknown markup or keys.
    bool expand(std::string_view text, const LawText &self, std::string &html, std::string &plain,
                std::string &error);

    const std::vector<Reference> &references() const { return references_; }
    const std::vector<std::string> &images() const { return images_; }
    const std::vector<std::string> &pdfs() const { return pdfs_; }

private:
    bool element(std::string_view body, const LawText &self, std::string &html, std::string &plain,
                 std::string &error);

    const std::map<std::string, const LawText *, std::less<>> &laws_;
    std::vector<Reference> references_;
    std::vector<std::string> images_;
    std::vector<std::string> pdfs_;
};

} // namespace jurnith
