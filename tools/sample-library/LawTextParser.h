// Reads a law text file of texts/laws (format in README.md) into a LawText.
#pragma once

#include "LawText.h"

#include <string>
#include <string_view>

namespace jurnith {

class LawTextParser
{
public:
    // Parses the whole content of one file. On failure answers false with "source:line: reason".
    static bool parse(std::string_view content, const std::string &source, LawText &law,
                      std::string &error);
};

} // namespace jurnith
