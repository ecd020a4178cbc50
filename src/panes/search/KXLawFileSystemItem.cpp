// KXLawFileSystemItem: the directories of the on-disk folder store.
#include "panes/search/KXLawFileSystemItem.h"

#include "platform/Localized.h"
#include "services/AppGlobals.h"

#include <QDir>
#include <QFileInfo>

namespace jurnith {

namespace {

// The shared root, one per process as the store defines it.
std::unique_ptr<KXLawFileSystemItem> &sharedRoot()
{
    static std::unique_ptr<KXLawFileSystemItem> root;
    return root;
}

// QFileInfo::fileName() gives an empty name for a path ending in "/", so "a/b//" is cut to "a/b"
// first; a lone "/" stays as it is.
QString withoutTrailingSlash(QString path)
{
    while (path.size() > 1 && path.endsWith(QLatin1Char('/')))
        path.chop(1);
    return path;
}

} // namespace

KXLawFileSystemItem::KXLawFileSystemItem(const QString &path, KXLawFileSystemItem *parent)
    : relativePath_(parent ? QFileInfo(withoutTrailingSlash(path)).fileName() : path)
    , parent_(parent)
{
}

QString KXLawFileSystemItem::joinPath(const QString &folder, const QString &name)
{
    if (folder.endsWith(QLatin1Char('/')))
        return folder + name;
    return folder + QLatin1Char('/') + name;
}

QString KXLawFileSystemItem::rootPath()
{
    return joinPath(gLibraryPathString,
                    QStringLiteral("MC_00000") + localized("MyCategory") + QLatin1Char('/'));
}

KXLawFileSystemItem *KXLawFileSystemItem::rootItem()
{
    if (!sharedRoot())
        return createRootItem();
    return sharedRoot().get();
}

KXLawFileSystemItem *KXLawFileSystemItem::createRootItem()
{
    // The assignment destroys the old root and, through children_, every item below it, so
    // pointers handed out earlier dangle after this call.
    sharedRoot() = std::make_unique<KXLawFileSystemItem>(rootPath(), nullptr);
    return sharedRoot().get();
}

QString KXLawFileSystemItem::fullPath() const
{
    // Climbs to the root, whose relativePath_ holds the whole path, and adds one component per
    // level on the way back.
    return parent_ ? joinPath(parent_->fullPath(), relativePath_) : relativePath_;
}

void KXLawFileSystemItem::readChildren()
{
    if (children_)
        return;
    // Set before the directory test, so a leaf also counts as read and the disk is not asked
    // again.
    children_.emplace();
    const QString path = fullPath();
    if (!QFileInfo(path).isDir()) {
        leaf_ = true;
        return;
    }
    const QStringList names
        = QDir(path).entryList(QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden, QDir::Unsorted);
    for (const QString &name : names) {
        if (name.startsWith(QLatin1String(FolderPrefix)))
            children_->push_back(std::make_unique<KXLawFileSystemItem>(name, this));
    }
}

int KXLawFileSystemItem::numberOfChildren()
{
    readChildren();
    // A directory without matching subfolders gives 0, which keeps it apart from a leaf's -1.
    return leaf_ ? -1 : int(children_->size());
}

KXLawFileSystemItem *KXLawFileSystemItem::childAtIndex(int index)
{
    readChildren();
    if (leaf_ || index < 0 || index >= int(children_->size()))
        return nullptr;
    return (*children_)[std::size_t(index)].get();
}

int KXLawFileSystemItem::row() const
{
    // The root gives 0, as does an item whose parent has not read its children yet.
    if (!parent_ || !parent_->children_)
        return 0;
    const auto &siblings = *parent_->children_;
    for (std::size_t index = 0; index < siblings.size(); ++index) {
        if (siblings[index].get() == this)
            return int(index);
    }
    return 0;
}

QString KXLawFileSystemItem::displayName() const
{
    // "MC_00012Tax" gives "Tax"; a name of eight characters or fewer gives an empty string.
    return QFileInfo(withoutTrailingSlash(relativePath_)).fileName().mid(PrefixLength);
}

} // namespace jurnith
