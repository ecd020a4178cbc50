// The sample law library and a generated one: every table and column with rows, every law, image
// and PDF file the pages name.
#include "db/LawSchema.h"
#include "db/LawTypes.h"
#include "db/SqlConnection.h"
#include "db/SqlStatement.h"
#include "support/LawFixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <string>
#include <vector>

using namespace jurnith;
namespace fs = std::filesystem;

namespace {

using Kind = LawSchema::Kind;

// Checks a complete library folder by reading its databases and files directly, without the search
// classes. checkLibrary compares the databases with LawSchema through checkFile, then has
// checkPages follow the links, images and PDFs in the page texts, and finally compares record
// counts between files. What the pages contain is gathered in PageFacts, which the tests examine
// afterwards so that a library without links or images cannot pass unnoticed. The same path serves
// the sample library and one generated by the tool. A failed ASSERT in a helper ends that helper
// alone, and its caller carries on.
std::string readBytes(const fs::path &path, std::size_t count)
{
    std::ifstream in(path, std::ios::binary);
    std::string bytes(count, '\0');
    in.read(bytes.data(), std::streamsize(count));
    // Cuts the string to what was read. A short or missing file gives fewer bytes, so a comparison
    // fails on length instead of meeting zero padding.
    bytes.resize(std::size_t(in.gcount()));
    return bytes;
}

bool isPng(const fs::path &path)
{
    // Compares the eight signature bytes, the length 13 of the first chunk and its type IHDR. The
    // explicit 16 is needed because the literal contains zero bytes, at which the constructor
    // would otherwise stop.
    return readBytes(path, 16) == std::string("\x89PNG\r\n\x1a\n\0\0\0\x0dIHDR", 16);
}

bool isPdf(const fs::path &path)
{
    // Reads the whole file, since the end mark is expected near its end, where a look at the first
    // bytes would miss it. An empty or missing file fails on the start mark.
    std::ifstream in(path, std::ios::binary);
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    return text.starts_with("%PDF-") && text.find("%%EOF") != std::string::npos;
}

// The values of attr="..." in every tag of html that begins with prefix.
std::vector<std::string> attributes(std::string_view html, std::string_view prefix)
{
    // The prefix runs up to where the wanted value starts, so it may include the opening quote and
    // part of the value itself. For href="glossen_ref&1:5" and the prefix href="glossen_ref the
    // result is &1:5. Matching is by exact characters, including case.
    std::vector<std::string> values;
    for (std::size_t at = html.find(prefix); at != std::string_view::npos;
         at = html.find(prefix, at + 1)) {
        const std::size_t begin = at + prefix.size();
        const std::size_t end = html.find('"', begin);
        // A value without a closing quote ends the scan; the values found before it are still
        // returned.
        if (end == std::string_view::npos)
            break;
        values.emplace_back(html.substr(begin, end - begin));
    }
    return values;
}

// The class attribute "aname" does not match, because the prefix needs an equals sign and a quote
// right after name.
std::set<std::string> anchorsOf(std::string_view html)
{
    const auto names = attributes(html, "name=\"");
    return { names.begin(), names.end() };
}

// Opens the file anew for each query and copies the whole result into strings, so nothing returned
// depends on the connection, which closes here.
std::vector<std::vector<std::string>> rows(const std::string &path, const std::string &sql)
{
    std::vector<std::vector<std::string>> result;
    SqlConnection connection;
    EXPECT_TRUE(connection.open(path, SqlConnection::Mode::ReadOnly)) << path;
    // Declared after the connection, and therefore destroyed before it.
    SqlStatement statement;
    EXPECT_TRUE(statement.prepare(connection.handle(), sql)) << path << ": " << sql;
    while (statement.step()) {
        std::vector<std::string> row;
        for (int column = 0; column < statement.columnCount(); ++column)
            row.emplace_back(statement.columnText(column));
        result.push_back(std::move(row));
    }
    EXPECT_TRUE(statement.isDone()) << path << ": " << sql;
    return result;
}

// The query must give a number in its first column. Without a row the result is -1, which fails
// checks of the form "greater than 0" as well as "at least n".
std::int64_t count(const std::string &path, const std::string &sql)
{
    const auto result = rows(path, sql);
    return result.empty() ? -1 : std::stoll(result.front().front());
}

// Takes the HoreDB folder as a parameter so that it serves both the sample and a generated
// library. The first digit selects the era letter and the next two digits complete the folder
// name, as with letter and 26 for an id that begins 326.
std::string lawPath(const fs::path &hore, std::int64_t id)
{
    const std::string text = std::to_string(id);
    return (hore / (std::string(1, eraLetter(text[0] - '0')) + text.substr(1, 2)) / (text + ".db"))
        .string();
}

// Every table of the file has the columns of the schema, in order, and rows; every column holds
// a value in at least one row. Counts per (table, column) of non-NULL values are added to filled.
void checkFile(const std::string &path, Kind kind, std::map<std::string, std::int64_t> *filled)
{
    ASSERT_TRUE(fs::exists(path)) << path;
    for (const LawSchema::Table &table : LawSchema::tables(kind)) {
        const std::string name(table.name);
        std::vector<std::string> expected;
        for (const LawSchema::Column &column : table.columns)
            expected.emplace_back(column.name);
        std::vector<std::string> columns;
        for (const auto &row : rows(path, "SELECT name FROM pragma_table_info('" + name + "')"))
            columns.push_back(row.front());
        EXPECT_EQ(columns, expected) << path << " " << name;
        if (filled) {
            // One law may well leave a column empty, so here the counts are summed over the laws
            // and judged by checkLibrary at the end. Adding 0 still creates the key, which keeps
            // an empty column visible in the map.
            for (const std::string &column : expected) {
                (*filled)[name + "." + column]
                    += count(path, "SELECT COUNT(" + column + ") FROM " + name);
            }
            // Skips the row and value checks below, which apply to the files that exist once per
            // library.
            continue;
        }
        EXPECT_GT(count(path, "SELECT COUNT(*) FROM " + name), 0) << path << " " << name;
        for (const std::string &column : expected) {
            // COUNT of a column skips NULL but counts an empty string as a value.
            EXPECT_GT(count(path, "SELECT COUNT(" + column + ") FROM " + name), 0)
                << path << " " << name << "." << column << " holds no value";
        }
    }
}

// Accumulates over the pages of a library. The sets hold distinct names, so a picture used on ten
// pages counts once, while the two numbers count each occurrence.
struct PageFacts
{
    std::set<std::string> linkKinds; // "&&", "1", "2", "3", "4"
    std::set<std::string> images;
    std::set<std::string> pdfs;
    int headerRecords = 0;
    int circledNumbers = 0;
};

// Every law, revision and anchor that a link of a page names exists; every image and PDF the
// pages name lies in the image folder. The facts found are added to facts.
void checkPages(const fs::path &root, PageFacts &facts)
{
    const fs::path hore = root / "HoreDB";
    const std::string base = (hore / "hore_base.db").string();
    // Filled for the whole library before a link is checked, because a page can link to a law that
    // comes later in the loop.
    std::map<std::int64_t, std::set<std::string>> anchors;
    std::map<std::string, std::int64_t> names;
    std::map<std::string, std::int64_t> abbreviations;
    // Laws can share a name, in which case the map above keeps the last id. The counts reveal
    // this, since a link by name is clear only if one law bears it.
    std::map<std::string, std::int64_t> nameCounts;
    std::map<std::string, std::int64_t> abbreviationCounts;
    for (const auto &row : rows(base,
                                "SELECT f_hore_id, f_name, f_abbr1, f_abbr2, f_abbr3, "
                                "f_abbr4, f_abbr5, f_abbr6, f_abbr7 FROM t_hore")) {
        const std::int64_t id = std::stoll(row[0]);
        const std::string path = lawPath(hore, id);
        ASSERT_TRUE(fs::exists(path)) << path;
        for (const auto &record : rows(path, "SELECT f_text FROM t_page"))
            anchors[id].merge(anchorsOf(record.front()));
        ++nameCounts[row[1]];
        names[row[1]] = id;
        for (std::size_t n = 2; n < row.size(); ++n) {
            // Unused abbreviation columns arrive as empty strings and must not become a shared
            // key.
            if (row[n].empty())
                continue;
            ++abbreviationCounts[row[n]];
            abbreviations[row[n]] = id;
        }
    }
    // Pairs of law and revision, since a link of kind 4 names both and must match them in the same
    // row.
    std::set<std::pair<std::int64_t, std::int64_t>> revisions;
    for (const auto &row : rows(base, "SELECT f_hore_id, f_revision_id FROM t_miseko_rev"))
        revisions.emplace(std::stoll(row[0]), std::stoll(row[1]));

    // Second pass: with the anchors, names and revisions known, each record is checked for its own
    // form and for what it points to.
    for (const auto &[id, ownAnchors] : anchors) {
        const std::string path = lawPath(hore, id);
        for (const auto &record : rows(path, "SELECT f_anchor, f_text, f_text_count FROM t_page")) {
            const std::string &anchor = record[0];
            const std::string &html = record[1];
            // f_text_count is a length in bytes, not characters: a kanji that takes three bytes in
            // UTF-8 adds 3.
            EXPECT_EQ(std::to_string(html.size()), record[2]) << path << " " << anchor;
            EXPECT_TRUE(anchorsOf(html).contains(anchor)) << path << ": " << anchor;
            // Records whose anchor begins with 9 carry the head block. Their anchor has to stand
            // inside the header div, not just somewhere in the record.
            if (anchor.starts_with("9")) {
                ++facts.headerRecords;
                const std::size_t header = html.find("<div class=\"header\">");
                ASSERT_NE(header, std::string::npos) << path << " " << anchor;
                const std::size_t end = html.find("</div>", header);
                // Ends at the first closing div after the header. If there is none, the count
                // becomes so large that substr takes the rest of the text.
                const std::string block = html.substr(header, end - header);
                EXPECT_NE(block.find("<a class=\"aname\" name=\"" + anchor + "\">"),
                          std::string::npos)
                    << block;
                const std::size_t bold = block.find("<b>");
                ASSERT_NE(bold, std::string::npos) << block;
                // Searches from the bold tag onward, so a line break before it does not satisfy
                // the check.
                EXPECT_NE(block.find("<br />", bold), std::string::npos) << block;
            }
            for (std::size_t at = html.find("&#x"); at != std::string::npos;
                 at = html.find("&#x", at + 1))
                ++facts.circledNumbers;
            // A mark refers to a place in the same law, so its anchor is looked up in that law's
            // own set.
            for (const std::string &mark : attributes(html, "href=\"glossen_mark&&"))
                EXPECT_TRUE(ownAnchors.contains(mark)) << path << ": mark " << mark;
            for (const std::string &link : attributes(html, "href=\"glossen_ref")) {
                SCOPED_TRACE(path + ": glossen_ref" + link);
                // This form points into the same law and has no kind or value. It is handled first
                // because it would not meet the pattern demanded below.
                if (link.starts_with("&&")) {
                    facts.linkKinds.insert("&&");
                    EXPECT_TRUE(ownAnchors.contains(link.substr(2)));
                    continue;
                }
                ASSERT_TRUE(link.size() > 3 && link[0] == '&' && link[2] == ':');
                const std::string kind = link.substr(1, 1);
                // Splits the rest into value and optional anchor. With &4:123:7&5:1 the kind is 4,
                // the value 123:7 and the anchor 5:1. The anchor has to be cut off before the
                // lookups, as a name with an anchor still attached would match no law.
                std::string value = link.substr(3);
                std::string targetAnchor;
                if (const std::size_t amp = value.find('&'); amp != std::string::npos) {
                    targetAnchor = value.substr(amp + 1);
                    value.resize(amp);
                }
                std::int64_t target = 0;
                if (kind == "1") {
                    // Text that is no number gives 0, which then fails the lookup of the target
                    // law.
                    target = atolli(value);
                } else if (kind == "2") {
                    // An unknown name counts 0 and a shared one 2 or more, so both fail here.
                    EXPECT_EQ(nameCounts[value], 1);
                    // Falls back to 0 for an unknown name instead of letting the index operator
                    // add an entry.
                    target = names.contains(value) ? names[value] : 0;
                } else if (kind == "3") {
                    EXPECT_EQ(abbreviationCounts[value], 1);
                    target = abbreviations.contains(value) ? abbreviations[value] : 0;
                } else if (kind == "4") {
                    // Splits the value again: 123:7 stands for law 123 and revision 7.
                    const std::size_t colon = value.find(':');
                    ASSERT_NE(colon, std::string::npos);
                    target = atolli(value.substr(0, colon));
                    EXPECT_TRUE(revisions.contains({ target, atolli(value.substr(colon + 1)) }));
                } else {
                    ADD_FAILURE() << "link kind " << kind;
                }
                // Runs for an unknown kind as well, because ADD_FAILURE does not leave the
                // function.
                facts.linkKinds.insert(kind);
                // Also guarantees that anchors[target] below finds an existing entry and does not
                // add one to the map this loop is walking.
                ASSERT_TRUE(anchors.contains(target)) << "no law " << target;
                // A link without an anchor leads to the law as a whole, and its existence is
                // enough.
                if (!targetAnchor.empty()) {
                    EXPECT_TRUE(anchors[target].contains(targetAnchor)) << targetAnchor;
                }
            }
            for (const std::string &image : attributes(html, "<img src=\"")) {
                facts.images.insert(image);
                // An image is named by its bare file name; a folder in front of it would make the
                // two sides differ.
                EXPECT_EQ(fs::path(image).filename().string(), image);
                EXPECT_TRUE(isPng(hore / "image" / image)) << image;
            }
            for (const std::string &pdf : attributes(html, "<a class=\"apdf\" href=\"")) {
                // A PDF link may carry a path, of which the last part alone is looked up in the
                // image folder.
                const std::string file = fs::path(pdf).filename().string();
                facts.pdfs.insert(file);
                EXPECT_TRUE(pdf.ends_with(".pdf")) << pdf;
                EXPECT_TRUE(isPdf(hore / "image" / file)) << pdf;
            }
        }
    }
}

void checkLibrary(const fs::path &root, PageFacts &facts)
{
    const fs::path hore = root / "HoreDB";
    const fs::path kanpou = root / "KanpouDB";
    // These five files exist once per library, so with nullptr each of their columns must hold a
    // value in the file itself.
    checkFile((hore / "hore_base.db").string(), Kind::HoreBase, nullptr);
    checkFile((hore / "hore_search_a.db").string(), Kind::HoreSearch, nullptr);
    checkFile((hore / "horejo_base.db").string(), Kind::HorejoBase, nullptr);
    checkFile((kanpou / "hore_aramashi.db").string(), Kind::Aramashi, nullptr);
    checkFile((kanpou / "hore_kanpou.db").string(), Kind::Kanpou, nullptr);
    std::map<std::string, std::int64_t> filled;
    const std::string base = (hore / "hore_base.db").string();
    for (const auto &row : rows(base, "SELECT f_hore_id FROM t_hore"))
        checkFile(lawPath(hore, std::stoll(row.front())), Kind::Law, &filled);
    // Here a column fails if it is empty in all the laws taken together.
    for (const auto &[column, values] : filled)
        EXPECT_GT(values, 0) << column << " holds no value in any per-law database";
    // The keys are table and column pairs, 17 in total. A column added to or removed from the
    // per-law schema changes this number.
    EXPECT_EQ(filled.size(), 12u + 5u);
    checkPages(root, facts);

    // Every law is in the search files, every record outside the head block in t_horejo.
    EXPECT_EQ(count(base, "SELECT COUNT(*) FROM t_hore"),
              count((hore / "hore_search_a.db").string(),
                    "SELECT COUNT(DISTINCT f_hore_id) FROM t_hore"));
    // Compares plain row counts, so this file needs one t_hore row per law, whereas the search
    // file above is counted by distinct law ids.
    EXPECT_EQ(count(base, "SELECT COUNT(*) FROM t_hore"),
              count((hore / "horejo_base.db").string(), "SELECT COUNT(*) FROM t_hore"));
    // Adds up the records with f_fusoku1 = 0 over the laws; t_horejo must hold exactly as many
    // rows.
    std::int64_t records = 0;
    for (const auto &row : rows(base, "SELECT f_hore_id FROM t_hore"))
        records += count(lawPath(hore, std::stoll(row.front())),
                         "SELECT COUNT(*) FROM t_page WHERE f_fusoku1 = 0");
    EXPECT_EQ(records, count((hore / "horejo_base.db").string(), "SELECT COUNT(*) FROM t_horejo"));

    // The gazette images, named with tags in any case, lie in the gazette image folder.
    for (const auto &row : rows((kanpou / "hore_kanpou.db").string(),
                                "SELECT f_text FROM t_kanpou WHERE f_text LIKE '%<img src=%'")) {
        // Lowers the whole text so that one prefix finds the tag however it is written. File names
        // are lowered with it, so on a case-sensitive file system the image files need lower-case
        // names.
        std::string lower = row.front();
        // The parameter is unsigned because tolower is undefined for negative values, which bytes
        // of Japanese text become where char is signed.
        std::transform(lower.begin(), lower.end(), lower.begin(),
                       [](unsigned char c) { return char(std::tolower(c)); });
        for (const std::string &image : attributes(lower, "<img src=\""))
            EXPECT_TRUE(isPng(kanpou / "Image" / image)) << image;
    }
}

} // namespace

