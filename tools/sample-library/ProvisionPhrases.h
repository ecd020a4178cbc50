// Composes provisions in the phrasing of Japanese legislation, for the large sample law and the
// generated libraries; the same seed always gives the same text.
#pragma once

#include "LawText.h"

#include <cstdint>
#include <string>

namespace jurnith {

class ProvisionPhrases
{
public:
    explicit ProvisionPhrases(std::uint64_t seed);

    // Appends parts (0 for none) of chaptersPerPart chapters of about articlesPerChapter articles,
    // with sections in the longer chapters, numbered after what the body already holds.
    void appendBody(LawText &law, int parts, int chaptersPerPart, int articlesPerChapter);
    // Appends count articles without divisions.
    void appendArticles(LawText &law, int count);
    // Appends the supplementary provisions of the law's enactment.
    void appendSupplement(LawText &law);

    std::uint64_t next();
    int below(int bound) { return int(next() % std::uint64_t(bound)); }

private:
    struct Counters
    {
        int parts = 0;
        int chapters = 0;
        int articles = 0;
    };
    Counters count(const LawText &law) const;
    // An article on the topic; penal gives a penal provision.
    LawArticle article(int number, int topic, bool penal = false);

    std::uint64_t state_;
    int lastArticle_ = 0;
};

} // namespace jurnith
