// The folder pane and its sheets: the name check, the drop mapping, the drag data, listing and
// removing a folder's laws, and the folder buttons across rebuilds.
#include "MyCategoryTestFiles.h"

#include "db/LawSql.h"
#include "db/LawUserDBSql.h"
#include "panes/mycategory/FolderNameSheet.h"
#include "panes/mycategory/KXLawDocumentMyCategory.h"
#include "panes/mycategory/MyCategoryFolderSheets.h"
#include "panes/mycategory/MyCategoryLaws.h"
#include "panes/mycategory/MyCategoryOutlineView.h"
#include "platform/LawRecordKeys.h"
#include "platform/Localized.h"
#include "services/KXLawMyCategoryObject.h"

#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QMimeData>
#include <QPushButton>
#include <QTableView>

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <algorithm>

namespace jurnith {
namespace {

using test::FolderFixture;
using test::q;
using test::R;
using test::TestDb;

TEST(FolderNameCheck, RefusesSeparatorsAndTakenTitles)
{
    struct Case
    {
        const char *text;
        bool taken;
        bool enabled;
        bool message;
    };
    const Case cases[] = {
        { "", false, false, false },   { "Tax", false, true, false }, { "a.b", false, false, true },
        { "a:b", false, false, true }, { "a/b", false, false, true }, { "Tax", true, false, true },
    };
    for (const Case &c : cases) {
        const FolderNameCheck check = checkFolderName(QString::fromUtf8(c.text), c.taken);
        EXPECT_EQ(check.buttonEnabled, c.enabled) << c.text;
        EXPECT_EQ(!check.message.isEmpty(), c.message) << c.text;
    }
}

TEST_F(FolderFixture, TheSheetsCheckTheNameAsItIsTyped)
{
    QWidget window;
    FolderNameSheet add(&window, FolderNameSheet::Kind::Add, &folders_, q(R));
    add.setAttribute(Qt::WA_DeleteOnClose, false);
    add.field()->setText(QStringLiteral("D:"));
    EXPECT_FALSE(add.button()->isEnabled());
    EXPECT_FALSE(add.message()->isHidden());
    add.field()->setText(QStringLiteral("D"));
    EXPECT_TRUE(add.button()->isEnabled());
    EXPECT_TRUE(add.message()->isHidden());
    add.field()->setText(QStringLiteral("C"));
    EXPECT_FALSE(add.button()->isEnabled());
    EXPECT_EQ(add.message()->text(), localized("FolderName Taken"));

    FolderNameSheet rename(&window, FolderNameSheet::Kind::Rename, &folders_, q(R + ":A"),
                           QStringLiteral("A"));
    rename.setAttribute(Qt::WA_DeleteOnClose, false);
    EXPECT_EQ(rename.field()->text(), QStringLiteral("A"));
    rename.field()->setText(QStringLiteral("C"));
    EXPECT_FALSE(rename.button()->isEnabled());
    rename.field()->setText(QStringLiteral("A"));
    EXPECT_TRUE(rename.button()->isEnabled());
}

TEST_F(FolderFixture, DropsMapToAParentAndIndex)
{
    const MyCategoryNode &root = folders_.outlineDictionary();
    const MyCategoryNode *a = root.child[0].get();
    const MyCategoryNode *c = root.child[1].get();
    const MyCategoryNode *b = a->child[0].get();
    const QString dragC = q(R + ":C");
    EXPECT_EQ(folderDropTarget(dragC, a, DropPlace::OnItem), (FolderDrop { q(R + ":A"), 0 }));
    EXPECT_EQ(folderDropTarget(dragC, a, DropPlace::AboveItem), (FolderDrop { q(R), 0 }));
    EXPECT_EQ(folderDropTarget(dragC, a, DropPlace::BelowItem), (FolderDrop { q(R), 1 }));
    EXPECT_EQ(folderDropTarget(dragC, b, DropPlace::BelowItem), (FolderDrop { q(R + ":A"), 1 }));
    EXPECT_EQ(folderDropTarget(dragC, &root, DropPlace::OnItem), (FolderDrop { q(R), 0 }));
    // Beside the root, on no item, into the dragged folder or below it: refused.
    EXPECT_FALSE(folderDropTarget(dragC, &root, DropPlace::AboveItem));
    EXPECT_FALSE(folderDropTarget(dragC, &root, DropPlace::BelowItem));
    EXPECT_FALSE(folderDropTarget(dragC, nullptr, DropPlace::Nowhere));
    EXPECT_FALSE(folderDropTarget(dragC, c, DropPlace::OnItem));
    EXPECT_FALSE(folderDropTarget(q(R + ":A"), b, DropPlace::OnItem));
    EXPECT_FALSE(folderDropTarget(q(R + ":A"), b, DropPlace::AboveItem));
}

TEST(FolderDrag, OnlyTheRunningDragsOwnDataMovesAFolder)
{
    FolderDragState drag;
    QMimeData text;
    text.setText(QStringLiteral("マイカテゴリ:A"));
    EXPECT_FALSE(drag.draggedFolder(&text));

    const std::unique_ptr<QMimeData> first = drag.begin(QStringLiteral("R:A"));
    EXPECT_EQ(drag.draggedFolder(first.get()), QStringLiteral("R:A"));
    EXPECT_FALSE(drag.draggedFolder(&text));
    drag.end();
    EXPECT_FALSE(drag.draggedFolder(first.get()));

    const std::unique_ptr<QMimeData> second = drag.begin(QStringLiteral("R:B"));
    EXPECT_FALSE(drag.draggedFolder(first.get()));
    EXPECT_TRUE(drag.draggedFolder(second.get()));
}

class PaneFixture : public FolderFixture
{
protected:
    void SetUp() override
    {
        FolderFixture::SetUp();
        ASSERT_TRUE(lawSql_.initSQL(test::kSampleBase));
        sqlite3 *db = nullptr;
        ASSERT_EQ(sqlite3_open_v2(test::kSampleBase.c_str(), &db, SQLITE_OPEN_READONLY, nullptr),
                  SQLITE_OK);
        sqlite3_stmt *statement = nullptr;
        sqlite3_prepare_v2(db, "SELECT f_hore_id FROM t_hore ORDER BY f_hore_id LIMIT 2;", -1,
                           &statement, nullptr);
        while (sqlite3_step(statement) == SQLITE_ROW)
            ids_.append(sqlite3_column_int64(statement, 0));
        sqlite3_finalize(statement);
        sqlite3_close(db);
        ASSERT_EQ(ids_.size(), 2);
        pane_.setFolderSources(
            &folders_, [this] { return lawData_ ? &lawSql_ : nullptr; }, [this] { return &user_; });
        pane_.manageTableColumn(0x3);
        pane_.readColumnInfoKey(QStringLiteral("MyCategoryPaneTestUnsaved"));
    }

