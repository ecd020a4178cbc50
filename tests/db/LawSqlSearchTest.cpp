// The law search statements on a small library: title, count, my-category, law by id, number,
// classification, kana and text searches, and the term assembly they share.
#include "LawSearchTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

using namespace jurnith;

namespace {

// The ids sort differently from the kana order of the laws. By id kRoad comes before kCharter,
// while by kana order kCharter is first, so an expected list shows which ordering a statement
// applied.
constexpr std::int64_t kRoad = 401000000000000001; // 道路交通基本法, type 2, category 3
constexpr std::int64_t kCharter = 401000000000000002; // 基本憲章附属, type 1, category 0
constexpr std::int64_t kRoadOrder = 301000000000000003; // 道路管理令施行, type 4, category 3
constexpr std::int64_t kData = 501000000000000004; // 交通資料, type 10, category 60
constexpr std::int64_t kSpecial = 201000000000000005; // 特別規則, unknown type 99, category 5
constexpr std::int64_t kSafety = 301000000000000006; // 安全令, type 4, category 3

// The list is built on the first call and shared by all tests, so expected counts use
// laws().size() and follow the list when a law is added. The expected id lists do not.
const std::vector<FixtureLaw> &laws()
{
    // The seventh value is the kana order, 1 for kCharter up to 6 for kSafety, and differs from
    // the insertion order. The two strings after it are the reading and the abbreviation reading.
    // They start differently for kData and kSafety, which is what separates normal from
    // abbreviation mode in the tests.
    static const std::vector<FixtureLaw> list = {
        { kRoad, 2, "道路交通基本法", nullptr, "道交法", 3, 3, "どうろこうつうきほんほう",
          "どうこうほう", "2008-02-01", nullptr, 4, 20, 5, "自動車の通行を定める" },
        { kCharter, 1, "基本憲章", std::string("附属"), "", 0, 1, "きほんけんしょう",
          "きほんけんしょう", "2008-03-02", std::string("2010-05-01"), 4, 20, 6, "国の基本" },
        { kRoadOrder, 4, "道路管理令", std::string("施行"), "道管令", 3, 2, "どうろかんりれい",
          "どうかんれい", "2008-01-31", std::string("2008-02-29"), 4, 20, 5, "道路の管理と自動車" },
        { kData, 10, "交通資料", nullptr, "", 60, 4, "こうつうしりょう", "あこうし", "2008-03-03",
          nullptr, 5, 1, 7, "資料" },
        { kSpecial, 99, "特別規則", nullptr, "", 5, 5, "とくべつきそく", "とくべつきそく",
          "1920-04-01", nullptr, 2, 9, 5, "特別" },
        { kSafety, 4, "安全令", nullptr, "", 3, 6, "あんぜんれい", "ろうれい", "1990-06-01",
          nullptr, 4, 2, 8, "安全" },
    };
    return list;
}

// An all-zero date stands for an open bound: with era 0 no date term is added.
const LAW_DATE kNoDate {};
// Category lists end at the first 0, so a list that starts with 0 puts no category filter on the
// search.
const std::int32_t kNoCategories[] = { 0 };

// Pointers to C strings cannot convert to std::string, so the braces select the iterator-range
// constructor and each word becomes its own string.
std::vector<std::string> words(std::initializer_list<const char *> list)
{
    return { list.begin(), list.end() };
}

// Every test gets its own database holding the six laws, with the probe already open on it, so
// statements and rows never carry over from one test to another.
class LawSqlSearchTest : public ::testing::Test
{
protected:
    // A failed ASSERT here is fatal, and googletest then skips the test body, so no test runs on a
    // half-filled library.
    void SetUp() override
    {
        base = fixture.createDatabase(LawSchema::Kind::HoreBase);
        ASSERT_FALSE(base.empty());
        for (const FixtureLaw &law : laws())
            ASSERT_TRUE(insertLaw(fixture, base, law));
        // The probe opens the file only after all rows are in it.
        ASSERT_TRUE(sql.initSQL(base));
    }

    // Ids of a title search with all columns, as procHoreSearch_v2 reads them.
    std::vector<std::int64_t> titleSearch(const std::vector<std::string> &list, bool allWords,
                                          bool abbreviationMode, std::int64_t horeId,
                                          std::span<const std::int32_t> categories,
                                          std::uint32_t typeMask, const LAW_DATE &pubFrom = {},
                                          const LAW_DATE &pubTo = {}, const LAW_DATE &lastFrom = {},
                                          const LAW_DATE &lastTo = {})
    {
        // The guard is held from the make to the clear because the statement slot belongs to the
        // shared object. The helper takes the guard itself, and the tests call it before taking
        // one of their own.
        std::vector<std::int64_t> ids;
        auto lock = sql.guard();
        EXPECT_TRUE(sql.makeHoreSearchStatement_v2(list, allWords, abbreviationMode, horeId,
                                                   categories, typeMask, pubFrom, pubTo, lastFrom,
                                                   lastTo));
        LawSearchRow row;
        while (sql.procHoreSearch_v2(row))
            ids.push_back(row.horeId);
        // procHoreSearch_v2 answers false both at the end of the rows and on an error. Only
        // hasFailed tells a short result from a broken one.
        EXPECT_FALSE(sql.hasFailed(LawSql::SlotHoreSearch));
        // Both texts are copied before the clear, while the slot still holds the statement.
        lastSql = sql.sqlOf(LawSql::SlotHoreSearch);
        lastExpanded = sql.expandedSqlOf(LawSql::SlotHoreSearch);
        sql.clearHoreSearchStatement_v2();
        return ids;
    }

