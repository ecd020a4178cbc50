// FileSystemFolderModel: folders of the on-disk store, by their names without the prefix.
#include "panes/search/FileSystemFolderModel.h"

#include "panes/search/KXLawFileSystemItem.h"

namespace jurnith {

// Presents the folder store as a one-column tree with a single top row, the root item. Every index
// carries its KXLawFileSystemItem as internal pointer, so index, parent, the counts and the
// display name are all answered by asking that item, and the model keeps no copy of the tree.
FileSystemFolderModel::FileSystemFolderModel(KXLawFileSystemItem *root, QObject *parent)
    : QAbstractItemModel(parent)
    , root_(root ? root : KXLawFileSystemItem::rootItem())
{
}

KXLawFileSystemItem *FileSystemFolderModel::itemAt(const QModelIndex &index) const
{
    // An index of another model, such as a proxy, carries a foreign pointer; comparing the model
    // first keeps it from being cast to an item.
    return index.isValid() && index.model() == this
        ? static_cast<KXLawFileSystemItem *>(index.internalPointer())
        : nullptr;
}

QModelIndex FileSystemFolderModel::index(int row, int column, const QModelIndex &parent) const
{
    if (column != 0 || row < 0)
        return {};
    if (!parent.isValid())
        return row == 0 ? createIndex(0, 0, root_) : QModelIndex();
    KXLawFileSystemItem *item = itemAt(parent);
    KXLawFileSystemItem *child = item ? item->childAtIndex(row) : nullptr;
    return child ? createIndex(row, 0, child) : QModelIndex();
}

QModelIndex FileSystemFolderModel::parent(const QModelIndex &child) const
{
    const KXLawFileSystemItem *item = itemAt(child);
    KXLawFileSystemItem *up = item ? item->parent() : nullptr;
    // The root has no item above it and so gets an invalid parent, which makes it the top-level
    // row.
    return up ? createIndex(up->row(), 0, up) : QModelIndex();
}

int FileSystemFolderModel::rowCount(const QModelIndex &parent) const
{
    if (!parent.isValid())
        return 1;
    KXLawFileSystemItem *item = itemAt(parent);
    // The count can be negative, as -1 marks an item that cannot be expanded; a view must get 0
    // rows for it.
    return item ? std::max(item->numberOfChildren(), 0) : 0;
}

int FileSystemFolderModel::columnCount(const QModelIndex &) const
{
    return 1;
}

bool FileSystemFolderModel::hasChildren(const QModelIndex &parent) const
{
    if (!parent.isValid())
        return true;
    KXLawFileSystemItem *item = itemAt(parent);
    // Only -1 means no children. A folder with a count of 0 still answers true here although
    // rowCount gives 0, so the two methods differ for empty folders.
    return item && item->numberOfChildren() != -1;
}

QVariant FileSystemFolderModel::data(const QModelIndex &index, int role) const
{
    const KXLawFileSystemItem *item = itemAt(index);
    if (!item || role != Qt::DisplayRole)
        return {};
    return item->displayName();
}

Qt::ItemFlags FileSystemFolderModel::flags(const QModelIndex &index) const
{
    return itemAt(index) ? Qt::ItemIsEnabled | Qt::ItemIsSelectable : Qt::NoItemFlags;
}

} // namespace jurnith
