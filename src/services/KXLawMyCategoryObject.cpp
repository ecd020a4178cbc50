// KXLawMyCategoryObject: the folder tree and its edits, each one transaction of the user database.
#include "KXLawMyCategoryObject.h"

#include "db/LawUserDBSql.h"
#include "db/UserDbLayout.h"
#include "platform/Localized.h"

#include <QDebug>
#include <QHash>

#include <algorithm>
#include <optional>
#include <string>

namespace jurnith {

namespace {

// A folder's row as the database holds it now, which may differ from the tree a view shows.
struct StoredFolder
{
    // The full path from the root down, its titles joined by the folder separator. Edits address
    // rows by it.
    std::string hierarchy;
    // Filled by storedChildren from the end of the key, so title comparisons among siblings use
    // the same text the paths are built from.
    std::string title;
    int order = 0;
};
using StoredFolders = std::vector<StoredFolder>;

std::string stdString(const QString &text)
{
    return text.toStdString();
}

std::string joinPath(const std::string &parent, const std::string &title)
{
    // Nothing is checked here: addOutlineToDB and renameOutlineToDB test the title with
    // isValidTitle first, because a separator inside it would read as one more level.
    return parent + UserDbLayout::FolderKeySeparator + title;
}

bool isRootKey(const std::string &path)
{
    return path == UserDbLayout::RootFolderKey;
}

// The parent's key and the title of a folder key; nothing for the root or a key without parent.
std::optional<std::pair<std::string, std::string>> splitPath(const std::string &path)
{
    // The last separator is the one that counts: "a:b:c" gives the parent "a:b" and the title "c".
    const auto at = path.rfind(UserDbLayout::FolderKeySeparator);
    if (isRootKey(path) || at == std::string::npos || at == 0)
        return std::nullopt;
    return std::pair { path.substr(0, at), path.substr(at + 1) };
}

bool isDescendantOrSelf(const std::string &path, const std::string &folder)
{
    // The character after the prefix must be the separator; otherwise "a:bc" would count as lying
    // inside "a:b".
    return path == folder
        || (path.size() > folder.size() && path.compare(0, folder.size(), folder) == 0
            && path[folder.size()] == UserDbLayout::FolderKeySeparator);
}

bool folderExists(LawUserDBSql &sql, const std::string &path)
{
    // The root counts as present without a lookup, since a file may have no row for it and must
    // still take folders at the top level.
    return isRootKey(path) || sql.hasMyCategory(path);
}

// The parent's children in their stored order; nothing when they cannot be read.
std::optional<StoredFolders> storedChildren(LawUserDBSql &sql, const std::string &parent)
{
    if (!sql.makeBelong(parent))
        return std::nullopt;
    // The rows are collected whole before anything is written, so callers can change orders and
    // keys without disturbing a read in progress.
    StoredFolders children;
    StoredFolder folder;
    const std::string prefix = parent + UserDbLayout::FolderKeySeparator;
    while (sql.procBelong(folder.hierarchy, folder.order)) {
        // A key that does not start with the parent's path keeps its whole text as the title
        // instead of being cut at a wrong place.
        folder.title = folder.hierarchy.compare(0, prefix.size(), prefix) == 0
            ? folder.hierarchy.substr(prefix.size())
            : folder.hierarchy;
        children.push_back(folder);
    }
    sql.clearBelong();
    // Folders with equal orders keep the sequence the database returned them in, so renumbering
    // them gives a steady result.
    std::stable_sort(
        children.begin(), children.end(),
        [](const StoredFolder &a, const StoredFolder &b) { return a.order < b.order; });
    return children;
}

bool holdsTitle(const StoredFolders &children, const std::string &title,
                const std::string &except = {})
{
    return std::any_of(children.begin(), children.end(), [&](const StoredFolder &folder) {
        // The folder whose key is except is passed over, so a folder being renamed does not clash
        // with its own row.
        return folder.title == title && folder.hierarchy != except;
    });
}

// An UPDATE or DELETE of a folder row must find it: no row means it was removed meanwhile.
bool changedRow(LawUserDBSql &sql, bool ran)
{
    // changes() speaks of the latest statement, so this has to be called straight after it; a
    // statement that failed is answered false without looking at the count.
    return ran && sql.changes() >= 1;
}

// Gives the folders the orders 1, 2, ... in list order, writing only the ones that differ.
bool renumber(LawUserDBSql &sql, const StoredFolders &folders)
{
    for (std::size_t index = 0; index < folders.size(); ++index) {
        const int order = static_cast<int>(index) + 1;
        // Stored orders 1, 3, 3 need one write: the second folder becomes 2, while the first and
        // third already match their places. The order field of the list itself is not updated.
        if (folders[index].order != order
            && !changedRow(sql, sql.updateOrder(folders[index].hierarchy, order)))
            return false;
    }
    return true;
}

// Re-keys the subtree of a folder whose own row already moved from oldPath to newPath, and the
// laws of the folder and of its subtree.
bool rekeySubtree(LawUserDBSql &sql, const std::string &oldPath, const std::string &newPath)
{
    struct Rekey
    {
        std::string oldHierarchy;
        std::string hierarchy;
        std::string belong;
    };
    // All the new keys are worked out before the first update, because renameChild changes the
    // very rows that the loop below reads.
    std::vector<Rekey> rekeys;
    if (!sql.makeRenameChild(oldPath))
        return false;
    std::string hierarchy;
    std::string belong;
    while (sql.procRenameChild(hierarchy, belong)) {
        if (hierarchy.compare(0, oldPath.size(), oldPath) != 0
            || belong.compare(0, oldPath.size(), oldPath) != 0)
            continue;
        // Only the leading part is exchanged. With oldPath "r:a" and newPath "r:x", the row
        // "r:a:b" under "r:a" becomes "r:x:b" under "r:x"; deeper rows keep everything after the
        // prefix.
        rekeys.push_back({ hierarchy, newPath + hierarchy.substr(oldPath.size()),
                           newPath + belong.substr(oldPath.size()) });
    }
    sql.clearRenameChild();
    for (const Rekey &rekey : rekeys) {
        // Each of these rows was just read in the same transaction, so an update that finds none
        // ends the edit.
        if (!changedRow(sql, sql.renameChild(rekey.oldHierarchy, rekey.hierarchy, rekey.belong)))
            return false;
    }
    // The folder's own laws go separately, since rekeys holds only the rows below it. No row count
    // is asked for here or in the loop that follows: a folder without laws is normal.
    if (!sql.renameHoreBelong(oldPath, newPath))
        return false;
    for (const Rekey &rekey : rekeys) {
        if (!sql.renameHoreBelong(rekey.oldHierarchy, rekey.hierarchy))
            return false;
    }
    return true;
}

std::size_t insertionIndex(int newOrder, std::size_t count)
{
    // Any index is accepted and pulled into range: with 3 children, -1 gives 0 and 7 gives 3,
    // which is the end of the list.
    return static_cast<std::size_t>(
        std::clamp<long long>(newOrder, 0, static_cast<long long>(count)));
}

} // namespace

int MyCategoryNode::row() const
{
    // The root has no siblings and answers 0.
    if (!parent)
        return 0;
    for (std::size_t index = 0; index < parent->child.size(); ++index) {
        // Found by address among the parent's children, so the answer follows the order of the
        // vector and not the stored order field.
        if (parent->child[index].get() == this)
            return static_cast<int>(index);
    }
    return 0;
}

KXLawMyCategoryObject::KXLawMyCategoryObject(UserDatabase userDatabase, QObject *parent)
    : QObject(parent)
    , userDatabase_(std::move(userDatabase))
    , root_(std::make_unique<MyCategoryNode>())
{
}

KXLawMyCategoryObject::~KXLawMyCategoryObject() = default;

QString KXLawMyCategoryObject::rootKey()
{
    return QString::fromUtf8(UserDbLayout::RootFolderKey.data(),
                             static_cast<qsizetype>(UserDbLayout::RootFolderKey.size()));
}

QString KXLawMyCategoryObject::childPath(const QString &parent, const QString &title)
{
    return parent + QLatin1Char(UserDbLayout::FolderKeySeparator) + title;
}

bool KXLawMyCategoryObject::isValidTitle(QStringView title)
{
    return !title.isEmpty() && !title.contains(u'.') && !title.contains(u':')
        && !title.contains(u'/');
}

QString KXLawMyCategoryObject::followPath(const QString &path, const QString &oldPath,
                                          const QString &newPath)
{
    if (path == oldPath)
        return newPath;
    // With "r:a" moved to "r:x", the path "r:a:b" becomes "r:x:b", while "r:ab" stays because the
    // character after the prefix is no separator.
    if (path.size() > oldPath.size() && path.startsWith(oldPath)
        && path.at(oldPath.size()) == QLatin1Char(UserDbLayout::FolderKeySeparator))
        return newPath + path.mid(oldPath.size());
    return path;
}

bool KXLawMyCategoryObject::createOutlineFromDB(const QObject *origin)
{
    // The new tree is built aside and takes the place of root_ only at the end, so a failed read
    // leaves the present nodes untouched.
    auto root = std::make_unique<MyCategoryNode>();
    root->hierarchy = rootKey();
    root->belong = QString::fromLatin1(UserDbLayout::RootFolderBelong.data(),
                                       static_cast<qsizetype>(UserDbLayout::RootFolderBelong.size()));
    root->title = localized("MyCategoryTitle");
    // These flags stand when the database has no row for the root; a root row found below
    // overwrites them.
    root->searchf = root->searchs = root->searchn = 1;

    bool complete = true;
    // Without a user database complete stays true, and the rebuild succeeds with a tree of the
    // root alone.
    if (LawUserDBSql *sql = userDatabase_ ? userDatabase_() : nullptr) {
        QHash<QString, MyCategoryNode *> byPath;
        byPath.insert(root->hierarchy, root.get());
        // Held for the whole reading, which shares the one deadline; when it is not obtained,
        // nothing is read and the rebuild fails.
        const LawUserDBSql::Action action(*sql, editDeadline_);
        // The rows are read whole here: a read that fails part way answers false.
        complete = action && sql->makeMyCategory();
        std::string hierarchy, belong, title;
        int order = 0, searchf = 0, searchs = 0, searchn = 0;
        // Rows come by parent key, so a parent's row comes before its children's.
        while (complete
               && sql->procMyCategory(hierarchy, belong, title, order, searchf, searchs, searchn)) {
            // Rows at this level never become nodes: the root's own row lends its flags to the
            // node made above, and another row here is skipped.
            if (belong == UserDbLayout::RootFolderBelong) {
                if (isRootKey(hierarchy)) {
                    root->searchf = searchf;
                    root->searchs = searchs;
                    root->searchn = searchn;
                }
                continue;
            }
            // A row whose parent was not loaded is left out, and its subtree with it, as it never
            // enters byPath for its children to find.
            MyCategoryNode *parent = byPath.value(QString::fromStdString(belong));
            if (!parent)
                continue;
            auto node = std::make_unique<MyCategoryNode>();
            node->hierarchy = QString::fromStdString(hierarchy);
            node->belong = parent->hierarchy;
            node->title = QString::fromStdString(title);
            node->order = order;
            node->searchf = searchf;
            node->searchs = searchs;
            node->searchn = searchn;
            node->parent = parent;
            // The plain pointer stays good after the move below: only the ownership passes to the
            // parent's vector, the node keeps its address.
            byPath.insert(node->hierarchy, node.get());
            parent->child.push_back(std::move(node));
        }
        if (action)
            sql->clearMyCategory();
    }
    if (!complete) {
        // Part of the folders is no tree to show: every view would look as if the rest were lost.
        qWarning("The my-category folders could not be read; the tree shown stays.");
        // Sent without outlineAboutToRebuild before it, so a view must not expect the two as a
        // pair.
        emit rebuildFailed(origin);
        return false;
    }
    // Goes out while the old nodes still exist, the last moment for views to let go of them: the
    // assignment that follows destroys the whole old tree.
    emit outlineAboutToRebuild();
    root_ = std::move(root);
    emit outlineRebuilt(origin);
    return true;
}

const MyCategoryNode *KXLawMyCategoryObject::findOutlineDictionary(const MyCategoryNode *start,
                                                                   const QString &hierarchy) const
{
    const MyCategoryNode *node = start ? start : root_.get();
    // The start node is tested before its children, so the search can answer the start itself.
    if (node->hierarchy == hierarchy)
        return node;
    for (const auto &child : node->child) {
        if (const MyCategoryNode *found = findOutlineDictionary(child.get(), hierarchy))
            return found;
    }
    return nullptr;
}

bool KXLawMyCategoryObject::hasChildTitled(const QString &parent, const QString &title,
                                           const QString &except) const
{
    // This asks the tree in memory, which may lag behind the file; the edits repeat the test on
    // the stored rows. An unknown parent answers false, like a parent without such a child.
    const MyCategoryNode *node = findOutlineDictionary(nullptr, parent);
    if (!node)
        return false;
    return std::any_of(node->child.begin(), node->child.end(), [&](const auto &child) {
        return child->title == title && child->hierarchy != except;
    });
}

bool KXLawMyCategoryObject::inTransaction(const std::function<bool(LawUserDBSql &)> &edit)
{
    LawUserDBSql *sql = userDatabase_ ? userDatabase_() : nullptr;
    if (!sql)
        return false;
    // Leaving the function without a successful commit drops the transaction, which undoes the
    // edit's statements.
    auto transaction = sql->scopedTransaction(editDeadline_);
    // The order matters: the edit runs only in an active transaction, and the commit is tried only
    // when the edit answered true. A commit that fails makes the whole answer false.
    return transaction.isActive() && edit(*sql) && transaction.commit();
}

bool KXLawMyCategoryObject::addOutlineToDB(const QString &parent, int newOrder,
                                           const QString &title)
{
    if (!isValidTitle(title))
        return false;
    const std::string parentPath = stdString(parent);
    const std::string name = stdString(title);
    const std::string path = joinPath(parentPath, name);
    return inTransaction([&](LawUserDBSql &sql) {
        // The parent is looked up in the file and not in the tree, as it may have been removed
        // since the tree was built.
        if (!folderExists(sql, parentPath) || sql.hasMyCategory(path))
            return false;
        std::optional<StoredFolders> children = storedChildren(sql, parentPath);
        if (!children || holdsTitle(*children, name))
            return false;
        // With 2 children and newOrder 5 the index becomes 2, so the folder is stored with order
        // 3.
        const std::size_t at = insertionIndex(newOrder, children->size());
        if (!sql.addMyCategory(path, parentPath, name, static_cast<int>(at) + 1))
            return false;
        // The entry carries the order just stored, so renumber writes only the siblings pushed
        // down: inserting at index 1 among orders 1, 2, 3 changes 2 to 3 and 3 to 4.
        children->insert(children->begin() + static_cast<std::ptrdiff_t>(at),
                         { path, name, static_cast<int>(at) + 1 });
        return renumber(sql, *children);
    });
}

bool KXLawMyCategoryObject::removeOutlineFromDB(const QString &hierarchy)
{
    const std::string path = stdString(hierarchy);
    const auto split = splitPath(path);
    // The root has no parent to split off, so it cannot be removed.
    if (!split)
        return false;
    return inTransaction([&](LawUserDBSql &sql) {
        if (!sql.hasMyCategory(path))
            return false;
        // Read before the removal, while the folder's own order can still be found.
        std::optional<StoredFolders> siblings = storedChildren(sql, split->first);
        if (!siblings)
            return false;
        const auto self
            = std::find_if(siblings->begin(), siblings->end(),
                           [&](const StoredFolder &folder) { return folder.hierarchy == path; });
        const int order = self == siblings->end() ? 0 : self->order;
        if (!sql.removeMyCategory(path) || !sql.removeHoreWithBelong(path))
            return false;
        for (const StoredFolder &sibling : *siblings) {
            // Removing order 2 from 1, 2, 3, 4 turns 3 into 2 and 4 into 3. Unlike renumber, this
            // shifts by one and keeps gaps that were there before.
            if (sibling.hierarchy != path && sibling.order > order
                && !changedRow(sql, sql.updateOrder(sibling.hierarchy, sibling.order - 1)))
                return false;
        }
        return true;
    });
}

bool KXLawMyCategoryObject::renameOutlineToDB(const QString &hierarchy, const QString &title)
{
    const std::string oldPath = stdString(hierarchy);
    const auto split = splitPath(oldPath);
    if (!split || !isValidTitle(title))
        return false;
    const auto &[parentPath, oldTitle] = *split;
    const std::string name = stdString(title);
    const std::string newPath = joinPath(parentPath, name);
    const bool renamed = inTransaction([&](LawUserDBSql &sql) {
        if (!sql.hasMyCategory(oldPath))
            return false;
        // An unchanged title succeeds without a write or a signal, but only after the folder was
        // found in the file.
        if (name == oldTitle)
            return true;
        std::optional<StoredFolders> siblings = storedChildren(sql, parentPath);
        if (!siblings || holdsTitle(*siblings, name, oldPath) || sql.hasMyCategory(newPath))
            return false;
        // The folder's own row goes first; rekeySubtree relies on that and handles only what lies
        // below it.
        if (!changedRow(sql, sql.renameCurrent(oldPath, parentPath, name))) {
            qWarning("1st rename error.");
            return false;
        }
        return rekeySubtree(sql, oldPath, newPath);
    });
    // Emitted after the commit, so a view that follows the path finds it in the database. The
    // in-memory tree still has the old path until the caller rebuilds.
    if (renamed && name != oldTitle)
        emit folderPathChanged(hierarchy, QString::fromStdString(newPath));
    return renamed;
}

bool KXLawMyCategoryObject::moveOutlineToDB(const QString &hierarchy, const QString &parent,
                                            int newOrder)
{
    const std::string oldPath = stdString(hierarchy);
    const std::string newParent = stdString(parent);
    const auto split = splitPath(oldPath);
    // A folder moved into itself or its own subtree would cut that branch off from the root, so
    // such a target is refused before the database is touched.
    if (!split || newParent.empty() || isDescendantOrSelf(newParent, oldPath))
        return false;
    const auto &[oldParent, title] = *split;
    const std::string newPath = joinPath(newParent, title);
    const bool moved = inTransaction([&](LawUserDBSql &sql) {
        if (!sql.hasMyCategory(oldPath) || !folderExists(sql, newParent))
            return false;
        std::optional<StoredFolders> siblings = storedChildren(sql, oldParent);
        if (!siblings)
            return false;
        const auto self
            = std::find_if(siblings->begin(), siblings->end(),
                           [&](const StoredFolder &folder) { return folder.hierarchy == oldPath; });
        if (self == siblings->end())
            return false;
        // Copied, and its index taken, before the erase makes the iterator invalid.
        const StoredFolder folder = *self;
        const auto selfIndex = static_cast<std::size_t>(self - siblings->begin());
        siblings->erase(self);

        if (newParent == oldParent) {
            // The index counted the folder itself where it stood.
            std::size_t at = insertionIndex(newOrder, siblings->size() + 1);
            // Taking the folder out shifted the later places by one. For A, B, C, moving A with
            // newOrder 2 means before C: index 2 drops to 1 in the list B, C, giving B, A, C.
            if (at > selfIndex)
                --at;
            siblings->insert(siblings->begin() + static_cast<std::ptrdiff_t>(at), folder);
            // Under the same parent the path does not change, so new orders are enough and no key
            // is rewritten.
            return renumber(sql, *siblings);
        }

        std::optional<StoredFolders> children = storedChildren(sql, newParent);
        if (!children || holdsTitle(*children, title) || sql.hasMyCategory(newPath))
            return false;
        // The list no longer holds the folder, so this closes the gap it leaves under the old
        // parent.
        if (!renumber(sql, *siblings))
            return false;
        const std::size_t at = insertionIndex(newOrder, children->size());
        // The row moves before its subtree, as in a rename, and it must be found; its order is
        // written along with the new key.
        if (!changedRow(sql, sql.moveCurrent(oldPath, newPath, newParent, static_cast<int>(at) + 1))
            || !rekeySubtree(sql, oldPath, newPath))
            return false;
        children->insert(children->begin() + static_cast<std::ptrdiff_t>(at),
                         { newPath, title, static_cast<int>(at) + 1 });
        return renumber(sql, *children);
    });
    if (moved && newParent != oldParent)
        emit folderPathChanged(hierarchy, QString::fromStdString(newPath));
    return moved;
}

bool KXLawMyCategoryObject::setSearchFlags(const std::vector<std::pair<QString, bool>> &flags)
{
    return inTransaction([&](LawUserDBSql &sql) {
        for (const auto &[path, searchf] : flags) {
            // A folder removed or renamed meanwhile takes no flag: the edit is refused whole. A
            // file without a root row keeps the root's flags at 1 (no row to write).
            const std::string key = stdString(path);
            // The root is the one key for which an update without a row is accepted.
            if (!sql.setStateHore(key, searchf) || (sql.changes() < 1 && !isRootKey(key)))
                return false;
        }
        return true;
    });
}

} // namespace jurnith
