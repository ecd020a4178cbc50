// Keyword search statements: headings, captions, whole texts, law information and row-id slices.
#include "db/LawSqlRenovate.h"
#include "db/SqlConnection.h"
#include "support/LawFixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <set>
#include <vector>

using namespace jurnith;

namespace {

// Without type bits the searches do not filter by law type.
constexpr std::uint32_t NoMask = 0;

// The defaults search for 租税 with no other restriction: no law id, no category, no type and no
// dates. A test names just the fields it changes; designated initializers must keep the order in
// which the fields are declared.
struct Terms
{
    std::vector<std::string> words { "租税" };
    // With 0 the search covers every law. Any other id limits it to that law, and the categories
    // and the row-id range then no longer count.
    std::int64_t horeId = 0;
    // The list ends with 0. A list of just 0 sets no restriction, while { 3, 60, 0 } admits
    // categories 3 and 60.
    std::vector<std::int32_t> categories { 0 };
    std::uint32_t mask = NoMask;
    LAW_DATE pubFrom {};
    LAW_DATE pubTo {};
    LAW_DATE lastFrom {};
    LAW_DATE lastTo {};
};

// The values with Grouped in the name give one hit per law; WholeText and Caption give one per
// matching row. Heading also gives one per law.
enum class Search { Heading, WholeTextGrouped, WholeText, Caption, CaptionGrouped };

// Runs one make/proc/clear sequence and hands out its rows; a failed step fails the test.
std::vector<KeywordHit> run(LawSqlRenovate &sql, Search search, const Terms &terms,
                            std::int64_t rowidFrom = 1, std::int64_t rowidTo = 1 << 30)
{
    // Held from make to clear, because make, proc and clear work on the same slot and another user
    // in between would change it. It is released on return.
    auto lock = sql.guard();
    std::vector<KeywordHit> hits;
    KeywordHit hit;
    bool made = false;
    // Names the slot whose failure is checked at the end; the whole-text and caption branches
    // replace it with their own.
    LawSqlRenovate::Slot slot = LawSqlRenovate::SlotMokujiHoreunit;
    switch (search) {
    case Search::Heading:
        made = sql.makeMokujiHoreunit(terms.words, terms.horeId, terms.categories, terms.mask,
                                      terms.pubFrom, terms.pubTo, terms.lastFrom, terms.lastTo,
                                      rowidFrom, rowidTo);
        // Testing made first keeps a refused statement from being stepped at all.
        while (made && sql.procMokujiHoreunit(hit))
            hits.push_back(hit);
        break;
    case Search::WholeTextGrouped:
    case Search::WholeText:
        slot = LawSqlRenovate::SlotZenjyoEither;
        // Both whole-text variants share one slot, and the flag picks between them. The grouped
        // one has to run on the search database and the other on the horejo database, so the
        // caller must have opened the right one.
        made = sql.makeZenjyoEither(terms.words, terms.horeId, terms.categories, terms.mask,
                                    terms.pubFrom, terms.pubTo, terms.lastFrom, terms.lastTo,
                                    search == Search::WholeTextGrouped, rowidFrom, rowidTo);
        while (made && sql.procZenjyoEither(hit))
            hits.push_back(hit);
        break;
    case Search::Caption:
    case Search::CaptionGrouped:
        slot = LawSqlRenovate::SlotJyobunEither;
        // The caption search takes no row-id range, so rowidFrom and rowidTo have no effect here.
        made = sql.makeJyobunEither(terms.words, terms.horeId, terms.categories, terms.mask,
                                    terms.pubFrom, terms.pubTo, terms.lastFrom, terms.lastTo,
                                    search == Search::CaptionGrouped);
        while (made && sql.procJyobunEither(hit))
            hits.push_back(hit);
        break;
    }
    EXPECT_TRUE(made);
    // proc returns false at the end and on an error alike. Asking before the clear tells a
    // complete list from one that broke off.
    EXPECT_FALSE(sql.hasFailed(slot));
    // The three slots are cleared whichever search ran, so no open statement is carried over into
    // the next run.
    sql.clearMokujiHoreunit();
    sql.clearZenjyoEither();
    sql.clearJyobunEither();
    return hits;
}

// Keeps order and repeats, so comparing the result with a list also checks the sorting and the
// grouping.
std::vector<std::int64_t> ids(const std::vector<KeywordHit> &hits)
{
    std::vector<std::int64_t> result;
    for (const KeywordHit &hit : hits)
        result.push_back(hit.horeId);
    return result;
}

// Rows written through one connection and one transaction, so that a few hundred rows are quick.
class Writer
{
public:
    // The transaction is created in the body because it needs a connection that is already open;
    // that is why it is held by pointer. EXPECT is used since ASSERT cannot be used in a
    // constructor.
    explicit Writer(const std::string &path)
    {
        EXPECT_TRUE(connection_.open(path, SqlConnection::Mode::ReadWrite)) << path;
        transaction_ = std::make_unique<SqlTransaction>(connection_);
    }
    // The rows become visible to other connections only here, so a Writer must go out of scope
    // before a search reads them. The transaction is declared after the connection and is
    // therefore destroyed before it.
    ~Writer() { EXPECT_TRUE(transaction_->commit()); }
    void run(std::string_view sql, const SqlValues &values)
    {
        EXPECT_TRUE(connection_.run(sql, values)) << sql << ": " << connection_.lastError();
    }

private:
    SqlConnection connection_;
    std::unique_ptr<SqlTransaction> transaction_;
};

// The tests fill this by position, so changing the order of the fields would silently shift values
// between columns of the same type.
struct Provision
{
    std::int64_t horeId;
    std::int64_t recId;
    int recType;
    std::string text;
    std::int32_t category = 3;
    int typeCode = 2;
    std::string pubDate = "2000-01-01";
    // A null value is stored as SQL NULL, for a law with no amendment date.
    SqlValue lastDate = nullptr;
    // With 0 the law id serves as sort key, so laws without a given key are listed by ascending
    // id.
    std::int64_t kanaOrder = 0;
    std::string titleSub = {};
};

// Holds the two databases that the keyword searches run on and fills both from the same
// provisions, so that results from one can be compared with results from the other.
class KeywordLibrary
{
public:
    KeywordLibrary()
        : horejo(fixture.createDatabase(LawSchema::Kind::HorejoBase))
        , search(fixture.createDatabase(LawSchema::Kind::HoreSearch))
    {
    }

