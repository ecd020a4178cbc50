// Keyword, summary, gazette, related-law and page-text searches over the sample law library.
#include "db/LawDetailSql.h"
#include "db/LawKanpouSql.h"
#include "db/LawOutlineSql.h"
#include "db/LawSqlRenovate.h"
#include "db/LawTypes.h"
#include "db/SqlConnection.h"
#include "db/SqlStatement.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <map>
#include <set>
#include <vector>

using namespace jurnith;

namespace {

// Runs the search classes on the sample databases and compares their hits with what plain SQL
// finds in the per-law files. The expected side comes from SampleReader, which lawsWhosePagesHold
// points at one law file after another to look for a word in t_page. The searches share one
// protocol: take the guard, call make, call proc until it returns false, and in most tests call
// clear before the next make. Searches over a rowid range go through slices, which repeats make
// and proc for each range. Tests then compare sets of law ids, and some go on to check single
// records.
const std::string HoreDb = JB_SAMPLE_DIR "/HoreDB";
const std::string KanpouDb = JB_SAMPLE_DIR "/KanpouDB";
// Must equal f_name of exactly one law, because livestockLawId looks it up by equality. The
// gazette test uses the same text as its search word, and the related-law test as a prefix.
const char LivestockLaw[] = "家畜伝染病予防基本法";
const LAW_DATE NoDate {};
// C++ has no arrays of length zero, so this holds a single 0; the searches get it together with a
// 0 as the next argument.
const std::int32_t NoCategories[] = { 0 };

// Reads the sample's files directly, to say what the searches must find.
class SampleReader
{
public:
    // Uses EXPECT because a fatal ASSERT needs a function that returns void and so cannot stand in
    // a constructor. After a failed open the object still exists and the test goes on.
    explicit SampleReader(const std::string &path)
    {
        EXPECT_TRUE(connection_.open(path, SqlConnection::Mode::ReadOnly)) << path;
    }

    // Returns the first column of the rows in the order the SQL gives them. A caller that compares
    // the vector itself needs an ORDER BY or a query with one row at most.
    std::vector<std::int64_t> ids(std::string_view sql, const SqlValues &values = {})
    {
        std::vector<std::int64_t> result;
        SqlStatement statement;
        // The && keeps bindAll from running on a statement that failed to prepare.
        EXPECT_TRUE(statement.prepare(connection_.handle(), sql) && statement.bindAll(values))
            << sql << ": " << connection_.lastError();
        while (statement.step())
            result.push_back(statement.columnInt64(0));
        // The loop ends when step returns false, which alone does not prove that the last row was
        // reached; isDone confirms it.
        EXPECT_TRUE(statement.isDone()) << sql;
        return result;
    }

private:
    SqlConnection connection_;
};

// Builds the path from the digits of the id: the first is the era number, the next two are the
// year. An id that begins 326 lies in the folder named by the letter of era 3 followed by 26, in a
// file named by the whole id.
std::string lawPath(std::int64_t horeId)
{
    const std::string id = std::to_string(horeId);
    return HoreDb + "/" + std::string(1, eraLetter(id[0] - '0')) + id.substr(1, 2) + "/" + id
        + ".db";
}

std::vector<std::int64_t> allLaws()
{
    return SampleReader(HoreDb + "/hore_base.db").ids("SELECT f_hore_id FROM t_hore");
}

// Gives 0 when no law or more than one has the name. The searches below also pass 0 as the law id
// when they cover the whole library, so 0 must not be taken for a found law.
std::int64_t livestockLawId()
{
    const std::vector<std::int64_t> found
        = SampleReader(HoreDb + "/hore_base.db")
              .ids("SELECT f_hore_id FROM t_hore WHERE f_name = ?", { std::string(LivestockLaw) });
    return found.size() == 1 ? found.front() : 0;
}

// The laws of which some page record of the given kind holds the word in the given column.
std::set<std::int64_t> lawsWhosePagesHold(std::string_view column, std::string_view word,
                                          bool articlesOnly)
{
    std::set<std::int64_t> laws;
    for (const std::int64_t horeId : allLaws()) {
        // A column name cannot be bound as a parameter, so it goes into the SQL text, while the
        // word is bound. instr returns a position counted from 1, or 0 without a match; a NULL
        // column fails the comparison too and drops out.
        std::string sql = "SELECT f_rec_id FROM t_page WHERE instr(";
        sql += column;
        sql += ", ?) > 0";
        if (articlesOnly)
            sql += " AND f_rec_type = 0";
        // Opens the law's own file for this one query; a single matching record is enough to count
        // the law.
        if (!SampleReader(lawPath(horeId)).ids(sql, { std::string(word) }).empty())
            laws.insert(horeId);
    }
    return laws;
}

// Drives a search that covers the table in rowid ranges. The make callback starts the search for
// one pair of neighbouring bounds and proc is drained until it returns false, so hits are
// collected range by range.
std::vector<KeywordHit> slices(LawSqlRenovate &sql, std::int64_t largest,
                               const std::function<bool(std::int64_t, std::int64_t)> &make,
                               const std::function<bool(KeywordHit &)> &proc)
{
    std::vector<KeywordHit> hits;
    const auto bounds = LawSqlRenovate::sliceBounds(largest);
    // Held across the whole loop, because make and proc work on state kept in sql between calls.
    // It is released on return, so a caller can take the guard itself afterwards.
    auto lock = sql.guard();
    // Reads bounds[k + 1] up to k = SliceCount - 1, so sliceBounds has to supply SliceCount + 1
    // values.
    for (std::size_t k = 0; k < LawSqlRenovate::SliceCount; ++k) {
        EXPECT_TRUE(make(bounds[k], bounds[k + 1]));
        KeywordHit hit;
        while (proc(hit))
            hits.push_back(hit);
    }
    return hits;
}

// Drops repeated laws, so a comparison of these sets says nothing about how many rows a law gave.
std::set<std::int64_t> lawSet(const std::vector<KeywordHit> &hits)
{
    std::set<std::int64_t> laws;
    for (const KeywordHit &hit : hits)
        laws.insert(hit.horeId);
    return laws;
}

} // namespace