TEST(SampleLibrary, EveryTableColumnLinkImageAndPdfIsThere)
{
    PageFacts facts;
    checkLibrary(JB_SAMPLE_DIR, facts);
    // Compares the exact set, so an unexpected kind fails as well as a missing one.
    EXPECT_EQ(facts.linkKinds, (std::set<std::string> { "&&", "1", "2", "3", "4" }));
    // The lower limits make sure that the checks on images, PDFs and head blocks had something to
    // work on.
    EXPECT_GE(facts.images.size(), 5u);
    EXPECT_GE(facts.pdfs.size(), 3u);
    EXPECT_GT(facts.headerRecords, 30);
    EXPECT_GT(facts.circledNumbers, 30);
}

TEST(SampleLibrary, CoversTypesErasCategoriesAndSpecialLaws)
{
    const fs::path hore = fs::path(JB_SAMPLE_DIR) / "HoreDB";
    const std::string base = (hore / "hore_base.db").string();
    EXPECT_GE(count(base, "SELECT COUNT(*) FROM t_hore"), 30);
    EXPECT_EQ(count(base, "SELECT COUNT(DISTINCT f_hore_type) FROM t_hore"), 10);
    EXPECT_EQ(count(base, "SELECT COUNT(DISTINCT f_pub_era) FROM t_hore"), 5);
    // The sample must have laws on both sides of category 52.
    EXPECT_GT(count(base, "SELECT COUNT(*) FROM t_hore WHERE f_category_id < 52"), 0);
    EXPECT_GT(count(base, "SELECT COUNT(*) FROM t_hore WHERE f_category_id >= 52"), 0);
    EXPECT_GT(count(base, "SELECT COUNT(*) FROM t_hore WHERE f_last_date IS NULL"), 0);
    EXPECT_GT(count(base, "SELECT COUNT(*) FROM t_hore WHERE f_abbr7 IS NOT NULL"), 0);
    // The ids carry era and year; the per-law file lies in the era-and-year folder.
    for (const auto &row :
         rows(base, "SELECT f_hore_id, f_pub_era, f_pub_year, f_pub_date FROM t_hore")) {
        // Fatal, since the lines below cut the id at fixed positions.
        ASSERT_EQ(row[0].size(), 18u) << row[0];
        EXPECT_EQ(row[0].substr(0, 1), row[1]);
        // Compared as numbers, so that 05 in the id equals a year stored as 5.
        EXPECT_EQ(std::stoi(row[0].substr(1, 2)), std::stoi(row[2]));
        // Converts era and year to the western year, which must equal the first four characters of
        // the date, such as 1951 in 1951-05-31.
        EXPECT_EQ(christianEraFromJapaneseEra(std::stoi(row[1]), std::stoi(row[2])),
                  std::stoi(row[3].substr(0, 4)))
            << row[0];
    }
    // SQLite sorts text by its bytes by default, and the expected list follows that order.
    EXPECT_EQ(rows(base, "SELECT DISTINCT f_haishi_type FROM t_haishi ORDER BY 1"),
              (std::vector<std::vector<std::string>> { { "効力喪失" }, { "失効" }, { "廃止" } }));
    EXPECT_GE(count(base, "SELECT COUNT(*) FROM t_miseko"), 2);
    // Asks for at least one revision id that is shared by two or more rows.
    EXPECT_GE(count(base,
                    "SELECT MAX(n) FROM (SELECT COUNT(*) AS n FROM t_miseko_rev "
                    "GROUP BY f_revision_id)"),
              2);
    // Some law needs three summaries, the number that the test of their order reads.
    EXPECT_GE(count((fs::path(JB_SAMPLE_DIR) / "KanpouDB/hore_aramashi.db").string(),
                    "SELECT MAX(n) FROM (SELECT COUNT(*) AS n FROM t_aramashi GROUP BY f_hore_id)"),
              3);
    const std::string gazette = (fs::path(JB_SAMPLE_DIR) / "KanpouDB/hore_kanpou.db").string();
    EXPECT_GE(count(gazette, "SELECT COUNT(DISTINCT f_hore_type) FROM t_kanpou"), 3);
    EXPECT_EQ(count(gazette,
                    "SELECT COUNT(*) FROM t_kanpou WHERE f_hore_type NOT IN "
                    "(SELECT f_hore_type_id FROM t_hore_type)"),
              0);

    // The largest law: several hundred articles in parts, chapters and sections, with paragraphs,
    // items and supplementary provisions.
    std::int64_t largest = 0;
    std::int64_t articles = 0;
    for (const auto &row : rows(base, "SELECT f_hore_id FROM t_hore")) {
        const std::int64_t id = std::stoll(row.front());
        const std::int64_t n
            = count(lawPath(hore, id), "SELECT COUNT(*) FROM t_page WHERE f_rec_type = 0");
        // The strict comparison keeps the first law found when two have the same number of
        // articles.
        if (n > articles) {
            articles = n;
            largest = id;
        }
    }
    EXPECT_GE(articles, 300);
    const std::string big = lawPath(hore, largest);
    // The colon belongs to the pattern: without it, 10 would also match an anchor that begins with
    // 100.
    for (const char *division : { "10:%", "11:%", "12:%" })
        EXPECT_GT(count(big,
                        std::string("SELECT COUNT(*) FROM t_page WHERE f_anchor LIKE '") + division
                            + "'"),
                  0)
            << division;
    // Counts records that contain a paragraph, so several paragraphs in one record add 1.
    EXPECT_GT(count(big, "SELECT COUNT(*) FROM t_page WHERE f_text LIKE '%class=\"paragraph\"%'"),
              50);
    EXPECT_GT(count(big, "SELECT COUNT(*) FROM t_page WHERE f_text LIKE '%class=\"item\"%'"), 20);
    EXPECT_GT(count(big, "SELECT COUNT(*) FROM t_page WHERE f_rec_type = 11"), 1);
}

