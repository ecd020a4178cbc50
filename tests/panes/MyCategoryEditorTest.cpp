// The add-to-folder window, the two range windows and the preview sheet they share.
#include "MyCategoryTestFiles.h"

#include "db/LawSql.h"
#include "db/LawUserDBSql.h"
#include "panes/mycategory/KXLawRangeCategoryController.h"
#include "panes/mycategory/LawPreviewSheet.h"
#include "panes/mycategory/MyCategoryEditWindow.h"
#include "panes/mycategory/MyCategoryOutlineModel.h"
#include "panes/mycategory/MyCategoryOutlineView.h"
#include "panes/mycategory/MyCategoryRangeWindow.h"
#include "panes/mycategory/RangeCategoryWindow.h"
#include "platform/LawRecordKeys.h"
#include "platform/Localized.h"
#include "platform/UserDefaults.h"
#include "services/KXLawMyCategoryObject.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QTableView>

#include <gtest/gtest.h>

#include <chrono>

namespace jurnith {
namespace {

using test::q;
using test::R;
using test::TestDb;

// Adds the sample law data to the folder database of the base fixture. The tests work on a small
// tree of a root R with the folders A, A:B and C, and check the outcome through separate TestDb
// connections to the same file, so they see what was written and not what a window remembers.
class EditorFixture : public test::FolderFixture
{
protected:
    void SetUp() override
    {
        FolderFixture::SetUp();
        ASSERT_TRUE(lawSql_.initSQL(test::kSampleBase));
    }
    // Hands the windows getters instead of plain pointers. The first one looks at lawData_ on each
    // call, so clearing the flag takes the law data away from a window that is already open.
    MyCategorySources sources()
    {
        return { &folders_, [this] { return lawData_ ? &lawSql_ : nullptr; },
                 [this] { return &user_; } };
    }
    // Gives one string per filed law: folder path, law id, and 1 or 0 for whether the full name is
    // filled in. A law filed into the root reads R|408070000001100020|1.
    std::vector<std::string> filed() const
    {
        return TestDb(path_).rows("SELECT f_belong || '|' || f_hore_id || '|' ||"
                                  " (f_name_full <> '') FROM t_favo_list;");
    }

