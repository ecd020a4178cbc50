// Small valid PNG images and PDF documents for the image folders of the sample library.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>

namespace jurnith {

class SampleFiles
{
public:
    // A width x height RGB image: a frame and stripes in a colour taken from the name.
    static bool writePng(const std::filesystem::path &path, int width, int height,
                         std::string &error);
    // A one-page PDF that shows an ASCII title.
    static bool writePdf(const std::filesystem::path &path, std::string_view title,
                         std::string &error);
    // Writes the bytes to the file, replacing it.
    static bool writeFile(const std::filesystem::path &path, std::string_view bytes,
                          std::string &error);
};

} // namespace jurnith
