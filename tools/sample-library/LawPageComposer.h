// Writes the page records of a law: head block, contents, divisions, articles and supplementary
// provisions in the HTML that the viewer reads (conventions in README.md).
#pragma once

#include "LawMarkup.h"
#include "LawText.h"
#include "PageRecord.h"

#include <string>
#include <string_view>
#include <vector>

namespace jurnith {

class LawPageComposer
{
public:
    explicit LawPageComposer(LawMarkup &markup);

    // The records of the law in page order, numbered from 1. False with error set when a text
    // holds markup that cannot be expanded.
    bool compose(const LawText &law, std::vector<PageRecord> &records, std::string &error);

    // The first characters of a plain text, with circled numbers written as references.
    static std::string textHead(std::string_view plain, std::size_t characters = 40);

private:
    bool expand(std::string_view text, std::string &html, std::string &plain);
    void headBlock(std::vector<PageRecord> &records);
    void contents(std::vector<PageRecord> &records);
    bool division(const LawDivision &division, std::vector<PageRecord> &records);
    bool article(const LawArticle &article, std::string_view anchor, std::string_view titleNo,
                 bool paragraphAnchors, std::vector<PageRecord> &records);
    bool paragraphBody(const LawParagraph &paragraph, std::string &html, std::string &plain);
    bool supplement(const LawSupplement &supplement, int number, std::vector<PageRecord> &records);
    void add(std::vector<PageRecord> &records, PageRecord record);

    LawMarkup &markup_;
    const LawText *law_ = nullptr;
    std::string error_;
    int chapter_ = 0;
};

} // namespace jurnith
