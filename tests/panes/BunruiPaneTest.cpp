// The classification pane over the sample law library: type masks, category lists, the laws of a
// category, their provisions and the opening of chosen provisions.
#include "RecordingHost.h"
#include "db/LawSql.h"
#include "db/LawTypes.h"
#include "panes/search/KXLawDocumentBunrui.h"
#include "panes/common/PaneRecordKeys.h"
#include "platform/LawRecordKeys.h"
#include "support/SqlOracle.h"

#include <QComboBox>
#include <QFileInfo>
#include <QItemSelectionModel>
#include <QPushButton>
#include <QTableView>

#include <gtest/gtest.h>

namespace jurnith {
namespace {

using test::RecordingHost;
using test::selectTableRows;

// Absolute path built from the compile-time JB_SAMPLE_DIR. Both the pane and the SQL oracle read
// this one file, so expected values come from the data itself instead of being typed in.
const std::string kSampleBase = JB_SAMPLE_DIR "/HoreDB/hore_base.db";
constexpr qint64 LivestockLaw = 326020000016600007; // category 30, many provisions

// The category decides first and the popup second. 51 gives SaibanKisoku and 52 or 60 give
// Jyouyaku whatever the tag is, while for 10 the tag picks the mask. The pair 1/9 shows that a tag
// with no meaning of its own falls back to the whole domestic mask.
TEST(BunruiTypeMask, FollowsTheCategoryAndThePopup)
{
    const std::uint32_t domesticAll = HoreType::Kenpou | HoreType::Houritsu | HoreType::Seirei
        | HoreType::Tyokurei | HoreType::Fushourei;
    const struct
    {
        int category;
        int tag;
        std::uint32_t mask;
    } cases[] = {
        { 10, 0, domesticAll },
        { 10, 1, HoreType::Kenpou | HoreType::Houritsu },
        { 10, 2, HoreType::Seirei | HoreType::Tyokurei },
        { 10, 3, HoreType::Fushourei },
        { 10, 4, HoreType::Kunrei },
        { 10, 5, HoreType::Kokuji },
        { 50, 6, HoreType::Sankousiryo },
        { 1, 9, domesticAll },
        { 51, 0, HoreType::SaibanKisoku },
        { 51, 3, HoreType::SaibanKisoku },
        { 52, 0, HoreType::Jyouyaku },
        { 60, 5, HoreType::Jyouyaku },
    };
    for (const auto &c : cases)
        EXPECT_EQ(bunruiTypeMask(c.category, c.tag), c.mask) << c.category << "/" << c.tag;
}

// Drives the pane as a user would: selecting a category fills resultArray(), selecting a law there
// fills previewArray(), and a double action passes the choice to the host, which records it in
// `adjusted`. The tests then compare these three with SQL run directly on the same database.
class BunruiPane : public testing::Test
{
protected:
    void SetUp() override
    {
        // GTEST_SKIP returns from SetUp and keeps the test body from running, so a machine without
        // the sample library reports skipped tests, not failed ones.
        if (!QFileInfo::exists(QString::fromStdString(kSampleBase)))
            GTEST_SKIP() << "no sample library at " << kSampleBase;
        ASSERT_TRUE(law.initSQL(kSampleBase));
        host.law = &law;
        pane.setLawSource(&law);
        pane.setParentDoc(&host);
        // In ColumnManagerTest the mask 0xF stands for the type, name and two date columns.
        pane.manageTableColumn(0xf);
        pane.readColumnInfoKey("BunruiPaneTestUnsaved");
        pane.createCategory();
    }

    // Selects the category in its table, as a click does.
    void selectCategory(int categoryId)
    {
        // 52 is the first treaty category: 51 is looked up in the domestic table and 53 in the
        // international one.
        const bool domestic = categoryId < 52;
        const QList<QVariantMap> &list
            = domestic ? pane.domesticBunruiArray() : pane.internationalBunruiArray();
        for (int row = 0; row < list.size(); ++row) {
            // The row has to be searched for because a category id is not its position in the
            // list.
            if (list.at(row).value(CAT_ID).toInt() == categoryId) {
                selectTableRows(domestic ? pane.domesticTableView() : pane.internationalTableView(),
                                { row });
                return;
            }
        }
        // ADD_FAILURE marks the test as failed without stopping it, so the caller goes on with
        // whatever results the pane held before.
        ADD_FAILURE() << "no category " << categoryId;
    }