    // Members are destroyed in reverse order, so sql goes before the fixture that made its
    // database. Keep fixture declared first.
    LawFixture fixture;
    std::string base;
    LawSqlProbe sql;
    // The statement text with its placeholders, kept from the last titleSearch so a test can check
    // which terms were assembled.
    std::string lastSql;
    // The same statement with the bound values filled in.
    std::string lastExpanded;
};

using Ids = std::vector<std::int64_t>;

TEST_F(LawSqlSearchTest, TitleSearchWithoutTermsListsEveryLawInKanaOrder)
{
    // The expected order is the kana order 1 to 6 of the fixture, not the order of insertion,
    // which starts with kRoad.
    EXPECT_EQ(titleSearch({}, true, false, 0, kNoCategories, 0),
              (Ids { kCharter, kRoadOrder, kRoad, kData, kSpecial, kSafety }));
    EXPECT_EQ(lastSql.find("WHERE"), std::string::npos) << lastSql;
}

TEST_F(LawSqlSearchTest, TitleSearchJoinsWordsByAndOrOr)
{
    // 道路 is in the names of kRoadOrder and kRoad, 基本 in those of kCharter and kRoad. AND leaves
    // the one shared law, OR gives all three in kana order 1, 2, 3.
    EXPECT_EQ(titleSearch(words({ "道路", "基本" }), true, false, 0, kNoCategories, 0),
              (Ids { kRoad }));
    EXPECT_EQ(titleSearch(words({ "道路", "基本" }), false, false, 0, kNoCategories, 0),
              (Ids { kCharter, kRoadOrder, kRoad }));
    // f_name_sub is searched too.
    EXPECT_EQ(titleSearch(words({ "施行" }), true, false, 0, kNoCategories, 0),
              (Ids { kRoadOrder }));
}

TEST_F(LawSqlSearchTest, TitleSearchReadsTheTwentyFields)
{
    auto lock = sql.guard();
    const auto list = words({ "基本憲章" });
    ASSERT_TRUE(sql.makeHoreSearchStatement_v2(list, true, false, 0, kNoCategories, 0, kNoDate,
                                               kNoDate, kNoDate, kNoDate));
    LawSearchRow row;
    ASSERT_TRUE(sql.procHoreSearch_v2(row));
    EXPECT_EQ(row.horeId, kCharter);
    // The name is f_name and f_name_sub put together: 基本憲章 followed by 附属.
    EXPECT_EQ(row.name, "基本憲章附属");
    EXPECT_EQ(row.horeType, HoreType::Kenpou);
    EXPECT_EQ(row.pubInst1, 1);
    EXPECT_EQ(row.pubInst2, 2);
    EXPECT_EQ(row.pubNo, 6);
    EXPECT_EQ(row.pubDesc, "基本憲章の公布");
    EXPECT_EQ(row.pubDate, "2008-03-02");
    EXPECT_EQ(row.lastDate, "2010-05-01");
    // Category 0 is a real category of this law, which is why a filter list has to write it as -1.
    EXPECT_EQ(row.categoryId, 0);
    EXPECT_EQ(row.kanaIni, "き");
    EXPECT_EQ(row.kanaOrder, 1);
    // The second call finds no further row. It also moves the slot to done, which distinguishes a
    // finished statement from one that stopped on an error.
    EXPECT_FALSE(sql.procHoreSearch_v2(row));
    EXPECT_TRUE(sql.slot(LawSql::SlotHoreSearch).isDone());
    sql.clearHoreSearchStatement_v2();

    // A NULL f_name_sub leaves f_name alone; a NULL last date has no data; code 99 is unknown.
    const auto special = words({ "特別" });
    ASSERT_TRUE(sql.makeHoreSearchStatement_v2(special, true, false, 0, kNoCategories, 0, kNoDate,
                                               kNoDate, kNoDate, kNoDate));
    ASSERT_TRUE(sql.procHoreSearch_v2(row));
    EXPECT_EQ(row.name, "特別規則");
    // A null data pointer, not just an empty view, marks a NULL column, so a caller can tell a
    // missing date from an empty text.
    EXPECT_EQ(row.lastDate.data(), nullptr);
    EXPECT_EQ(row.horeType, HoreType::Unknown);
    sql.clearHoreSearchStatement_v2();
}

TEST_F(LawSqlSearchTest, AbbreviationModeSearchesAbbreviationsAndOrdersByTheirReading)
{
    // 道交 occurs only in the abbreviation 道交法; in the name 道路交通基本法 the two characters are not
    // adjacent. Normal mode therefore finds nothing.
    EXPECT_EQ(titleSearch(words({ "道交" }), true, false, 0, kNoCategories, 0), Ids {});
    EXPECT_EQ(titleSearch(words({ "道交" }), true, true, 0, kNoCategories, 0), (Ids { kRoad }));
    // Normal mode orders by kana order, abbreviation mode by the displayed reading.
    EXPECT_EQ(titleSearch(words({ "交通" }), true, false, 0, kNoCategories, 0),
              (Ids { kRoad, kData }));
    // The order flips: by kana order kRoad is 3 and kData 4, but the abbreviation reading あこうし of
    // kData sorts before どうこうほう of kRoad. Both laws are found through their names, so this mode
    // searches names as well.
    EXPECT_EQ(titleSearch(words({ "交通" }), true, true, 0, kNoCategories, 0),
              (Ids { kData, kRoad }));
    EXPECT_NE(lastSql.find("ORDER BY f_temp_kana"), std::string::npos);
}

TEST_F(LawSqlSearchTest, WordsAreBoundOncePerColumn)
{
    titleSearch(words({ "abc" }), true, false, 0, kNoCategories, 0);
    // In normal mode a word is compared with two columns, so its pattern is bound twice, with the
    // percent signs added around it.
    EXPECT_NE(lastExpanded.find("(f_name LIKE '%abc%' OR f_name_sub LIKE '%abc%')"),
              std::string::npos)
        << lastExpanded;
    EXPECT_EQ(lastSql.find("abc"), std::string::npos) << "user text in the statement text";

    auto lock = sql.guard();
    const auto two = words({ "x1", "y2" });
    ASSERT_TRUE(sql.makeHoreSearchStatement_v2(two, true, true, 0, kNoCategories, 0, kNoDate,
                                               kNoDate, kNoDate, kNoDate));
    // Abbreviation mode compares each word with nine columns: 2 words times 9 copies make 18
    // parameters.
    EXPECT_EQ(sql.parameterCount(LawSql::SlotHoreSearch), 18);
    const std::string expanded = sql.expandedSqlOf(LawSql::SlotHoreSearch);
    // The scan moves only forward, so it also proves the order: nine copies of the first word,
    // then nine of the second. If the copies alternated, the ninth x1 would lie behind eight of
    // the y2 copies and the second y2 search would fail.
    std::size_t position = 0;
    for (const char *pattern : { "'%x1%'", "'%y2%'" }) {
        for (int copy = 0; copy < 9; ++copy) {
            position = expanded.find(pattern, position);
            ASSERT_NE(position, std::string::npos) << pattern << " copy " << copy;
            // Stepping one character past the start of the hit keeps the next find from returning
            // the same copy.
            ++position;
        }
    }
    EXPECT_EQ(expanded.find("'%x1%'", position), std::string::npos);
    sql.clearHoreSearchStatement();
}

TEST_F(LawSqlSearchTest, ALawIdAloneFollowsWhereAndReplacesTheCategories)
{
    // kRoadOrder is in category 3, so this list would exclude it if it were applied. Finding the
    // law shows that a law id takes the place of the category filter.
    const std::int32_t other[] = { 60, 0 };
    EXPECT_EQ(titleSearch({}, true, false, kRoadOrder, other, 0), (Ids { kRoadOrder }));
    // The id term must follow WHERE directly; with no word before it, a leading AND would make the
    // statement invalid.
    EXPECT_NE(lastSql.find("FROM t_hore WHERE f_hore_id"), std::string::npos) << lastSql;
}

TEST_F(LawSqlSearchTest, CategoryGroupStopsAtZeroAndReadsMinusOneAsCategoryZero)
{
    // 3 is taken as it is, -1 becomes category 0, the 0 ends the list, and 60 is never read. That
    // is why kData, in category 60, is missing from the result.
    const std::int32_t list[] = { 3, -1, 0, 60 };
    EXPECT_EQ(titleSearch({}, true, false, 0, list, 0),
              (Ids { kCharter, kRoadOrder, kRoad, kSafety }));
    EXPECT_NE(lastSql.find("(f_category_id = 3 OR f_category_id = 0)"), std::string::npos)
        << lastSql;
    // The leading 0 ends the list at once, so the 3 behind it has no effect and all six laws come
    // back.
    const std::int32_t empty[] = { 0, 3 };
    EXPECT_EQ(titleSearch({}, true, false, 0, empty, 0).size(), laws().size());
}

TEST_F(LawSqlSearchTest, TypeGroupTestsTheSetBitsInTheirFixedOrder)
{
    // One mask with the type term it must produce and the laws it must find.
    struct Case
    {
        std::uint32_t mask;
        const char *term; // nullptr: no WHERE
        Ids ids;
    };
    // A bit position is not a type code: 0x5 has bits 0 and 2 set and yields types 1 and 2, while
    // 0x8000 yields type 10. 0x1000 belongs to no type, so it adds no term and even kSpecial is
    // listed. HoreType::All does filter, since type 99 of kSpecial drops out.
    const Case cases[] = {
        { 0x5, "(f_hore_type = 1 OR f_hore_type = 2)", { kCharter, kRoad } },
        { 0x8000, "(f_hore_type = 10)", { kData } },
        { 0x1000, nullptr, { kCharter, kRoadOrder, kRoad, kData, kSpecial, kSafety } },
        { HoreType::All, nullptr, { kCharter, kRoadOrder, kRoad, kData, kSafety } },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.mask);
        EXPECT_EQ(titleSearch({}, true, false, 0, kNoCategories, c.mask), c.ids);
        // For HoreType::All neither branch runs; its long term is checked only through the ids it
        // returns.
        if (c.term) {
            EXPECT_NE(lastSql.find(c.term), std::string::npos) << lastSql;
        } else if (c.mask == 0x1000) {
            EXPECT_EQ(lastSql.find("WHERE"), std::string::npos) << lastSql;
        }
    }
}