    // Each provision goes into t_horejo, t_horejomi and the plain text of its law.
    void add(const std::vector<Provision> &provisions)
    {
        {
            // The inner block ends this Writer, which commits the horejo rows before the search
            // database is opened for writing.
            Writer writer(horejo);
            for (const Provision &p : provisions) {
                const std::int64_t kana = p.kanaOrder ? p.kanaOrder : p.horeId;
                // This table carries the plain text as well as the caption, so a test can leave
                // one of them empty to see which one a search reads.
                writer.run("INSERT INTO t_horejo (f_hore_id, f_rec_id, f_rec_type, f_title_no, "
                           "f_title_sub, f_anchor, f_text_plane, f_category_id, f_hore_type, "
                           "f_pub_date, f_last_date, f_kana_order) VALUES "
                           "(?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)",
                           { p.horeId, p.recId, std::int64_t { p.recType },
                             "第" + std::to_string(p.recId) + "条", p.titleSub,
                             "1:" + std::to_string(p.recId), p.text, std::int64_t { p.category },
                             std::int64_t { p.typeCode }, p.pubDate, p.lastDate, kana });
                // The same provision without its text. Rows enter both tables in the same order.
                writer.run("INSERT INTO t_horejomi (f_hore_id, f_rec_id, f_rec_type, f_title_no, "
                           "f_title_sub, f_anchor, f_category_id, f_hore_type, f_pub_date, "
                           "f_last_date, f_kana_order) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)",
                           { p.horeId, p.recId, std::int64_t { p.recType },
                             "第" + std::to_string(p.recId) + "条", p.titleSub,
                             "1:" + std::to_string(p.recId), std::int64_t { p.category },
                             std::int64_t { p.typeCode }, p.pubDate, p.lastDate, kana });
            }
        }
        Writer writer(search);
        // Adds one row for each provision and not one for each law. A law with several provisions
        // thus has several rows here, and the largest row id equals the number of provisions.
        for (const Provision &p : provisions) {
            const std::int64_t kana = p.kanaOrder ? p.kanaOrder : p.horeId;
            writer.run("INSERT INTO t_hore (f_hore_id, f_text_plane, f_category_id, f_hore_type, "
                       "f_pub_date, f_last_date, f_kana_order) VALUES (?, ?, ?, ?, ?, ?, ?)",
                       { p.horeId, p.text, std::int64_t { p.category }, std::int64_t { p.typeCode },
                         p.pubDate, p.lastDate, kana });
        }
    }