    LawSql lawSql_;
    bool lawData_ = true;
    // A law of the sample data, which the category test below also expects as the one law listed
    // under treaty category 52.
    const qint64 law_ = 408070000001100020;
};

TEST_F(EditorFixture, FilingIntoTheRootAtOnceAndTwiceLeavesOneRow)
{
    MyCategoryEditWindow window(sources());
    window.showEditMyCategory(law_);
    EXPECT_TRUE(window.isVisible());
    // The root is selected from the start, so pressing OK without choosing a folder files the law
    // there.
    EXPECT_EQ(window.outline()->selectedPath(), q(R));
    EXPECT_EQ(window.addHoreIDArray(), QList<qint64> { law_ });
    window.actionEditSaveMyCategory();
    EXPECT_FALSE(window.isVisible());
    // Saving empties the list of waiting laws, so the next opening starts with just the law it is
    // given.
    EXPECT_TRUE(window.addHoreIDArray().isEmpty());

    window.showEditMyCategory(law_);
    window.actionEditSaveMyCategory();
    // The second filing of the same law into the same folder succeeds from the window's side but
    // adds no row.
    EXPECT_EQ(filed(), std::vector { R + "|" + std::to_string(law_) + "|1" });

    // The outline offers no drag and takes no drops.
    const QModelIndex a = window.outline()->folderModel()->indexOfPath(q(R + ":A"));
    // The outline here serves to choose a folder, so its items must not be movable.
    EXPECT_FALSE(window.outline()->folderModel()->flags(a) & Qt::ItemIsDragEnabled);
    EXPECT_FALSE(window.outline()->acceptDrops());
}

TEST_F(EditorFixture, AFailedFilingKeepsTheWindowOpenAndSaysWhy)
{
    MyCategoryEditWindow window(sources());
    window.showEditMyCategory(law_);
    ASSERT_TRUE(window.outline()->selectPath(q(R + ":A:B")));
    // Removed in another window meanwhile.
    TestDb(path_).exec("DELETE FROM t_favo_info WHERE f_hierarchy = '" + R + ":A:B';");
    // The row was deleted directly in the database with no rebuild, so the outline still shows the
    // folder. The save itself has to notice that it is gone.
    window.actionEditSaveMyCategory();
    EXPECT_TRUE(window.isVisible());
    EXPECT_EQ(window.problemLabel()->text(), localized("MyCategory FolderGone"));
    // The law stays on the waiting list, so the user can pick another folder and press OK again.
    EXPECT_EQ(window.addHoreIDArray(), QList<qint64> { law_ });

    // The law data disappears while the window is open. Selecting the root, which still exists,
    // makes the missing data the only reason for the next failure.
    lawData_ = false;
    ASSERT_TRUE(window.outline()->selectPath(q(R)));
    window.actionEditSaveMyCategory();
    EXPECT_TRUE(window.isVisible());
    EXPECT_EQ(window.problemLabel()->text(), localized("MyCategory NoLawData"));
    EXPECT_TRUE(filed().empty());
    // Closing without saving drops the waiting law, just as a successful save does.
    window.actionEditCloseMyCategory();
    EXPECT_FALSE(window.isVisible());
    EXPECT_TRUE(window.addHoreIDArray().isEmpty());
}

TEST_F(EditorFixture, TheChosenFolderFollowsAnotherWindowsRebuildsAndRenames)
{
    MyCategoryEditWindow window(sources());
    window.showEditMyCategory(law_);
    ASSERT_TRUE(window.outline()->selectPath(q(R + ":A:B")));
    // Passed as the origin of the rebuilds, so the edit window meets them as changes made
    // elsewhere.
    QObject otherWindow;
    // The new folder goes in at position 0 and moves the others down. The selection has to be kept
    // by folder, because the old row number now belongs to something else.
    ASSERT_TRUE(folders_.addOutlineToDB(q(R), 0, QStringLiteral("D")));
    folders_.createOutlineFromDB(&otherWindow);
    EXPECT_EQ(window.outline()->selectedPath(), q(R + ":A:B"));
    // Renaming A also changes the paths below it, so the chosen R:A:B must become R:Z:B although B
    // itself was not touched.
    ASSERT_TRUE(folders_.renameOutlineToDB(q(R + ":A"), QStringLiteral("Z")));
    folders_.createOutlineFromDB(&otherWindow);
    EXPECT_EQ(window.outline()->selectedPath(), q(R + ":Z:B"));
    window.actionEditSaveMyCategory();
    EXPECT_FALSE(window.isVisible());
    // The law is filed under the new path, which shows that the save does not use the path chosen
    // at first.
    EXPECT_EQ(filed(), std::vector { R + ":Z:B|" + std::to_string(law_) + "|1" });

    // A folder removed elsewhere leaves no choice; OK then says so and files nothing.
    window.showEditMyCategory(law_);
    ASSERT_TRUE(window.outline()->selectPath(q(R + ":C")));
    ASSERT_TRUE(folders_.removeOutlineFromDB(q(R + ":C")));
    folders_.createOutlineFromDB(&otherWindow);
    EXPECT_TRUE(window.outline()->selectedPath().isEmpty());
    window.actionEditSaveMyCategory();
    EXPECT_TRUE(window.isVisible());
    EXPECT_EQ(window.problemLabel()->text(), localized("MyCategory NoFolder"));
    // The one row is the filing made above into Z:B; the refused save added nothing.
    EXPECT_EQ(filed().size(), 1u);
}

TEST_F(EditorFixture, UnsavedRangeFlagsFollowAFolderRenamedElsewhere)
{
    MyCategoryRangeWindow window(sources());
    window.showRangeMyCategory();
    // The rows run in tree order: 0 is the root, 1 is A, 2 is A:B and 3 is C. The indexes passed
    // to setFolderFlag rely on this.
    ASSERT_EQ(window.rangeResultArray()[2].value("hierarchy").toString(), q(R + ":A:B"));
    window.setFolderFlag(2, false);
    window.setFolderFlag(1, true);
    QObject otherWindow;
    // There is no rebuild after this rename, so the window still holds the old paths when it
    // saves.
    ASSERT_TRUE(folders_.renameOutlineToDB(q(R + ":A"), QStringLiteral("Z")));
    // Saved before the other window's rebuild reaches this one, and after it.
    const std::string flags = "SELECT group_concat(f_hierarchy || '=' || f_searchf, ' ') FROM"
                              " (SELECT * FROM t_favo_info ORDER BY f_hierarchy);";
    EXPECT_TRUE(window.actionRangeSaveMyCategory());
    // The edits were made on A and A:B and must land on Z and Z:B: Z becomes 1 and Z:B becomes 0,
    // while the root and C keep their values.
    EXPECT_EQ(TestDb(path_).value(flags), R + "=1 " + R + ":C=0 " + R + ":Z=1 " + R + ":Z:B=0");

    window.showRangeMyCategory();
    // Row 1 is now Z. Moving it under C puts it at row 2, and the cleared flag must go with it
    // instead of staying at row 1 for C.
    window.setFolderFlag(1, false);
    ASSERT_TRUE(folders_.moveOutlineToDB(q(R + ":Z"), q(R + ":C"), 0));
    folders_.createOutlineFromDB(&otherWindow);
    EXPECT_EQ(window.rangeResultArray()[2].value("hierarchy").toString(), q(R + ":C:Z"));
    EXPECT_FALSE(window.rangeResultArray()[2].value("searchf").toBool());
    EXPECT_TRUE(window.actionRangeSaveMyCategory());
    EXPECT_EQ(TestDb(path_).value(flags), R + "=1 " + R + ":C=0 " + R + ":C:Z=0 " + R + ":C:Z:B=0");
}

TEST_F(EditorFixture, AFolderTreeThatCannotBeReadStaysAndTheWindowSaysSo)
{
    MyCategoryEditWindow window(sources());
    window.showEditMyCategory(law_);
    // Shortens the wait for a locked database, so the failing read gives up quickly.
    folders_.setEditDeadline(std::chrono::milliseconds(100));
    TestDb other(path_);
    // Holds the database from a second connection, so the window cannot read the folders when it
    // is shown again.
    ASSERT_TRUE(other.exec("BEGIN EXCLUSIVE;"));
    window.showEditMyCategory(law_);
    EXPECT_EQ(window.problemLabel()->text(), localized("MyCategory ReadError"));
    // The tree read by the first showing is kept. A failed read must not replace it with an empty
    // one.
    EXPECT_TRUE(window.outline()->folderModel()->indexOfPath(q(R + ":A:B")).isValid());
    // Ends the transaction so that the lock does not outlast the check.
    other.exec("ROLLBACK;");
}

TEST(RangeCategoryMasks, TreatyCellCourtRulesAndTypeTags)
{
    struct Case
    {
        bool treaty;
        int category;
        int tag;
        std::uint32_t mask;
    };
    // A treaty cell gives 0x2 and category 51 gives 0x2000, whatever the tag. Otherwise the tag
    // decides: tag 0 joins the masks of tags 1 to 3 (0x5, 0x88 and 0x200 make 0x28D), and tag 8
    // gives 0, which selects nothing.
    const Case cases[] = {
        { true, 52, 0, 0x2 },     { true, 55, 3, 0x2 },    { false, 51, 0, 0x2000 },
        { false, 51, 7, 0x2000 }, { false, 1, 0, 0x28D },  { false, 1, 1, 0x5 },
        { false, 1, 2, 0x88 },    { false, 1, 3, 0x200 },  { false, 1, 4, 0x2 },
        { false, 1, 5, 0x4000 },  { false, 50, 6, 0x800 }, { false, 1, 7, 0x8000 },
        { false, 1, 8, 0 },
    };
    for (const Case &c : cases)
        EXPECT_EQ(rangeCategoryTypeMask(c.treaty, c.category, c.tag), c.mask)
            << c.treaty << " " << c.category << " " << c.tag;
    // With the all box on, the check marks do not matter: 3 and 1 are both unchecked yet saved, in
    // ascending order. Id 0 is left out even though it is checked.
    EXPECT_EQ(savedCategoryIds(true, { { 3, false }, { 0, true }, { 1, false } }),
              (QList<qint64> { 1, 3 }));
    // With the all box off, only checked ids are saved, and 0 is dropped here too. That leaves 3.
    EXPECT_EQ(savedCategoryIds(false, { { 3, true }, { 0, true }, { 1, false } }),
              (QList<qint64> { 3 }));
}

class RangeWindowTest : public EditorFixture
{
protected:
    // The range defaults are shared with the search tests: each test here leaves them as it
    // found them.
    void SetUp() override
    {
        EditorFixture::SetUp();
        // Only keys that exist are remembered, so TearDown can tell a key that was absent from one
        // with an empty value and remove it again.
        const UserDefaults defaults;
        for (const QString &key : kKeys) {
            if (defaults.contains(key))
                saved_.insert(key, defaults.variant(key));
        }
    }
    void TearDown() override
    {
        UserDefaults defaults;
        for (const QString &key : kKeys) {
            if (saved_.contains(key))
                defaults.setVariant(key, saved_.value(key));
            else
                defaults.remove(key);
        }
        // Writes the restored values out at once, so tests that read the same defaults later find
        // them.
        defaults.synchronize();
    }
    // Finds a check box by the category id stored on it as a property, so the tests do not depend
    // on the order of the cells. An unknown id fails the test and gives null.
    QCheckBox *cell(const QList<QCheckBox *> &cells, int id)
    {
        for (QCheckBox *c : cells) {
            if (c->property("categoryId").toInt() == id)
                return c;
        }
        ADD_FAILURE() << "no cell " << id;
        return nullptr;
    }
    QList<qint64> allDomestic()
    {
        QList<qint64> ids;
        // Each call in the loop yields the next category, so the lock is held until the table has
        // been read to its end.
        auto lock = lawSql_.guard();
        int id = 0;
        std::string_view name;
        while (lawSql_.getCategoryDomesticTableIdName(id, name))
            ids.append(id);
        return ids;
    }
    const QStringList kKeys { QStringLiteral("bunruiAll"), QStringLiteral("bunruiList"),
                              QStringLiteral("jyouyakuAll"), QStringLiteral("jyouyakuList") };
    QVariantMap saved_;
    // Takes the law data straight from lawSql_, so lawData_ has no effect on this window.
    RangeCategoryWindow window_ { [this] { return &lawSql_; } };
};

TEST_F(RangeWindowTest, DefaultsRoundTripWithTheAllBoxOnAndOff)
{
    UserDefaults defaults;
    const QList<qint64> every = allDomestic();
    ASSERT_FALSE(every.isEmpty());
    defaults.setBoolean(QStringLiteral("bunruiAll"), true);
    defaults.setIntegerList(QStringLiteral("bunruiList"), every);
    defaults.setBoolean(QStringLiteral("jyouyakuAll"), false);
    defaults.setIntegerList(QStringLiteral("jyouyakuList"), { 53 });

    window_.showRangeCategory();
    // The saved list names every category, yet the cells stay unchecked, because the all box
    // stands for them.
    EXPECT_TRUE(window_.jikouAllCheck()->isChecked());
    for (const QCheckBox *c : window_.jikouCells())
        EXPECT_FALSE(c->isChecked());
    EXPECT_TRUE(cell(window_.jyouyakuCells(), 53)->isChecked());
    EXPECT_FALSE(cell(window_.jyouyakuCells(), 52)->isChecked());
    window_.saveRangeCategory();
    EXPECT_FALSE(window_.isVisible());
    EXPECT_TRUE(UserDefaults().boolean(QStringLiteral("bunruiAll")));
    // The full list must be written again although no cell is checked. Saving just the checked
    // cells would have emptied it.
    EXPECT_EQ(UserDefaults().integerList(QStringLiteral("bunruiList")), every);
    EXPECT_EQ(UserDefaults().integerList(QStringLiteral("jyouyakuList")), (QList<qint64> { 53 }));

    // Checking one cell turns the all box off: saved as that one id.
    window_.showRangeCategory();
    QCheckBox *one = cell(window_.jikouCells(), 2);
    // setChecked changes the box without a click, so the test calls the handler itself, as a
    // user's click would.
    one->setChecked(true);
    window_.actionJikouMatrix(one);
    EXPECT_FALSE(window_.jikouAllCheck()->isChecked());
    window_.saveRangeCategory();
    EXPECT_FALSE(UserDefaults().boolean(QStringLiteral("bunruiAll")));
    EXPECT_EQ(UserDefaults().integerList(QStringLiteral("bunruiList")), (QList<qint64> { 2 }));

    // The all box unchecks every cell, whether its click turns it on or off.
    window_.showRangeCategory();
    EXPECT_TRUE(cell(window_.jikouCells(), 2)->isChecked());
    // Imitates a click that turns the box off: the state changes first, then the handler runs.
    window_.jikouAllCheck()->setChecked(false);
    window_.actionJikouAllCheck();
    window_.saveRangeCategory();
    EXPECT_FALSE(UserDefaults().boolean(QStringLiteral("bunruiAll")));
    // With the all box off and no cell checked the list is empty, which differs from the all case,
    // where every id is listed.
    EXPECT_TRUE(UserDefaults().integerList(QStringLiteral("bunruiList")).isEmpty());
}

TEST_F(RangeWindowTest, WithoutCategoriesOkIsOffAndTheSavedListsStay)
{
    UserDefaults defaults;
    defaults.setBoolean(QStringLiteral("bunruiAll"), false);
    defaults.setIntegerList(QStringLiteral("bunruiList"), { 2, 5, 7 });
    defaults.setBoolean(QStringLiteral("jyouyakuAll"), false);
    defaults.setIntegerList(QStringLiteral("jyouyakuList"), { 53 });
    // The cast fixes the return type of the lambda, since a bare nullptr would not give a LawSql
    // pointer.
    RangeCategoryWindow noLawData([] { return static_cast<LawSql *>(nullptr); });
    noLawData.showRangeCategory();
    EXPECT_TRUE(noLawData.jikouCells().isEmpty());
    EXPECT_FALSE(noLawData.okButton()->isEnabled());
    // Calls the save directly although the button is off. With no cells there is nothing to
    // collect, and the saved ids 2, 5, 7 and 53 must not be replaced by empty lists.
    noLawData.saveRangeCategory();
    EXPECT_EQ(UserDefaults().integerList(QStringLiteral("bunruiList")),
              (QList<qint64> { 2, 5, 7 }));
    EXPECT_EQ(UserDefaults().integerList(QStringLiteral("jyouyakuList")), (QList<qint64> { 53 }));

    // With law data the window saves as before.
    window_.showRangeCategory();
    EXPECT_TRUE(window_.okButton()->isEnabled());
    window_.saveRangeCategory();
    EXPECT_EQ(UserDefaults().integerList(QStringLiteral("jyouyakuList")), (QList<qint64> { 53 }));
}

TEST_F(RangeWindowTest, ACategoryListsItsLawsOfTheMasksTypes)
{
    window_.showRangeCategory();
    QCheckBox *treaty = cell(window_.jyouyakuCells(), 52);
    treaty->setChecked(true);
    window_.actionJyouyakuMatrix(treaty);
    // Checking a cell lists its laws at once, without saving first.
    ASSERT_EQ(window_.resultArray().size(), 1);
    EXPECT_EQ(window_.resultArray()[0].value(HORE_ID).toLongLong(), law_);
    EXPECT_EQ(window_.resultField()->text(),
              localizedFormat("Include Hore %@(%d)", { treaty->text(), 1 }));
    // Unchecking the last cell must clear both the list and the line that names the category and
    // its count.
    treaty->setChecked(false);
    window_.actionJyouyakuMatrix(treaty);
    EXPECT_TRUE(window_.resultArray().isEmpty());
    EXPECT_TRUE(window_.resultField()->text().isEmpty());

    // Category 51 lists court rules only, whatever the pop-up says; its reference law is left out.
    window_.typePopup()->setCurrentIndex(7);
    QCheckBox *last = cell(window_.jikouCells(), 51);
    last->setChecked(true);
    window_.actionJikouMatrix(last);
    EXPECT_TRUE(window_.resultArray().isEmpty());
}

TEST_F(EditorFixture, FolderRangeShowsTheTreeAndOkWritesEveryFlag)
{
    MyCategoryRangeWindow window(sources());
    window.showRangeMyCategory();
    const QList<QVariantMap> &rows = window.rangeResultArray();
    ASSERT_EQ(rows.size(), 4);
    const QString title = localized("MyCategoryTitle");
    EXPECT_EQ(rows[0].value("title").toString(), title);
    // Titles are indented by one space for each level below the root: A gets one and B, inside A,
    // gets two.
    EXPECT_EQ(rows[1].value("title").toString(), QStringLiteral(" A"));
    EXPECT_EQ(rows[2].value("title").toString(), QStringLiteral("  B"));
    EXPECT_EQ(rows[2].value("searchf").toBool(), true);
    EXPECT_EQ(rows[3].value("title").toString(), QStringLiteral(" C"));

    // Joins the flags in path order. 1010 reads: root on, A off, A:B on, C off.
    const std::string flags = "SELECT group_concat(f_searchf, '') FROM"
                              " (SELECT f_searchf FROM t_favo_info ORDER BY f_hierarchy);";
    EXPECT_EQ(TestDb(path_).value(flags), "1010");
    window.setFolderFlag(0, false);
    window.setFolderFlag(1, true);
    // Closing must write nothing, so the database keeps 1010 and the next opening reads the old
    // flags back.
    window.actionRangeCloseMyCategory();
    EXPECT_EQ(TestDb(path_).value(flags), "1010");

    window.showRangeMyCategory();
    EXPECT_TRUE(window.rangeResultArray()[0].value("searchf").toBool());
    window.setFolderFlag(1, true);
    // Another window adds a folder: the unsaved flag stays with its folder.
    QObject other;
    ASSERT_TRUE(folders_.addOutlineToDB(q(R), 0, QStringLiteral("D")));
    folders_.createOutlineFromDB(&other);
    // The rows are now root, D, A, B and C, so the flag set on row 1 has to be found on row 2.
    ASSERT_EQ(window.rangeResultArray().size(), 5);
    EXPECT_EQ(window.rangeResultArray()[2].value("hierarchy").toString(), q(R + ":A"));
    EXPECT_TRUE(window.rangeResultArray()[2].value("searchf").toBool());
    window.setFolderFlag(0, false);
    EXPECT_TRUE(window.actionRangeSaveMyCategory());
    EXPECT_FALSE(window.isVisible());
    // Path order puts D last, although the window shows it first: root 0, A 1, A:B 1, C 0, D 0.
    EXPECT_EQ(TestDb(path_).value(flags), "01100");

    // A failed save says so and keeps the window and its edits.
    TestDb(path_).exec("CREATE TRIGGER refuse BEFORE UPDATE ON t_favo_info WHEN NEW.f_hierarchy"
                       " = '"
                       + R + ":D' BEGIN SELECT RAISE(ABORT, 'refused'); END;");
    window.showRangeMyCategory();
    // Only the root's flag is changed, but saving writes every folder, so it still runs into the
    // trigger on D.
    window.setFolderFlag(0, true);
    EXPECT_FALSE(window.actionRangeSaveMyCategory());
    EXPECT_TRUE(window.isVisible());
    EXPECT_FALSE(window.problemLabel()->isHidden());
    // The root is still 0, so the failed save left no part of its changes behind.
    EXPECT_EQ(TestDb(path_).value(flags), "01100");
}

TEST_F(EditorFixture, OnlyOnePreviewSheetIsOpenAtATime)
{
    KXLawRangeCategoryController controller(sources());
    QWidget first;
    QWidget second;
    first.show();
    second.show();
    // A QPointer turns null when its sheet is deleted, so the test can look at the first sheet
    // after the second one has opened.
    QPointer<LawPreviewSheet> one = controller.resultDoubleAction(&first, law_);
    ASSERT_TRUE(one);
    EXPECT_TRUE(one->isVisible());
    QPointer<LawPreviewSheet> two = controller.resultDoubleAction(&second, law_);
    // The first sheet may be either deleted or merely hidden. What counts is that it no longer
    // shows.
    EXPECT_TRUE(!one || !one->isVisible());
    EXPECT_TRUE(two->isVisible());

    lawData_ = false;
    two->assembleHore(nullptr, law_);
    // Without law data the sheet holds a single row that carries the message, so it is not left
    // blank.
    ASSERT_EQ(two->previewArray().size(), 1);
    EXPECT_EQ(two->previewArray()[0].value(TITLE_NO).toString(), localized("MyCategory NoLawData"));
}

} // namespace
} // namespace jurnith
