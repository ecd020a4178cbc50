// MyCategoryOutlineView: folder moves by drag and drop, carried out by the folder model.
#include "panes/mycategory/MyCategoryOutlineView.h"

#include "panes/mycategory/MyCategoryOutlineModel.h"
#include "services/KXLawMyCategoryObject.h"

#include <QDrag>
#include <QDropEvent>
#include <QMimeData>

#include <algorithm>

namespace jurnith {

namespace {

// Lets a folder be dragged within one tree view and turns the drop into a folder path, a new
// parent and a child index. startDrag opens the drag state, dropAt checks the data against it and
// finds the target for both dragMoveEvent and dropEvent, and folderDropTarget holds the placement
// rules. The view moves no row itself: an accepted drop ends in the folderDropped signal. Paths
// are titles joined by colons, so the subtree test appends one; without it, dragging "a:b" would
// also rule out its sibling "a:bc".
bool isInSubtree(const QString &path, const QString &folder)
{
    return path == folder || path.startsWith(folder + QLatin1Char(':'));
}

} // namespace

std::optional<FolderDrop> folderDropTarget(const QString &dragged, const MyCategoryNode *item,
                                           DropPlace place)
{
    if (!item || place == DropPlace::Nowhere)
        return std::nullopt;
    FolderDrop drop;
    if (place == DropPlace::OnItem) {
        drop = { item->hierarchy, 0 };
    } else {
        if (item->isRoot())
            return std::nullopt;
        // Above the item in row 2 gives index 2, below it gives 3. The index refers to the
        // children as they stand before the move; nothing is subtracted when the dragged folder
        // sits earlier in the same list.
        drop = { item->parent->hierarchy, item->row() + (place == DropPlace::BelowItem ? 1 : 0) };
    }
    // The test looks at the new parent, not at the item under the pointer. With "a:b" dragged, the
    // parent "a" passes, so a drop beside the folder itself is allowed, while "a:b" and "a:b:c"
    // are refused.
    if (dragged.isEmpty() || isInSubtree(drop.parent, dragged))
        return std::nullopt;
    return drop;
}

const QString FolderDragState::MimeType = QStringLiteral("application/x-jurnith-folder");

std::unique_ptr<QMimeData> FolderDragState::begin(const QString &folder)
{
    folder_ = folder;
    // end() leaves lastToken_ alone, so each drag of this view gets a new number, and 0 stays free
    // to mean that no drag is running.
    token_ = ++lastToken_;
    auto data = std::make_unique<QMimeData>();
    // The data is the token in decimal, a newline and the path, such as "3", newline, "a:b".
    // draggedFolder splits at the first newline, which the digits cannot contain.
    data->setData(MimeType, QByteArray::number(token_) + '\n' + folder.toUtf8());
    return data;
}

void FolderDragState::end()
{
    folder_.clear();
    token_ = 0;
}

std::optional<QString> FolderDragState::draggedFolder(const QMimeData *data) const
{
    if (!data || token_ == 0 || !data->hasFormat(MimeType))
        return std::nullopt;
    const QByteArray bytes = data->data(MimeType);
    const qsizetype newline = bytes.indexOf('\n');
    bool ok = false;
    if (newline < 0 || bytes.left(newline).toULongLong(&ok) != token_ || !ok
        || QString::fromUtf8(bytes.mid(newline + 1)) != folder_)
        return std::nullopt;
    return folder_;
}

MyCategoryOutlineView::MyCategoryOutlineView(QWidget *parent)
    : QTreeView(parent)
{
    setHeaderHidden(true);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setSelectionMode(QAbstractItemView::SingleSelection);
}

void MyCategoryOutlineView::setFolderModel(MyCategoryOutlineModel *model)
{
    folderModel_ = model;
    setModel(model);
}

// Set the model first: the flag is handed to the model present at this moment, and setFolderModel
// does not pass it on.
void MyCategoryOutlineView::setFolderDragEnabled(bool enabled)
{
    dragEnabled_ = enabled;
    if (folderModel_)
        folderModel_->setDragEnabled(enabled);
    setDragEnabled(enabled);
    setAcceptDrops(enabled);
    setDropIndicatorShown(enabled);
    setDragDropMode(enabled ? QAbstractItemView::DragDrop : QAbstractItemView::NoDragDrop);
}

QString MyCategoryOutlineView::selectedPath() const
{
    if (!folderModel_ || !selectionModel())
        return {};
    const QModelIndexList rows = selectionModel()->selectedRows();
    return rows.isEmpty() ? QString() : folderModel_->pathAt(rows.first());
}

bool MyCategoryOutlineView::selectPath(const QString &path)
{
    // Without a model, or with a path that is not in the tree, the selection stays as it was and
    // the caller gets false.
    const QModelIndex index = folderModel_ ? folderModel_->indexOfPath(path) : QModelIndex();
    if (!index.isValid())
        return false;
    setCurrentIndex(index);
    return true;
}

void MyCategoryOutlineView::startDrag(Qt::DropActions)
{
    const MyCategoryNode *node = folderModel_ ? folderModel_->nodeAt(currentIndex()) : nullptr;
    if (!dragEnabled_ || !node || node->isRoot())
        return;
    auto *drag = new QDrag(this);
    drag->setMimeData(drag_.begin(node->hierarchy).release());
    // The model moves the folder on the drop; whatever the drag answers, no row is removed here.
    drag->exec(Qt::MoveAction, Qt::MoveAction);
    // exec returns when the drag is over, so dropEvent has run while the token was still valid.
    // The node is not touched after exec, since a receiver of the drop may have rebuilt the tree.
    drag_.end();
}

std::optional<FolderDrop> MyCategoryOutlineView::dropAt(const QMimeData *data,
                                                        QPoint position) const
{
    const std::optional<QString> dragged = drag_.draggedFolder(data);
    if (!dragged || !folderModel_)
        return std::nullopt;
    const QModelIndex index = indexAt(position);
    const MyCategoryNode *item = folderModel_->nodeAt(index);
    DropPlace place = DropPlace::Nowhere;
    if (item) {
        const QRect rect = visualRect(index);
        // The margin the view draws its drop indicator by, so the drop lands where it shows.
        const int margin = std::clamp(qRound(rect.height() / 5.5), 2, 12);
        // A row 22 pixels high has a margin of 4: offsets 0 to 3 count as above, 18 to 21 as
        // below, and 4 to 17 as on the item.
        if (position.y() - rect.top() < margin)
            place = DropPlace::AboveItem;
        else if (rect.bottom() - position.y() < margin)
            place = DropPlace::BelowItem;
        else
            place = DropPlace::OnItem;
    }
    std::optional<FolderDrop> drop = folderDropTarget(*dragged, item, place);
    // A parent that already holds a folder of that title (other than the dragged one) refuses.
    const QString title = dragged->mid(dragged->lastIndexOf(QLatin1Char(':')) + 1);
    // Dragging "a:b" to "c" is refused when "c" already holds a "b". The dragged path is passed
    // along so that a folder can still change its place under its own parent.
    if (drop && folderModel_->folders()
        && folderModel_->folders()->hasChildTitled(drop->parent, title, *dragged))
        return std::nullopt;
    return drop;
}

void MyCategoryOutlineView::dragEnterEvent(QDragEnterEvent *event)
{
    if (!dragEnabled_ || !drag_.draggedFolder(event->mimeData())) {
        event->ignore();
        return;
    }
    QTreeView::dragEnterEvent(event);
    event->acceptProposedAction();
}

void MyCategoryOutlineView::dragMoveEvent(QDragMoveEvent *event)
{
    // The base class handles scrolling and the drop indicator; its answer is then overruled by
    // dropAt, so the cursor promises just what dropEvent will do.
    QTreeView::dragMoveEvent(event);
    if (dragEnabled_ && dropAt(event->mimeData(), event->position().toPoint())) {
        event->setDropAction(Qt::MoveAction);
        event->accept();
    } else {
        event->ignore();
    }
}

void MyCategoryOutlineView::dropEvent(QDropEvent *event)
{
    const std::optional<QString> dragged = drag_.draggedFolder(event->mimeData());
    const std::optional<FolderDrop> drop
        = dragEnabled_ ? dropAt(event->mimeData(), event->position().toPoint()) : std::nullopt;
    // The base dropEvent is not called, so its tidying up is done here, for refused drops too;
    // otherwise the view would stay in its dragging state with the indicator drawn.
    stopAutoScroll();
    setState(NoState);
    viewport()->update();
    if (!dragged || !drop) {
        event->ignore();
        return;
    }
    event->setDropAction(Qt::MoveAction);
    event->accept();
    emit folderDropped(*dragged, drop->parent, drop->index);
}

} // namespace jurnith