TEST_F(LawSqlSearchTest, DateRangesOpenOnDayOneAndCloseOnDayThirtyOne)
{
    // The members are era, year, month and day; era 4, year 20 is 2008. The day 0 given here is
    // not used, because the bounds take day 1 and day 31 whatever the month.
    const LAW_DATE february { 4, 20, 2, 0 };
    const LAW_DATE eraZero { 0, 20, 2, 0 };
    // 2008-02-31 rolls over into 2 March: the 1 March law is in, the 3 March law is not.
    EXPECT_EQ(titleSearch({}, true, false, 0, kNoCategories, 0, february, february),
              (Ids { kCharter, kRoad }));
    // Both ends are inclusive. kRoad, published on 2008-02-01, sits on the lower bound, and
    // kCharter, on 2008-03-02, on the rolled-over upper one. kRoadOrder on 2008-01-31 and kData on
    // 2008-03-03 each miss by one day.
    EXPECT_NE(lastSql.find("julianday('2008-02-01') <= julianday(f_pub_date)"), std::string::npos);
    EXPECT_NE(lastSql.find("julianday(f_pub_date) <= julianday('2008-02-31')"), std::string::npos);
    // A from-bound of era 0 gives no term even with a to-bound.
    EXPECT_EQ(titleSearch({}, true, false, 0, kNoCategories, 0, eraZero, february).size(),
              laws().size());
    // The last-amendment range; a NULL last date matches no range.
    EXPECT_EQ(titleSearch({}, true, false, 0, kNoCategories, 0, {}, {}, february, february),
              (Ids { kRoadOrder }));
    // Both ranges together are joined by AND.
    const LAW_DATE march { 4, 20, 3, 0 };
    // kRoad, kCharter and kData were published in the first range, and only kRoadOrder was amended
    // in the second. No law satisfies both, so AND gives nothing where OR would give four laws.
    EXPECT_EQ(
        titleSearch({}, true, false, 0, kNoCategories, 0, february, march, february, february),
        Ids {});
}