TEST(SampleKeywordSearch, WholeTextFindsTheLawsWhoseTextHoldsTheWord)
{
    const std::string word = "家畜防疫員";
    // The second word is there to show that one matching word is enough: a search that demanded
    // both would miss the expected laws, which are computed from the first word alone.
    const std::vector<std::string> words { word, "存在しない語" };
    LawSqlRenovate sql;
    ASSERT_TRUE(sql.initSQL(HoreDb + "/hore_search_a.db"));
    const std::vector<KeywordHit> hits = slices(
        sql, sql.maxRowidFromTHore(),
        [&](std::int64_t from, std::int64_t to) {
            // The true asks for one row per law; the next test passes false and gets single
            // provisions. The range must come from the table searched, here t_hore.
            return sql.makeZenjyoEither(words, 0, NoCategories, 0, NoDate, NoDate, NoDate, NoDate,
                                        true, from, to);
        },
        [&](KeywordHit &hit) { return sql.procZenjyoEither(hit); });

    const std::set<std::int64_t> expected = lawsWhosePagesHold("f_text_plane", word, false);
    EXPECT_FALSE(expected.empty());
    EXPECT_TRUE(expected.count(livestockLawId()));
    EXPECT_EQ(lawSet(hits), expected);
    // The set comparison would hide a law returned by two neighbouring ranges; the size does not.
    EXPECT_EQ(hits.size(), expected.size()); // one row per law
}

TEST(SampleKeywordSearch, WholeTextByProvisionGivesRecordsThatHoldTheWord)
{
    const std::string word = "家畜防疫員";
    const std::vector<std::string> words { word };
    LawSqlRenovate sql;
    ASSERT_TRUE(sql.initSQL(HoreDb + "/horejo_base.db"));
    const std::vector<KeywordHit> hits = slices(
        sql, sql.maxRowidFromTHorejo(),
        [&](std::int64_t from, std::int64_t to) {
            return sql.makeZenjyoEither(words, 0, NoCategories, 0, NoDate, NoDate, NoDate, NoDate,
                                        false, from, to);
        },
        [&](KeywordHit &hit) { return sql.procZenjyoEither(hit); });
    // Without a hit the loop below would check nothing and pass.
    ASSERT_FALSE(hits.empty());
    for (const KeywordHit &hit : hits) {
        // The record with that anchor in the law's own page holds the word.
        const std::vector<std::int64_t> records
            = SampleReader(lawPath(hit.horeId))
                  .ids("SELECT f_rec_id FROM t_page WHERE f_anchor = ? AND instr(f_text_plane, ?) "
                       "> 0",
                       { hit.anchor, word });
        // Equality with a one-element vector demands that exactly one record of the law has this
        // anchor and holds the word, and that it is the record the hit names.
        EXPECT_EQ(records, (std::vector<std::int64_t> { hit.recId }))
            << hit.horeId << " " << hit.anchor;
    }
    EXPECT_EQ(lawSet(hits), lawsWhosePagesHold("f_text_plane", word, false));
}

