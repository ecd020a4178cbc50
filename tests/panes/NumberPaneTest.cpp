// The number pane over the sample law library: the number field, the year menus of the eras, the
// search by era, year, number and type, and the preview of a law.
#include "RecordingHost.h"
#include "db/LawSql.h"
#include "panes/search/KXLawDocumentNumber.h"
#include "panes/common/PreviewLine.h"
#include "panes/common/SearchOptions.h"
#include "platform/LawRecordKeys.h"
#include "platform/Localized.h"
#include "support/SqlOracle.h"

#include <QComboBox>
#include <QFileInfo>
#include <QHeaderView>
#include <QLineEdit>
#include <QPushButton>

#include <gtest/gtest.h>

namespace jurnith {
namespace {

using test::RecordingHost;
using test::selectTableRows;

// Checks the search by promulgation number from its parts up to the whole pane. The reading of the
// number field and the filling of the year menu are tested as plain functions with tables of
// cases. The pane itself runs over the sample library, and its results are compared with what
// direct SQL on the same file returns. The host records the counts and the chosen law that the
// pane reports, so the tests can follow its effect on the outside. Without the sample library the
// pane tests are skipped.
const std::string kSampleBase = JB_SAMPLE_DIR "/HoreDB/hore_base.db";
constexpr qint64 LivestockLaw = 326020000016600007; // Showa 26, act number 166

TEST(PromulgationNumber, ReadsTheLeadingNumberOfTheField)
{
    // The result -1 means that there is no usable number: an empty field, letters in front, zero
    // or a negative value. Spaces in front are passed over, the ideographic one too, full-width
    // digits count as digits, and reading stops at the first character that is no digit, so "1 2"
    // gives 1.
    const struct
    {
        const char *text;
        int number;
    } cases[] = {
        { "", -1 },    { "0", -1 },    { "-3", -1 },       { "12abc", 12 }, { " 7", 7 },
        { "abc", -1 }, { "１２", 12 }, { "　３４号", 34 }, { "+5", 5 },     { "1 2", 1 },
    };
    for (const auto &c : cases)
        EXPECT_EQ(promulgationNumber(QString::fromUtf8(c.text)), c.number) << c.text;
}

TEST(EraYearMenus, RunFromGanToTheLastYearOfTheEra)
{
    QComboBox popup;
    // A fixed day keeps the case of era 5 stable: its menu ends at the year of today, and 2026 is
    // its eighth. The eras 1 to 4 are over and keep their full length, while 0 and 6 name no era
    // and give an empty menu.
    const QDate today(2026, 12, 19);
    const struct
    {
        int era;
        int years;
    } cases[] = { { 1, 45 }, { 2, 15 }, { 3, 64 }, { 4, 31 }, { 5, 8 }, { 0, 0 }, { 6, 0 } };
    // One menu serves all cases, so a fill must also remove the entries before it: after the 8
    // years of era 5, era 0 has to leave none.
    for (const auto &c : cases) {
        fillEraYearPopup(&popup, c.era, today);
        ASSERT_EQ(popup.count(), c.years) << c.era;
        if (c.years == 0)
            continue;
        // The first year is shown as a word but carries the number 1 as its data, so a year is
        // looked up by data and not by its text.
        EXPECT_EQ(popup.itemText(0), localized("Gan"));
        EXPECT_EQ(popup.itemData(0).toInt(), 1);
        EXPECT_EQ(popup.itemText(c.years - 1), QString::number(c.years));
        EXPECT_EQ(popup.itemData(c.years - 1).toInt(), c.years);
    }
}

class NumberPane : public testing::Test
{
protected:
    void SetUp() override
    {
        // A skip in SetUp also keeps the test body from running, so the bodies can rely on an open
        // library.
        if (!QFileInfo::exists(QString::fromStdString(kSampleBase)))
            GTEST_SKIP() << "no sample library at " << kSampleBase;
        ASSERT_TRUE(law.initSQL(kSampleBase));
        ASSERT_TRUE(tell.initSQL(kSampleBase));
        host.law = &law;
        host.tellLaw = &tell;
        pane.setParentDoc(&host);
        pane.manageTableColumn(0x1000000f);
        pane.readColumnInfoKey("NumberPaneTestUnsaved");
    }

    // The order matters: the era action rebuilds the year menu, so the year must be looked up
    // after it, or it would be set in the menu of the previous era. That action also searches by
    // itself with the fields as they stand, so host.counts grows by more than the final search and
    // tests read its last entry.
    void choose(int era, int year, const QString &number, int typeTag = 0)
    {
        pane.eraPopup()->setCurrentIndex(pane.eraPopup()->findData(era));
        pane.actionEraPopup();
        pane.yearPopup()->setCurrentIndex(pane.yearPopup()->findData(year));
        pane.typePopupSelectItemWithTag(typeTag);
        pane.queryField()->setText(number);
        pane.searchHoreNumber();
    }

    // Keeps the order of the rows, so comparing with an ordered query checks the sorting as well
    // as the matches.
    std::vector<std::int64_t> resultIds() const
    {
        std::vector<std::int64_t> ids;
        for (const QVariantMap &row : pane.resultArray())
            ids.push_back(row.value(HORE_ID).toLongLong());
        return ids;
    }