    // Declared before the two paths because members are initialised in this order, and both paths
    // come from calls on the fixture.
    LawFixture fixture;
    std::string horejo;
    std::string search;
};

} // namespace

TEST(LawSqlRenovate, SliceBounds)
{
    using Bounds = std::array<std::int64_t, 11>;
    // Eleven bounds make ten slices, and each slice ends just before the next bound. For 95 the
    // step is 95 / 10 = 9, giving 9, 18 and so on to 81; the last bound is 95 + 1 = 96, so the
    // last slice also takes the remainder, rows 81 to 95.
    EXPECT_EQ(LawSqlRenovate::sliceBounds(95),
              (Bounds { 1, 9, 18, 27, 36, 45, 54, 63, 72, 81, 96 }));
    EXPECT_EQ(LawSqlRenovate::sliceBounds(40),
              (Bounds { 1, 4, 8, 12, 16, 20, 24, 28, 32, 36, 41 }));
    // Below ten rows the step is 0. The first slice runs from 1 up to 0 and is empty, those from 0
    // to 0 are empty too, and the last, from 0 up to 8, holds all seven rows. With no rows it runs
    // from 0 up to 1 and finds nothing.
    EXPECT_EQ(LawSqlRenovate::sliceBounds(7), (Bounds { 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 8 }));
    EXPECT_EQ(LawSqlRenovate::sliceBounds(0), (Bounds { 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1 }));
}

// Every row lies in exactly one slice, rows on a bound in the slice that the bound opens, and
// the slices together find what one search over all row ids finds.
TEST(LawSqlRenovate, SlicesTogetherEqualOneSearch)
{
    // Size 7 gives a step of 0, 40 divides evenly by ten, and 23 and 95 leave a remainder for the
    // last slice.
    const std::int64_t sizes[] = { 7, 23, 40, 95 };
    const Search searches[] = { Search::Heading, Search::WholeTextGrouped, Search::WholeText };
    for (const std::int64_t size : sizes) {
        // With true each row has a law of its own, so a hit can be traced to its row. With false
        // the rows share the four laws 1000 to 1003, and one law then turns up in several slices.
        for (const bool lawPerRow : { true, false }) {
            KeywordLibrary library;
            std::vector<Provision> rows;
            for (std::int64_t r = 1; r <= size; ++r)
                rows.push_back({ lawPerRow ? 1000 + r : 1000 + r % 4, r, 0, "国の租税の定め" });
            library.add(rows);

            for (const Search search : searches) {
                SCOPED_TRACE(testing::Message()
                             << "rows " << size << (lawPerRow ? " apart" : " shared") << " search "
                             << static_cast<int>(search));
                // A new object for each search, because the grouped whole-text search opens a
                // different database from the other two.
                LawSqlRenovate sql;
                ASSERT_TRUE(sql.initSQL(search == Search::WholeTextGrouped ? library.search
                                                                           : library.horejo));
                const std::int64_t largest = search == Search::WholeTextGrouped
                    ? sql.maxRowidFromTHore()
                    : sql.maxRowidFromTHorejo();
                // Rows were added to a new table one after another, so their ids run from 1 to
                // size without gaps. The slice check below depends on that.
                EXPECT_EQ(largest, size);
                const auto bounds = LawSqlRenovate::sliceBounds(largest);

                std::vector<std::int64_t> listed;
                std::set<std::int64_t> seen;
                // The upper bound of one slice is the lower bound of the next; the search includes
                // the lower and leaves out the upper.
                for (std::size_t k = 0; k < LawSqlRenovate::SliceCount; ++k) {
                    for (const KeywordHit &hit : run(sql, search, {}, bounds[k], bounds[k + 1])) {
                        if (lawPerRow) {
                            // The law of row r is 1000 + r, so its row id is known.
                            const std::int64_t rowid = hit.horeId - 1000;
                            EXPECT_TRUE(bounds[k] <= rowid && rowid < bounds[k + 1])
                                << "row " << rowid << " in slice " << k;
                        }
                        // insert reports true for the first sight of a law. Grouping works within
                        // one slice, so a law found by two slices has to be merged here.
                        if (seen.insert(hit.horeId).second)
                            listed.push_back(hit.horeId);
                    }
                }
                std::vector<std::int64_t> whole = ids(run(sql, search, {}, 1, largest + 1));
                // The ungrouped search gives a hit per row, so its repeats are removed, after
                // sorting because unique drops just adjacent ones. The grouped searches are left
                // untouched, so that a law listed twice by them would fail the comparison.
                if (search == Search::WholeText) {
                    std::sort(whole.begin(), whole.end());
                    whole.erase(std::unique(whole.begin(), whole.end()), whole.end());
                }
                // Slices follow row ids and one search follows its own order, so both lists are
                // sorted before they are compared.
                std::sort(listed.begin(), listed.end());
                std::sort(whole.begin(), whole.end());
                EXPECT_EQ(listed, whole);
                // Guards against two lists that agree because both are empty or too short. With
                // shared laws even 7 rows cover all four, since r % 4 takes the values 1, 2, 3 and
                // 0.
                EXPECT_EQ(
                    listed.size(),
                    static_cast<std::size_t>(lawPerRow ? size : std::min<std::int64_t>(size, 4)));
            }
        }
    }
}

