// Generates laws for a library of any size, with the size profile of a real one: about thirty
// articles a law on average and a few laws of 1,500 articles or more.
#pragma once

#include "LawText.h"

#include <vector>

namespace jurnith {

class SyntheticLaws
{
public:
    // Appends count laws (keys syn1, syn2, ...) to laws, using the categories given.
    static void append(std::vector<LawText> &laws, int count, const std::vector<int> &categories);
};

} // namespace jurnith
