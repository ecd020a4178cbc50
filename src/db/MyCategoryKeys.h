// The fixed keys of the user's folder tree as the user database stores them.
#pragma once

#include <string_view>

namespace jurnith {

// The root folder's key: the same in every language, so that a file made under one translation
// keeps its folders under another. The title shown for it is localized separately.
inline constexpr std::string_view kMyCategoryRootKey = "マイカテゴリ";
// The parent key of the root folder's own row.
inline constexpr std::string_view kMyCategoryRootBelong = "Root";
// Joins the titles of a folder's path; titles never hold it.
inline constexpr char kMyCategorySeparator = ':';

} // namespace jurnith