// Changes one search term at a time over a small set of laws. Law 4 matches the word but has just
// a record of type 1, and law 6 lacks the word, so neither may appear in a result.
TEST(LawSqlRenovate, HeadingSearchTerms)
{
    KeywordLibrary library;
    // The row ids are 1 to 7 in this order: law 1 has rows 1 and 2, law 2 has row 3, law 3 has row
    // 4. The sort keys fall as the law ids rise, so the expected lists run from law 5 down to law
    // 1.
    library.add({
        { 1, 1, 0, "租税の賦課", 3, 2, "2008-02-15", nullptr, 50 },
        { 1, 2, 1, "租税", 3, 2, "2008-02-15", nullptr, 50 },
        { 2, 1, 0, "租税及び国債", 60, 4, "1990-05-01", "2008-03-01", 40 },
        { 3, 1, 0, "国債と租税", 3, 2, "2008-03-05", "2010-01-01", 30 },
        { 4, 1, 1, "租税", 3, 2, "2008-02-10", nullptr, 20 }, // only a heading of kind 1
        { 5, 1, 0, "租税", 7, 2, "2008-03-01", nullptr, 10 },
        { 6, 1, 0, "関税", 3, 2, "2008-02-01", nullptr, 5 },
    });
    LawSqlRenovate sql;
    ASSERT_TRUE(sql.initSQL(library.horejo));

    // Era 4, year 20, month 2, that is February 2008. Day 0 leaves the day open, so the same value
    // as lower and upper limit covers the month.
    const LAW_DATE h20Feb { 4, 20, 2, 0 };
    struct Case
    {
        const char *what;
        Terms terms;
        // In list order, which is by ascending sort key; the result is compared without sorting.
        std::vector<std::int64_t> expected;
        std::int64_t rowidFrom = 1;
        // Well above the seven rows, so the default range covers the whole table.
        std::int64_t rowidTo = 1000;
    };
    // In "first word only" law 1 holds 賦課 but not 国債, and is not found. With era 0 in the lower
    // date the upper one does not count either: law 3, published on 5 March 2008, is back in the
    // list. For the last amendment, laws with a NULL date drop out. The law id case finds law 2 of
    // category 60 although the list names 3 and the row range is empty. The slice from 3 up to 5
    // holds rows 3 and 4, laws 2 and 3.
    const Case cases[] = {
        { "word alone, kana order", {}, { 5, 3, 2, 1 } },
        { "first word only", { .words = { "国債", "賦課" } }, { 3, 2 } },
        { "categories 3, 60", { .categories = { 3, 60, 0 } }, { 3, 2, 1 } },
        { "category list -1 means 0", { .categories = { -1, 0 } }, {} },
        { "Seirei", { .mask = HoreType::Seirei }, { 2 } },
        { "Houritsu or Seirei", { .mask = HoreType::Houritsu | HoreType::Seirei }, { 5, 3, 2, 1 } },
        { "ignored bits", { .mask = HoreType::Unknown }, { 5, 3, 2, 1 } },
        // Day 31 of February rolls over to 2 March, so the law of 1 March is inside.
        { "publication H20/2", { .pubFrom = h20Feb, .pubTo = h20Feb }, { 5, 1 } },
        { "publication from era 0",
          { .pubFrom = { 0, 20, 2, 0 }, .pubTo = h20Feb },
          { 5, 3, 2, 1 } },
        { "last amendment H20/2", { .lastFrom = h20Feb, .lastTo = h20Feb }, { 2 } },
        { "law id ignores categories and rows",
          { .horeId = 2, .categories = { 3, 0 } },
          { 2 },
          0,
          0 },
        { "row slice", {}, { 3, 2 }, 3, 5 },
        { "quote and percent are bound", { .words = { "租'税%" } }, {} },
    };
    for (const Case &c : cases)
        EXPECT_EQ(ids(run(sql, Search::Heading, c.terms, c.rowidFrom, c.rowidTo)), c.expected)
            << c.what;

    // One row per law, and the row is one of the law's provisions.
    const std::vector<KeywordHit> hits = run(sql, Search::Heading, { .horeId = 1 });
    // Both records of law 1 contain the word, yet the law is listed once. Record 2 has type 1 and
    // does not qualify, so the hit must be record 1.
    ASSERT_EQ(hits.size(), 1u);
    EXPECT_EQ(hits[0].recId, 1);
    EXPECT_EQ(hits[0].recType, 0);
    EXPECT_EQ(hits[0].titleNo, "第1条");
    EXPECT_EQ(hits[0].anchor, "1:1");
}

