// MyCategoryOutlineModel: the folder tree of the folder model as an item model for outline views.
#pragma once

#include <QAbstractItemModel>
#include <QPointer>

namespace jurnith {

class KXLawMyCategoryObject;
struct MyCategoryNode;

// One top-level row, the root folder, and below it the folders. Indexes point into the model's
// current tree; a rebuild resets the model, so no view keeps an index into an old tree.
class MyCategoryOutlineModel : public QAbstractItemModel
{
    Q_OBJECT

public:
    explicit MyCategoryOutlineModel(KXLawMyCategoryObject *folders, QObject *parent = nullptr);

    // Folders can be dragged (never the root) and dropped onto.
    void setDragEnabled(bool enabled) { dragEnabled_ = enabled; }
    KXLawMyCategoryObject *folders() const { return folders_; }

    const MyCategoryNode *nodeAt(const QModelIndex &index) const;
    QString pathAt(const QModelIndex &index) const;
    QModelIndex indexOfPath(const QString &path) const;

    QModelIndex index(int row, int column, const QModelIndex &parent = {}) const override;
    QModelIndex parent(const QModelIndex &child) const override;
    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    bool hasChildren(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;
    // The folder drag's own data type; the view checks the data and makes the move.
    QStringList mimeTypes() const override;
    Qt::DropActions supportedDropActions() const override { return Qt::MoveAction; }

signals:
    // The tree was rebuilt; origin is who asked for it (null: the application).
    void treeRebuilt(const QObject *origin);

private:
    QModelIndex indexOfNode(const MyCategoryNode *node) const;

    QPointer<KXLawMyCategoryObject> folders_;
    bool dragEnabled_ = false;
};

} // namespace jurnith