TEST(SampleLibrary, EverySearchHasHitsInTheTexts)
{
    const fs::path hore = fs::path(JB_SAMPLE_DIR) / "HoreDB";
    const std::string horejo = (hore / "horejo_base.db").string();
    // Both words must occur in the same name, in either order.
    EXPECT_GT(
        count((hore / "hore_base.db").string(),
              "SELECT COUNT(*) FROM t_hore WHERE f_name LIKE '%家畜%' AND f_name LIKE '%予防%'"),
        1);
    // No leading wildcard, so the reading has to begin with this text.
    EXPECT_GT(count((hore / "hore_base.db").string(),
                    "SELECT COUNT(*) FROM t_hore WHERE f_name_kana LIKE 'かせん%'"),
              1);
    EXPECT_GT(count(horejo,
                    "SELECT COUNT(*) FROM t_horejo WHERE f_rec_type = 0 AND f_text_plane "
                    "LIKE '%家畜防疫員%'"),
              1);
    // Needs more than five captions, in line with the caption search test, which expects more than
    // five laws.
    EXPECT_GT(count(horejo, "SELECT COUNT(*) FROM t_horejomi WHERE f_title_sub LIKE '%目的%'"), 5);
    EXPECT_GT(count((hore / "hore_search_a.db").string(),
                    "SELECT COUNT(*) FROM t_hore WHERE f_text_plane LIKE '%消毒%'"),
              1);
    EXPECT_GT(count((hore / "hore_base.db").string(),
                    "SELECT COUNT(*) FROM t_haishi WHERE f_text_plane LIKE '%組合%'"),
              0);
    EXPECT_GT(count((fs::path(JB_SAMPLE_DIR) / "KanpouDB/hore_kanpou.db").string(),
                    "SELECT COUNT(*) FROM t_kanpou WHERE f_text_plane LIKE '%改正%'"),
              1);
}