TEST(SampleKeywordSearch, HeadingSearchFindsArticlesThatHoldTheWord)
{
    const std::string word = "手当金";
    const std::vector<std::string> words { word };
    LawSqlRenovate sql;
    ASSERT_TRUE(sql.initSQL(HoreDb + "/horejo_base.db"));
    const std::vector<KeywordHit> hits = slices(
        sql, sql.maxRowidFromTHorejo(),
        [&](std::int64_t from, std::int64_t to) {
            return sql.makeMokujiHoreunit(words, 0, NoCategories, 0, NoDate, NoDate, NoDate, NoDate,
                                          from, to);
        },
        [&](KeywordHit &hit) { return sql.procMokujiHoreunit(hit); });
    // Passing true limits the expected side to records with f_rec_type 0, the type demanded of the
    // hits below.
    const std::set<std::int64_t> expected = lawsWhosePagesHold("f_text_plane", word, true);
    EXPECT_TRUE(expected.count(livestockLawId()));
    EXPECT_EQ(lawSet(hits), expected);
    for (const KeywordHit &hit : hits)
        EXPECT_EQ(hit.recType, 0);

    // Limited to one law, with its information read back.
    auto lock = sql.guard();
    // With a law id given, the range is passed as 0, 0 and a hit is still expected.
    ASSERT_TRUE(sql.makeMokujiHoreunit(words, livestockLawId(), NoCategories, 0, NoDate, NoDate,
                                       NoDate, NoDate, 0, 0));
    KeywordHit hit;
    ASSERT_TRUE(sql.procMokujiHoreunit(hit));
    EXPECT_EQ(hit.horeId, livestockLawId());
    // Proves there is a single hit. hit.horeId is read again below, so the test relies on a false
    // return leaving the last row in place.
    EXPECT_FALSE(sql.procMokujiHoreunit(hit));
    sql.clearMokujiHoreunit();
    ASSERT_TRUE(sql.makeHoreInfo());
    KeywordHoreInfo info;
    ASSERT_TRUE(sql.procHoreInfo(hit.horeId, info));
    EXPECT_EQ(info.name, LivestockLaw);
    EXPECT_EQ(info.horeType, HoreType::Houritsu);
    EXPECT_EQ(info.abbr[0], "家伝法");
    EXPECT_EQ(info.pubDate, "1951-05-31");
    sql.clearHoreInfo();
}

TEST(SampleKeywordSearch, CaptionSearchFindsTheCaptions)
{
    const std::string word = "目的";
    const std::vector<std::string> words { word };
    LawSqlRenovate sql;
    ASSERT_TRUE(sql.initSQL(HoreDb + "/horejo_base.db"));
    auto lock = sql.guard();
    std::vector<KeywordHit> rows;
    // This search takes no rowid range, so it is drained directly instead of through slices. The
    // last argument is false for single captions and true for one row per law.
    ASSERT_TRUE(
        sql.makeJyobunEither(words, 0, NoCategories, 0, NoDate, NoDate, NoDate, NoDate, false));
    KeywordHit hit;
    while (sql.procJyobunEither(hit))
        rows.push_back(hit);
    // Ends the first search before the same one is made again with grouping.
    sql.clearJyobunEither();

    std::vector<KeywordHit> grouped;
    ASSERT_TRUE(
        sql.makeJyobunEither(words, 0, NoCategories, 0, NoDate, NoDate, NoDate, NoDate, true));
    while (sql.procJyobunEither(hit))
        grouped.push_back(hit);
    sql.clearJyobunEither();

    const std::set<std::int64_t> expected = lawsWhosePagesHold("f_title_sub", word, false);
    EXPECT_GT(expected.size(), 5u);
    EXPECT_EQ(lawSet(rows), expected);
    EXPECT_EQ(lawSet(grouped), expected);
    // Both result sets hold the same laws, so the row count is what shows that grouping took
    // place.
    EXPECT_EQ(grouped.size(), expected.size());
    for (const KeywordHit &row : rows)
        EXPECT_NE(row.titleSub.find(word), std::string::npos) << row.titleSub;
}

TEST(SampleKeywordSearch, SummariesOfALawNewestFirst)
{
    LawOutlineSql sql;
    ASSERT_TRUE(sql.initSQL(KanpouDb + "/hore_aramashi.db"));
    auto lock = sql.guard();
    ASSERT_TRUE(sql.makeOutline(livestockLawId()));
    std::vector<OutlineEntry> entries;
    OutlineEntry entry;
    while (sql.procOutline(entry))
        entries.push_back(entry);
    sql.clearOutline();
    // Fatal, because the lines below index up to entries[2].
    ASSERT_EQ(entries.size(), 3u);
    EXPECT_GT(entries[0].recId, entries[1].recId);
    EXPECT_GT(entries[1].recId, entries[2].recId);
    EXPECT_EQ(entries[0].pubDate, "2003-06-11");
    EXPECT_EQ(entries[2].pubDate, "1971-04-01");

    // Fetches the text by record id, using the middle entry, so a lookup that returned the first
    // or last summary would not do.
    ASSERT_TRUE(sql.makeGetText(entries[1].recId));
    std::string html;
    ASSERT_TRUE(sql.procGetText(html));
    EXPECT_NE(html.find("輸入検疫"), std::string::npos) << html;
    sql.clearGetText();
}