TEST_F(LawSqlSearchTest, AWordLongerThanThePatternLimitMakesTheMakeFail)
{
    // With a buffer of N bytes, N - 3 letters plus two percent signs and the terminator fill it
    // exactly. One letter more needs N + 1 bytes, and the make must refuse it instead of searching
    // for a shortened word.
    auto lock = sql.guard();
    // "%" + word + "%" and its terminator must fit the work buffer.
    const std::vector<std::string> fits { std::string(LawSql::WorkBufferSize - 3, 'a') };
    const std::vector<std::string> tooLong { std::string(LawSql::WorkBufferSize - 2, 'a') };
    EXPECT_TRUE(sql.makeHoreSearchStatement_v2(fits, true, false, 0, kNoCategories, 0, kNoDate,
                                               kNoDate, kNoDate, kNoDate));
    EXPECT_FALSE(sql.makeHoreSearchStatement_v2(tooLong, true, false, 0, kNoCategories, 0, kNoDate,
                                                kNoDate, kNoDate, kNoDate));
    LawSearchRow row;
    // The make before the failing one succeeded, yet no row comes back: a failed make leaves no
    // older statement to read from.
    EXPECT_FALSE(sql.procHoreSearch_v2(row));
    // A count that cannot be made answers 0, the same value as a search without hits.
    EXPECT_EQ(sql.countHoreSearchStatement(tooLong, true, false, kNoCategories, 0, kNoDate, kNoDate,
                                           kNoDate, kNoDate),
              0);
    // The limit also holds for the words of the five-word search.
    const TermSearchWord longWord[] = { { tooLong.front(), false } };
    EXPECT_FALSE(sql.makeTermSearchStatement(0, true, 1, true, longWord));
}

TEST_F(LawSqlSearchTest, IdOnlyFormAndCount)
{
    auto lock = sql.guard();
    const auto road = words({ "道路" });
    ASSERT_TRUE(sql.makeHoreSearchStatement(road, true, false, 0, kNoCategories, 0, kNoDate,
                                            kNoDate, kNoDate, kNoDate, false));
    // rfind with position 0 can match only at the very start, so this is a prefix test: the id is
    // the sole column selected.
    EXPECT_EQ(sql.sqlOf(LawSql::SlotHoreSearch).rfind("SELECT f_hore_id FROM t_hore", 0), 0u);
    Ids ids;
    std::int64_t id = 0;
    while (sql.procHoreSearch(id))
        ids.push_back(id);
    EXPECT_EQ(ids, (Ids { kRoadOrder, kRoad }));
    sql.clearHoreSearchStatement();

    // Counting uses the same slot as the title search, so the search above is cleared first and
    // the count is cleared after reading.
    EXPECT_EQ(sql.countHoreSearchStatement(road, true, false, kNoCategories, 0, kNoDate, kNoDate,
                                           kNoDate, kNoDate),
              2);
    EXPECT_TRUE(sql.slot(LawSql::SlotHoreSearch).isPrepared()) << "the count stays in its slot";
    sql.clearHoreSearchStatement();
    const std::int32_t category3[] = { 3, 0 };
    // The two filters combine by AND. Type 4 and category 3 are shared by kRoadOrder and kSafety,
    // hence 2.
    EXPECT_EQ(sql.countHoreSearchStatement({}, true, false, category3, HoreType::Seirei, kNoDate,
                                           kNoDate, kNoDate, kNoDate),
              2);
    EXPECT_EQ(sql.countHoreSearchStatement({}, true, false, kNoCategories, 0, kNoDate, kNoDate,
                                           kNoDate, kNoDate),
              static_cast<int>(laws().size()));
    sql.clearHoreSearchStatement();
}

TEST_F(LawSqlSearchTest, LawByIdIsPreparedOnceAndRebound)
{
    auto lock = sql.guard();
    ASSERT_TRUE(sql.makeHoreNameSearchStatement());
    // The handle is kept to prove that a second make reuses the prepared statement. A new
    // preparation each time would still find the laws, so only the pointer comparison shows the
    // difference.
    const sqlite3_stmt *prepared = sql.slot(LawSql::SlotHoreNameSearch).handle();
    ASSERT_TRUE(sql.makeHoreNameSearchStatement());
    EXPECT_EQ(sql.slot(LawSql::SlotHoreNameSearch).handle(), prepared);

    LawSearchRow row;
    ASSERT_TRUE(sql.procHoreNameSearch(kRoadOrder, row));
    EXPECT_EQ(row.horeId, kRoadOrder);
    EXPECT_EQ(row.name, "道路管理令施行");
    // The abbreviations are indexed from 0, so index 6 is the seventh one, which the fixture fills
    // with the suffix 七.
    EXPECT_EQ(row.abbr[0], "道管令");
    EXPECT_EQ(row.abbr[6], "道管令七");
    EXPECT_EQ(row.horeType, HoreType::Seirei);
    EXPECT_EQ(row.pubNo, 5);
    EXPECT_EQ(row.categoryId, 3);
    EXPECT_EQ(row.lastDate, "2008-02-29");
    EXPECT_EQ(row.kanaOrder, 2);
    // The lookup by id does not deliver the kana initial, although this law has a reading.
    EXPECT_TRUE(row.kanaIni.empty());
    // An absent id answers false and leaves the statement ready for the next id.
    EXPECT_FALSE(sql.procHoreNameSearch(499000000000000099, row));
    ASSERT_TRUE(sql.procHoreNameSearch(kRoad, row));
    EXPECT_EQ(row.name, "道路交通基本法");
    EXPECT_EQ(sql.slot(LawSql::SlotHoreNameSearch).handle(), prepared);
    sql.clearHoreNameSearch();
    // After the clear a lookup answers false, even for an existing id, until the statement is made
    // again.
    EXPECT_FALSE(sql.procHoreNameSearch(kRoad, row));
}

