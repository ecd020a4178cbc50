// The on-disk folder store and the search options' folder outline over it.
#include "panes/search/FileSystemFolderModel.h"
#include "panes/search/KXLawDocumentTitle.h"
#include "panes/search/KXLawFileSystemItem.h"
#include "platform/Localized.h"
#include "services/AppGlobals.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTreeView>

#include <gtest/gtest.h>

namespace jurnith {
namespace {

// Points the global library path at a temporary directory, so that the store works on folders made
// by the test and not on a real library. The root folder's path is worked out but the folder is
// not created; makeDir() does that when a test needs it.
class FolderStoreTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(library_.isValid());
        savedLibrary_ = gLibraryPathString;
        gLibraryPathString = library_.path();
        root_ = library_.path() + QStringLiteral("/MC_00000") + localized("MyCategory");
    }
    void TearDown() override
    {
        // The path has to be restored before the new root item is made, because the root takes its
        // location from it. Otherwise later tests would get a root inside the deleted directory.
        gLibraryPathString = savedLibrary_;
        KXLawFileSystemItem::createRootItem();
    }
    // mkpath creates missing parents too, so one call can make the root and several levels below
    // it.
    void makeDir(const QString &relative) { ASSERT_TRUE(QDir().mkpath(root_ + relative)); }

    QTemporaryDir library_;
    QString savedLibrary_;
    QString root_;
};

TEST_F(FolderStoreTest, AMissingRootIsALeaf)
{
    KXLawFileSystemItem *root = KXLawFileSystemItem::createRootItem();
    EXPECT_EQ(root->fullPath(), root_ + QLatin1Char('/'));
    EXPECT_TRUE(root->isParent());
    // -1 marks a leaf, here a folder that is not on disk. An existing folder without subfolders
    // reports 0 instead, as the next test shows for Income.
    EXPECT_EQ(root->numberOfChildren(), -1);
    EXPECT_EQ(root->childAtIndex(0), nullptr);
    EXPECT_EQ(root->displayName(), localized("MyCategory"));
    // Read once: a folder made later is not seen until a new root.
    makeDir(QStringLiteral("/MC_00001Tax"));
    EXPECT_EQ(root->numberOfChildren(), -1);
    EXPECT_EQ(KXLawFileSystemItem::createRootItem()->numberOfChildren(), 1);
}

TEST_F(FolderStoreTest, ListsOnlyPrefixedDirectoriesWithTheirFullPaths)
{
    makeDir(QStringLiteral("/MC_00001Tax/MC_00002Income"));
    makeDir(QStringLiteral("/Other"));
    // The name has the right prefix but belongs to a plain file, so it must not be counted as a
    // folder.
    QFile file(root_ + QStringLiteral("/MC_00003file"));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.close();

    KXLawFileSystemItem *root = KXLawFileSystemItem::createRootItem();
    ASSERT_EQ(root->numberOfChildren(), 1);
    KXLawFileSystemItem *tax = root->childAtIndex(0);
    EXPECT_EQ(tax->relativePath(), QStringLiteral("MC_00001Tax"));
    EXPECT_EQ(tax->fullPath(), root_ + QStringLiteral("/MC_00001Tax"));
    // The display name drops the MC_ prefix with its five digits: MC_00001Tax becomes Tax.
    EXPECT_EQ(tax->displayName(), QStringLiteral("Tax"));
    ASSERT_EQ(tax->numberOfChildren(), 1);
    KXLawFileSystemItem *income = tax->childAtIndex(0);
    EXPECT_EQ(income->fullPath(), root_ + QStringLiteral("/MC_00001Tax/MC_00002Income"));
    EXPECT_FALSE(income->isParent());
    EXPECT_EQ(income->numberOfChildren(), 0);
    EXPECT_EQ(KXLawFileSystemItem::joinPath(QStringLiteral("/a/"), QStringLiteral("b")),
              QStringLiteral("/a/b"));

    // The search options' outline shows the root by its name and the folders below it.
    KXLawDocumentTitle pane;
    const auto *outline = pane.findChild<QTreeView *>();
    ASSERT_NE(outline, nullptr);
    QAbstractItemModel *model = outline->model();
    ASSERT_NE(model, nullptr);
    ASSERT_EQ(model->rowCount(), 1);
    const QModelIndex top = model->index(0, 0);
    EXPECT_EQ(top.data().toString(), localized("MyCategory"));
    ASSERT_EQ(model->rowCount(top), 1);
    const QModelIndex first = model->index(0, 0, top);
    EXPECT_EQ(first.data().toString(), QStringLiteral("Tax"));
    EXPECT_EQ(model->parent(model->index(0, 0, first)), first);
    // The model reports children for Income although the item itself counts 0, so hasChildren()
    // must not be taken as a count.
    EXPECT_TRUE(model->hasChildren(model->index(0, 0, first)));
}

} // namespace
} // namespace jurnith
