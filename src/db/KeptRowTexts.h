// KeptRowTexts: copies of the texts of one row, for a reader that lets go of its statement before
// it hands the row out.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace jurnith {

// The copies live until the next begin(); their storage is reused from row to row.
class KeptRowTexts
{
public:
    // Starts a row of at most count texts; the views of the previous row end here.
    void begin(std::size_t count)
    {
        // Grown only here, never while views of the row are out.
        if (texts_.size() < count)
            texts_.resize(count);
        used_ = 0;
    }

    // A copy of the text; a view without data (SQL NULL) stays without data.
    std::string_view keep(std::string_view text)
    {
        if (!text.data())
            return {};
        std::string &copy = texts_.at(used_++);
        copy.assign(text);
        return copy;
    }

private:
    std::vector<std::string> texts_;
    std::size_t used_ = 0;
};

} // namespace jurnith