TEST_F(LawSqlSearchTest, NumberSearch)
{
    // Runs one whole search by era, year and number under the guard and returns the ids in the
    // order they are read.
    auto run = [this](std::int32_t typeMask, std::span<const std::int32_t> categories, int era,
                      int year, int number) {
        Ids ids;
        auto lock = sql.guard();
        EXPECT_TRUE(sql.makeNumberSearchStatement(typeMask, categories, era, year, number, false));
        std::int64_t id = 0;
        while (sql.procNumberSearch(id))
            ids.push_back(id);
        sql.clearNumberSearchStatement();
        return ids;
    };
    const std::int32_t category3[] = { 3, 0 };
    // Era 4, year 20, number 5 belongs to both kRoad and kRoadOrder, so a number alone does not
    // identify a law; the type has to separate them.
    EXPECT_EQ(run(LawSql::NoTypeTerm, kNoCategories, 4, 20, 5), (Ids { kRoadOrder, kRoad }));
    // NoNumber drops the number condition, which lets in kCharter with its number 6.
    EXPECT_EQ(run(LawSql::NoTypeTerm, kNoCategories, 4, 20, LawSql::NoNumber),
              (Ids { kCharter, kRoadOrder, kRoad }));
    EXPECT_EQ(
        run(static_cast<std::int32_t>(HoreType::Houritsu), kNoCategories, 4, 20, LawSql::NoNumber),
        (Ids { kRoad }));
    // The two type bits allow kCharter and kRoadOrder. The category list then removes kCharter,
    // which is in category 0.
    EXPECT_EQ(run(static_cast<std::int32_t>(HoreType::Seirei | HoreType::Kenpou), category3, 4, 20,
                  LawSql::NoNumber),
              (Ids { kRoadOrder }));
    // A type mask of 0 does not shut out every type: kSafety, the one law of era 4, year 2, is
    // still found.
    EXPECT_EQ(run(0, kNoCategories, 4, 2, LawSql::NoNumber), (Ids { kSafety }));
    EXPECT_EQ(run(LawSql::NoTypeTerm, kNoCategories, 4, 21, LawSql::NoNumber), Ids {});

    auto lock = sql.guard();
    // This form compares the number alone, so kSpecial from era 2, year 9 joins the two laws of
    // era 4, year 20.
    ASSERT_TRUE(sql.makeNumberSearchStatement_v2(5, true));
    LawSearchRow row;
    Ids ids;
    while (sql.procNumberSearch_v2(row))
        ids.push_back(row.horeId);
    EXPECT_EQ(ids, (Ids { kRoadOrder, kRoad, kSpecial }));
    // The false that ends the loop leaves the last hit in row. It is read before the clear.
    EXPECT_EQ(row.name, "特別規則");
    sql.clearNumberSearchStatement();
}

TEST_F(LawSqlSearchTest, ClassificationSearchOrdersByInitialThenOrder)
{
    auto run = [this](std::uint32_t typeMask, int category, bool abbreviationMode) {
        std::vector<std::pair<std::int64_t, std::string>> rows;
        auto lock = sql.guard();
        EXPECT_TRUE(sql.makeCategorySearchStatement(typeMask, category, abbreviationMode));
        LawSearchRow row;
        while (sql.procCategorySearch(row))
            rows.emplace_back(row.horeId, std::string(row.kanaIni));
        sql.clearCategorySearchStatement();
        return rows;
    };
    using Rows = std::vector<std::pair<std::int64_t, std::string>>;
    // The initial sorts first, あ before ど. The two laws that share ど are then ordered by their
    // kana order, 2 before 3.
    EXPECT_EQ(run(0, 3, false),
              (Rows { { kSafety, "あ" }, { kRoadOrder, "ど" }, { kRoad, "ど" } }));
    // Initials now come from the abbreviation readings. kSafety changes from あ to ろ, the start of
    // ろうれい, and moves from first to last.
    EXPECT_EQ(run(0, 3, true), (Rows { { kRoadOrder, "ど" }, { kRoad, "ど" }, { kSafety, "ろ" } }));
    EXPECT_EQ(run(HoreType::Houritsu, 3, false), (Rows { { kRoad, "ど" } }));
    // Here 0 names category 0 itself. It does not switch the filter off as it would in a category
    // list.
    EXPECT_EQ(run(0, 0, false), (Rows { { kCharter, "き" } }));
}

TEST_F(LawSqlSearchTest, KanaSearchMatchesTheReadingOrTheAbbreviationInitial)
{
    auto run = [this](std::int64_t horeId, std::span<const std::int32_t> categories,
                      std::uint32_t typeMask, bool abbreviationMode, std::string_view pattern) {
        Ids ids;
        auto lock = sql.guard();
        EXPECT_TRUE(
            sql.makeKanaSearchStatement(horeId, categories, typeMask, abbreviationMode, pattern));
        LawSearchRow row;
        while (sql.procKanaSearch(row)) {
            // The caller chose the kana pattern, and the rows of this search carry no initial of
            // their own.
            EXPECT_TRUE(row.kanaIni.empty());
            ids.push_back(row.horeId);
        }
        sql.clearKanaSearchStatement();
        return ids;
    };
    EXPECT_EQ(run(0, kNoCategories, 0, false, "ど%"), (Ids { kRoadOrder, kRoad }));
    EXPECT_EQ(run(0, kNoCategories, HoreType::Houritsu, false, "ど%"), (Ids { kRoad }));
    // The pattern % fits every reading, so the law id alone narrows the result to one law.
    EXPECT_EQ(run(kRoad, kNoCategories, 0, false, "%"), (Ids { kRoad }));
    // Abbreviation mode compares the initial for equality: a wildcard is a character there.
    EXPECT_EQ(run(0, kNoCategories, 0, true, "ど%"), Ids {});
    EXPECT_EQ(run(0, kNoCategories, 0, true, "ど"), (Ids { kRoadOrder, kRoad }));
    // kSafety is found under ろ from its abbreviation reading, although its full reading starts
    // with あ.
    EXPECT_EQ(run(0, kNoCategories, 0, true, "ろ"), (Ids { kSafety }));
    const std::int32_t category3[] = { 3, 0 };
    EXPECT_EQ(run(0, category3, 0, false, "あ%"), (Ids { kSafety }));
}

