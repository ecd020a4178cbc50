// The table layout of every law-data database file.
#include "LawSchema.h"

#include <sqlite3.h>

#include <array>
#include <filesystem>
#include <system_error>

namespace jurnith {

namespace {

using Column = LawSchema::Column;
using Table = LawSchema::Table;
using Kind = LawSchema::Kind;

// The type texts go into the DDL exactly as they stand, so a column that needs a constraint
// carries it in its own literal, as kAbbr does.
constexpr std::string_view Int = "INTEGER";
constexpr std::string_view Text = "TEXT";

// t_hore of hore_base.db; the my-category copy puts f_order in front of the same columns.
constexpr Column kMyCategoryHore[] = {
    { "f_order", Int },           { "f_hore_id", Int },         { "f_hore_type", Int },
    { "f_pub_era", Int },         { "f_pub_year", Int },        { "f_pub_inst1", Int },
    { "f_pub_inst2", Int },       { "f_pub_inst_name", Text },  { "f_pub_no", Int },
    { "f_pub_date", Text },       { "f_pub_desc", Text },       { "f_last_era", Int },
    { "f_last_year", Int },       { "f_last_inst_name", Text }, { "f_last_no_desc", Text },
    { "f_last_date", Text },      { "f_last_desc", Text },      { "f_name", Text },
    { "f_name_sub", Text },       { "f_abbr1", Text },          { "f_abbr2", Text },
    { "f_abbr3", Text },          { "f_abbr4", Text },          { "f_abbr5", Text },
    { "f_abbr6", Text },          { "f_abbr7", Text },          { "f_abbr_user", Text },
    { "f_abbr_user_kana", Text }, { "f_name_kana", Text },      { "f_abbr1_kana", Text },
    { "f_abbr2_kana", Text },     { "f_abbr3_kana", Text },     { "f_abbr4_kana", Text },
    { "f_abbr5_kana", Text },     { "f_abbr6_kana", Text },     { "f_abbr7_kana", Text },
    { "f_category_id", Int },     { "f_kana_ini", Text },       { "f_kana_order", Int },
    { "f_temp_kana", Text },      { "f_temp_kana_ini", Text },  { "f_hore_link_id", Text },
    { "f_text_plane", Text },
};
// A view into the array above, not a second list: dropping the first entry leaves 43 - 1 = 42
// columns. Order matters as well as names, because rows are moved between t_hore tables with
// INSERT ... SELECT *, which pairs columns by position.
constexpr std::span<const Column> kHore = std::span<const Column>(kMyCategoryHore).subspan(1);
// Stops the build when a column is added or lost without the documented count of 42 plus f_order
// being revisited.
static_assert(std::size(kMyCategoryHore) == 43);

constexpr Column kMiseko[] = {
    { "f_hore_id", Int },    { "f_hore_type", Int },   { "f_name", Text },
    { "f_name_sub", Text },  { "f_pub_desc", Text },   { "f_pub_date", Text },
    { "f_last_date", Text }, { "f_text_plane", Text }, { "f_text", Text },
    { "f_kana_order", Int },
};

// There is no part number here: the parts of one revision share f_hore_id and f_revision_id and
// are read back in storage order, so they have to be inserted in reading order.
constexpr Column kMisekoRev[] = {
    { "f_hore_id", Int },   { "f_revision_id", Int }, { "f_title", Text },
    { "f_rev_desc", Text }, { "f_text", Text },       { "f_text_count", Int },
};

// f_haishi_type is TEXT because the data stores the wording of the kind of end, not the number of
// a HaishiKind.
constexpr Column kHaishi[] = {
    { "f_hore_id", Int },      { "f_hore_type", Int },   { "f_name", Text },
    { "f_name_sub", Text },    { "f_pub_desc", Text },   { "f_haishi_type", Text },
    { "f_haishi_date", Text }, { "f_text_plane", Text }, { "f_text", Text },
};

constexpr Column kCategory[] = { { "f_category_id", Int }, { "f_category_name", Text } };

constexpr Column kConfig[] = { { "f_hore_adopt_date", Text }, { "f_hore_build_date", Text } };

// f_text holds the HTML and f_text_plane the plain text that searches test, each with its stored
// length. Records with f_rec_type 9 and f_fusoku1 1 form the head block of a law's page.
constexpr Column kPage[] = {
    { "f_hore_id", Int },          { "f_rec_id", Int },
    { "f_rec_type", Int },         { "f_title_no", Text },
    { "f_title_sub", Text },       { "f_text_head", Text },
    { "f_anchor", Text },          { "f_text", Text },
    { "f_text_count", Int },       { "f_text_plane", Text },
    { "f_text_plane_count", Int }, { "f_fusoku1", Int },
};

constexpr Column kLinkHore[] = {
    { "f_hore_id", Int },     { "f_name", Text },      { "f_pub_desc", Text },
    { "f_strong_link", Int }, { "f_kana_order", Int },
};

// Category, type, dates and kana order sit beside the plain text, so a text search can filter and
// sort within this one table.
constexpr Column kSearchHore[] = {
    { "f_hore_id", Int },    { "f_text_plane", Text }, { "f_category_id", Int },
    { "f_hore_type", Int },  { "f_pub_date", Text },   { "f_last_date", Text },
    { "f_kana_order", Int },
};

// A shorter t_hore whose order also differs from kHore: f_abbr_user comes last here. Copy between
// the two by column name, since SELECT * would not line up.
constexpr Column kHorejoHore[] = {
    { "f_hore_id", Int },   { "f_hore_type", Int },  { "f_pub_inst1", Int },
    { "f_pub_inst2", Int }, { "f_pub_no", Int },     { "f_pub_desc", Text },
    { "f_pub_date", Text }, { "f_last_date", Text }, { "f_name", Text },
    { "f_name_sub", Text }, { "f_abbr1", Text },     { "f_abbr2", Text },
    { "f_abbr3", Text },    { "f_abbr4", Text },     { "f_abbr5", Text },
    { "f_abbr6", Text },    { "f_abbr7", Text },     { "f_category_id", Int },
    { "f_kana_ini", Text }, { "f_kana_order", Int }, { "f_abbr_user", Text },
};

// Each record repeats its law's category, type, dates and kana order, which lets a record search
// filter without a join; a change to those values in t_hore has to be repeated here.
constexpr Column kHorejo[] = {
    { "f_hore_id", Int },     { "f_rec_id", Int },      { "f_rec_type", Int },
    { "f_title_no", Text },   { "f_title_sub", Text },  { "f_anchor", Text },
    { "f_text_plane", Text }, { "f_category_id", Int }, { "f_hore_type", Int },
    { "f_pub_date", Text },   { "f_last_date", Text },  { "f_kana_order", Int },
};

// The columns of kHorejo in the same order, less f_text_plane.
constexpr Column kHorejomi[] = {
    { "f_hore_id", Int },     { "f_rec_id", Int },     { "f_rec_type", Int },
    { "f_title_no", Text },   { "f_title_sub", Text }, { "f_anchor", Text },
    { "f_category_id", Int }, { "f_hore_type", Int },  { "f_pub_date", Text },
    { "f_last_date", Text },  { "f_kana_order", Int },
};

constexpr Column kAramashi[] = {
    { "f_hore_id", Int },
    { "f_rec_id", Int },
    { "f_pub_date", Text },
    { "f_text", Text },
};

constexpr Column kKanpou[] = {
    { "f_rec_id", Int },      { "f_name", Text }, { "f_name_sub", Text }, { "f_pub_date", Text },
    { "f_text_plane", Text }, { "f_text", Text }, { "f_hore_type", Int },
};

constexpr Column kKanpouConfig[] = { { "f_hore_period", Text } };

constexpr Column kHoreType[] = { { "f_hore_type_id", Int }, { "f_hore_type_name", Text } };

// UNIQUE allows one row per law and makes SQLite build an index on f_hore_id by itself, which is
// why indexes() adds none for this kind.
constexpr Column kAbbr[] = { { "f_hore_id", "INTEGER NOT NULL UNIQUE" }, { "f_abbr_cur", Int } };

// The name t_hore recurs in other kinds with other columns, and so does t_config, so a table is
// identified by kind and name together.
const Table kHoreBaseTables[] = {
    { "t_hore", kHore },     { "t_miseko", kMiseko },     { "t_miseko_rev", kMisekoRev },
    { "t_haishi", kHaishi }, { "t_category", kCategory }, { "t_config", kConfig },
};
const Table kLawTables[] = { { "t_page", kPage }, { "t_LINK_hore", kLinkHore } };
const Table kHoreSearchTables[] = { { "t_hore", kSearchHore } };
const Table kHorejoTables[] = {
    { "t_hore", kHorejoHore },
    { "t_horejo", kHorejo },
    { "t_horejomi", kHorejomi },
};
const Table kAramashiTables[] = { { "t_aramashi", kAramashi } };
const Table kKanpouTables[] = {
    { "t_kanpou", kKanpou },
    { "t_config", kKanpouConfig },
    { "t_hore_type", kHoreType },
};
const Table kMyCategoryTables[] = { { "t_hore", kMyCategoryHore } };
const Table kDifferenceTables[] = { { "t_hore", kHore }, { "t_config", kConfig } };
const Table kAbbrTables[] = { { "t_abbr", kAbbr } };

// Loops over kinds() see just what is listed here, so a new enumerator needs an entry here as well
// as a case in each switch below.
constexpr Kind kKinds[] = {
    Kind::HoreBase, Kind::Law,        Kind::HoreSearch, Kind::HorejoBase, Kind::Aramashi,
    Kind::Kanpou,   Kind::MyCategory, Kind::Difference, Kind::Abbr,
};

// Indexes for the lookups the readers make by law id, record and anchor.
constexpr std::string_view indexes(Kind kind)
{
    // The switch has no default, so compilers that check enum switches can point out a kind that
    // was forgotten. Table and column names in these texts must match the arrays above, or
    // creating the database fails.
    switch (kind) {
    case Kind::HoreBase:
        // The two-column index on t_miseko_rev serves lookups by law id alone as well as by law id
        // and revision, because f_hore_id comes first.
        return "CREATE INDEX i_hore_id ON t_hore (f_hore_id);\n"
               "CREATE INDEX i_hore_kana ON t_hore (f_kana_order);\n"
               "CREATE INDEX i_miseko_rev_id ON t_miseko_rev (f_hore_id, f_revision_id);\n";
    case Kind::Law:
        return "CREATE INDEX i_page_rec ON t_page (f_rec_id);\n"
               "CREATE INDEX i_page_anchor ON t_page (f_anchor);\n";
    case Kind::HoreSearch:
        return "CREATE INDEX i_search_id ON t_hore (f_hore_id);\n";
    case Kind::HorejoBase:
        return "CREATE INDEX i_horejo_hore_id ON t_hore (f_hore_id);\n";
    case Kind::Aramashi:
        return "CREATE INDEX i_aramashi_id ON t_aramashi (f_hore_id, f_rec_id);\n";
    case Kind::Kanpou:
    case Kind::MyCategory:
    case Kind::Difference:
    case Kind::Abbr:
        break;
    }
    // An empty view adds nothing when ddl() appends it.
    return {};
}

} // namespace

std::span<const Kind> LawSchema::kinds()
{
    return kKinds;
}

std::string_view LawSchema::fileName(Kind kind)
{
    switch (kind) {
    case Kind::HoreBase:
        return "hore_base.db";
    case Kind::Law:
        return "";
    case Kind::HoreSearch:
        return "hore_search_a.db";
    case Kind::HorejoBase:
        return "horejo_base.db";
    case Kind::Aramashi:
        return "hore_aramashi.db";
    case Kind::Kanpou:
        return "hore_kanpou.db";
    case Kind::MyCategory:
        return "MyCategory.db";
    case Kind::Difference:
        return "hore_diff.db";
    case Kind::Abbr:
        return "abbr.db";
    }
    return "";
}

// The spans refer to arrays with static lifetime, so they, and the pointers table() takes from
// them, stay valid for the whole run. A value outside the enumeration gives an empty span.
std::span<const Table> LawSchema::tables(Kind kind)
{
    switch (kind) {
    case Kind::HoreBase:
        return kHoreBaseTables;
    case Kind::Law:
        return kLawTables;
    case Kind::HoreSearch:
        return kHoreSearchTables;
    case Kind::HorejoBase:
        return kHorejoTables;
    case Kind::Aramashi:
        return kAramashiTables;
    case Kind::Kanpou:
        return kKanpouTables;
    case Kind::MyCategory:
        return kMyCategoryTables;
    case Kind::Difference:
        return kDifferenceTables;
    case Kind::Abbr:
        return kAbbrTables;
    }
    return {};
}

const Table *LawSchema::table(Kind kind, std::string_view name)
{
    for (const Table &table : tables(kind)) {
        // The comparison is case-sensitive, unlike table names in SQLite: "t_link_hore" does not
        // find t_LINK_hore.
        if (table.name == name)
            return &table;
    }
    return nullptr;
}

std::span<const Column> LawSchema::horeColumns()
{
    return kHore;
}

// For t_abbr the result is "f_hore_id, f_abbr_cur". An empty list marks the first column, which
// works because no column name is empty.
std::string LawSchema::columnList(const Table &table)
{
    std::string list;
    for (const Column &column : table.columns) {
        if (!list.empty())
            list += ", ";
        list += column.name;
    }
    return list;
}

// For t_abbr this gives "INSERT INTO t_abbr (f_hore_id, f_abbr_cur) VALUES (?, ?)". Parameters
// count from 1 in the order of table.columns, so the column at index i is bound as parameter i +
// 1.
std::string LawSchema::insertStatement(const Table &table)
{
    std::string sql = "INSERT INTO ";
    sql += table.name;
    sql += " (";
    sql += columnList(table);
    sql += ") VALUES (";
    for (std::size_t i = 0; i < table.columns.size(); ++i)
        sql += i == 0 ? "?" : ", ?";
    sql += ")";
    return sql;
}

// Each table becomes one line, for example "CREATE TABLE t_abbr (f_hore_id INTEGER NOT NULL
// UNIQUE, f_abbr_cur INTEGER);". There is no IF NOT EXISTS, so the text suits only a database
// without these tables.
std::string LawSchema::ddl(Kind kind)
{
    std::string sql;
    for (const Table &table : tables(kind)) {
        sql += "CREATE TABLE ";
        sql += table.name;
        sql += " (";
        bool first = true;
        for (const Column &column : table.columns) {
            sql += first ? "" : ", ";
            sql += column.name;
            sql += ' ';
            sql += column.type;
            first = false;
        }
        sql += ");\n";
    }
    // Indexes come last because each one needs its table to exist when the statement runs.
    sql += indexes(kind);
    return sql;
}

bool LawSchema::createDatabase(const std::string &path, Kind kind, std::string *error)
{
    // Gives every failure the same exit: the reason is stored only if the caller passed a string,
    // and the answer is false.
    const auto fail = [error](std::string reason) {
        if (error)
            *error = std::move(reason);
        return false;
    };
    // Passing an error_code selects the filesystem overloads that report errors through it instead
    // of throwing.
    std::error_code code;
    if (std::filesystem::exists(path, code))
        return fail(path + ": the file exists");
    sqlite3 *db = nullptr;
    const int flags = SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE;
    if (sqlite3_open_v2(path.c_str(), &db, flags, nullptr) != SQLITE_OK) {
        // The message belongs to the handle, so it is copied before the close. SQLite usually
        // hands out a handle even when opening fails, and that handle must still be closed; db is
        // null only when none could be allocated, and closing null does nothing.
        std::string reason = path + ": " + (db ? sqlite3_errmsg(db) : "cannot open");
        sqlite3_close(db);
        std::filesystem::remove(path, code);
        return fail(std::move(reason));
    }
    // One transaction covers all tables and indexes, so they are committed together instead of one
    // by one. If a statement fails, sqlite3_exec stops there, COMMIT is not reached, and closing
    // the connection rolls the rest back.
    const std::string sql = "BEGIN;\n" + ddl(kind) + "COMMIT;\n";
    char *message = nullptr;
    const bool made = sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &message) == SQLITE_OK;
    // Copied before sqlite3_free releases SQLite's buffer; message stays null on success, and
    // freeing null is harmless.
    std::string reason = message ? message : "";
    sqlite3_free(message);
    sqlite3_close(db);
    // The connection is already closed here, which matters on systems that refuse to delete an
    // open file. Removing the file also lets a later call pass the existence check above.
    if (!made) {
        std::filesystem::remove(path, code);
        return fail(path + ": " + reason);
    }
    return true;
}

} // namespace jurnith