    // Members are destroyed in reverse order, so the pane goes before the host and the databases
    // it was given pointers to.
    LawSql law;
    LawSql tell;
    RecordingHost host;
    KXLawDocumentNumber pane;
};

TEST_F(NumberPane, FindsTheLawsOfAnEraYearNumberAndType)
{
    // An era choice rebuilds the year menu and searches at once.
    pane.eraPopup()->setCurrentIndex(pane.eraPopup()->findData(3));
    pane.actionEraPopup();
    EXPECT_EQ(pane.yearPopup()->count(), 64);
    EXPECT_EQ(host.counts.size(), 1);

    choose(3, 26, QString());
    const std::vector<std::int64_t> showa26
        = oracleIds(kSampleBase,
                    "SELECT f_hore_id FROM t_hore WHERE f_pub_era = 3 AND f_pub_year = 26 ORDER BY "
                    "f_kana_order");
    ASSERT_GT(showa26.size(), 1u);
    EXPECT_EQ(resultIds(), showa26);
    EXPECT_EQ(host.counts.last(), qint64(showa26.size()));
    EXPECT_EQ(pane.queryButton()->text(), localized("Search"));

    // The same number in plain digits, in full-width digits and with a counter word behind it must
    // find the same single law.
    for (const char *number : { "166", "１６６", "166号" }) {
        choose(3, 26, QString::fromUtf8(number));
        EXPECT_EQ(resultIds(), std::vector<std::int64_t> { LivestockLaw }) << number;
    }
    const QVariantMap &row = pane.resultArray().first();
    for (const QString *key :
         { &HORE_ID, &CLMN_TYPE, &PUB_DESC, &PUB_DATE, &LAST_DATE, &KANA_ORDER })
        EXPECT_TRUE(row.contains(*key)) << key->toStdString();

    // Cabinet orders of that year only.
    choose(3, 26, QString(), 2);
    // The tag of the type menu is not the stored type: tag 2 covers the two values 3 and 4 of
    // f_hore_type.
    EXPECT_EQ(resultIds(),
              oracleIds(kSampleBase,
                        "SELECT f_hore_id FROM t_hore WHERE f_pub_era = 3 AND "
                        "f_pub_year = 26 AND f_hore_type IN (3, 4) ORDER BY "
                        "f_kana_order"));
    choose(3, 26, QStringLiteral("9999"));
    EXPECT_TRUE(resultIds().empty());
    EXPECT_EQ(host.counts.last(), 0);
}

TEST_F(NumberPane, ALawShowsItsProvisionsAsStoredAndAHeaderClickSorts)
{
    choose(3, 26, QString());
    ASSERT_GT(pane.resultArray().size(), 1);
    const auto ids = resultIds();
    // The place of the law in the result is used as its row in the table, so both must have the
    // same order.
    const int row = int(std::find(ids.begin(), ids.end(), LivestockLaw) - ids.begin());
    selectTableRows(pane.resultTable(), { row });
    EXPECT_EQ(host.actionLaws.last(), LivestockLaw);
    EXPECT_TRUE(pane.addMyCategoryButton()->isEnabled());
    ASSERT_FALSE(pane.previewArray().isEmpty());
    const std::string lawDatabase = perLawDatabasePathOf(LivestockLaw).toStdString();
    // Each preview line is looked up by its record id in the law's own database, not in the
    // library. IFNULL turns a missing subtitle into the empty text that a missing value also gives
    // here.
    for (const QVariantMap &preview : pane.previewArray()) {
        EXPECT_EQ(preview.value(TITLE_SUB).toString().toStdString(),
                  oracleText(lawDatabase,
                             "SELECT IFNULL(f_title_sub, '') FROM t_page WHERE "
                             "f_rec_id = "
                                 + std::to_string(preview.value(REC_ID).toLongLong())));
    }

    // A new search drops the selection and the action button follows it.
    choose(3, 26, QStringLiteral("9999"));
    EXPECT_EQ(host.actionLaws.last(), -1) << "no law is chosen after a new search";
    EXPECT_TRUE(pane.previewArray().isEmpty());
    choose(3, 26, QString());
    selectTableRows(pane.resultTable(), { row });
    EXPECT_EQ(host.actionLaws.last(), LivestockLaw);

    const int nameColumn = int(pane.columns().shownColumns().indexOf(QStringLiteral("horeName")));
    ASSERT_GE(nameColumn, 0);
    // Emitting the signal stands in for a mouse click. In this pane a sort drops the selection and
    // empties the preview, while the number of rows stays the same.
    emit pane.resultTable()->horizontalHeader()->sectionClicked(nameColumn);
    EXPECT_EQ(host.actionLaws.last(), -1) << "no law is chosen after a header click";
    EXPECT_TRUE(pane.previewArray().isEmpty());
    EXPECT_EQ(pane.resultArray().size(), qsizetype(ids.size()));
}

} // namespace
} // namespace jurnith