TEST_F(LawSqlSearchTest, MyCategorySearchOverTheLawCopy)
{
    // The same laws go into a second database of the my-category kind, read by an object of its
    // own. That object has its own guard, so the fixture's sql is not involved.
    LawFixture folder;
    const std::string copy = folder.createDatabase(LawSchema::Kind::MyCategory);
    for (const FixtureLaw &law : laws())
        ASSERT_TRUE(insertLaw(folder, copy, law));
    LawSql my;
    ASSERT_TRUE(my.initSQL(copy));
    auto lock = my.guard();
    const auto road = words({ "道路" });
    ASSERT_TRUE(my.makeMyCategorySearchStatement(road, true, false, false));
    Ids ids;
    std::int64_t id = 0;
    while (my.procMyCategorySearch(id))
        ids.push_back(id);
    EXPECT_EQ(ids, (Ids { kRoadOrder, kRoad }));
    // The make flags and the proc must match: the last two flags turn on abbreviation mode and
    // full rows, and procMyCategorySearch_v2 reads those rows. kData comes first because its
    // abbreviation reading sorts before that of kRoad.
    ASSERT_TRUE(my.makeMyCategorySearchStatement(words({ "交通" }), true, true, true));
    LawSearchRow row;
    ids.clear();
    while (my.procMyCategorySearch_v2(row))
        ids.push_back(row.horeId);
    EXPECT_EQ(ids, (Ids { kData, kRoad }));
    EXPECT_EQ(row.name, "道路交通基本法");
    EXPECT_TRUE(row.kanaIni.empty());
    // Without words there is no condition, so all laws of the copy are listed.
    ASSERT_TRUE(my.makeMyCategorySearchStatement({}, true, false, false));
    ids.clear();
    while (my.procMyCategorySearch(id))
        ids.push_back(id);
    EXPECT_EQ(ids.size(), laws().size());
    my.clearMyCategorySearchStatement();
}

// A hore_base.db that also holds t_page, as the text searches need.
class LawSqlTextSearchTest : public LawSqlSearchTest
{
protected:
    void SetUp() override
    {
        // The base part runs first because it creates the database that the new table is added to.
        LawSqlSearchTest::SetUp();
        // The table definition comes from the schema of the single-law databases, so the column
        // names and types follow that schema instead of being repeated here.
        const LawSchema::Table *page = LawSchema::table(LawSchema::Kind::Law, "t_page");
        ASSERT_NE(page, nullptr);
        std::string ddl = "CREATE TABLE t_page (";
        for (std::size_t i = 0; i < page->columns.size(); ++i) {
            ddl += i ? ", " : "";
            ddl += std::string(page->columns[i].name) + " " + std::string(page->columns[i].type);
        }
        ASSERT_TRUE(fixture.run(base, ddl + ")"));
        struct Record
        {
            std::int64_t law;
            std::int64_t rec;
            const char *text;
        };
        // Only kRoad has two records, which lets a test tell record hits from law hits. kCharter,
        // kSpecial and kSafety have none and can never be hit through their records.
        for (const Record &r :
             { Record { kRoad, 1, "自動車の通行" }, Record { kRoad, 2, "歩行者の通行" },
               Record { kRoadOrder, 1, "自動車の管理" }, Record { kData, 1, "資料の一覧" } }) {
            ASSERT_TRUE(fixture.insert(base, "t_page",
                                       { { "f_hore_id", r.law },
                                         { "f_rec_id", r.rec },
                                         { "f_rec_type", std::int64_t { 0 } },
                                         { "f_title_no", "第" + std::to_string(r.rec) + "条" },
                                         { "f_title_sub", std::string("（見出し）") },
                                         { "f_anchor", "1:" + std::to_string(r.rec) },
                                         { "f_text_plane", std::string(r.text) } }));
        }
    }

    using Hits = std::vector<std::pair<std::int64_t, std::int64_t>>;

    // Runs make and then proc until it answers false, all under one guard. Only the ids are kept,
    // and the statement stays in its slot, so the caller clears it.
    template<typename Make, typename Proc> Hits hits(Make make, Proc proc)
    {
        Hits result;
        auto lock = sql.guard();
        EXPECT_TRUE(make());
        LawPageHitRow row;
        while (proc(row))
            result.emplace_back(row.horeId, row.recId);
        return result;
    }
};

TEST_F(LawSqlTextSearchTest, PageRecordsOfTheLawsThatPassTheFilters)
{
    const auto car = words({ "自動車" });
    auto v2 = [&](bool distinct, std::span<const std::int32_t> categories, std::uint32_t mask,
                  const LAW_DATE &from, const LAW_DATE &to) {
        Hits result = hits(
            [&] {
                return sql.makeTermSearchStatement_v2(car, distinct, categories, mask, from, to,
                                                      kNoDate, kNoDate);
            },
            [&](LawPageHitRow &row) { return sql.procTermSearch_v2(row); });
        // Sorting by law id and record id makes the comparison independent of the order in which
        // the rows arrive. kRoadOrder then precedes kRoad because its id is smaller.
        std::sort(result.begin(), result.end());
        sql.clearTermSearchStatement_v2();
        return result;
    };
    const std::int32_t category3[] = { 3, 0 };
    const LAW_DATE february { 4, 20, 2, 0 };
    EXPECT_EQ(v2(false, kNoCategories, 0, kNoDate, kNoDate),
              (Hits { { kRoadOrder, 1 }, { kRoad, 1 } }));
    // In distinct mode a law is reported once, with record id 0 in place of a record.
    EXPECT_EQ(v2(true, kNoCategories, 0, kNoDate, kNoDate),
              (Hits { { kRoadOrder, 0 }, { kRoad, 0 } }));
    EXPECT_EQ(v2(false, category3, HoreType::Seirei, kNoDate, kNoDate),
              (Hits { { kRoadOrder, 1 } }));
    // kCharter also passes the February range but has no records, so kRoad remains as the only
    // hit.
    EXPECT_EQ(v2(false, kNoCategories, 0, february, february), (Hits { { kRoad, 1 } }));

    auto lock = sql.guard();
    ASSERT_TRUE(sql.makeTermSearchStatement_v2(car, false, kNoCategories, 0, kNoDate, kNoDate,
                                               kNoDate, kNoDate));
    LawPageHitRow row;
    // Whichever law arrives first, its matching record is number 1, so the fields checked below
    // are the same for both.
    ASSERT_TRUE(sql.procTermSearch_v2(row));
    EXPECT_EQ(row.titleNo, "第1条");
    EXPECT_EQ(row.titleSub, "（見出し）");
    EXPECT_EQ(row.anchor, "1:1");
    sql.clearTermSearchStatement_v2();
}