// Covers the refusals: an object that is not open, a file that does not exist, a word that is too
// long and an empty word list.
TEST(LawSqlRenovate, WordLimitsAndClosedObject)
{
    KeywordLibrary library;
    // The stored text is exactly as long as the longest word allowed, so that word can still match
    // it.
    library.add({ { 1, 1, 0, std::string(1021, 'a'), 3, 2 } });
    LawSqlRenovate sql;
    const std::vector<std::string> none;
    const std::int32_t categories[] = { 0 };
    const LAW_DATE date {};
    const std::vector<std::string> word { "a" };
    // Before initSQL each call gives a plain false or 0, so a caller needs no check of its own.
    EXPECT_FALSE(sql.makeMokujiHoreunit(word, 0, categories, 0, date, date, date, date, 1, 10));
    KeywordHit hit;
    EXPECT_FALSE(sql.procMokujiHoreunit(hit));
    EXPECT_FALSE(sql.makeHoreInfo());
    EXPECT_EQ(sql.maxRowidFromTHorejo(), 0);

    const std::string missing = library.fixture.path("missing.db");
    EXPECT_FALSE(sql.initSQL(missing));
    // SQLite can create a database when it opens a missing file. A failed open must not leave an
    // empty one behind.
    EXPECT_FALSE(std::filesystem::exists(missing));

    // The failed attempt leaves the object usable, and the same object can open an existing
    // database afterwards.
    ASSERT_TRUE(sql.initSQL(library.horejo));
    // 1021 bytes is the last length accepted, and 1022 the first one refused.
    const std::vector<std::string> longest { std::string(1021, 'a') };
    const std::vector<std::string> tooLong { std::string(1022, 'a') };
    // The refusals are repeated after each search, so they are checked with different slots having
    // been used. The caption search accepts the long word but finds nothing, because the provision
    // has an empty caption.
    for (const Search search : { Search::Heading, Search::WholeText, Search::Caption }) {
        EXPECT_EQ(run(sql, search, { .words = longest }).size(),
                  search == Search::Caption ? 0u : 1u);
        EXPECT_FALSE(
            sql.makeMokujiHoreunit(tooLong, 0, categories, 0, date, date, date, date, 1, 10));
        EXPECT_FALSE(
            sql.makeZenjyoEither(tooLong, 0, categories, 0, date, date, date, date, false, 1, 10));
        EXPECT_FALSE(sql.makeJyobunEither(tooLong, 0, categories, 0, date, date, date, date, true));
        EXPECT_FALSE(sql.makeJyobunEither(none, 0, categories, 0, date, date, date, date, true));
    }
    sql.terminateSQL();
    EXPECT_FALSE(sql.isOpen());
}

