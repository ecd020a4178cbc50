// LawSql: the statements that find laws in t_hore by words, kana, number, category and id.
#include "LawSql.h"

#include "SearchTermBuilder.h"

#include <string>

namespace jurnith {

namespace {

// The law columns every search reads, up to the category; the kana columns and FROM follow.
constexpr std::string_view kLawColumns
    = "SELECT f_hore_id, f_hore_type, f_pub_inst1, f_pub_inst2, f_pub_no,"
      " f_pub_desc, f_pub_date, f_last_date, f_name, f_name_sub, f_abbr1,"
      " f_abbr2, f_abbr3, f_abbr4, f_abbr5, f_abbr6, f_abbr7, f_category_id,";

// Has neither a WHERE nor a semicolon, so search terms and an ORDER BY can follow it. Its rows
// hold column 0 alone, so they must be read by a method that takes just the id, not by readLawRow.
constexpr std::string_view kIdOnly = "SELECT f_hore_id FROM t_hore";

constexpr std::string_view kNameColumns[] = { "f_name", "f_name_sub" };
// The seven abbreviation columns take part in a title search only in abbreviation mode; otherwise
// a word found only in an abbreviation gives no hit.
constexpr std::string_view kNameAndAbbreviationColumns[] = {
    "f_name",  "f_name_sub", "f_abbr1", "f_abbr2", "f_abbr3",
    "f_abbr4", "f_abbr5",    "f_abbr6", "f_abbr7",
};

// Leaves out f_hore_id, which the caller already holds, and f_kana_ini. That makes 18 columns,
// with f_name at 7 and f_kana_order at 17. The order must stay in step with kByIdColumns, because
// readLawRow reads by position, not by column name.
constexpr std::string_view kHoreNameSearch
    = "SELECT f_hore_type, f_pub_inst1, f_pub_inst2, f_pub_no, f_pub_desc,"
      " f_pub_date, f_last_date, f_name, f_name_sub, f_abbr1, f_abbr2, f_abbr3,"
      " f_abbr4, f_abbr5, f_abbr6, f_abbr7, f_category_id, f_kana_order FROM t_hore WHERE "
      "f_hore_id == ?;";

// The span points into the constexpr arrays above, which live as long as the program, so a builder
// may use it after this call returns.
std::span<const std::string_view> titleWordColumns(bool abbreviationMode)
{
    if (abbreviationMode)
        return kNameAndAbbreviationColumns;
    return kNameColumns;
}

SearchTermBuilder::WordJoin wordJoin(bool allWords)
{
    return allWords ? SearchTermBuilder::WordJoin::All : SearchTermBuilder::WordJoin::Any;
}

// Begins with a space because it is appended straight after the last search term, and carries the
// semicolon that ends the statement.
std::string_view titleOrder(bool abbreviationMode)
{
    return abbreviationMode ? " ORDER BY f_temp_kana ;" : " ORDER BY f_kana_order ;";
}

// Where the columns of a law row lie in a statement: whether it begins with f_hore_id and
// whether f_kana_ini stands before f_kana_order.
struct LawRowLayout
{
    bool withId;
    bool withKanaIni;