TEST_F(LawSqlTextSearchTest, RecordsOfOneLawAndLawsByTheirWholeText)
{
    const auto passage = words({ "の通行" });
    EXPECT_EQ(hits([&] { return sql.makeTermSearchStatement_v3(passage, false, kRoad); },
                   [&](LawPageHitRow &row) { return sql.procTermSearch_v3(row); }),
              (Hits { { kRoad, 1 }, { kRoad, 2 } }));
    // Both words must be present. kRoad has them together in record 1, while kRoadOrder has 自動車
    // but not 通行 and gives no hit.
    const auto both = words({ "自動車", "通行" });
    EXPECT_EQ(hits([&] { return sql.makeTermSearchStatement_v3(both, true, kRoad); },
                   [&](LawPageHitRow &row) { return sql.procTermSearch_v3(row); }),
              (Hits { { kRoad, 0 } }));
    EXPECT_EQ(hits([&] { return sql.makeTermSearchStatement_v3(both, true, kRoadOrder); },
                   [&](LawPageHitRow &row) { return sql.procTermSearch_v3(row); }),
              Hits {});
    sql.clearTermSearchStatement_v3();

    auto lock = sql.guard();
    const auto car = words({ "自動車" });
    ASSERT_TRUE(sql.makeTermSearchStatement_v4(car, kNoCategories, 0));
    LawTextHitRow row;
    Ids ids;
    while (sql.procTermSearch_v4(row)) {
        ids.push_back(row.horeId);
        // The order is checked on the ids. The descriptive fields are compared on one law only.
        if (row.horeId == kRoad) {
            EXPECT_EQ(row.name, "道路交通基本法");
            EXPECT_EQ(row.abbr[0], "道交法");
            EXPECT_EQ(row.pubDesc, "道路交通基本法の公布");
        }
    }
    EXPECT_EQ(ids, (Ids { kRoadOrder, kRoad }));
    ASSERT_TRUE(sql.makeTermSearchStatement_v4(car, kNoCategories, HoreType::Houritsu));
    ASSERT_TRUE(sql.procTermSearch_v4(row));
    EXPECT_EQ(row.horeId, kRoad);
    EXPECT_FALSE(sql.procTermSearch_v4(row));
    sql.clearTermSearchStatement_v4();
}

TEST_F(LawSqlTextSearchTest, FiveWordSearchWithNotFlags)
{
    // Takes the words as text and NOT flag, and returns the hits sorted, so only the set of hits
    // matters.
    auto run = [&](std::uint32_t mask, bool distinct, int target, bool allWords,
                   std::vector<TermSearchWord> list) {
        Hits result = hits(
            [&] { return sql.makeTermSearchStatement(mask, distinct, target, allWords, list); },
            [&](LawPageHitRow &row) { return sql.procTermSearchTextPlane(row); });
        std::sort(result.begin(), result.end());
        sql.clearTermSearchStatement();
        return result;
    };
    // Target 1 searches the law names. Both road laws contain 道路, and the NOT flag on 管理 removes
    // kRoadOrder.
    EXPECT_EQ(run(0, true, 1, true, { { "道路", false }, { "管理", true } }),
              (Hits { { kRoad, 0 } }));
    // The empty word has to be skipped: as the pattern %% it would match every name, and OR would
    // then return all laws. kCharter has no records, so its hit can only come from the name.
    EXPECT_EQ(run(0, true, 1, false, { { "基本", false }, { "", false }, { "資料", false } }),
              (Hits { { kRoad, 0 }, { kCharter, 0 }, { kData, 0 } }));
    // Target 2 searches the records, so the record ids are real ones unless distinct is set.
    EXPECT_EQ(run(HoreType::All, false, 2, true, { { "自動車", false } }),
              (Hits { { kRoadOrder, 1 }, { kRoad, 1 } }));
    EXPECT_EQ(run(HoreType::Houritsu, false, 2, true, { { "通行", false } }),
              (Hits { { kRoad, 1 }, { kRoad, 2 } }));
    EXPECT_EQ(run(HoreType::Houritsu, true, 2, true, { { "通行", false } }),
              (Hits { { kRoad, 0 } }));
    // Three words' worth of filtering in two: の is in all four records, and the NOT flag on 通行
    // removes both records of kRoad.
    EXPECT_EQ(run(HoreType::All, false, 2, true, { { "通行", true }, { "の", false } }),
              (Hits { { kRoadOrder, 1 }, { kData, 1 } }));

    auto lock = sql.guard();
    const TermSearchWord one[] = { { "道路", false } };
    // Targets other than 1 and 2 are refused; 3 is the nearest such value.
    EXPECT_FALSE(sql.makeTermSearchStatement(0, true, 3, true, one));
    // Six words are one more than the search takes. The make refuses the whole list and does not
    // drop the last word.
    const std::vector<TermSearchWord> six(6, TermSearchWord { "道", false });
    EXPECT_FALSE(sql.makeTermSearchStatement(0, true, 1, true, six));
    LawPageHitRow row;
    // After the refused makes there is no statement, so no row can be read.
    EXPECT_FALSE(sql.procTermSearchTextPlane(row));
}