TEST(LawSqlRenovate, EmptyTables)
{
    KeywordLibrary library;
    LawSqlRenovate horejo;
    LawSqlRenovate search;
    ASSERT_TRUE(horejo.initSQL(library.horejo));
    ASSERT_TRUE(search.initSQL(library.search));
    // A table without rows has no largest row id; 0 stands for that and leads sliceBounds to ten
    // empty slices.
    EXPECT_EQ(horejo.maxRowidFromTHorejo(), 0);
    EXPECT_EQ(search.maxRowidFromTHore(), 0);
    // The statement reads t_horejo, which the search database does not have.
    EXPECT_EQ(search.maxRowidFromTHorejo(), 0);
    // The list alone would be empty after an error too, but run() also demands that the statement
    // was made and did not fail.
    EXPECT_TRUE(run(horejo, Search::Heading, {}).empty());
}

TEST(LawSqlRenovate, CaptionSearch)
{
    KeywordLibrary library;
    // The texts are empty, so a hit can come from the caption alone. Law 2 has the smaller sort
    // key, 10 against 20, and comes first.
    library.add({
        { 1, 1, 0, "", 3, 2, "2000-01-01", nullptr, 20, "目的" },
        { 1, 2, 0, "", 3, 2, "2000-01-01", nullptr, 20, "定義" },
        { 1, 3, 0, "", 3, 2, "2000-01-01", nullptr, 20, "この法律の目的等" },
        { 2, 1, 0, "", 60, 4, "2000-01-01", nullptr, 10, "目的" },
    });
    LawSqlRenovate sql;
    ASSERT_TRUE(sql.initSQL(library.horejo));
    const Terms purpose { .words = { "目的" } };

    // Law 1 has two matching captions, 目的 and この法律の目的等, but is listed once when grouped.
    EXPECT_EQ(ids(run(sql, Search::CaptionGrouped, purpose)), (std::vector<std::int64_t> { 2, 1 }));
    // Ungrouped, both rows of law 1 appear. The order of rows within one law is not fixed here, so
    // their captions are compared as a set.
    const std::vector<KeywordHit> rows = run(sql, Search::Caption, purpose);
    ASSERT_EQ(rows.size(), 3u);
    EXPECT_EQ(rows[0].horeId, 2);
    EXPECT_EQ(rows[1].horeId, 1);
    EXPECT_EQ(rows[2].horeId, 1);
    std::set<std::string> captions { rows[1].titleSub, rows[2].titleSub };
    EXPECT_EQ(captions, (std::set<std::string> { "目的", "この法律の目的等" }));

    Terms oneLaw = purpose;
    oneLaw.horeId = 1;
    oneLaw.categories = { 60, 0 }; // not used with a law id
    // Law 1 has category 3. That its two rows are found although the list names 60 shows that the
    // law id overrides the category.
    EXPECT_EQ(run(sql, Search::Caption, oneLaw).size(), 2u);
    Terms category = purpose;
    category.categories = { 60, 0 };
    EXPECT_EQ(ids(run(sql, Search::CaptionGrouped, category)), (std::vector<std::int64_t> { 2 }));
    Terms type = purpose;
    type.mask = HoreType::Houritsu;
    // Type code 2 corresponds to Houritsu, which keeps law 1; law 2 has code 4.
    EXPECT_EQ(ids(run(sql, Search::CaptionGrouped, type)), (std::vector<std::int64_t> { 1 }));
}

