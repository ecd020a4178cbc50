// The table layout of every law-data database file, as DDL and as a column description.
#pragma once

#include <span>
#include <string>
#include <string_view>

namespace jurnith {

class LawSchema
{
public:
    // One kind per database file of the law data (and the two files the system writes).
    enum class Kind {
        HoreBase, // hore_base.db: t_hore (42 columns), t_miseko, t_miseko_rev, t_haishi,
                  // t_category, t_config
        Law, // the per-law database <id>.db: t_page, t_LINK_hore
        HoreSearch, // hore_search_a.db: t_hore (search columns and plain text)
        HorejoBase, // horejo_base.db: t_hore, t_horejo, t_horejomi
        Aramashi, // hore_aramashi.db: t_aramashi
        Kanpou, // hore_kanpou.db: t_kanpou, t_config, t_hore_type
        MyCategory, // MyCategory.db: t_hore with f_order, then the 42 columns
        Difference, // difference database of an update: t_hore (42 columns), t_config
        Abbr, // store of chosen abbreviations: t_abbr
    };

    struct Column
    {
        std::string_view name;
        std::string_view type; // "INTEGER" or "TEXT", with any constraint after it
    };

    struct Table
    {
        std::string_view name;
        std::span<const Column> columns;
    };

    // Every kind, for loops over all files.
    static std::span<const Kind> kinds();
    // The file name of a kind ("hore_base.db" ...); the per-law kind answers "" (its name is the
    // id).
    static std::string_view fileName(Kind kind);
    // The tables of a kind, in creation order.
    static std::span<const Table> tables(Kind kind);
    // One table of a kind by name, or nullptr.
    static const Table *table(Kind kind, std::string_view name);
    // The 42 columns of t_hore of hore_base.db in their reading order.
    static std::span<const Column> horeColumns();

    // "a, b, c" of a table's columns, for INSERT and SELECT texts.
    static std::string columnList(const Table &table);
    // "INSERT INTO t (a, b) VALUES (?, ?)" with one parameter per column.
    static std::string insertStatement(const Table &table);
    // The whole DDL of a kind: CREATE TABLE statements and their indexes.
    static std::string ddl(Kind kind);

    // Creates the database file at path with the tables of kind. An existing file is an error
    // (the law data is never written over). On failure answers false, removes what it made and
    // puts the reason into error when given.
    static bool createDatabase(const std::string &path, Kind kind, std::string *error = nullptr);
};

} // namespace jurnith