    // The seven columns from f_hore_type to f_last_date stand before f_name, so it lies at 7, or
    // at 8 when f_hore_id comes first. f_name_sub follows directly after it.
    int nameColumn() const { return withId ? 8 : 7; }
};

// The three layouts must match the SELECT texts they are used with: twenty columns for the title,
// number and category searches, nineteen for the my-category and kana searches, eighteen for
// kHoreNameSearch. A layout that doesn't fit shifts each later field of the row without any error.
constexpr LawRowLayout kTwentyColumns { true, true };
constexpr LawRowLayout kNineteenColumns { true, false };
constexpr LawRowLayout kByIdColumns { false, false };

// The SELECT that reads rows of the layout from t_hore, or only their ids.
std::string selectLawRows(LawRowLayout layout, bool allColumns = true)
{
    // The layout plays no part here: an id-only row has the id at column 0 whichever search asked
    // for it.
    if (!allColumns)
        return std::string(kIdOnly);
    // kLawColumns ends in a comma, so at least one more column has to follow before FROM.
    // f_kana_order always does, and f_kana_ini goes in front of it when the layout has it.
    std::string text(kLawColumns);
    if (layout.withKanaIni)
        text += " f_kana_ini,";
    text += " f_kana_order FROM t_hore";
    return text;
}

// Reads every field but the name, which the caller joins in its work buffer.
void readLawRow(const SqlStatement &statement, LawSearchRow &row, LawRowLayout layout)
{
    // Walks the row with a running index, so the order of these reads is the column order of the
    // SELECT. For kTwentyColumns the id is 0, f_last_date 7, the names 8 and 9, the abbreviations
    // 10 to 16, f_category_id 17, f_kana_ini 18 and f_kana_order 19.
    int column = 0;
    // Without an id column the field becomes 0 and the index stays put, so the type is read from
    // column 0. procHoreNameSearch then sets the id itself.
    row.horeId = layout.withId ? statement.columnInt64(column++) : 0;
    row.horeType = horeTypeFromCode(statement.columnInt(column++));
    row.pubInst1 = statement.columnInt(column++);
    row.pubInst2 = statement.columnInt(column++);
    row.pubNo = statement.columnInt(column++);
    row.pubDesc = statement.columnText(column++);
    row.pubDate = statement.columnText(column++);
    row.lastDate = statement.columnText(column++);
    column += 2; // f_name, f_name_sub
    // The number of entries in row.abbr decides how far the index moves, so it has to equal the
    // seven f_abbr columns, or the category and kana fields would be read from the wrong places.
    for (std::string_view &abbreviation : row.abbr)
        abbreviation = statement.columnText(column++);
    row.categoryId = statement.columnInt(column++);
    // Cleared when the layout lacks the column, so a row object reused between searches keeps no
    // old initial.
    row.kanaIni = layout.withKanaIni ? statement.columnText(column++) : std::string_view();
    row.kanaOrder = statement.columnInt(column);
}

// Serves statements of three widths and lets the column count decide what to read: one column for
// a distinct search, three for the page search of makeTermSearchStatement, six for the v2 and v3
// page searches.
void readPageHit(const SqlStatement &statement, LawPageHitRow &row)
{
    // Resets the row first, since a narrow statement fills only some fields and the others would
    // keep the values of the previous hit.
    row = LawPageHitRow();
    row.horeId = statement.columnInt64(0);
    const int columns = statement.columnCount();
    if (columns >= 3) {
        row.recId = statement.columnInt64(1);
        row.recType = statement.columnInt(2);
    }
    if (columns >= 6) {
        row.titleNo = statement.columnText(3);
        row.titleSub = statement.columnText(4);
        row.anchor = statement.columnText(5);
    }
}

} // namespace

// A proc method returns false whenever step gives no row, so its result alone doesn't tell the end
// of the hits from an error. This asks the slot itself.
bool LawSql::hasFailed(Slot which)
{
    const QueryGuard lock(query_.mutex());
    return query_.slot(which).hasFailed();
}

// ---- title search ----

bool LawSql::makeHoreSearchStatement_v2(std::span<const std::string> words, bool allWords,
                                        bool abbreviationMode, std::int64_t horeId,
                                        std::span<const std::int32_t> categories,
                                        std::uint32_t typeMask, const LAW_DATE &pubFrom,
                                        const LAW_DATE &pubTo, const LAW_DATE &lastFrom,
                                        const LAW_DATE &lastTo)
{
    // Takes no lock here; the method it calls does that. The result has all columns and is read
    // with procHoreSearch_v2.
    return makeHoreSearchStatement(words, allWords, abbreviationMode, horeId, categories, typeMask,
                                   pubFrom, pubTo, lastFrom, lastTo, true);
}

// Builds the title search in SlotHoreSearch, which procHoreSearch_v2 or procHoreSearch then steps
// row by row. With allColumns false the rows hold only the id, so procHoreSearch is the one to
// use. A false result leaves no usable search in the slot, because the old statement is dropped
// before anything else is tried.
bool LawSql::makeHoreSearchStatement(std::span<const std::string> words, bool allWords,
                                     bool abbreviationMode, std::int64_t horeId,
                                     std::span<const std::int32_t> categories,
                                     std::uint32_t typeMask, const LAW_DATE &pubFrom,
                                     const LAW_DATE &pubTo, const LAW_DATE &lastFrom,
                                     const LAW_DATE &lastTo, bool allColumns)
{
    const QueryGuard lock(query_.mutex());
    SqlStatement &statement = slot(SlotHoreSearch);
    // The SQL text depends on which terms are given, so the statement is built anew for each
    // search, and a search still running in this slot ends here.
    statement.finalize();
    if (!isOpen())
        return false;
    SearchTermBuilder builder(selectLawRows(kTwentyColumns, allColumns), SqlBufferSize,
                              WorkBufferSize);
    builder.addWordTerm(words, titleWordColumns(abbreviationMode), wordJoin(allWords));
    // A law id other than 0 takes the place of the category filter: the categories are then
    // ignored, while the type and date terms still apply.
    if (horeId != 0)
        builder.addLawIdTerm(horeId);
    else
        builder.addCategoryTerm(categories);
    builder.addTypeTerm(typeMask);
    builder.addDateTerm("f_pub_date", pubFrom, pubTo);
    builder.addDateTerm("f_last_date", lastFrom, lastTo);
    builder.append(titleOrder(abbreviationMode));
    return builder.prepare(db(), statement);
}

bool LawSql::procHoreSearch_v2(LawSearchRow &row)
{
    const QueryGuard lock(query_.mutex());
    SqlStatement &statement = slot(SlotHoreSearch);
    if (!statement.step())
        return false;
    // Relies on the full column list. After a make call with allColumns false the row has just one
    // column, and this read would go past it.
    readLawRow(statement, row, kTwentyColumns);
    row.name = joinName(statement, kTwentyColumns.nameColumn());
    return true;
}

bool LawSql::procHoreSearch(std::int64_t &horeId)
{
    const QueryGuard lock(query_.mutex());
    SqlStatement &statement = slot(SlotHoreSearch);
    if (!statement.step())
        return false;
    horeId = statement.columnInt64(0);
    return true;
}

void LawSql::clearHoreSearchStatement_v2()
{
    clearHoreSearchStatement();
}

void LawSql::clearHoreSearchStatement()
{
    const QueryGuard lock(query_.mutex());
    slot(SlotHoreSearch).finalize();
}

// Counts with the same word, category, type and date terms as makeHoreSearchStatement, but without
// a law id. It uses the same slot, so it ends a title search in progress: count first, then make
// the search. The result is 0 for no match, for a closed database and for a failed statement
// alike.
int LawSql::countHoreSearchStatement(std::span<const std::string> words, bool allWords,
                                     bool abbreviationMode,
                                     std::span<const std::int32_t> categories,
                                     std::uint32_t typeMask, const LAW_DATE &pubFrom,
                                     const LAW_DATE &pubTo, const LAW_DATE &lastFrom,
                                     const LAW_DATE &lastTo)
{
    const QueryGuard lock(query_.mutex());
    SqlStatement &statement = slot(SlotHoreSearch);
    statement.finalize();
    if (!isOpen())
        return 0;
    SearchTermBuilder builder("SELECT COUNT (*) FROM t_hore", SqlBufferSize, WorkBufferSize);
    builder.addWordTerm(words, titleWordColumns(abbreviationMode), wordJoin(allWords));
    builder.addCategoryTerm(categories);
    builder.addTypeTerm(typeMask);
    builder.addDateTerm("f_pub_date", pubFrom, pubTo);
    builder.addDateTerm("f_last_date", lastFrom, lastTo);
    builder.append(";");
    if (!builder.prepare(db(), statement) || !statement.step())
        return 0;
    // The count statement stays in the slot after the return, until the next make, count or clear
    // call. Its single column is a number of laws, so it must not be read as a law id through
    // procHoreSearch.
    return statement.columnInt(0);
}

// ---- my-category word search ----

bool LawSql::makeMyCategorySearchStatement(std::span<const std::string> words, bool allWords,
                                           bool abbreviationMode, bool allColumns)
{
    const QueryGuard lock(query_.mutex());
    SqlStatement &statement = slot(SlotMyCategorySearch);
    statement.finalize();
    if (!isOpen())
        return false;
    // The nineteen-column layout has no f_kana_ini, so rows read by procMyCategorySearch_v2 have
    // an empty kanaIni.
    SearchTermBuilder builder(selectLawRows(kNineteenColumns, allColumns), SqlBufferSize,
                              WorkBufferSize);
    builder.addWordTerm(words, titleWordColumns(abbreviationMode), wordJoin(allWords));
    builder.append(titleOrder(abbreviationMode));
    return builder.prepare(db(), statement);
}

bool LawSql::procMyCategorySearch(std::int64_t &horeId)
{
    const QueryGuard lock(query_.mutex());
    SqlStatement &statement = slot(SlotMyCategorySearch);
    if (!statement.step())
        return false;
    horeId = statement.columnInt64(0);
    return true;
}

bool LawSql::procMyCategorySearch_v2(LawSearchRow &row)
{
    const QueryGuard lock(query_.mutex());
    SqlStatement &statement = slot(SlotMyCategorySearch);
    if (!statement.step())
        return false;
    readLawRow(statement, row, kNineteenColumns);
    row.name = joinName(statement, kNineteenColumns.nameColumn());
    return true;
}

void LawSql::clearMyCategorySearchStatement()
{
    const QueryGuard lock(query_.mutex());
    slot(SlotMyCategorySearch).finalize();
}

// ---- law by id ----

bool LawSql::makeHoreNameSearchStatement()
{
    const QueryGuard lock(query_.mutex());
    SqlStatement &statement = slot(SlotHoreNameSearch);
    // The one statement here that is kept between uses: its text is fixed and only the bound id
    // changes, so a repeated call costs nothing and leaves it prepared.
    if (statement.isPrepared())
        return true;
    if (!isOpen())
        return false;
    return statement.prepare(db(), kHoreNameSearch);
}

// Looks up a single law and can be called again for other ids without a new make call. False means
// that the reset, the bind or the step gave no row; in that case the output row is left untouched.
bool LawSql::procHoreNameSearch(std::int64_t horeId, LawSearchRow &row)
{
    const QueryGuard lock(query_.mutex());
    SqlStatement &statement = slot(SlotHoreNameSearch);
    // Reset comes before the bind because SQLite refuses to bind values to a statement that is
    // still in the middle of its rows.
    if (!statement.reset() || !statement.bindInt64(1, horeId))
        return false;
    if (!statement.step()) {
        statement.rewind();
        return false;
    }
    readLawRow(statement, row, kByIdColumns);
    // Must come after readLawRow, which sets the id to 0 for a layout without an id column.
    row.horeId = horeId;
    row.name = joinName(statement, kByIdColumns.nameColumn());
    // The statement runs once per row of another search: it lets go of its row at once, so it
    // never holds a read or an interrupt of the connection between calls.
    nameSearchTexts_.begin(3 + row.abbr.size());
    // The texts are views into the current row and have to be kept before rewind gives that row
    // up. These three and the seven abbreviations make the ten announced to begin. The name needs
    // no keep because joinName builds it in a work buffer, and kanaIni is empty in this layout.
    row.pubDesc = nameSearchTexts_.keep(row.pubDesc);
    row.pubDate = nameSearchTexts_.keep(row.pubDate);
    row.lastDate = nameSearchTexts_.keep(row.lastDate);
    for (std::string_view &abbreviation : row.abbr)
        abbreviation = nameSearchTexts_.keep(abbreviation);
    statement.rewind();
    return true;
}

void LawSql::clearHoreNameSearch()
{
    const QueryGuard lock(query_.mutex());
    slot(SlotHoreNameSearch).finalize();
}

// ---- kana index ----

bool LawSql::makeKanaSearchStatement(std::int64_t horeId, std::span<const std::int32_t> categories,
                                     std::uint32_t typeMask, bool abbreviationMode,
                                     std::string_view kanaPattern)
{
    const QueryGuard lock(query_.mutex());
    SqlStatement &statement = slot(SlotKanaSearch);
    statement.finalize();
    if (!isOpen())
        return false;
    SearchTermBuilder builder(selectLawRows(kNineteenColumns), SqlBufferSize, WorkBufferSize);
    if (horeId != 0)
        builder.addLawIdTerm(horeId);
    else
        builder.addCategoryTerm(categories);
    builder.addTypeTerm(typeMask);
    std::optional<std::string> cut = SearchTermBuilder::givenPattern(kanaPattern, WorkBufferSize);
    // The old statement is already gone at this point, so a refused pattern leaves the slot
    // without a search.
    if (!cut)
        return false;
    const SqlValue pattern { std::move(*cut) };
    // Abbreviation mode compares f_temp_kana_ini for equality, so % and _ are ordinary characters
    // there. The other mode uses LIKE on f_name_kana, where they act as wildcards. The sort column
    // below changes with the mode too.
    builder.addTerm(abbreviationMode ? "f_temp_kana_ini == ?" : "f_name_kana LIKE ?",
                    std::span<const SqlValue>(&pattern, 1));
    builder.append(abbreviationMode ? " ORDER BY f_temp_kana;" : " ORDER BY f_kana_order;");
    return builder.prepare(db(), statement);
}

bool LawSql::procKanaSearch(LawSearchRow &row)
{
    const QueryGuard lock(query_.mutex());
    SqlStatement &statement = slot(SlotKanaSearch);
    if (!statement.step())
        return false;
    readLawRow(statement, row, kNineteenColumns);
    row.name = joinName(statement, kNineteenColumns.nameColumn());
    return true;
}

void LawSql::clearKanaSearchStatement()
{
    const QueryGuard lock(query_.mutex());
    slot(SlotKanaSearch).finalize();
}

// ---- law number ----

bool LawSql::makeNumberSearchStatement(std::int32_t typeMask,
                                       std::span<const std::int32_t> categories, int era, int year,
                                       int number, bool allColumns)
{
    const QueryGuard lock(query_.mutex());
    SqlStatement &statement = slot(SlotNumberSearch);
    statement.finalize();
    if (!isOpen())
        return false;
    SearchTermBuilder builder(selectLawRows(kTwentyColumns, allColumns), SqlBufferSize,
                              WorkBufferSize);
    builder.addCategoryTerm(categories);
    // The sentinel is compared while the mask is still signed, and only a real mask is converted
    // to the unsigned bits that addTypeTerm takes.
    if (typeMask != NoTypeTerm)
        builder.addTypeTerm(static_cast<std::uint32_t>(typeMask));
    // Era and year always apply. Era 4, year 17 and number 57 give f_pub_era == 4 AND f_pub_year
    // == 17 AND f_pub_no == 57; with NoNumber the last term is left out and all laws of that year
    // match.
    builder.addTerm("f_pub_era == ? AND f_pub_year == ?",
                    { std::int64_t { era }, std::int64_t { year } });
    if (number != NoNumber)
        builder.addTerm("f_pub_no == ?", { std::int64_t { number } });
    builder.append(" ORDER BY f_kana_order;");
    return builder.prepare(db(), statement);
}

// Searches by number alone, across all eras, years, types and categories. It shares the slot, the
// proc methods and the clear method with makeNumberSearchStatement, so making either one ends the
// other. NoNumber has no special meaning here; it would be bound like any other number.
bool LawSql::makeNumberSearchStatement_v2(int number, bool allColumns)
{
    const QueryGuard lock(query_.mutex());
    SqlStatement &statement = slot(SlotNumberSearch);
    statement.finalize();
    if (!isOpen())
        return false;
    SearchTermBuilder builder(selectLawRows(kTwentyColumns, allColumns), SqlBufferSize,
                              WorkBufferSize);
    builder.addTerm("f_pub_no == ?", { std::int64_t { number } });
    builder.append(" ORDER BY f_kana_order;");
    return builder.prepare(db(), statement);
}

bool LawSql::procNumberSearch(std::int64_t &horeId)
{
    const QueryGuard lock(query_.mutex());
    SqlStatement &statement = slot(SlotNumberSearch);
    if (!statement.step())
        return false;
    horeId = statement.columnInt64(0);
    return true;
}

bool LawSql::procNumberSearch_v2(LawSearchRow &row)
{
    const QueryGuard lock(query_.mutex());
    SqlStatement &statement = slot(SlotNumberSearch);
    if (!statement.step())
        return false;
    readLawRow(statement, row, kTwentyColumns);
    row.name = joinName(statement, kTwentyColumns.nameColumn());
    return true;
}

void LawSql::clearNumberSearchStatement()
{
    const QueryGuard lock(query_.mutex());
    slot(SlotNumberSearch).finalize();
}

// ---- classification ----

bool LawSql::makeCategorySearchStatement(std::uint32_t typeMask, int categoryId,
                                         bool abbreviationMode)
{
    const QueryGuard lock(query_.mutex());
    SqlStatement &statement = slot(SlotCategorySearch);
    statement.finalize();
    if (!isOpen())
        return false;
    std::string select(kLawColumns);
    // Both modes put their initial in the same place, so the row keeps the twenty-column layout
    // and procCategorySearch needn't know the mode. In abbreviation mode row.kanaIni therefore
    // holds f_temp_kana_ini.
    select += abbreviationMode ? " f_temp_kana_ini," : " f_kana_ini,";
    select += " f_kana_order FROM t_hore";
    SearchTermBuilder builder(select, SqlBufferSize, WorkBufferSize);
    builder.addTypeTerm(typeMask);
    builder.addTerm("f_category_id == ?", { std::int64_t { categoryId } });
    // Sorting by the initial first keeps laws with the same initial together in the result.
    builder.append(abbreviationMode ? " ORDER BY f_temp_kana_ini, f_temp_kana;"
                                    : " ORDER BY f_kana_ini, f_kana_order;");
    return builder.prepare(db(), statement);
}

bool LawSql::procCategorySearch(LawSearchRow &row)
{
    const QueryGuard lock(query_.mutex());
    SqlStatement &statement = slot(SlotCategorySearch);
    if (!statement.step())
        return false;
    readLawRow(statement, row, kTwentyColumns);
    row.name = joinName(statement, kTwentyColumns.nameColumn());
    return true;
}

void LawSql::clearCategorySearchStatement()
{
    const QueryGuard lock(query_.mutex());
    slot(SlotCategorySearch).finalize();
}

// ---- text searches ----

bool LawSql::makeTermSearchStatement_v2(std::span<const std::string> words, bool distinct,
                                        std::span<const std::int32_t> categories,
                                        std::uint32_t typeMask, const LAW_DATE &pubFrom,
                                        const LAW_DATE &pubTo, const LAW_DATE &lastFrom,
                                        const LAW_DATE &lastTo)
{
    const QueryGuard lock(query_.mutex());
    SqlStatement &statement = slot(SlotTermSearchV2);
    statement.finalize();
    if (!isOpen())
        return false;
    // The law filters are built as a SELECT of their own, which then becomes a subquery of the
    // page search. It gets no semicolon because it ends up inside parentheses.
    constexpr std::string_view lawSelect = "SELECT h.f_hore_id FROM t_hore h";
    SearchTermBuilder laws(lawSelect, SqlBufferSize, WorkBufferSize);
    laws.addCategoryTerm(categories, "h.f_category_id");
    laws.addTypeTerm(typeMask, "h.f_hore_type");
    laws.addDateTerm("h.f_pub_date", pubFrom, pubTo);
    laws.addDateTerm("h.f_last_date", lastFrom, lastTo);

    SearchTermBuilder builder(distinct
                                  ? "SELECT DISTINCT p.f_hore_id FROM t_page p"
                                  : "SELECT p.f_hore_id, p.f_rec_id, p.f_rec_type, p.f_title_no,"
                                    " p.f_title_sub, p.f_anchor FROM t_page p",
                              SqlBufferSize, WorkBufferSize);
    // A text longer than the bare SELECT shows that at least one filter was added; otherwise the
    // subquery would list every law and is left out. Only the text is handed over, so a law term
    // that bound a value would lose it here.
    if (laws.sql().size() > lawSelect.size())
        builder.addTerm("p.f_hore_id IN (" + laws.sql() + ")");
    builder.addWordTerm(words, { "p.f_text_plane" });
    builder.append(";");
    return builder.prepare(db(), statement);
}

bool LawSql::procTermSearch_v2(LawPageHitRow &row)
{
    const QueryGuard lock(query_.mutex());
    SqlStatement &statement = slot(SlotTermSearchV2);
    if (!statement.step())
        return false;
    readPageHit(statement, row);
    return true;
}

void LawSql::clearTermSearchStatement_v2()
{
    const QueryGuard lock(query_.mutex());
    slot(SlotTermSearchV2).finalize();
}

bool LawSql::makeTermSearchStatement_v3(std::span<const std::string> words, bool distinct,
                                        std::int64_t horeId)
{
    const QueryGuard lock(query_.mutex());
    SqlStatement &statement = slot(SlotTermSearchV3);
    statement.finalize();
    if (!isOpen())
        return false;
    // The distinct form reads t_hore instead of t_page and tests the words against the text column
    // of that table. It returns the id column alone, so readPageHit fills just horeId.
    SearchTermBuilder builder(distinct ? "SELECT f_hore_id FROM t_hore"
                                       : "SELECT f_hore_id, f_rec_id, f_rec_type, f_title_no,"
                                         " f_title_sub, f_anchor FROM t_page",
                              SqlBufferSize, WorkBufferSize);
    builder.addTerm("f_hore_id == ?", { horeId });
    builder.addWordTerm(words, { "f_text_plane" });
    builder.append(";");
    return builder.prepare(db(), statement);
}

bool LawSql::procTermSearch_v3(LawPageHitRow &row)
{
    const QueryGuard lock(query_.mutex());
    SqlStatement &statement = slot(SlotTermSearchV3);
    if (!statement.step())
        return false;
    readPageHit(statement, row);
    return true;
}

void LawSql::clearTermSearchStatement_v3()
{
    const QueryGuard lock(query_.mutex());
    slot(SlotTermSearchV3).finalize();
}

bool LawSql::makeTermSearchStatement_v4(std::span<const std::string> words,
                                        std::span<const std::int32_t> categories,
                                        std::uint32_t typeMask)
{
    const QueryGuard lock(query_.mutex());
    SqlStatement &statement = slot(SlotTermSearchV4);
    statement.finalize();
    if (!isOpen())
        return false;
    // procTermSearch_v4 reads these by position: id 0, names 1 and 2, abbreviations 3 to 9,
    // f_pub_desc 10. Change both together.
    SearchTermBuilder builder("SELECT f_hore_id, f_name, f_name_sub, f_abbr1, f_abbr2, f_abbr3,"
                              " f_abbr4, f_abbr5, f_abbr6, f_abbr7, f_pub_desc FROM t_hore",
                              SqlBufferSize, WorkBufferSize);
    builder.addWordTerm(words, { "f_text_plane" });
    builder.addCategoryTerm(categories);
    builder.addTypeTerm(typeMask);
    builder.append(" ORDER BY f_kana_order;");
    return builder.prepare(db(), statement);
}

bool LawSql::procTermSearch_v4(LawTextHitRow &row)
{
    const QueryGuard lock(query_.mutex());
    SqlStatement &statement = slot(SlotTermSearchV4);
    if (!statement.step())
        return false;
    row.horeId = statement.columnInt64(0);
    row.name = joinName(statement, 1);
    int column = 3;
    for (std::string_view &abbreviation : row.abbr)
        abbreviation = statement.columnText(column++);
    row.pubDesc = statement.columnText(column);
    return true;
}

void LawSql::clearTermSearchStatement_v4()
{
    const QueryGuard lock(query_.mutex());
    slot(SlotTermSearchV4).finalize();
}

// Searches titles for target 1 and page texts for target 2; any other target, or more than
// TermSearchWordLimit words, gives false. The type mask and the distinct flag count only for
// target 2, as the title search is always distinct and never filters by type.
bool LawSql::makeTermSearchStatement(std::uint32_t typeMask, bool distinct, int target,
                                     bool allWords, std::span<const TermSearchWord> words)
{
    const QueryGuard lock(query_.mutex());
    SqlStatement &statement = slot(SlotTermSearch);
    statement.finalize();
    if (!isOpen() || words.size() > TermSearchWordLimit)
        return false;
    std::string select;
    std::string_view column;
    if (target == 1) {
        select = "SELECT DISTINCT h.f_hore_id FROM t_hore h";
        column = "h.f_name";
    } else if (target == 2) {
        // Either one or three columns, and readPageHit tells them apart by their count. The join
        // to t_hore makes h.f_hore_type available to the type term.
        select = distinct ? "SELECT DISTINCT p.f_hore_id"
                          : "SELECT p.f_hore_id, p.f_rec_id, p.f_rec_type";
        select += " FROM t_page p INNER JOIN t_hore h ON p.f_hore_id = h.f_hore_id";
        column = "p.f_text_plane";
    } else {
        return false;
    }
    SearchTermBuilder builder(select, SqlBufferSize, WorkBufferSize);
    if (target == 2 && typeMask != HoreType::All)
        builder.addTypeTerm(typeMask, "h.f_hore_type");

    std::string group;
    SqlValues patterns;
    for (const TermSearchWord &word : words) {
        // A word with no text is passed over before the joining word is written, so it leaves no
        // stray AND or OR behind.
        if (SearchTermBuilder::wordBeforeNul(word.text).empty())
            continue;
        std::optional<std::string> pattern
            = SearchTermBuilder::containsPattern(word.text, WorkBufferSize);
        if (!pattern)
            return false;
        // Two words, the second negated, with allWords set give (p.f_text_plane LIKE ?) AND
        // (p.f_text_plane NOT LIKE ?). The patterns are stored in the same order as the question
        // marks.
        if (!group.empty())
            group += allWords ? " AND " : " OR ";
        group += '(';
        group += column;
        group += word.negate ? " NOT LIKE ?)" : " LIKE ?)";
        patterns.emplace_back(std::move(*pattern));
    }
    // The outer parentheses hold an OR group together; without them a type term joined by AND
    // would bind to the first word only. If no word had text, no word term is added.
    if (!group.empty())
        builder.addTerm("(" + group + ")", std::span<const SqlValue>(patterns));
    builder.append(";");
    return builder.prepare(db(), statement);
}

bool LawSql::procTermSearchTextPlane(LawPageHitRow &row)
{
    const QueryGuard lock(query_.mutex());
    SqlStatement &statement = slot(SlotTermSearch);
    if (!statement.step())
        return false;
    readPageHit(statement, row);
    return true;
}

void LawSql::clearTermSearchStatement()
{
    const QueryGuard lock(query_.mutex());
    slot(SlotTermSearch).finalize();
}

} // namespace jurnith