TEST(LawSqlRenovate, WholeTextRows)
{
    KeywordLibrary library;
    library.add({
        { 7, 4, 0, "この法律は、租税に関し定める。", 3, 2, "2000-01-01", nullptr, 1, "趣旨" },
        { 8, 2, 0, "地方の租税", 3, 2, "2000-01-01", nullptr, 2, "地方税" },
    });
    LawSqlRenovate search;
    LawSqlRenovate horejo;
    ASSERT_TRUE(search.initSQL(library.search));
    ASSERT_TRUE(horejo.initSQL(library.horejo));

    // The grouped search reads t_hore, whose rows stand for a law's text and have no provision
    // number, caption or anchor. Those fields must therefore be 0 or empty, not left over from an
    // earlier hit.
    const std::vector<KeywordHit> grouped = run(search, Search::WholeTextGrouped, {});
    ASSERT_EQ(grouped.size(), 2u);
    for (const KeywordHit &hit : grouped) {
        EXPECT_EQ(hit.recId, 0);
        EXPECT_EQ(hit.recType, 0);
        EXPECT_TRUE(hit.titleNo.empty() && hit.titleSub.empty() && hit.anchor.empty());
    }
    EXPECT_EQ(ids(grouped), (std::vector<std::int64_t> { 7, 8 }));

    // The range 0 to 0 holds no row. Law 7 is found all the same, because a law id switches the
    // row limits off.
    const std::vector<KeywordHit> rows = run(horejo, Search::WholeText, { .horeId = 7 }, 0, 0);
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0].horeId, 7);
    EXPECT_EQ(rows[0].recId, 4);
    EXPECT_EQ(rows[0].titleNo, "第4条");
    EXPECT_EQ(rows[0].titleSub, "趣旨");
    EXPECT_EQ(rows[0].anchor, "1:4");
}

TEST(LawSqlRenovate, HoreInfo)
{
    LawFixture fixture;
    const std::string horejo = fixture.createDatabase(LawSchema::Kind::HorejoBase);
    // A character of 税法 takes three bytes in UTF-8, so the joined name has 1020 + 6 = 1026 bytes.
    // With the limit of 1023 the first character just fits and the second is dropped.
    const std::string longName(1020, 'x');
    // Columns left out here are NULL. The abbreviations 2 to 6 are among them, to show that a gap
    // does not move the seventh forward.
    ASSERT_TRUE(fixture.insert(horejo, "t_hore",
                               { { "f_hore_id", std::int64_t { 320 } },
                                 { "f_hore_type", std::int64_t { 4 } },
                                 { "f_pub_inst1", std::int64_t { 11 } },
                                 { "f_pub_inst2", std::int64_t { 12 } },
                                 { "f_pub_no", std::int64_t { 75 } },
                                 { "f_pub_desc", "平成二十年政令第七十五号" },
                                 { "f_pub_date", "2008-03-31" },
                                 { "f_name", "租税特別措置法" },
                                 { "f_name_sub", "施行令" },
                                 { "f_abbr1", "措置法令" },
                                 { "f_abbr7", "措令" },
                                 { "f_category_id", std::int64_t { 60 } },
                                 { "f_kana_order", std::int64_t { 9000000001 } } }));
    ASSERT_TRUE(fixture.insert(horejo, "t_hore",
                               { { "f_hore_id", std::int64_t { 321 } },
                                 { "f_hore_type", std::int64_t { 12 } },
                                 { "f_name", longName + "税法" } }));
    LawSqlRenovate sql;
    ASSERT_TRUE(sql.initSQL(horejo));
    auto lock = sql.guard();
    ASSERT_TRUE(sql.makeHoreInfo());
    ASSERT_TRUE(sql.makeHoreInfo()); // prepared once, still there

    KeywordHoreInfo info;
    // The law id is given to proc and not to make, so one prepared statement serves any number of
    // lookups.
    ASSERT_TRUE(sql.procHoreInfo(320, info));
    // The name is f_name followed directly by f_name_sub, unlike the list of laws not yet in
    // force, which uses f_name alone.
    EXPECT_EQ(info.name, "租税特別措置法施行令");
    EXPECT_EQ(info.abbr[0], "措置法令");
    EXPECT_EQ(info.abbr[1], "");
    // The index is the column number less one: f_abbr7 goes to abbr[6].
    EXPECT_EQ(info.abbr[6], "措令");
    EXPECT_EQ(info.pubInst1, 11);
    EXPECT_EQ(info.pubInst2, 12);
    EXPECT_EQ(info.pubNo, 75);
    EXPECT_EQ(info.categoryId, 60);
    EXPECT_EQ(info.horeType, HoreType::Seirei);
    EXPECT_EQ(info.pubDesc, "平成二十年政令第七十五号");
    EXPECT_EQ(info.pubDate, "2008-03-31");
    // The row has no last date, and here NULL becomes an empty string.
    EXPECT_EQ(info.lastDate, "");
    // Larger than 32 bits can hold, so a narrower type on the way would change it.
    EXPECT_EQ(info.kanaOrder, 9000000001);

    // An unknown law gives false and does not spoil the statement, as the lookups after it show.
    EXPECT_FALSE(sql.procHoreInfo(999, info));
    // A NULL f_name_sub joins as nothing; a long name is cut at 1023 bytes, not inside a
    // character: 1020 bytes and one whole three-byte character.
    ASSERT_TRUE(sql.procHoreInfo(321, info));
    EXPECT_EQ(info.name, longName + "税");
    // Type code 12 is not mapped to a law type and must give Unknown, not a bit computed from the
    // number.
    EXPECT_EQ(info.horeType, HoreType::Unknown);
    // Reads the first law again into the same object, so that what the longer name left behind
    // would show.
    ASSERT_TRUE(sql.procHoreInfo(320, info));
    EXPECT_EQ(info.name, "租税特別措置法施行令");
    sql.clearHoreInfo();
    EXPECT_FALSE(sql.procHoreInfo(320, info));
}