TEST(SampleLibrary, SyntheticLibraryIsConsistent)
{
    LawFixture fixture;
    const std::string tool = std::string(JB_BINARY_DIR) + "/tool-bin/make-sample-library";
    // The quotes keep a folder name with spaces in one piece for the shell. Normal output is
    // discarded, while error output stays visible in the test log.
    const std::string command
        = "'" + tool + "' --synthetic 40 '" + fixture.folder().string() + "' > /dev/null";
    // Without a successful run there is no library to examine, so a failure ends the test.
    ASSERT_EQ(std::system(command.c_str()), 0) << command;
    PageFacts facts;
    checkLibrary(fixture.folder(), facts);
    EXPECT_EQ(facts.linkKinds, (std::set<std::string> { "&&", "1", "2", "3", "4" }));
    const std::string base = (fixture.folder() / "HoreDB/hore_base.db").string();
    // The 40 requested laws are spread over three tables, so their sum is checked instead of one
    // count.
    EXPECT_EQ(count(base, "SELECT COUNT(*) FROM t_hore")
                  + count(base, "SELECT COUNT(*) FROM t_miseko")
                  + count(base, "SELECT COUNT(*) FROM t_haishi"),
              40);
    // A few laws of the profile have 1,500 articles or more; the first of them is the eighth.
    const auto large = rows(base, "SELECT f_hore_id FROM t_hore WHERE f_hore_id % 100000 = 8");
    // The remainder takes the last five digits of the id: one ending in 00008 matches, one ending
    // in 10008 does not.
    ASSERT_EQ(large.size(), 1u);
    EXPECT_GE(count(lawPath(fixture.folder() / "HoreDB", std::stoll(large.front().front())),
                    "SELECT COUNT(*) FROM t_page WHERE f_rec_type = 0"),
              1500);

    // A gazette of thousands of records after the texts' own, each of a kind of t_hore_type, with
    // a plain text, naming a generated law.
    const std::string gazette = (fixture.folder() / "KanpouDB/hore_kanpou.db").string();
    const std::int64_t records = count(gazette, "SELECT COUNT(*) FROM t_kanpou");
    EXPECT_GE(records, 5000);
    // Rows that meet both conditions must be as many as all rows, so a single record without plain
    // text or with an unknown kind shows up.
    EXPECT_EQ(count(gazette,
                    "SELECT COUNT(*) FROM t_kanpou WHERE f_text_plane IS NOT NULL AND "
                    "f_hore_type IN (SELECT f_hore_type_id FROM t_hore_type)"),
              records);
    // COUNT DISTINCT ignores NULL, so equality means that each record has an id and shares it with
    // no other.
    EXPECT_EQ(count(gazette, "SELECT COUNT(DISTINCT f_rec_id) FROM t_kanpou"), records);
    // The highest record id belongs to the generated records, which follow those of the texts.
    const auto named
        = rows(gazette, "SELECT f_name_sub FROM t_kanpou ORDER BY f_rec_id DESC LIMIT 1");
    ASSERT_EQ(named.size(), 1u);
    // Turns LIKE around: the record's text is searched and the law name supplies the pattern. The
    // same condition serves three tables, because the named law can be in force, pending or
    // repealed.
    const std::string nameTerm = " WHERE '" + named.front().front() + "' LIKE '%' || f_name || '%'";
    EXPECT_GE(count(base,
                    "SELECT (SELECT COUNT(*) FROM t_hore" + nameTerm
                        + ") + (SELECT COUNT(*) FROM t_miseko" + nameTerm
                        + ") + (SELECT COUNT(*) FROM t_haishi" + nameTerm + ")"),
              1);

    // A second run writes over the first.
    const std::int64_t laws = count(base, "SELECT COUNT(*) FROM t_hore");
    // Uses the same folder again. An unchanged count shows that the second run did not add its
    // laws to the first.
    ASSERT_EQ(std::system(command.c_str()), 0) << command;
    EXPECT_EQ(count(base, "SELECT COUNT(*) FROM t_hore"), laws);
}

// The tool must end with a non-zero status for no arguments, an option without its values, a count
// of 0, a count that is no number and an unknown option.
TEST(SampleLibrary, ToolRefusesBadArguments)
{
    const std::string tool = std::string(JB_BINARY_DIR) + "/tool-bin/make-sample-library";
    for (const char *arguments : { "", " --synthetic", " --synthetic 0 /tmp/x",
                                   " --synthetic abc /tmp/x", " --bogus /tmp/x" }) {
        // Drops error output too, since the tool is expected to complain here.
        const std::string command = "'" + tool + "'" + arguments + " > /dev/null 2>&1";
        EXPECT_NE(std::system(command.c_str()), 0) << arguments;
    }
}
