// One row of t_page: a record of a law page.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace jurnith {

struct PageRecord
{
    std::int64_t recId = 0;
    int recType = 0;
    std::string titleNo;
    std::optional<std::string> titleSub;
    std::string textHead;
    std::string anchor;
    std::string html;
    std::string plain;
    int fusoku1 = 0;
};

} // namespace jurnith
