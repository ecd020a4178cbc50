// FileSystemFolderModel: the on-disk folder store as the search options' folder outline.
#pragma once

#include <QAbstractItemModel>

namespace jurnith {

class KXLawFileSystemItem;

// One top-level row, the store's root; below it the folders, read as they are expanded.
class FileSystemFolderModel : public QAbstractItemModel
{
    Q_OBJECT

public:
    // Without a root, the store's shared root.
    explicit FileSystemFolderModel(KXLawFileSystemItem *root = nullptr, QObject *parent = nullptr);

    KXLawFileSystemItem *itemAt(const QModelIndex &index) const;

    QModelIndex index(int row, int column, const QModelIndex &parent = {}) const override;
    QModelIndex parent(const QModelIndex &child) const override;
    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    bool hasChildren(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;

private:
    KXLawFileSystemItem *root_;
};

} // namespace jurnith