    // Keeps the order of the result rows, so comparing with an ordered query checks the sorting as
    // well as the contents.
    std::vector<std::int64_t> resultIds() const
    {
        std::vector<std::int64_t> ids;
        for (const QVariantMap &row : pane.resultArray())
            ids.push_back(row.value(HORE_ID).toLongLong());
        return ids;
    }

    void setTypeTag(int tag)
    {
        // findData turns the tag into a popup index, since the two need not agree. Setting the
        // index from code does not emit the combo box's activated signal, so the action is called
        // by hand afterwards.
        pane.typePopup()->setCurrentIndex(pane.typePopup()->findData(tag));
        pane.actionTypePopup();
    }

    // Members are destroyed in reverse order. The pane holds pointers to `law` and `host`, so it
    // has to stay declared after both.
    LawSql law;
    RecordingHost host;
    KXLawDocumentBunrui pane;
};

// The split is at id 52 again, and the two counts together cover the whole of t_category, so no
// category can be missing from both lists.
TEST_F(BunruiPane, CategoryListsAreTheDomesticAndTreatyCategories)
{
    EXPECT_EQ(
        std::int64_t(pane.domesticBunruiArray().size()),
        oracleIds(kSampleBase, "SELECT COUNT(*) FROM t_category WHERE f_category_id < 52").front());
    EXPECT_EQ(std::int64_t(pane.internationalBunruiArray().size()),
              oracleIds(kSampleBase, "SELECT COUNT(*) FROM t_category WHERE f_category_id >= 52")
                  .front());
    ASSERT_FALSE(pane.domesticBunruiArray().isEmpty());
    // The query needs no WHERE: the list was just found not to be empty, so the lowest id of the
    // table is a domestic one.
    EXPECT_EQ(pane.domesticBunruiArray().first().value(CAT_LABEL).toString().toStdString(),
              oracleText(kSampleBase,
                         "SELECT f_category_name FROM t_category ORDER BY "
                         "f_category_id LIMIT 1"));
    EXPECT_EQ(pane.domesticTableView()->model()->rowCount(), pane.domesticBunruiArray().size());
}

TEST_F(BunruiPane, ACategoryListsItsLawsOfTheChosenTypes)
{
    const std::string order = " ORDER BY f_kana_ini, f_kana_order";
    selectCategory(30);
    // The popup has not been touched yet, and the expected rows are those with a type number up to
    // 5. Notices, number 9, stay out until their own tag is set below.
    EXPECT_EQ(resultIds(),
              oracleIds(kSampleBase,
                        "SELECT f_hore_id FROM t_hore WHERE "
                        "f_category_id = 30 AND f_hore_type <= 5"
                            + order));
    EXPECT_EQ(host.counts.last(), pane.resultArray().size());
    // A category alone does not enable the button; a law has to be selected in the result table
    // first.
    EXPECT_FALSE(pane.addMyCategoryButton()->isEnabled());
    // Notices appear with their own type only; the popup re-runs the chosen category.
    setTypeTag(5);
    EXPECT_EQ(resultIds(),
              oracleIds(kSampleBase,
                        "SELECT f_hore_id FROM t_hore WHERE "
                        "f_category_id = 30 AND f_hore_type = 9"
                            + order));
    // Court rules and treaties whatever the popup shows.
    selectCategory(51);
    // The popup still stands at tag 5 here. Category 51 has a fixed mask of court rules, so
    // neither the notices nor the reference material it holds may appear.
    EXPECT_TRUE(resultIds().empty()) << "category 51 of the sample holds reference material";
    selectCategory(53);
    EXPECT_EQ(resultIds(),
              oracleIds(kSampleBase,
                        "SELECT f_hore_id FROM t_hore WHERE "
                        "f_category_id = 53 AND f_hore_type = 7"));
    // Stops the test before first() is called on an empty list.
    ASSERT_FALSE(pane.resultArray().isEmpty());
    const QVariantMap &first = pane.resultArray().first();
    for (const QString *key : { &HORE_ID, &HORE_NAME, &CLMN_TYPE, &PUB_DATE, &LAST_DATE })
        EXPECT_TRUE(first.contains(*key)) << key->toStdString();
    EXPECT_EQ(first.value(CLMN_TYPE).toUInt(), HoreType::Jyouyaku);
}

TEST_F(BunruiPane, ALawShowsItsProvisionsUntilAnotherLawIsChosen)
{
    selectCategory(30);
    const auto ids = resultIds();
    // The ids are in table order, so the distance from begin() is also the row number to select.
    const auto at = std::find(ids.begin(), ids.end(), LivestockLaw);
    ASSERT_NE(at, ids.end());
    selectTableRows(pane.resultTable(), { int(at - ids.begin()) });
    // The later steps of these tests use rows up to index 3, which takes at least four provisions.
    ASSERT_GT(pane.previewArray().size(), 3);
    EXPECT_TRUE(pane.addMyCategoryButton()->isEnabled());
    for (const QVariantMap &row : pane.previewArray()) {
        EXPECT_FALSE(row.value(TITLE_NO).toString().isEmpty());
        // A caption has to fit on one table row, so line breaks must be gone from it.
        EXPECT_FALSE(row.value(TITLE_SUB).toString().contains(u'\n'));
    }
    const qsizetype provisions = pane.previewArray().size();
    // Choosing another category replaces the results and drops the selected law, which disables
    // the button, but the preview keeps the provisions of the former law.
    selectCategory(53);
    EXPECT_EQ(pane.previewArray().size(), provisions);
    EXPECT_FALSE(pane.addMyCategoryButton()->isEnabled());
}

TEST_F(BunruiPane, ChosenProvisionsOpenInOneTab)
{
    selectCategory(30);
    const auto ids = resultIds();
    const int lawRow = int(std::find(ids.begin(), ids.end(), LivestockLaw) - ids.begin());
    selectTableRows(pane.resultTable(), { lawRow });
    ASSERT_GT(pane.previewArray().size(), 3);

    // Selected out of order on purpose. The provisions must open in the order of the table, so
    // chosen[0] is row 1, chosen[1] is row 2 and chosen[2] is row 3.
    selectTableRows(pane.previewTable(), { 3, 1, 2 });
    pane.previewDoubleAction(2);
    // Three chosen rows lead to one request to the host, not three.
    ASSERT_EQ(host.adjusted.size(), 1);
    const QVariantMap multi = host.adjusted.last();
    EXPECT_EQ(multi.value(HORE_ID).toLongLong(), LivestockLaw);
    // ANCHOR and MULTI_SEL exclude each other: several rows travel as a list without an anchor,
    // and a single row, tried next, as an anchor without a list.
    EXPECT_FALSE(multi.contains(ANCHOR));
    const QVariantList chosen = multi.value(MULTI_SEL).toList();
    ASSERT_EQ(chosen.size(), 3);
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(chosen.at(i).toMap().value(REC_ID), pane.previewArray().at(i + 1).value(REC_ID));

    selectTableRows(pane.previewTable(), { 2 });
    pane.previewDoubleAction(2);
    ASSERT_EQ(host.adjusted.size(), 2);
    EXPECT_EQ(host.adjusted.last().value(ANCHOR), pane.previewArray().at(2).value(ANCHOR));
    EXPECT_FALSE(host.adjusted.last().contains(MULTI_SEL));

    // No result row chosen: nothing opens.
    pane.resultTable()->clearSelection();
    // The preview still lists provisions at this point, yet the action needs the law from the
    // result table's selection, so the count stays at 2.
    pane.previewDoubleAction(2);
    EXPECT_EQ(host.adjusted.size(), 2);
    // One law opens by a double click on its row.
    selectTableRows(pane.resultTable(), { lawRow });
    pane.resultDoubleAction();
    EXPECT_EQ(host.adjusted.last().value(HORE_ID).toLongLong(), LivestockLaw);
}

} // namespace
} // namespace jurnith
