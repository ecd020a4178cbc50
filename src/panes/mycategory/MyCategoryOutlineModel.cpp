// MyCategoryOutlineModel: the folder tree as an item model; reset on every rebuild.
#include "panes/mycategory/MyCategoryOutlineModel.h"

#include "panes/mycategory/MyCategoryOutlineView.h"
#include "services/KXLawMyCategoryObject.h"

namespace jurnith {

// Presents the folder tree held by the folder object as a one-column item model whose single
// top-level row is the root. An index carries the address of its node: indexOfNode puts it in,
// nodeAt takes it out, and the lookups by row, parent and path go through these two. Two signals
// of the folder object bracket the exchange of the nodes, the first opening a model reset and the
// second closing it, so they have to arrive as a pair.
MyCategoryOutlineModel::MyCategoryOutlineModel(KXLawMyCategoryObject *folders, QObject *parent)
    : QAbstractItemModel(parent)
    , folders_(folders)
{
    if (!folders)
        return;
    connect(folders, &KXLawMyCategoryObject::outlineAboutToRebuild, this,
            [this] { beginResetModel(); });
    // The reset is closed before treeRebuilt goes out, so a receiver can already look up paths and
    // select rows in the new tree.
    connect(folders, &KXLawMyCategoryObject::outlineRebuilt, this, [this](const QObject *origin) {
        endResetModel();
        emit treeRebuilt(origin);
    });
}

const MyCategoryNode *MyCategoryOutlineModel::nodeAt(const QModelIndex &index) const
{
    // The model check keeps the internal pointer of another model's index from being cast to a
    // node.
    return index.isValid() && index.model() == this
        ? static_cast<const MyCategoryNode *>(index.internalPointer())
        : nullptr;
}

QString MyCategoryOutlineModel::pathAt(const QModelIndex &index) const
{
    const MyCategoryNode *node = nodeAt(index);
    return node ? node->hierarchy : QString();
}

QModelIndex MyCategoryOutlineModel::indexOfNode(const MyCategoryNode *node) const
{
    // A null node becomes the invalid index; parent() relies on this for a node that has no
    // parent.
    if (!node)
        return {};
    return createIndex(node->row(), 0, const_cast<MyCategoryNode *>(node));
}

QModelIndex MyCategoryOutlineModel::indexOfPath(const QString &path) const
{
    return folders_ ? indexOfNode(folders_->findOutlineDictionary(nullptr, path)) : QModelIndex();
}

QModelIndex MyCategoryOutlineModel::index(int row, int column, const QModelIndex &parent) const
{
    if (!folders_ || column != 0 || row < 0)
        return {};
    // An invalid parent means the level above the root, which has row 0 only; row 1 there gives an
    // invalid index.
    if (!parent.isValid())
        return row == 0 ? indexOfNode(&folders_->outlineDictionary()) : QModelIndex();
    const MyCategoryNode *node = nodeAt(parent);
    if (!node || row >= int(node->child.size()))
        return {};
    return indexOfNode(node->child[std::size_t(row)].get());
}

QModelIndex MyCategoryOutlineModel::parent(const QModelIndex &child) const
{
    const MyCategoryNode *node = nodeAt(child);
    return node ? indexOfNode(node->parent) : QModelIndex();
}

int MyCategoryOutlineModel::rowCount(const QModelIndex &parent) const
{
    if (!folders_)
        return 0;
    if (!parent.isValid())
        return 1;
    const MyCategoryNode *node = nodeAt(parent);
    return node ? int(node->child.size()) : 0;
}

int MyCategoryOutlineModel::columnCount(const QModelIndex &) const
{
    return 1;
}

bool MyCategoryOutlineModel::hasChildren(const QModelIndex &parent) const
{
    return rowCount(parent) > 0;
}

QVariant MyCategoryOutlineModel::data(const QModelIndex &index, int role) const
{
    const MyCategoryNode *node = nodeAt(index);
    if (!node || (role != Qt::DisplayRole && role != Qt::ToolTipRole))
        return {};
    return node->title;
}

Qt::ItemFlags MyCategoryOutlineModel::flags(const QModelIndex &index) const
{
    const MyCategoryNode *node = nodeAt(index);
    if (!node)
        return Qt::NoItemFlags;
    Qt::ItemFlags flags = Qt::ItemIsSelectable | Qt::ItemIsEnabled;
    if (dragEnabled_) {
        flags |= Qt::ItemIsDropEnabled;
        // The root takes drops, so folders can be moved into the first level, but it cannot be
        // dragged itself.
        if (!node->isRoot())
            flags |= Qt::ItemIsDragEnabled;
    }
    return flags;
}

QStringList MyCategoryOutlineModel::mimeTypes() const
{
    return dragEnabled_ ? QStringList { FolderDragState::MimeType } : QStringList();
}

} // namespace jurnith