    LawSql lawSql_;
    bool lawData_ = true;
    QList<qint64> ids_;
    KXLawDocumentMyCategory pane_;
};

TEST_F(PaneFixture, ListsAFoldersLawsAndRemovesOne)
{
    ASSERT_EQ(fileLawsIntoFolder(&user_, &lawSql_, q(R + ":A"), { ids_[1], 999999999, ids_[0] }),
              FilingResult::Filed);
    ASSERT_TRUE(pane_.myCategoryOutline()->selectPath(q(R + ":A")));
    // The id no longer in the law data is left out.
    ASSERT_EQ(pane_.resultArray().size(), 2);
    QList<qint64> listed;
    for (const QVariantMap &row : pane_.resultArray()) {
        listed.append(row.value(HORE_ID).toLongLong());
        EXPECT_FALSE(row.value(HORE_NAME).toString().isEmpty());
        EXPECT_EQ(row.value(QStringLiteral("hierarchy")).toString(), q(R + ":A"));
    }
    std::sort(listed.begin(), listed.end());
    EXPECT_EQ(listed, ids_);
    EXPECT_FALSE(pane_.selRemoveButton()->isEnabled());

    pane_.resultTable()->selectRow(0);
    EXPECT_TRUE(pane_.selRemoveButton()->isEnabled());
    pane_.actionSelRemove();
    ASSERT_EQ(pane_.resultArray().size(), 1);
    EXPECT_EQ(TestDb(path_).rows("SELECT f_hore_id FROM t_favo_list WHERE f_hore_id <> 999999999;"),
              std::vector { std::to_string(pane_.resultArray()[0].value(HORE_ID).toLongLong()) });
    EXPECT_FALSE(pane_.selRemoveButton()->isEnabled());
    EXPECT_TRUE(pane_.resultTable()->selectionModel()->selectedRows().isEmpty());

    lawData_ = false;
    EXPECT_FALSE(folderLawRows(&user_, nullptr, q(R + ":A")));
    EXPECT_EQ(fileLawsIntoFolder(&user_, nullptr, q(R + ":A"), { ids_[0] }),
              FilingResult::NoLawData);
    EXPECT_EQ(fileLawsIntoFolder(&user_, &lawSql_, q(R + ":Gone"), { ids_[0] }),
              FilingResult::NoFolder);
}

TEST_F(PaneFixture, FolderButtonsFollowTheSelectionAndGoOffOnAnyRebuild)
{
    auto buttons = [this] {
        return std::tuple { pane_.createButton()->isEnabled(), pane_.renameButton()->isEnabled(),
                            pane_.removeButton()->isEnabled() };
    };
    ASSERT_TRUE(pane_.myCategoryOutline()->selectPath(q(R)));
    EXPECT_EQ(buttons(), std::tuple(true, false, false));
    ASSERT_TRUE(pane_.myCategoryOutline()->selectPath(q(R + ":A:B")));
    EXPECT_EQ(buttons(), std::tuple(true, true, true));

    // Another window's edit rebuilds the tree: no selection, no index into the old tree.
    QObject otherWindow;
    ASSERT_TRUE(folders_.addOutlineToDB(q(R), 0, QStringLiteral("D")));
    folders_.createOutlineFromDB(&otherWindow);
    EXPECT_EQ(buttons(), std::tuple(false, false, false));
    EXPECT_TRUE(pane_.myCategoryOutline()->selectedPath().isEmpty());
    ASSERT_TRUE(pane_.myCategoryOutline()->selectPath(q(R + ":D")));
    EXPECT_EQ(pane_.myCategoryOutline()->selectedPath(), q(R + ":D"));

    // A drop from the view moves the folder through the model.
    emit pane_.myCategoryOutline()->folderDropped(q(R + ":D"), q(R + ":C"), 0);
    EXPECT_EQ(TestDb(path_).value("SELECT f_belong FROM t_favo_info WHERE f_title = 'D';"),
              R + ":C");
    EXPECT_EQ(buttons(), std::tuple(false, false, false));

    // A drop into a parent that holds the title already is refused and said so.
    ASSERT_TRUE(folders_.addOutlineToDB(q(R + ":C"), 0, QStringLiteral("B")));
    const std::vector<std::string> before = TestDb(path_).snapshot();
    emit pane_.myCategoryOutline()->folderDropped(q(R + ":A:B"), q(R + ":C"), 0);
    EXPECT_EQ(TestDb(path_).snapshot(), before);
    const auto alerts = pane_.findChildren<QMessageBox *>();
    ASSERT_EQ(alerts.size(), 1);
    EXPECT_EQ(alerts.first()->informativeText(),
              localizedFormat("Move Error %@ MyCategory", { QStringLiteral("B") }));
}

TEST_F(PaneFixture, RemovingTheSelectedFolderThroughItsAlert)
{
    ASSERT_TRUE(pane_.myCategoryOutline()->selectPath(q(R + ":A")));
    pane_.folderSheets()->sheetDidEndRemove(q(R + ":A"), QStringLiteral("A"), 0);
    EXPECT_NE(folders_.findOutlineDictionary(nullptr, q(R + ":A")), nullptr);
    pane_.folderSheets()->sheetDidEndRemove(q(R + ":A"), QStringLiteral("A"), 1);
    EXPECT_EQ(folders_.findOutlineDictionary(nullptr, q(R + ":A")), nullptr);
    EXPECT_EQ(folders_.findOutlineDictionary(nullptr, q(R + ":A:B")), nullptr);
    EXPECT_TRUE(pane_.myCategoryOutline()->selectedPath().isEmpty());
    EXPECT_FALSE(pane_.createButton()->isEnabled());
}

} // namespace
} // namespace jurnith
