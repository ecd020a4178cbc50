// A value bound to a statement parameter.
#pragma once

#include <cstdint>
#include <string>
#include <variant>
#include <vector>

namespace jurnith {

using SqlValue = std::variant<std::nullptr_t, std::int64_t, std::string>;
using SqlValues = std::vector<SqlValue>;

} // namespace jurnith