TEST(SampleKeywordSearch, GazetteRecordsByWordAndKind)
{
    LawKanpouSql sql;
    ASSERT_TRUE(sql.initSQL(KanpouDb + "/hore_kanpou.db"));
    std::map<std::int64_t, std::string> kinds;
    KanpouKind kind;
    // Each call delivers one kind until false; this needs no make call before it.
    while (sql.horeType(kind))
        kinds[kind.id] = kind.name;
    // The id -1 is a real kind, so a negative number does not mean a missing one. 0 is not among
    // the ids and is used below to search without choosing a kind.
    EXPECT_EQ(kinds,
              (std::map<std::int64_t, std::string> {
                  { -1, "号外" }, { 1, "本紙" }, { 2, "特別号外" }, { 3, "政府調達" } }));
    EXPECT_EQ(sql.horePeriodDate(), "令和八年一月五日～令和八年三月三十一日");

    const auto search = [&](int kindId) {
        // Local to the lambda, so the guard is released between searches and before the test takes
        // it again further down.
        auto lock = sql.guard();
        std::vector<KanpouRecord> records;
        EXPECT_TRUE(sql.makeKanpou(LivestockLaw, kindId));
        KanpouRecord record;
        while (sql.procKanpou(record))
            records.push_back(record);
        sql.clearKanpou();
        return records;
    };
    const std::vector<KanpouRecord> every = search(0);
    ASSERT_GE(every.size(), 2u);
    const std::vector<KanpouRecord> main = search(1);
    // all_of is true for an empty range, so the check on the titles needs at least one record.
    ASSERT_FALSE(main.empty());
    EXPECT_TRUE(std::all_of(main.begin(), main.end(),
                            [](const KanpouRecord &r) { return r.title.rfind("本紙", 0) == 0; }));
    const std::vector<KanpouRecord> extra = search(-1);
    ASSERT_FALSE(extra.empty());
    EXPECT_TRUE(std::all_of(extra.begin(), extra.end(),
                            [](const KanpouRecord &r) { return r.title.rfind("号外", 0) == 0; }));
    // Kind 3 exists but has no record with this word, so the search must come back empty and not
    // fall back to the other kinds.
    EXPECT_TRUE(search(3).empty());

    auto lock = sql.guard();
    ASSERT_TRUE(sql.makeText(main.front().recId));
    std::string html;
    ASSERT_TRUE(sql.procText(html));
    EXPECT_NE(html.find(LivestockLaw), std::string::npos);
    sql.clearText();
}

TEST(SampleKeywordSearch, RelatedLawsAndPageTexts)
{
    const std::int64_t horeId = livestockLawId();
    ASSERT_NE(horeId, 0);
    LawDetailSql sql;
    ASSERT_TRUE(sql.initSQL(lawPath(horeId)));
    EXPECT_EQ(sql.countLink(), 3);
    auto lock = sql.guard();
    ASSERT_TRUE(sql.makeLink());
    std::vector<RelatedLaw> laws;
    RelatedLaw law;
    while (sql.procLink(law))
        laws.push_back(law);
    sql.clearLink();
    ASSERT_EQ(laws.size(), 3u);
    // The strong links come first in the list, followed by the other one.
    EXPECT_TRUE(laws[0].strong);
    EXPECT_TRUE(laws[1].strong);
    EXPECT_FALSE(laws[2].strong);
    EXPECT_EQ(laws[0].name.rfind(LivestockLaw, 0), 0u) << laws[0].name; // its own regulations
    EXPECT_EQ(laws[1].name.rfind(LivestockLaw, 0), 0u) << laws[1].name;

    ASSERT_TRUE(sql.setQuery("家畜防疫員"));
    std::vector<std::int64_t> records;
    PageTextHit hit;
    while (sql.procQuery(hit)) {
        records.push_back(hit.recId);
        EXPECT_NE(hit.textPlane.find("家畜防疫員"), std::string::npos);
    }
    sql.clearQuery();
    // Puts the hits in the order of the expected query, so the comparison does not depend on the
    // order of the search.
    std::sort(records.begin(), records.end());
    EXPECT_EQ(
        records,
        SampleReader(lawPath(horeId))
            .ids("SELECT f_rec_id FROM t_page WHERE instr(f_text_plane, ?) > 0 ORDER BY f_rec_id",
                 { std::string("家畜防疫員") }));
    // Two empty lists would compare equal, so this makes sure something was found.
    EXPECT_FALSE(records.empty());
}