TEST(LawSqlFrameTest, OpeningKeepsTheFirstFileAndNeverCreatesOne)
{
    LawFixture fixture;
    const std::string first = fixture.createDatabase(LawSchema::Kind::HoreBase, "first.db");
    const std::string second = fixture.createDatabase(LawSchema::Kind::HoreBase, "second.db");
    // Only the first file gets a law, so the count below shows which file is open.
    ASSERT_TRUE(insertLaw(fixture, first, laws()[0]));
    LawSql sql;
    ASSERT_TRUE(sql.initSQL(first));
    // A second open answers true but changes nothing: the count stays 1, while the empty second
    // file would give 0. Changing files takes terminateSQL first.
    EXPECT_TRUE(sql.initSQL(second));
    EXPECT_EQ(sql.countHoreSearchStatement({}, true, false, kNoCategories, 0, kNoDate, kNoDate,
                                           kNoDate, kNoDate),
              1);
    sql.clearHoreSearchStatement();
    sql.terminateSQL();

    const std::string missing = fixture.path("missing.db");
    EXPECT_FALSE(sql.initSQL(missing));
    // SQLite can create a missing file when it opens one, so the test checks the disk as well as
    // the return value.
    EXPECT_FALSE(std::filesystem::exists(missing));
    EXPECT_TRUE(sql.initSQL(second)) << "a failed open leaves the object closed, ready again";
}

TEST(LawSqlFrameTest, AClosedObjectAnswersFalse)
{
    // The object is never opened. Each call must still return its plain negative answer: false, a
    // count of 0 or a null name.
    LawSql sql;
    LawSearchRow row;
    LawPageHitRow hit;
    LawProvisionRow provision;
    LawContentRow content;
    std::int64_t id = 0;
    EXPECT_FALSE(sql.makeHoreSearchStatement_v2({}, true, false, 0, kNoCategories, 0, kNoDate,
                                                kNoDate, kNoDate, kNoDate));
    EXPECT_FALSE(sql.procHoreSearch_v2(row));
    EXPECT_FALSE(sql.makeHoreNameSearchStatement());
    EXPECT_FALSE(sql.procHoreNameSearch(kRoad, row));
    EXPECT_FALSE(sql.makeNumberSearchStatement(-1, kNoCategories, 4, 20, -1, true));
    EXPECT_FALSE(sql.procNumberSearch(id));
    EXPECT_FALSE(sql.makeCategorySearchStatement(0, 3, false));
    EXPECT_FALSE(sql.makeKanaSearchStatement(0, kNoCategories, 0, false, "あ%"));
    EXPECT_FALSE(sql.makeTermSearchStatement_v3({}, false, kRoad));
    EXPECT_FALSE(sql.procTermSearch_v3(hit));
    EXPECT_FALSE(sql.makeTitleStatement(kRoad));
    EXPECT_FALSE(sql.procTitle(provision));
    EXPECT_FALSE(sql.makeContentSearchStatement(true, kRoad, 0));
    EXPECT_FALSE(sql.procContentSearch(content));
    EXPECT_FALSE(sql.makeHaishiSearchStatement(0, HaishiKind::All, {}));
    EXPECT_EQ(sql.countHoreSearchStatement({}, true, false, kNoCategories, 0, kNoDate, kNoDate,
                                           kNoDate, kNoDate),
              0);
    EXPECT_EQ(sql.horeIDtoName(kRoad), nullptr);
}

TEST_F(LawSqlSearchTest, ALookupAfterAFoundOneFindsNothingOfTheEarlier)
{
    ASSERT_NE(sql.horeIDtoName(kRoad), nullptr);
    EXPECT_STREQ(sql.horeIDtoName(kRoad), "道路交通基本法");
    // The lookup before this one found a law. An unknown id must give null, not the name left from
    // that earlier hit.
    EXPECT_EQ(sql.horeIDtoName(499000000000000099), nullptr);
    LawSearchRow row;
    auto lock = sql.guard();
    // The same rule is checked on the row-filling lookup, which needs its statement made before
    // the first call.
    ASSERT_TRUE(sql.makeHoreNameSearchStatement());
    ASSERT_TRUE(sql.procHoreNameSearch(kCharter, row));
    EXPECT_FALSE(sql.procHoreNameSearch(499000000000000099, row));
    sql.clearHoreNameSearch();
}

TEST_F(LawSqlSearchTest, TwoThreadsShareOneObjectThroughItsGuard)
{
    // Each sequence holds the guard from make to clear, so rows never mix between threads.
    auto worker = [this](std::vector<std::string> list, Ids expected, int rounds, int &failures) {
        for (int round = 0; round < rounds; ++round) {
            Ids ids;
            std::vector<std::string> names;
            {
                // The inner block ends the guard before the results are compared, so the other
                // thread can start its sequence meanwhile. The continue also leaves the block and
                // releases it.
                auto lock = sql.guard();
                if (!sql.makeHoreSearchStatement_v2(list, true, false, 0, kNoCategories,
                                                    HoreType::All, kNoDate, kNoDate, kNoDate,
                                                    kNoDate)) {
                    ++failures;
                    continue;
                }
                LawSearchRow row;
                while (sql.procHoreSearch_v2(row)) {
                    ids.push_back(row.horeId);
                    // The name is copied while the row is current, since the next call refills it.
                    names.emplace_back(row.name);
                }
                if (sql.hasFailed(LawSql::SlotHoreSearch))
                    ++failures;
                sql.clearHoreSearchStatement_v2();
            }
            // The two searches share only kRoad, so a row from the other thread's statement would
            // change the list of ids.
            if (ids != expected || names.size() != expected.size())
                ++failures;
        }
    };
    // Each thread has its own counter, read only after both joins, so plain ints are enough.
    int failuresA = 0;
    int failuresB = 0;
    // std::thread copies its arguments, so the counter needs std::ref to reach the worker as a
    // reference.
    std::thread a(worker, words({ "道路" }), Ids { kRoadOrder, kRoad }, 300, std::ref(failuresA));
    std::thread b(worker, words({ "基本" }), Ids { kCharter, kRoad }, 300, std::ref(failuresB));
    a.join();
    b.join();
    EXPECT_EQ(failuresA, 0);
    EXPECT_EQ(failuresB, 0);
}

} // namespace
