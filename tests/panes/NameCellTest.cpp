// The two-line name cell: names from the row or the lookups, the M and H marks, the grey line.
#include "db/LawSql.h"
#include "panes/common/LawNameCell.h"
#include "platform/LawRecordKeys.h"
#include "platform/Localized.h"
#include "services/AppGlobals.h"
#include "support/LawFixture.h"

#include <gtest/gtest.h>

namespace jurnith {
namespace {

// Fills a temporary law database with one law in each of three tables and checks the two text runs
// that lawNameCell builds from it. A record with an id alone sends the cell to the database
// through law, and texts in the record win over that lookup. The first run is the name with its
// mark, the second the bracketed description in its own colour. The abbreviation switch is a
// global shared by the whole process, so it is put back after each test.
class NameCell : public testing::Test
{
protected:
    void SetUp() override
    {
        base = fixture.createDatabase(LawSchema::Kind::HoreBase);
        ASSERT_FALSE(base.empty());
        // The three ids differ, so the mark in front of a name tells which table answered: none
        // for t_hore, M for t_miseko, H for t_haishi. This description begins and ends with a line
        // break, which the cell has to drop.
        ASSERT_TRUE(fixture.insert(
            base, "t_hore",
            { { "f_hore_id", std::int64_t(101) },
              { "f_name", std::string("森林法") },
              { "f_name_sub", std::string("") },
              { "f_abbr1", std::string("森法") },
              { "f_pub_desc", std::string("\n昭和二十六年法律第二百四十九号\n") } }));
        ASSERT_TRUE(fixture.insert(base, "t_miseko",
                                   { { "f_hore_id", std::int64_t(202) },
                                     { "f_name", std::string("新法") },
                                     { "f_pub_desc", std::string("令和八年法律第一号") } }));
        ASSERT_TRUE(
            fixture.insert(base, "t_haishi",
                           { { "f_hore_id", std::int64_t(303) },
                             { "f_name", std::string("旧法") },
                             { "f_pub_desc", std::string("明治二十九年法律第八十九号") } }));
        ASSERT_TRUE(law.initSQL(base));
    }
    // Runs even when an assertion ended the test early, so abbreviation mode cannot leak into a
    // later test.
    void TearDown() override { gAbbrName = false; }

    // The line break in front belongs to the cell and is expected for an empty description too: id
    // 404, found in no table, still gives two runs, an empty name and an empty pair of brackets.
    QString bracketed(const QString &text) const
    {
        return "\n" + localized("HidariKakko") + text + localized("MigiKakko");
    }

    LawFixture fixture;
    std::string base;
    LawSql law;
};

TEST_F(NameCell, NamesAndMarksByTable)
{
    const struct
    {
        qint64 id;
        QString first;
        QString description;
    } cases[] = {
        { 101, "森林法", "昭和二十六年法律第二百四十九号" },
        { 202, "M新法", "令和八年法律第一号" },
        { 303, "H旧法", "明治二十九年法律第八十九号" },
        { 404, "", "" },
    };
    for (const auto &c : cases) {
        const TextRunList runs = lawNameCell({ { HORE_ID, c.id } }, &law);
        ASSERT_EQ(runs.size(), 2) << c.id;
        EXPECT_EQ(runs[0].text, c.first) << c.id;
        EXPECT_FALSE(runs[0].color.isValid()) << "the name keeps the table's colour";
        EXPECT_EQ(runs[1].text, bracketed(c.description)) << "line breaks trimmed";
        EXPECT_EQ(runs[1].color, lawNameCellSecondLineColor());
    }
}

TEST_F(NameCell, RowTextsComeFirstAlsoInAbbreviationMode)
{
    gAbbrName = true;
    const TextRunList fromRow = lawNameCell(
        { { HORE_ID, qint64(101) }, { HORE_NAME, "行の名前" }, { PUB_DESC, "行の公布" } }, &law);
    EXPECT_EQ(fromRow[0].text, "行の名前");
    EXPECT_EQ(fromRow[1].text, bracketed("行の公布"));
    // With the id alone the name comes from the database, and there abbreviation mode takes
    // f_abbr1 instead of f_name.
    const TextRunList abbreviated = lawNameCell({ { HORE_ID, qint64(101) } }, &law);
    EXPECT_EQ(abbreviated[0].text, "森法") << "without a store every law has the choice 1";
}

} // namespace
} // namespace jurnith
