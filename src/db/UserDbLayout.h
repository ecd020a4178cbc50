// UserDbLayout: the tables and columns of USER.db that LawUserDBSql reads and writes, and the
// fixed keys of its folder tree.
#pragma once

#include <array>
#include <span>
#include <string_view>

namespace jurnith::UserDbLayout {

// The root folder's key and title. It is fixed, in Japanese: keys stored in the user's file embed
// it, so it must not follow the interface language.
inline constexpr std::string_view RootFolderKey = "マイカテゴリ";
// The parent key of the root row.
inline constexpr std::string_view RootFolderBelong = "Root";
// Joins a parent key and a title into a folder key, so a title never holds it.
inline constexpr char FolderKeySeparator = ':';

struct Table
{
    std::string_view name;
    std::span<const std::string_view> columns;
};

inline constexpr std::array<std::string_view, 7> FavoInfoColumns = {
    "f_hierarchy", "f_belong", "f_title", "f_order", "f_searchf", "f_searchs", "f_searchn",
};
inline constexpr std::array<std::string_view, 7> FavoListColumns = {
    "f_belong", "f_hore_id",  "f_name_full",    "f_abbr_user",
    "f_anchor", "f_title_no", "f_folder_order",
};
inline constexpr std::array<std::string_view, 5> HistoryColumns = {
    "f_sequence_no", "f_hore_id", "f_name_full", "f_anchor", "f_time_int",
};
inline constexpr std::array<std::string_view, 10> NoteColumns = {
    "f_order",   "f_hore_id", "f_name_full", "f_note_text", "f_sequence_no",
    "f_note_no", "f_anchor",  "f_abbr_user", "f_title_no",  "f_update",
};
inline constexpr std::array<std::string_view, 11> MarkerColumns = {
    "f_order",       "f_hore_id",     "f_name_full", "f_title_no",  "f_anchor", "f_marker_no",
    "f_marker_text", "f_sequence_no", "f_time_int",  "f_abbr_user", "f_update",
};
inline constexpr std::array<std::string_view, 10> BookmarkColumns = {
    "f_order",       "f_hore_id", "f_name_full", "f_bookmark_text", "f_sequence_no",
    "f_bookmark_no", "f_anchor",  "f_abbr_user", "f_title_no",      "f_update",
};

inline constexpr std::array<Table, 6> Tables = {
    Table { "t_favo_info", FavoInfoColumns }, Table { "t_favo_list", FavoListColumns },
    Table { "t_history", HistoryColumns },    Table { "t_note", NoteColumns },
    Table { "t_marker", MarkerColumns },      Table { "t_bookmark", BookmarkColumns },
};

} // namespace jurnith::UserDbLayout
