// KXLawFileSystemItem: a folder of the older on-disk folder store, read lazily and cached.
#pragma once

#include <QString>

#include <memory>
#include <optional>
#include <vector>

namespace jurnith {

class KXLawFileSystemItem
{
public:
    // Folder directories carry this prefix; the outline shows names without their first
    // PrefixLength characters.
    static constexpr const char *FolderPrefix = "MC_";
    static constexpr int PrefixLength = 8;

    // With a parent, path's last component is kept; without, the whole path (the root).
    KXLawFileSystemItem(const QString &path, KXLawFileSystemItem *parent);
    KXLawFileSystemItem(const KXLawFileSystemItem &) = delete;
    KXLawFileSystemItem &operator=(const KXLawFileSystemItem &) = delete;

    // The shared root of this process, made on first use.
    static KXLawFileSystemItem *rootItem();
    // Replaces the shared root with a fresh one (its tree is read again).
    static KXLawFileSystemItem *createRootItem();
    // The library folder, then "MC_00000" and the localized "MyCategory", ending in "/".
    static QString rootPath();
    // Joins a folder path and a name with exactly one "/".
    static QString joinPath(const QString &folder, const QString &name);

    const QString &relativePath() const { return relativePath_; }
    QString fullPath() const;
    // The subfolders whose names begin with the prefix, in the order the file system lists
    // them; read on the first call. -1 when the item is no directory (a leaf).
    int numberOfChildren();
    KXLawFileSystemItem *childAtIndex(int index);
    KXLawFileSystemItem *parent() const { return parent_; }
    bool isParent() const { return parent_ == nullptr; }
    int row() const;
    // The name the outline shows: the last component without the prefix's characters (for the
    // root too, whose path ends in "/").
    QString displayName() const;

private:
    void readChildren();

    QString relativePath_;
    KXLawFileSystemItem *parent_;
    // Not yet read: nothing; a leaf: read, and leaf_ set.
    std::optional<std::vector<std::unique_ptr<KXLawFileSystemItem>>> children_;
    bool leaf_ = false;
};

} // namespace jurnith
