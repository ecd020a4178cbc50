// MyCategoryOutlineView: an outline of the folder tree whose folders move by drag and drop.
#pragma once

#include <QString>
#include <QTreeView>

#include <memory>
#include <optional>

class QMimeData;

namespace jurnith {

class MyCategoryOutlineModel;
struct MyCategoryNode;

// Where a drop puts the dragged folder: under parent, before its child at index.
struct FolderDrop
{
    QString parent;
    int index = 0;
    bool operator==(const FolderDrop &) const = default;
};

enum class DropPlace { Nowhere, OnItem, AboveItem, BelowItem };

// A drop onto a folder makes the dragged folder its first child; above or below a folder puts it
// beside that folder. Nothing for a drop beside the root (the top level), on no item, or into
// the dragged folder or its subtree.
std::optional<FolderDrop> folderDropTarget(const QString &dragged, const MyCategoryNode *item,
                                           DropPlace place);

// The folder drag that is running in one view: its data carries a token that only this drag
// knows, so text or data from elsewhere, or of a drag that ended, moves nothing.
class FolderDragState
{
public:
    static const QString MimeType;
    std::unique_ptr<QMimeData> begin(const QString &folder);
    void end();
    // The dragged folder when the data is the running drag's.
    std::optional<QString> draggedFolder(const QMimeData *data) const;

private:
    QString folder_;
    quint64 token_ = 0;
    quint64 lastToken_ = 0;
};

class MyCategoryOutlineView : public QTreeView
{
    Q_OBJECT

public:
    explicit MyCategoryOutlineView(QWidget *parent = nullptr);

    void setFolderModel(MyCategoryOutlineModel *model);
    MyCategoryOutlineModel *folderModel() const { return folderModel_; }
    // Folders can be dragged within this view.
    void setFolderDragEnabled(bool enabled);
    // The path of the selected folder; empty when none.
    QString selectedPath() const;
    bool selectPath(const QString &path);

signals:
    // An accepted drop: the model should move the folder.
    void folderDropped(const QString &folder, const QString &parent, int index);

protected:
    void startDrag(Qt::DropActions supportedActions) override;
    void dragEnterEvent(QDragEnterEvent *event) override;
    void dragMoveEvent(QDragMoveEvent *event) override;
    void dropEvent(QDropEvent *event) override;

private:
    std::optional<FolderDrop> dropAt(const QMimeData *data, QPoint position) const;

    MyCategoryOutlineModel *folderModel_ = nullptr;
    FolderDragState drag_;
    bool dragEnabled_ = false;
};

} // namespace jurnith