// proc returns false for an interrupted search just as at the end of the list, so a caller must
// ask hasFailed to know whether the hits are complete.
TEST(LawSqlRenovate, InterruptedSearchIsToldFromTheEnd)
{
    KeywordLibrary library;
    std::vector<Provision> rows;
    // Enough rows that many are still to come when the search is interrupted after the first.
    for (std::int64_t r = 1; r <= 50; ++r)
        rows.push_back({ r, 1, 0, "租税" });
    library.add(rows);
    LawSqlRenovate sql;
    ASSERT_TRUE(sql.initSQL(library.horejo));
    const std::vector<std::string> words { "租税" };
    const std::int32_t categories[] = { 0 };
    const LAW_DATE date {};
    auto lock = sql.guard();
    ASSERT_TRUE(
        sql.makeZenjyoEither(words, 0, categories, 0, date, date, date, date, false, 1, 100));
    KeywordHit hit;
    ASSERT_TRUE(sql.procZenjyoEither(hit));
    // The interrupt is addressed by the sequence of the guard that is held now, which ties it to
    // this use of the connection.
    ASSERT_TRUE(sql.interruptSQL(lock.sequence()));
    // Rows may still come before the interrupt takes effect, so the loop runs until proc returns
    // false and makes no claim about their number.
    while (sql.procZenjyoEither(hit)) { }
    // Asked before the clear, while the slot still holds the outcome of this search.
    EXPECT_TRUE(sql.hasFailed(LawSqlRenovate::SlotZenjyoEither));
    sql.clearZenjyoEither();

    // The next search runs to its end again.
    ASSERT_TRUE(
        sql.makeZenjyoEither(words, 0, categories, 0, date, date, date, date, false, 1, 100));
    int count = 0;
    while (sql.procZenjyoEither(hit))
        ++count;
    // The full count shows that neither the interrupt nor the failed state carries over into the
    // new search.
    EXPECT_EQ(count, 50);
    EXPECT_FALSE(sql.hasFailed(LawSqlRenovate::SlotZenjyoEither));
    sql.clearZenjyoEither();
}
