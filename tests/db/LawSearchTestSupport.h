// Helpers of the law search tests: a query object that shows its statements, and law rows.
#pragma once

#include "db/LawSql.h"
#include "support/LawFixture.h"

#include <sqlite3.h>

#include <cstdint>
#include <string>
#include <vector>

namespace jurnith {

// Shows the text and the bound values of a slot's statement.
class LawSqlProbe : public LawSql
{
public:
    using LawSql::slot;

    // Gives the statement text with its placeholders still in it, so a test can show that a search
    // word was bound and not written into the SQL. A slot without a statement gives an empty
    // string.
    std::string sqlOf(Slot which)
    {
        const sqlite3_stmt *statement = slot(which).handle();
        return statement ? sqlite3_sql(const_cast<sqlite3_stmt *>(statement)) : "";
    }
    // The statement with its bound values written in.
    std::string expandedSqlOf(Slot which)
    {
        sqlite3_stmt *statement = slot(which).handle();
        if (!statement)
            return {};
        // SQLite allocates this text and the caller must free it. It can be null when memory runs
        // out or the result would be too long, hence the check before the copy.
        char *text = sqlite3_expanded_sql(statement);
        std::string result = text ? text : "";
        // Must come after the copy into the string. Passing null is allowed and does nothing.
        sqlite3_free(text);
        return result;
    }
    // Returns -1 for a slot without a statement, so that it differs from a statement that has no
    // parameters (0).
    int parameterCount(Slot which)
    {
        sqlite3_stmt *statement = slot(which).handle();
        return statement ? sqlite3_bind_parameter_count(statement) : -1;
    }
};

// One law of a fixture's t_hore, with the columns the searches read.
struct FixtureLaw
{
    std::int64_t id;
    int type;
    std::string name;
    // An SqlValue rather than a string, so a test can store NULL here; the same holds for
    // lastDate.
    SqlValue nameSub;
    // Also decides f_abbr7 in insertLaw; an empty string stores NULL in both columns.
    std::string abbr1;
    int category;
    int kanaOrder;
    std::string nameKana;
    std::string tempKana;
    std::string pubDate;
    SqlValue lastDate;
    int era;
    int year;
    int number;
    std::string textPlane;
};

// Lets a test write "" for a missing value and still get NULL in the database.
inline SqlValue textOrNull(const std::string &text)
{
    return text.empty() ? SqlValue(nullptr) : SqlValue(text);
}

// The first kana of a reading (three bytes of UTF-8).
inline std::string kanaInitial(const std::string &reading)
{
    // A shorter or empty reading is returned whole, without an error. Text that does not start
    // with a three-byte character would be cut in the wrong place.
    return reading.substr(0, 3);
}

inline bool insertLaw(LawFixture &fixture, const std::string &database, const FixtureLaw &law)
{
    return fixture.insert(database, "t_hore",
                          { { "f_hore_id", law.id },
                            { "f_hore_type", std::int64_t { law.type } },
                            { "f_pub_era", std::int64_t { law.era } },
                            { "f_pub_year", std::int64_t { law.year } },
                            { "f_pub_inst1", std::int64_t { 1 } },
                            { "f_pub_inst2", std::int64_t { 2 } },
                            { "f_pub_no", std::int64_t { law.number } },
                            { "f_pub_date", law.pubDate },
                            { "f_pub_desc", law.name + "の公布" },
                            { "f_last_date", law.lastDate },
                            { "f_name", law.name },
                            { "f_name_sub", law.nameSub },
                            { "f_abbr1", textOrNull(law.abbr1) },
                            { "f_abbr7", textOrNull(law.abbr1.empty() ? "" : law.abbr1 + "七") },
                            { "f_name_kana", law.nameKana },
                            { "f_category_id", std::int64_t { law.category } },
                            { "f_kana_ini", kanaInitial(law.nameKana) },
                            { "f_kana_order", std::int64_t { law.kanaOrder } },
                            { "f_temp_kana", law.tempKana },
                            { "f_temp_kana_ini", kanaInitial(law.tempKana) },
                            { "f_text_plane", law.textPlane } });
}

} // namespace jurnith
